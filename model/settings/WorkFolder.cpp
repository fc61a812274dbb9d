#include "model/settings/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "model/base/KPError.h"
#include "model/base/SystemErrorText.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Native(const QString& Name)
{
    return QDir::toNativeSeparators(Name);
}

const QString WhatToChange = QStringLiteral("Bitte wählen Sie unter Extras › Optionen › Umgebung im Feld "
                                            "„Temp-Verzeichnis“ einen eigenen Arbeitsordner.");

[[noreturn]] void Refuse(const QString& Folder, const QString& Why)
{
    throw EFileError(QStringLiteral("Der Arbeitsordner \"%1\" %2 und wird nicht benutzt. %3")
                         .arg(Native(Folder), Why, WhatToChange));
}

// A group no other account can be in: none has it as its primary group and
// its member list names no one else. Debian's user private groups are such
// groups; a group like "users" that is every account's primary group is not,
// although its member list is empty.
bool GroupHoldsOnlyUser(gid_t Gid)
{
    const uid_t self = ::geteuid();
    const struct passwd* user = ::getpwuid(self);
    if (!user) return false;
    const QByteArray name(user->pw_name);
    const struct group* g = ::getgrgid(Gid);
    if (!g) return false;
    for (char** member = g->gr_mem; member && *member; ++member)
        if (name != *member) return false;
    bool alone = true;
    ::setpwent();
    while (const struct passwd* p = ::getpwent())
        if (p->pw_gid == Gid && p->pw_uid != self) {
            alone = false;
            break;
        }
    ::endpwent();
    return alone;
}

QString GroupName(gid_t Gid)
{
    const struct group* g = ::getgrgid(Gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(Gid);
}

// Every link the system meets while it resolves Path, in that order, each
// named where it lies (the links before it resolved). The walk ends where a
// part does not exist, and after as many links as the system follows.
QStringList LinksOnTheWay(const QString& Path)
{
    QStringList links;
    QStringList parts = Path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString done = QStringLiteral("/");
    while (!parts.isEmpty() && links.size() <= 40) {
        const QString part = parts.takeFirst();
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            done = QFileInfo(done).path();
            continue;
        }
        const QString next = QDir(done).filePath(part);
        const QByteArray path = QFile::encodeName(next);
        struct stat st {
        };
        if (::lstat(path.constData(), &st) != 0) break;
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        links << next;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) break;
        const QString to = QFile::decodeName(target.left(n));
        if (to.startsWith(QLatin1Char('/'))) done = QStringLiteral("/");
        parts = to.split(QLatin1Char('/'), Qt::SkipEmptyParts) + parts;
    }
    return links;
}

// A link is only as good as whoever placed it: its owner can point it
// elsewhere after the check. Every link on the way, the work folder itself
// one or one its target passes through, is root's or the user's.
void CheckLinks(const QString& Folder)
{
    for (const QString& link : LinksOnTheWay(Folder)) {
        struct stat st {
        };
        if (::lstat(QFile::encodeName(link).constData(), &st) != 0) continue;
        if (st.st_uid == 0 || st.st_uid == ::geteuid()) continue;
        if (link == Folder)
            Refuse(Folder, QStringLiteral("ist eine Verknüpfung, die einem anderen Benutzer gehört,"));
        Refuse(Folder, QStringLiteral("führt über die Verknüpfung \"%1\", die einem anderen Benutzer gehört,")
                           .arg(Native(link)));
    }
}

void CheckOwnFolder(const QString& Folder)
{
    const QByteArray path = QFile::encodeName(Folder);
    struct stat st {
    };
    if (::lstat(path.constData(), &st) != 0)
        Refuse(Folder,
               QStringLiteral("ist nicht zugänglich (%1)").arg(SystemErrorText(errno, TFileAccess::Read)));
    CheckLinks(Folder);
    if (S_ISLNK(st.st_mode) && ::stat(path.constData(), &st) != 0)
        Refuse(Folder, QStringLiteral("verweist auf nichts Zugängliches (%1)")
                           .arg(SystemErrorText(errno, TFileAccess::Read)));
    if (!S_ISDIR(st.st_mode)) Refuse(Folder, QStringLiteral("ist kein Ordner"));
    if (st.st_uid != ::geteuid()) Refuse(Folder, QStringLiteral("gehört einem anderen Benutzer"));
    if (st.st_mode & S_IWOTH)
        Refuse(Folder, QStringLiteral("kann auch von anderen Benutzern beschrieben werden"));
    if ((st.st_mode & S_IWGRP) && !GroupHoldsOnlyUser(st.st_gid))
        Refuse(Folder, QStringLiteral("kann auch von anderen Benutzern der Gruppe \"%1\" beschrieben werden")
                           .arg(GroupName(st.st_gid)));
}

// Whoever may rename or remove entries of a folder above the work folder can
// put a folder of their own in its place after it was checked. Root's folders
// and the user's own are safe unless others may write into them; a sticky bit
// lets others add entries but not move the user's.
void CheckParent(const QString& Folder, const QString& Parent)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(Parent).constData(), &st) != 0) return;
    const QString in = QStringLiteral("liegt im Ordner \"%1\", ").arg(Native(Parent));
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) {
        if (S_ISLNK(st.st_mode))
            Refuse(Folder, in + QStringLiteral("einer Verknüpfung, die einem anderen Benutzer gehört,"));
        Refuse(Folder, in + QStringLiteral("der einem anderen Benutzer gehört,"));
    }
    if (S_ISLNK(st.st_mode) || (st.st_mode & S_ISVTX)) return;
    if (st.st_mode & S_IWOTH)
        Refuse(Folder, in + QStringLiteral("der auch von anderen Benutzern beschrieben werden kann,"));
    if ((st.st_mode & S_IWGRP) && !GroupHoldsOnlyUser(st.st_gid))
        Refuse(Folder, in + QStringLiteral(
                                "der auch von anderen Benutzern der Gruppe \"%1\" beschrieben werden kann,")
                                .arg(GroupName(st.st_gid)));
}

// Every folder above Folder up to the root, as written and where the links
// on the way lead, and the folders the links on the way lie in: whoever may
// change one of them can put a link of their own there. Those that do not
// exist yet are skipped.
void CheckParents(const QString& Folder)
{
    QStringList parents;
    const auto addUpToRoot = [&parents](QString Path) {
        for (;; Path = QFileInfo(Path).absolutePath()) {
            if (!parents.contains(Path)) parents << Path;
            if (QFileInfo(Path).isRoot()) return;
        }
    };
    QString above = QFileInfo(Folder).absolutePath();
    addUpToRoot(above);
    while (!QFileInfo::exists(above) && !QFileInfo(above).isRoot()) above = QFileInfo(above).absolutePath();
    if (const QString real = QFileInfo(above).canonicalFilePath(); !real.isEmpty()) addUpToRoot(real);
    if (const QString target = QFileInfo(Folder).canonicalFilePath(); !target.isEmpty())
        addUpToRoot(QFileInfo(target).absolutePath());
    for (const QString& link : LinksOnTheWay(Folder)) addUpToRoot(QFileInfo(link).absolutePath());
    for (const QString& p : parents) CheckParent(Folder, p);
}

} // namespace

QString DefaultWorkFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty()) return QDir(cache).filePath(QStringLiteral("Arbeitsordner"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("KP-%1").arg(::geteuid()));
}

QString SharedWorkFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("KP"));
}

QString MakeWorkFolder(const QString& Folder)
{
    if (Folder.isEmpty())
        throw EFileError(QStringLiteral("Es ist kein Arbeitsordner eingestellt. %1").arg(WhatToChange));
    const QString clean = QDir::cleanPath(QDir(Folder).absolutePath());
    // Nothing is made inside a folder that would be refused.
    CheckParents(clean);
    if (!QFileInfo(clean).isSymLink() && !QFileInfo::exists(clean)) {
        const QString parent = QFileInfo(clean).absolutePath();
        errno = 0;
        // The folder itself is made private from the start, not after.
        if (!QDir().mkpath(parent) ||
            (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST))
            throw EFileError(QStringLiteral("Der Arbeitsordner \"%1\" kann nicht angelegt werden: %2. %3")
                                 .arg(Native(clean),
                                      SystemErrorText(errno ? errno : ENOENT, TFileAccess::Write),
                                      WhatToChange));
    }
    CheckOwnFolder(clean);
    // The folders just made, and where a link leads.
    CheckParents(clean);
    return Folder;
}

void ClearWorkFileName(const QString& FileName)
{
    const QByteArray path = QFile::encodeName(FileName);
    struct stat st {
    };
    if (::lstat(path.constData(), &st) != 0) {
        if (errno == ENOENT) return;
        throw EFileError(QStringLiteral("Die Datei \"%1\" im Arbeitsordner ist nicht zugänglich: %2.")
                             .arg(Native(FileName), SystemErrorText(errno, TFileAccess::Write)));
    }
    if (S_ISREG(st.st_mode)) return;
    if (S_ISLNK(st.st_mode) && ::unlink(path.constData()) == 0) return;
    throw EFileError(
        QStringLiteral("An der Stelle der Datei \"%1\" im Arbeitsordner steht etwas anderes als eine "
                       "Datei; sie wird nicht geschrieben. Bitte entfernen Sie es.")
            .arg(Native(FileName)));
}
