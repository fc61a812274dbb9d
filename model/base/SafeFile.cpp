#include "model/base/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include "model/base/KPError.h"
#include "model/base/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr int TempRandomChars = 6;

QString RandomChars()
{
    static const char Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < TempRandomChars; ++i)
        r += QLatin1Char(Chars[QRandomGenerator::global()->bounded(int(sizeof(Chars) - 1))]);
    return r;
}

// The temporary file of one save. Where the file system allows it, it has no
// name until the data are on the disk, so that a save cut off by a crash or
// a kill leaves nothing behind (only in the moment between naming it and
// renaming it over the target would a copy stay); otherwise it is named
// after the target (TempPrefix) from the start. Whatever is not renamed over
// the target is removed.
class TTempFile
{
public:
    TTempFile() = default;
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        if (FFd >= 0) ::close(FFd);
        if (!FName.isEmpty()) ::unlink(FName.constData());
    }
    // 0, or the errno of the failing creation.
    int Open(const QString& Target, mode_t Mode)
    {
        const QFileInfo target(Target);
        FFolder = QFile::encodeName(target.absolutePath());
        FPrefix = QFile::encodeName(QDir(target.absolutePath()).filePath(TempPrefix(target.fileName())));
#ifdef O_TMPFILE
        // The unnamed file is given its name through /proc.
        if (::access("/proc/self/fd", X_OK) == 0) {
            FFd = ::open(FFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, Mode);
            if (FFd >= 0) return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT && errno != EINVAL) return errno;
        }
#endif
        return Named([this, Mode](const QByteArray& Name) {
            FFd = ::open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
            return FFd >= 0;
        });
    }
    int Fd() const { return FFd; }
    // The written file becomes Target; 0, or the errno of the failing step.
    int Commit(const QString& Target)
    {
        if (FName.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(FFd);
            if (const int err = Named([&self](const QByteArray& Name) {
                    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Name.constData(), AT_SYMLINK_FOLLOW) == 0;
                }))
                return err;
        }
        if (::rename(FName.constData(), QFile::encodeName(Target).constData()) != 0) return errno;
        FName.clear();
        return 0;
    }

private:
    // Make tries a fresh temporary name until one is free; 0, or its errno.
    int Named(const std::function<bool(const QByteArray&)>& Make)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = FPrefix + RandomChars().toLatin1();
            if (Make(name)) {
                FName = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int FFd = -1;
    QByteArray FFolder;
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

void WriteFileBytes(const QString& FileName, const QByteArray& Data)
{
    CheckFileFolder(FileName);
    const QString target = SaveTarget(FileName);
    struct stat st {
    };
    const bool existed = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) FailCreate(FileName, SystemReason(EISDIR));
    // A file the user made read-only is not replaced behind its back.
    if (existed && ::faccessat(AT_FDCWD, QFile::encodeName(target).constData(), W_OK, AT_EACCESS) != 0)
        FailOpen(FileName, true, SystemReason(errno));
    TTempFile temp;
    // Until it has the old file's permissions, no one else may read along.
    if (const int err = temp.Open(target, existed ? 0600 : 0666)) FailOpen(FileName, existed, SystemReason(err));
    if (existed) ::fchmod(temp.Fd(), st.st_mode & 0777);
    if (const int err = WriteAll(temp.Fd(), Data)) FailWrite(FileName, existed, SystemReason(err));
    // The data must be on the disk before the name points at them: a crash
    // after the rename must not leave an empty file under the old name.
    if (::fdatasync(temp.Fd()) != 0) FailWrite(FileName, existed, SystemReason(errno));
    if (const int err = temp.Commit(target)) FailWrite(FileName, existed, SystemReason(err));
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

void RemoveLeftoverCopies(const QString& FileName)
{
    const QFileInfo target(SaveTarget(FileName));
    const QRegularExpression copy(QStringLiteral("^%1[A-Za-z0-9]{%2}$")
                                      .arg(QRegularExpression::escape(TempPrefix(target.fileName())),
                                           QString::number(TempRandomChars)));
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !copy.match(f.fileName()).hasMatch()) continue;
        QFile::remove(f.absoluteFilePath());
    }
}
