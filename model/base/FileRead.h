#pragma once

// The one way the program reads a file from outside. A loader names the kind
// of file it expects and a size bound; before the body is read the file must
// be a regular file (a device such as /dev/zero, a FIFO or a folder never
// is), its first bytes must pass the kind's signature check, and its size
// must lie within the bound. The body is then read with that bound, so a
// file that grows while it is read is refused as well. What a loader does
// with the bytes runs under a guard that turns an allocation failure into
// the program's own error: no loader leaves with std::bad_alloc.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

struct TFileKind {
    TFileKind() = default;
    TFileKind(QString AWhat, qint64 AMaxBytes) : What(std::move(AWhat)), MaxBytes(AMaxBytes) {}

    // What the file is meant to be, in German ("Projektdatei"): the messages name it.
    QString What;
    // Larger files are refused before their body is read.
    qint64 MaxBytes = 0;
    // The first HeadBytes bytes (fewer when the file is shorter) go to
    // CheckHead before anything else is read; it raises when they show the
    // file is no such file.
    qint64 HeadBytes = 0;
    std::function<void(const QByteArray& Head)> CheckHead;
};

// A text format: the first 4096 bytes hold no NUL byte (a binary file is
// refused before its size counts).
TFileKind TextFileKind(const QString& FileName, const QString& What, qint64 MaxBytes);

// The whole content of FileName, checked as described above. EFileError when
// the file cannot be opened, is no regular file or is too large; what
// CheckHead raises; EReadError when the memory does not suffice.
QByteArray ReadFileContent(const QString& FileName, const TFileKind& Kind);

// At most Count bytes from the start of a regular file, for formats whose
// later bytes are ignored. The same errors as ReadFileContent, but no size
// bound applies.
QByteArray ReadFileHead(const QString& FileName, const TFileKind& Kind, qint64 Count);

// For readers that open the file themselves (picture and spreadsheet
// libraries): the file exists, is a regular file and lies within the bound.
void CheckFileToRead(const QString& FileName, const TFileKind& Kind);

// A text file read line by line through a buffer of bounded size, with the
// checks of ReadFileContent (a regular file, the kind's head check, its size
// bound, also for a file that grows while it is read): memory stays at a
// line and a block, however long the file. Lines end at "\n", "\r\n" or
// "\r"; a last line without an end counts, nothing after the last end does.
class TFileLineReader
{
public:
    // EFileError as ReadFileContent raises it, and what CheckHead raises.
    TFileLineReader(const QString& FileName, const TFileKind& Kind, qsizetype MaxLineBytes);
    ~TFileLineReader();
    TFileLineReader(const TFileLineReader&) = delete;
    TFileLineReader& operator=(const TFileLineReader&) = delete;

    // The next line, without its end, valid until the next call; false at
    // the end of the file. EReadError for a line longer than MaxLineBytes,
    // EFileError for a read that fails or a file grown beyond the bound.
    bool Next(QByteArrayView& Line);
    // The number of the line Next gave last, counted from 1.
    qint64 LineNumber() const { return FLineNumber; }

private:
    void Fill();

    class TFile;
    std::unique_ptr<TFile> FFile;
    QString FFileName;
    TFileKind FKind;
    qsizetype FMaxLineBytes;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    qint64 FRead = 0;
    bool FEnd = false;
    qint64 FLineNumber = 0;
};

// How many bytes the reading functions above have read on this thread since
// it started: the bound a test can observe.
qint64 FileBytesRead();

[[noreturn]] void FailFileOutOfMemory(const QString& FileName);

// Runs Load (the parsing of FileName's content); an allocation that fails
// inside raises EReadError naming the file instead.
template <typename F> decltype(auto) GuardFileMemory(const QString& FileName, F&& Load)
{
    try {
        return Load();
    } catch (const std::bad_alloc&) {
        FailFileOutOfMemory(FileName);
    } catch (const std::length_error&) {
        FailFileOutOfMemory(FileName);
    }
}
