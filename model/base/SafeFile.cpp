#include "model/base/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include "model/base/KPError.h"
#include "model/base/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString Native(const QString& FileName)
{
    return QDir::toNativeSeparators(FileName);
}

QString SystemReason(int Errno)
{
    if (Errno != 0) return SystemErrorText(Errno, TFileAccess::Write);
    return QStringLiteral("das System hat keinen Grund genannt");
}

[[noreturn]] void FailCreate(const QString& FileName, const QString& Reason)
{
    throw EFileError(
        QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden: %2").arg(Native(FileName), Reason));
}

[[noreturn]] void FailWrite(const QString& FileName, bool Existed, const QString& Reason)
{
    QString text =
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(Native(FileName), Reason);
    if (Existed) text += QStringLiteral(". Die bisherige Datei bleibt unverändert.");
    throw EFileError(text);
}

// The temporary file is made beside the target: a folder that takes no new
// file is the cause even where the target itself could be written, and the
// message names it.
[[noreturn]] void FailOpen(const QString& FileName, bool Existed, const QString& Reason)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    QString why = Reason;
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0)
        why = QStringLiteral("im Ordner \"%1\" kann keine Datei angelegt werden (%2)")
                  .arg(Native(folder), SystemReason(errno));
    if (Existed) FailWrite(FileName, true, why);
    FailCreate(FileName, why);
}

// Every byte of Data to Fd; the errno of the failing write, 0 on success.
int WriteAll(int Fd, const QByteArray& Data)
{
    const char* p = Data.constData();
    qsizetype left = Data.size();
    while (left > 0) {
        const ssize_t n = ::write(Fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing and reports nothing would loop forever.
        if (n == 0) return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

// The program's own temporary copies are hidden and carry a mark no user's
// file has: only they are ever removed as leftovers. Any other file beside
// the target, whatever it is called, is the user's.
QString TempPrefix(const QString& TargetName)
{
    return QStringLiteral(".%1.kp-temp-").arg(TargetName);
}

// The random part of a temporary name: capitals without vowels and digits,
// so that it never spells a word a user ends a copy's name with ("backup",
// "kopie"), and such a copy is never taken for a leftover.
constexpr int TempRandomChars = 6;
constexpr char TempChars[] = "BCDFGHJKLMNPQRSTVWXZ0123456789";

QByteArray RandomChars()
{
    QByteArray r;
    for (int i = 0; i < TempRandomChars; ++i)
        r += TempChars[QRandomGenerator::global()->bounded(int(sizeof(TempChars) - 1))];
    return r;
}

// Exactly the name a save of the target gives its temporary file.
bool IsTempName(const QByteArray& Name, const QByteArray& Prefix)
{
    if (Name.size() != Prefix.size() + TempRandomChars || !Name.startsWith(Prefix)) return false;
    for (qsizetype i = Prefix.size(); i < Name.size(); ++i)
        if (Name[i] == '\0' || !std::strchr(TempChars, Name[i])) return false;
    return true;
}

// A temporary file is locked (flock) for as long as it has a name, so that
// another save of the same target does not take it for a leftover.
void Lock(int Fd)
{
    while (::flock(Fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Another save of the target may have removed a named temporary file in the
// moment between its creation and its lock: then it has no name any more.
bool StillNamed(int Fd)
{
    struct stat st {
    };
    return ::fstat(Fd, &st) == 0 && st.st_nlink > 0;
}

// A descriptor that is closed with its owner.
class TFd
{
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Removes the temporary files that saves of TargetName in Folder left when
// they were cut off after naming them; those a running save holds stay, and
// so does what cannot be removed.
void RemoveLeftovers(int Folder, const QString& TargetName)
{
    const QByteArray prefix = QFile::encodeName(TempPrefix(TargetName));
    std::vector<QByteArray> names;
    const int listing = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return;
    }
    while (const dirent* e = ::readdir(d))
        if (IsTempName(QByteArray(e->d_name), prefix)) names.emplace_back(e->d_name);
    ::closedir(d);
    for (const QByteArray& name : names) {
        const TFd fd(::openat(Folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {
        };
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(Folder, name.constData(), 0);
    }
}

// The temporary file of one save, made in the target's folder. Where the
// file system allows it, it has no name until the data are on the disk, so
// that a save cut off by a crash or a kill leaves nothing behind (only in
// the moment between naming it and renaming it over the target would a copy
// stay); otherwise it is named after the target (TempPrefix) from the start.
// Whatever is not renamed over the target is removed.
class TTempFile
{
public:
    explicit TTempFile(int Folder) : FFolder(Folder) {}
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        if (FFd >= 0) ::close(FFd);
        if (!FName.isEmpty()) ::unlinkat(FFolder, FName.constData(), 0);
    }
    // 0, or the errno of the failing creation.
    int Open(const QString& TargetName, mode_t Mode, bool Unnamed)
    {
        FPrefix = QFile::encodeName(TempPrefix(TargetName));
#ifdef O_TMPFILE
        // The unnamed file is given its name through /proc.
        if (Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
            FFd = ::openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, Mode);
            if (FFd >= 0) {
                Lock(FFd); // before it is given a name
                return 0;
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT && errno != EINVAL) return errno;
        }
#endif
        return Named([this, Mode](const QByteArray& Name) {
            FFd = ::openat(FFolder, Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
            if (FFd < 0) return false;
            Lock(FFd);
            if (StillNamed(FFd)) return true;
            ::close(FFd);
            FFd = -1;
            errno = EEXIST;
            return false;
        });
    }
    int Fd() const
    {
        return FFd;
    }
    // The written file becomes TargetName; 0, or the errno of the failing step.
    int Commit(const QString& TargetName)
    {
        if (FName.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(FFd);
            if (const int err = Named([this, &self](const QByteArray& Name) {
                    return ::linkat(AT_FDCWD, self.constData(), FFolder, Name.constData(),
                                    AT_SYMLINK_FOLLOW) == 0;
                }))
                return err;
        }
        if (::renameat(FFolder, FName.constData(), FFolder, QFile::encodeName(TargetName).constData()) != 0)
            return errno;
        FName.clear();
        return 0;
    }

private:
    // Make tries a fresh temporary name until one is free; 0, or its errno.
    int Named(const std::function<bool(const QByteArray&)>& Make)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = FPrefix + RandomChars();
            if (Make(name)) {
                FName = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int FFolder;
    int FFd = -1;
    QByteArray FPrefix;
    QByteArray FName; // empty while the file has no name
};

// Where a save of FileName writes: a link is followed to the file it names,
// so that the link stays.
QString SaveTarget(const QString& FileName)
{
    QFileInfo f(FileName);
    for (int depth = 0; depth < 128 && f.isSymLink(); ++depth) f.setFile(f.symLinkTarget());
    return f.isSymLink() ? FileName : f.filePath();
}

// 0 when the existing file Path may be replaced, else the reason's errno. A
// file without any write bit is the user's "read-only" for everyone: root
// may write it all the same, and the access check says so.
int WriteRefusal(const QByteArray& Path, const struct stat& St)
{
    if ((St.st_mode & 0222) == 0) return EACCES;
    return ::faccessat(AT_FDCWD, Path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

TSaveSystem& CurrentSaveSystem()
{
    static TSaveSystem system = RealSaveSystem();
    return system;
}

// The folder's open descriptor, for the calls made inside it and for its
// sync. A folder that cannot be opened cannot be synced either: the save is
// refused before anything is written.
int OpenFolder(const QString& FileName, const QString& Folder, bool Existed)
{
    const int fd = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return fd;
    const QString why =
        QStringLiteral("der Ordner \"%1\" lässt sich nicht öffnen (%2); ohne ihn ist die Datei "
                       "nach einem Stromausfall nicht sicher vorhanden")
            .arg(Native(Folder), SystemErrorText(errno, TFileAccess::Read));
    if (Existed) FailWrite(FileName, true, why);
    FailCreate(FileName, why);
}

// The rename is done, but the folder's new entry may not be on the disk: the
// file is left as it is, and the caller must not take it for saved.
[[noreturn]] void FailFolderSync(const QString& FileName, const QString& Folder, int Errno)
{
    throw EFileError(
        QStringLiteral("Die Datei \"%1\" ist gespeichert, aber der Ordner \"%2\" ließ sich nicht auf "
                       "den Datenträger schreiben (%3). Nach einem Stromausfall kann dort die "
                       "bisherige Fassung stehen oder die Datei fehlen. Bitte speichern Sie erneut, "
                       "wenn nötig an einem anderen Ort.")
            .arg(Native(FileName), Native(Folder), SystemReason(Errno)));
}

QStringList& OwnFolders()
{
    static QStringList folders;
    return folders;
}

bool IsOwnFolder(const QString& Folder)
{
    const QString clean = QDir::cleanPath(Folder);
    for (const QString& own : OwnFolders())
        if (QDir::cleanPath(own) == clean) return true;
    return false;
}

} // namespace

void CheckFileFolder(const QString& FileName)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    const QFileInfo info(folder);
    if (info.isDir()) return;
    if (info.exists()) FailCreate(FileName, QStringLiteral("\"%1\" ist kein Ordner").arg(Native(folder)));
    if (IsOwnFolder(folder) && QDir().mkpath(folder)) return;
    FailCreate(FileName, QStringLiteral("der Ordner \"%1\" existiert nicht").arg(Native(folder)));
}

void SetOwnDataFolders(const QStringList& Folders)
{
    OwnFolders() = Folders;
}

TSaveSystem RealSaveSystem()
{
    TSaveSystem system;
    system.SyncData = [](int Fd) { return ::fdatasync(Fd) == 0 ? 0 : errno; };
    // A file system that cannot sync a folder says EINVAL; its renames are as
    // durable as it makes them, and there is nothing more to do.
    system.SyncFolder = [](int Fd) { return ::fsync(Fd) == 0 || errno == EINVAL ? 0 : errno; };
    return system;
}

TSaveSystem SetSaveSystem(TSaveSystem System)
{
    const TSaveSystem real = RealSaveSystem();
    if (!System.SyncData) System.SyncData = real.SyncData;
    if (!System.SyncFolder) System.SyncFolder = real.SyncFolder;
    return std::exchange(CurrentSaveSystem(), std::move(System));
}

void WriteFileBytes(const QString& FileName, const QByteArray& Data)
{
    CheckFileFolder(FileName);
    const QFileInfo target(SaveTarget(FileName));
    const QByteArray targetPath = QFile::encodeName(target.filePath());
    struct stat st {
    };
    const bool existed = ::stat(targetPath.constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) FailCreate(FileName, SystemReason(EISDIR));
    // A file the user made read-only is not replaced behind its back.
    if (existed)
        if (const int err = WriteRefusal(targetPath, st)) FailOpen(FileName, true, SystemReason(err));
    const TSaveSystem system = CurrentSaveSystem();
    const QString folderName = target.absolutePath();
    const TFd folder(OpenFolder(FileName, folderName, existed));
    TTempFile temp(folder.Get());
    // Until it has the old file's permissions, no one else may read along.
    if (const int err = temp.Open(target.fileName(), existed ? 0600 : 0666, !system.RefuseUnnamed))
        FailOpen(FileName, existed, SystemReason(err));
    if (existed) ::fchmod(temp.Fd(), st.st_mode & 0777);
    if (const int err = WriteAll(temp.Fd(), Data)) FailWrite(FileName, existed, SystemReason(err));
    // The data must be on the disk before the name points at them: a crash
    // after the rename must not leave an empty file under the old name.
    if (const int err = system.SyncData(temp.Fd())) FailWrite(FileName, existed, SystemReason(err));
    if (const int err = temp.Commit(target.fileName())) FailWrite(FileName, existed, SystemReason(err));
    // The rename lives in the folder: until the folder is on the disk, a
    // power loss can bring back the old file, or none.
    if (const int err = system.SyncFolder(folder.Get())) FailFolderSync(FileName, folderName, err);
    RemoveLeftovers(folder.Get(), target.fileName());
}

void WriteFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Writer)
{
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        Writer(buffer);
    }
    WriteFileBytes(FileName, data);
}
