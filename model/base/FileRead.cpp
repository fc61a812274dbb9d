#include "model/base/FileRead.h"

#include <QDir>
#include <QFile>

#include "model/base/KPError.h"
#include "model/base/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local qint64 BytesRead = 0;

constexpr qint64 MiB = 1024 * 1024;

QString Native(const QString& FileName)
{
    return QDir::toNativeSeparators(FileName);
}

[[noreturn]] void FailOpen(const QString& FileName, int Errno)
{
    QString reason = Errno == ENOENT ? DanglingLinkText(FileName) : QString();
    if (reason.isEmpty()) reason = SystemErrorText(Errno, TFileAccess::Read);
    throw EFileError(
        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2.").arg(Native(FileName), reason));
}

[[noreturn]] void FailRead(const QString& FileName, int Errno)
{
    throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2.")
                         .arg(Native(FileName), SystemErrorText(Errno, TFileAccess::Read)));
}

// Whole megabytes, rounded up, so that a file just above the bound never
// reads as equal to it.
QString Megabytes(qint64 Bytes)
{
    return QString::number((Bytes + MiB - 1) / MiB);
}

[[noreturn]] void FailTooLarge(const QString& FileName, const TFileKind& Kind, qint64 Size)
{
    throw EFileError(
        QStringLiteral("Die Datei \"%1\" ist zu groß (%2 MB): als %3 werden höchstens %4 MB gelesen.")
            .arg(Native(FileName), Megabytes(Size), Kind.What, Megabytes(Kind.MaxBytes)));
}

// A regular file is the only thing read: a device may never end and opening
// a FIFO waits for a writer.
void CheckRegular(const QString& FileName, const TFileKind& Kind, const struct stat& St)
{
    if (S_ISREG(St.st_mode)) return;
    if (S_ISDIR(St.st_mode))
        throw EFileError(
            QStringLiteral("\"%1\" ist ein Ordner und keine %2.").arg(Native(FileName), Kind.What));
    throw EFileError(
        QStringLiteral("\"%1\" ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein "
                       "Socket) und wird nicht als %2 gelesen.")
            .arg(Native(FileName), Kind.What));
}

struct stat StatOrFail(const QString& FileName, const TFileKind& Kind)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) FailOpen(FileName, errno);
    CheckRegular(FileName, Kind, st);
    return st;
}

// An open file, closed on every way out.
class TReadFd
{
public:
    TReadFd(const QString& FileName, const TFileKind& Kind) : FName(FileName)
    {
        // Nothing is opened before it is known to be a regular file; the
        // check is repeated on what was opened, which may have been swapped.
        StatOrFail(FileName, Kind);
        FFd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (FFd < 0) FailOpen(FileName, errno);
        if (::fstat(FFd, &FStat) != 0) FailOpen(FileName, errno);
        CheckRegular(FileName, Kind, FStat);
    }
    ~TReadFd() { ::close(FFd); }
    TReadFd(const TReadFd&) = delete;
    TReadFd& operator=(const TReadFd&) = delete;

    qint64 Size() const { return static_cast<qint64>(FStat.st_size); }

    // Appends up to Count bytes to Data; fewer only at the end of the file.
    void ReadInto(QByteArray& Data, qint64 Count)
    {
        const qsizetype start = Data.size();
        Data.resize(start + static_cast<qsizetype>(Count));
        qint64 got = 0;
        while (got < Count) {
            const ssize_t n = ::read(FFd, Data.data() + start + got, static_cast<size_t>(Count - got));
            if (n < 0) {
                if (errno == EINTR) continue;
                FailRead(FName, errno);
            }
            if (n == 0) break;
            got += n;
            BytesRead += n;
        }
        Data.resize(start + static_cast<qsizetype>(got));
    }

private:
    QString FName;
    int FFd = -1;
    struct stat FStat {
    };
};

QByteArray ReadChecked(const QString& FileName, const TFileKind& Kind)
{
    TReadFd file(FileName, Kind);
    QByteArray data;
    if (Kind.HeadBytes > 0) {
        file.ReadInto(data, Kind.HeadBytes);
        if (Kind.CheckHead) Kind.CheckHead(data);
    }
    if (file.Size() > Kind.MaxBytes) FailTooLarge(FileName, Kind, file.Size());
    // The size is what the file had when it was opened; one byte more is
    // asked for, so that the end is seen, and the buffer grows only up to one
    // byte beyond the bound, so that a file that grew beyond it is seen too.
    const qint64 limit = Kind.MaxBytes + 1;
    qint64 target = std::min(std::max<qint64>(file.Size() + 1, 64 * 1024), limit);
    for (;;) {
        const qint64 want = target - data.size();
        const qsizetype before = data.size();
        if (want > 0) file.ReadInto(data, want);
        if (data.size() - before < want) return data;
        if (data.size() >= limit) break;
        target = std::min(2 * target, limit);
    }
    FailTooLarge(FileName, Kind, data.size());
}

} // namespace

TFileKind TextFileKind(const QString& FileName, const QString& What, qint64 MaxBytes)
{
    TFileKind kind;
    kind.What = What;
    kind.MaxBytes = MaxBytes;
    kind.HeadBytes = 4096;
    kind.CheckHead = [FileName, What](const QByteArray& Head) {
        if (Head.contains('\0'))
            throw EReadError(
                QStringLiteral("Die Datei \"%1\" ist keine Textdatei und wird nicht als %2 gelesen.")
                    .arg(Native(FileName), What));
    };
    return kind;
}

QByteArray ReadFileContent(const QString& FileName, const TFileKind& Kind)
{
    return GuardFileMemory(FileName, [&] { return ReadChecked(FileName, Kind); });
}

QByteArray ReadFileHead(const QString& FileName, const TFileKind& Kind, qint64 Count)
{
    return GuardFileMemory(FileName, [&] {
        TReadFd file(FileName, Kind);
        QByteArray data;
        file.ReadInto(data, Count);
        return data;
    });
}

class TFileLineReader::TFile : public TReadFd
{
public:
    using TReadFd::TReadFd;
};

TFileLineReader::TFileLineReader(const QString& FileName, const TFileKind& Kind, qsizetype MaxLineBytes)
    : FFile(std::make_unique<TFile>(FileName, Kind)), FFileName(FileName), FKind(Kind), FMaxLineBytes(MaxLineBytes)
{
    if (Kind.HeadBytes > 0) {
        FFile->ReadInto(FBuffer, Kind.HeadBytes);
        FRead = FBuffer.size();
        FEnd = FRead < Kind.HeadBytes;
        if (Kind.CheckHead) Kind.CheckHead(FBuffer);
    }
    if (FFile->Size() > Kind.MaxBytes) FailTooLarge(FileName, Kind, FFile->Size());
}

TFileLineReader::~TFileLineReader() = default;

// One more block behind what is left of the buffer; FEnd once the file
// gave less than a block.
void TFileLineReader::Fill()
{
    constexpr qint64 Block = 64 * 1024;
    // The buffer never grows beyond a line and a block: what was handed out
    // goes first.
    FBuffer.remove(0, FPos);
    FPos = 0;
    const qsizetype before = FBuffer.size();
    GuardFileMemory(FFileName, [&] { FFile->ReadInto(FBuffer, Block); });
    const qsizetype got = FBuffer.size() - before;
    FRead += got;
    if (FRead > FKind.MaxBytes) FailTooLarge(FFileName, FKind, FRead);
    FEnd = got < Block;
}

bool TFileLineReader::Next(QByteArrayView& Line)
{
    qsizetype i = FPos; // the first byte not yet searched for a line end
    for (;;) {
        const char* data = FBuffer.constData();
        const qsizetype n = FBuffer.size();
        while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
        if (i - FPos > FMaxLineBytes)
            throw EReadError(
                QStringLiteral("Zeile %1 der Datei \"%2\" ist länger als %3 Zeichen; so ist keine %4 aufgebaut.")
                    .arg(FLineNumber + 1)
                    .arg(Native(FFileName))
                    .arg(FMaxLineBytes)
                    .arg(FKind.What));
        // A "\r" last in the buffer may be the first half of "\r\n": it is
        // taken as an end only together with the next block.
        const bool ended = i < n && (data[i] == '\n' || i + 1 < n || FEnd);
        if (ended || FEnd) {
            if (!ended && i == FPos) return false; // nothing after the last end
            Line = QByteArrayView(data + FPos, i - FPos);
            ++FLineNumber;
            FPos = i;
            if (ended) FPos += data[i] == '\r' && i + 1 < n && data[i + 1] == '\n' ? 2 : 1;
            return true;
        }
        const qsizetype searched = i - FPos;
        Fill();
        i = FPos + searched;
    }
}

void CheckFileToRead(const QString& FileName, const TFileKind& Kind)
{
    const struct stat st = StatOrFail(FileName, Kind);
    if (static_cast<qint64>(st.st_size) > Kind.MaxBytes) FailTooLarge(FileName, Kind, st.st_size);
}

qint64 FileBytesRead()
{
    return BytesRead;
}

void FailFileOutOfMemory(const QString& FileName)
{
    throw EReadError(QStringLiteral("Für das Lesen der Datei \"%1\" reicht der Arbeitsspeicher nicht.")
                         .arg(Native(FileName)));
}
