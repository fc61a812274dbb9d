// The work folder holds files under fixed names; it must be the user's own.
// The default is private; a folder another user owns or may write into is
// refused with what to change; a link standing at a fixed name is never
// followed when the program writes there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "SettingsTestHelpers.h"
#include "model/base/KPError.h"
#include "model/base/SafeFile.h"
#include "model/settings/KPSettings.h"
#include "model/settings/WorkFolder.h"
#include "tests/OtherAccount.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user id that is not ours (chown needs root; CI runs as root, where
// "another user" is any uid but geteuid()).
constexpr uid_t OtherUid = 54321;
constexpr gid_t OtherGid = 54321;

// The primary group of an ordinary account: "nogroup" on Debian.
gid_t NobodysGroup()
{
    const std::optional<TAccount> a = FindAccount([](const TAccount& A) { return A.Gid != 0; });
    return a ? a->Gid : OtherGid;
}

QString Refusal(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EFileError& e) {
        return e.Message();
    }
    return QString();
}

struct stat StatOf(const QString& Name)
{
    struct stat st {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(Name).constData(), &st), 0) << Name.toStdString();
    return st;
}

QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table's rows that give a folder to another user run only as root
// (chown); the other rows ran, and the test says which did not.
void SkipRowsNeedingRoot(const QStringList& Rows)
{
    if (!Rows.isEmpty())
        GTEST_SKIP() << "needs root to give folders and links to another user: "
                     << Rows.join(QStringLiteral("; ")).toStdString();
}

class WorkFolder : public ::testing::Test
{
protected:
    TEmptySettingsStore FStore;

    void SetUp() override
    {
        ResetProgramSettings();
    }
    void TearDown() override
    {
        ResetProgramSettings();
        // The default folder lies in the test's own cache; a test that made it
        // leaves none behind for the tests that read the settings untouched.
        QDir(DefaultTempDir()).removeRecursively();
    }
    QString Path(const QString& Name) const { return QDir(Dir.path()).filePath(Name); }
    QTemporaryDir Dir;
};

TEST_F(WorkFolder, TheDefaultIsPrivateAndTheFormerSharedDefaultIsLeft)
{
    // The default lies below the user's own cache, away from the shared folder.
    EXPECT_EQ(TempDir, DefaultTempDir());
    EXPECT_TRUE(TempDir.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
        << TempDir.toStdString();
    EXPECT_NE(QDir::cleanPath(TempDir),
              QDir::cleanPath(QDir(QDir::tempPath()).filePath(QStringLiteral("KP"))));
    QDir(TempDir).removeRecursively();
    ASSERT_EQ(WorkTempDir(), TempDir);
    const struct stat st = StatOf(TempDir);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // A stored setting naming the former shared default means the default; a
    // folder of the user's choice stays and is made private when missing.
    StoreValue(QStringLiteral("2.0/Program/TempDir"), QDir(QDir::tempPath()).filePath(QStringLiteral("KP")));
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(TempDir, DefaultTempDir());
    const QString chosen = Path(QStringLiteral("eigene/arbeit"));
    StoreValue(QStringLiteral("2.0/Program/TempDir"), chosen);
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(TempDir, chosen);
    EXPECT_EQ(WorkTempDir(), chosen);
    EXPECT_EQ(StatOf(chosen).st_mode & 07777, 0700u);
}

TEST_F(WorkFolder, AFolderOthersOwnOrMayWriteIsRefusedWithWhatToChange)
{
    const bool root = ::geteuid() == 0;
    struct TCase {
        const char* What;
        bool NeedsRoot;
        std::function<QString(const QString&)> Make; // the folder to use
        const char* Says;                            // "" for accepted
    };
    const auto dir = [this](const QString& Name, mode_t Mode) {
        const QString f = Path(Name);
        EXPECT_TRUE(QDir().mkpath(f));
        EXPECT_EQ(::chmod(QFile::encodeName(f).constData(), Mode), 0);
        return f;
    };
    const TCase cases[] = {
        {"own, 0755", false, [&](const QString& N) { return dir(N, 0755); }, ""},
        {"world-writable", false, [&](const QString& N) { return dir(N, 0777); },
         "kann auch von anderen Benutzern beschrieben werden"},
        {"world-writable with sticky bit", false, [&](const QString& N) { return dir(N, 01777); },
         "kann auch von anderen Benutzern beschrieben werden"},
        {"a file", false,
         [&](const QString& N) {
             WriteFileBytes(Path(N), "x");
             return Path(N);
         },
         "ist kein Ordner"},
        {"another user's", true,
         [&](const QString& N) {
             const QString f = dir(N, 0700);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), OtherUid, OtherGid), 0);
             return f;
         },
         "gehört einem anderen Benutzer"},
        {"writable for a group of others", true,
         [&](const QString& N) {
             const QString f = dir(N, 0770);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), ::geteuid(), OtherGid), 0);
             return f;
         },
         "kann auch von anderen Benutzern der Gruppe \"54321\" beschrieben werden"},
        {"writable for the group that is another account's primary group", true,
         [&](const QString& N) {
             const QString f = dir(N, 0770);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), ::geteuid(), NobodysGroup()), 0);
             return f;
         },
         "kann auch von anderen Benutzern der Gruppe"},
        {"writable for root's own group, which no one else is in", true,
         [&](const QString& N) {
             const QString f = dir(N, 0770);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), 0, 0), 0);
             return f;
         },
         ""},
        {"another user's link to an own folder", true,
         [&](const QString& N) {
             const QString target = dir(N + QStringLiteral("-ziel"), 0700);
             EXPECT_TRUE(QFile::link(target, Path(N)));
             EXPECT_EQ(::lchown(QFile::encodeName(Path(N)).constData(), OtherUid, OtherGid), 0);
             return Path(N);
         },
         "ist eine Verknüpfung, die einem anderen Benutzer gehört, und wird nicht benutzt"},
        {"own link to an own folder", false,
         [&](const QString& N) {
             const QString target = dir(N + QStringLiteral("-ziel"), 0700);
             EXPECT_TRUE(QFile::link(target, Path(N)));
             return Path(N);
         },
         ""},
        // The other user may point the middle link at a folder of theirs
        // once the check is done: the sticky bit protects only the others'
        // entries from them, not theirs.
        {"own link through another user's link in a sticky folder to an own folder", true,
         [&](const QString& N) {
             const QString target = dir(N + QStringLiteral("-ziel"), 0700);
             const QString middle =
                 QDir(dir(N + QStringLiteral("-klebrig"), 01777)).filePath(QStringLiteral("fremd"));
             EXPECT_TRUE(QFile::link(target, middle));
             EXPECT_EQ(::lchown(QFile::encodeName(middle).constData(), OtherUid, OtherGid), 0);
             EXPECT_TRUE(QFile::link(middle, Path(N)));
             return Path(N);
         },
         "führt über die Verknüpfung \"<fall>-klebrig/fremd\", die einem anderen Benutzer gehört, und wird "
         "nicht "
         "benutzt"},
    };
    int n = 0;
    QStringList skipped;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QString name = QStringLiteral("fall%1").arg(++n);
        if (c.NeedsRoot && !root) {
            skipped << QString::fromUtf8(c.What);
            continue;
        }
        TempDir = c.Make(name);
        const QString message = Refusal([] { WorkTempDir(); });
        if (!*c.Says) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says).replace(QStringLiteral("<fall>"),
                                                                       QDir::toNativeSeparators(Path(name)))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(TempDir))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("„Temp-Verzeichnis“ einen eigenen Arbeitsordner")))
            << message.toStdString();
    }
    SkipRowsNeedingRoot(skipped);
}

// A folder above the work folder that others may write into (without the
// sticky bit) or that another user owns lets them move the checked folder
// away and put their own in its place: refused, naming that folder, at any
// depth and also where a link leads. Nothing is made inside it.
TEST_F(WorkFolder, AFolderAboveThatOthersMayChangeIsRefusedAndNamed)
{
    const bool root = ::geteuid() == 0;
    const auto dir = [this](const QString& Name, mode_t Mode) {
        const QString f = Path(Name);
        EXPECT_TRUE(QDir().mkpath(f));
        EXPECT_EQ(::chmod(QFile::encodeName(f).constData(), Mode), 0);
        return f;
    };
    struct TCase {
        const char* What;
        bool NeedsRoot;
        std::function<QString()> Make; // the folder above, or "" when all are sound
        const char* Work;              // the work folder below Path("")
        const char* Says;              // "" for accepted
    };
    const TCase cases[] = {
        {"own parent, 0755", false, [&] { return dir(QStringLiteral("a"), 0755); }, "a/arbeit", ""},
        {"sticky world-writable parent", false, [&] { return dir(QStringLiteral("b"), 01777); }, "b/arbeit",
         ""},
        {"world-writable parent", false, [&] { return dir(QStringLiteral("c"), 0777); }, "c/arbeit",
         "der auch von anderen Benutzern beschrieben werden kann"},
        {"world-writable folder two levels up", false,
         [&] {
             dir(QStringLiteral("d/mitte"), 0755);
             return dir(QStringLiteral("d"), 0777);
         },
         "d/mitte/arbeit", "der auch von anderen Benutzern beschrieben werden kann"},
        {"own link into a world-writable folder", false,
         [&] {
             const QString open = dir(QStringLiteral("e-offen"), 0777);
             dir(QStringLiteral("e-offen/ziel"), 0755);
             EXPECT_TRUE(QFile::link(QDir(open).filePath(QStringLiteral("ziel")), Path(QStringLiteral("e"))));
             return open;
         },
         "e/arbeit", "der auch von anderen Benutzern beschrieben werden kann"},
        {"parent of another user", true,
         [&] {
             const QString f = dir(QStringLiteral("f"), 0755);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), OtherUid, OtherGid), 0);
             return f;
         },
         "f/arbeit", "der einem anderen Benutzer gehört"},
        {"sticky parent of another user", true,
         [&] {
             const QString f = dir(QStringLiteral("g"), 01777);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), OtherUid, OtherGid), 0);
             return f;
         },
         "g/arbeit", "der einem anderen Benutzer gehört"},
        {"another user's link on the way", true,
         [&] {
             const QString target = dir(QStringLiteral("i-ziel"), 0755);
             EXPECT_TRUE(QFile::link(target, Path(QStringLiteral("i"))));
             EXPECT_EQ(::lchown(QFile::encodeName(Path(QStringLiteral("i"))).constData(), OtherUid, OtherGid),
                       0);
             return Path(QStringLiteral("i"));
         },
         "i/arbeit", "einer Verknüpfung, die einem anderen Benutzer gehört"},
        {"own link on the way that lies in a world-writable folder", false,
         [&] {
             const QString target = dir(QStringLiteral("j-ziel"), 0755);
             const QString open = dir(QStringLiteral("j-offen"), 0777);
             EXPECT_TRUE(QFile::link(target, QDir(open).filePath(QStringLiteral("mitte"))));
             EXPECT_TRUE(
                 QFile::link(QDir(open).filePath(QStringLiteral("mitte")), Path(QStringLiteral("j"))));
             return open;
         },
         "j/arbeit", "der auch von anderen Benutzern beschrieben werden kann"},
        {"parent writable for a group of others", true,
         [&] {
             const QString f = dir(QStringLiteral("h"), 0775);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), ::geteuid(), OtherGid), 0);
             return f;
         },
         "h/arbeit", "der auch von anderen Benutzern der Gruppe \"54321\" beschrieben werden kann"},
    };
    QStringList skipped;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.NeedsRoot && !root) {
            skipped << QString::fromUtf8(c.What);
            continue;
        }
        const QString above = c.Make();
        const QString work = Path(QString::fromUtf8(c.Work));
        const QString message = Refusal([&] { MakeWorkFolder(work); });
        if (!*c.Says) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_TRUE(QFileInfo(work).isDir());
            continue;
        }
        EXPECT_TRUE(
            message.contains(QStringLiteral("Der Arbeitsordner \"%1\" liegt im Ordner \"%2\", ")
                                 .arg(QDir::toNativeSeparators(work), QDir::toNativeSeparators(above))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("„Temp-Verzeichnis“ einen eigenen Arbeitsordner")))
            << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work));
    }
    SkipRowsNeedingRoot(skipped);
}

// The folders the program and its tests use by default lie below root's
// folders, the user's own and the sticky temporary folder: all sound.
TEST_F(WorkFolder, TheUsualPlacesAreAccepted)
{
    for (const QString& folder :
         {DefaultWorkFolder(), QDir(QDir::tempPath()).filePath(QStringLiteral("KP-eigen")),
          QDir(QStringLiteral("/tmp")).filePath(QStringLiteral("kp-arbeit-%1").arg(::getpid()))}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(Refusal([&] { MakeWorkFolder(folder); }), QString());
        QDir(folder).removeRecursively();
    }
}

// On a system where every account's primary group is one group ("users",
// with an empty member list), a folder writable for that group is open to
// every other account: each of them can plant files under the fixed names.
TEST_F(WorkFolder, AFolderWritableForAPrimaryGroupOthersShareIsRefused)
{
    // An account whose primary group is another account's primary group too.
    const std::vector<TAccount> all = Accounts();
    const auto shared = [&](const TAccount& P) {
        return std::any_of(all.begin(), all.end(),
                           [&](const TAccount& Q) { return Q.Uid != P.Uid && Q.Gid == P.Gid; });
    };
    const std::optional<TAccount> user = ::geteuid() == 0 ? FindAccount(shared) : std::nullopt;
    if (!user) GTEST_SKIP() << "needs root and two accounts of one primary group";
    QTemporaryDir dir(AccountTestFolderTemplate());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("gruppe"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& f : {dir.path(), folder})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), user->Uid, user->Gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    QString message;
    {
        TActAs as(*user);
        ASSERT_TRUE(as.Ok());
        message = Refusal([&] { MakeWorkFolder(folder); });
    }
    EXPECT_TRUE(message.contains(QStringLiteral("kann auch von anderen Benutzern der Gruppe")))
        << message.toStdString();
    // The same folder without the group's write right is the user's own.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    TActAs as(*user);
    EXPECT_EQ(Refusal([&] { MakeWorkFolder(folder); }), QString());
}

// The safe-file helper writes through a link, as a user's linked project file
// wants; a fixed name in the work folder is cleared of a link first, so that
// the file the link pointed at stays as it was.
TEST_F(WorkFolder, ALinkAtAFixedNameIsNotFollowed)
{
    TempDir = Path(QStringLiteral("arbeit"));
    const QString work = WorkTempDir();
    const QString outside = Path(QStringLiteral("fremd.txt"));
    WriteFileBytes(outside, "fremd");
    const QString fixed = QDir(work).filePath(QStringLiteral("InitTemperatures.kpt"));
    ASSERT_TRUE(QFile::link(outside, fixed));

    ClearWorkFileName(fixed);
    WriteFileBytes(fixed, "eigen");
    EXPECT_EQ(FileBytes(outside), QByteArray("fremd"));
    EXPECT_FALSE(QFileInfo(fixed).isSymLink());
    EXPECT_EQ(FileBytes(fixed), QByteArray("eigen"));
    // A regular file and a missing name stay as they are.
    EXPECT_NO_THROW(ClearWorkFileName(fixed));
    EXPECT_EQ(FileBytes(fixed), QByteArray("eigen"));
    EXPECT_NO_THROW(ClearWorkFileName(QDir(work).filePath(QStringLiteral("fehlt.html"))));
    // Anything else at the name is refused, not removed.
    const QString fifo = QDir(work).filePath(QStringLiteral("kp-hilfe.html"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(
        Refusal([&] { ClearWorkFileName(fifo); }).contains(QStringLiteral("etwas anderes als eine Datei")));
    EXPECT_TRUE(QFileInfo::exists(fifo));

    // Why the clearing is needed: without it the helper writes to the target.
    const QString link = Path(QStringLiteral("verweis.kpm"));
    ASSERT_TRUE(QFile::link(outside, link));
    WriteFileBytes(link, "durch");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(outside), QByteArray("durch"));
}

} // namespace
