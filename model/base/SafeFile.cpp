#include "model/base/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include "model/base/KPError.h"
#include "model/base/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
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

// The reason a Qt file call failed, in German. The device's text names the
// failing call's own error; errno may have been changed by later calls
// inside Qt and is the fallback only.
QString SystemReason(int Errno, const QFileDevice& File)
{
    if (const int e = ErrnoOfSystemText(File.errorString())) return SystemErrorText(e, TFileAccess::Write);
    if (Errno != 0) return SystemErrorText(Errno, TFileAccess::Write);
    if (File.error() != QFileDevice::NoError) return FileDeviceErrorText(File.error(), TFileAccess::Write);
    return SystemReason(0);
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
    const QFileInfo info(FileName);
    const bool existed = info.exists();
    QSaveFile file(FileName);
    errno = 0;
    // Unbuffered: every byte is written below, where each failure is seen;
    // nothing is left for commit() to write unchecked.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) FailOpen(FileName, existed, SystemReason(errno, file));
    const int fd = file.handle();
    if (fd < 0) FailCreate(FileName, SystemReason(EBADF));
    if (const int err = WriteAll(fd, Data)) FailWrite(FileName, existed, SystemReason(err));
    // The data must be on the disk before the name points at them: a crash
    // after the rename must not leave an empty file under the old name.
    if (::fdatasync(fd) != 0) FailWrite(FileName, existed, SystemReason(errno));
    errno = 0;
    if (!file.commit()) FailWrite(FileName, existed, SystemReason(errno, file));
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
    // QSaveFile's temporary name when it cannot make an unnamed file.
    const QFileInfo target(FileName);
    const QRegularExpression copy(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !copy.match(f.fileName()).hasMatch()) continue;
        QFile::remove(f.absoluteFilePath());
    }
}
