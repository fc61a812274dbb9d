// The one way a file from outside is read: only regular files, the signature
// before the size, the size before the body, and never more than the bound.
// What a read costs is observed through the bytes the helper has read.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/base/FileRead.h"
#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr qint64 TwoGiB = qint64(2) * 1024 * 1024 * 1024;

class FileRead : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

    // A file of Head followed by zeros up to Size bytes; sparse, so a file of
    // gigabytes costs neither disk nor time.
    QString SparseFile(const char* Name, const QByteArray& Head, qint64 Size) const
    {
        QFile f(Path(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Head);
        EXPECT_TRUE(f.resize(Size));
        return f.fileName();
    }

    QString Fifo() const
    {
        const QString name = Path("fifo");
        EXPECT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        return name;
    }

    // A link whose target "weg.kpm" is not there.
    QString DanglingLink() const
    {
        const QString name = Path("verwaist.kpm");
        EXPECT_TRUE(QFile::link(Path("weg.kpm"), name));
        return name;
    }

    // The message of the EKPError that Read raises, and the bytes it read.
    std::pair<QString, qint64> Refusal(const std::function<void()>& Read)
    {
        const qint64 before = FileBytesRead();
        QString message;
        try {
            Read();
            ADD_FAILURE() << "read without an error";
        } catch (const EKPError& e) {
            message = e.Message();
        }
        return {message, FileBytesRead() - before};
    }

    QTemporaryDir Dir;
};

TEST_F(FileRead, ReadsARegularFileWhole)
{
    const QString name = SparseFile("klein.txt", "1 2 3\n", 6);
    const qint64 before = FileBytesRead();
    EXPECT_EQ(ReadFileContent(name, TFileKind(QStringLiteral("Textdatei"), 100)), QByteArray("1 2 3\n"));
    EXPECT_EQ(FileBytesRead() - before, 6);
    // A file exactly at the bound is read; an empty one too.
    EXPECT_EQ(ReadFileContent(name, TFileKind(QStringLiteral("Textdatei"), 6)).size(), 6);
    EXPECT_TRUE(
        ReadFileContent(SparseFile("leer", {}, 0), TFileKind(QStringLiteral("Textdatei"), 6)).isEmpty());
}

// Everything that is no regular file within the bound is refused with a German
// message naming it, before a byte of the body is read: a large file, an
// endless device, a FIFO without a writer (opening it must not wait), a folder
// and a missing file.
TEST_F(FileRead, RefusesWhatIsNoRegularFileWithinTheBound)
{
    struct TCase {
        const char* What;
        QString File;
        const char* Says;
    };
    const TCase cases[] = {
        {"sparse 2 GiB", SparseFile("gross.kpm", "abc", TwoGiB),
         "ist zu groß (2048 MB): als Testdatei werden "
         "höchstens 64 MB gelesen"},
        {"one byte above", SparseFile("knapp.kpm", "abc", 64 * 1024 * 1024 + 1), "ist zu groß (65 MB)"},
        {"/dev/zero", QStringLiteral("/dev/zero"), "ist keine gewöhnliche Datei"},
        {"FIFO", Fifo(), "ist keine gewöhnliche Datei"},
        {"folder", Dir.path(), "ist ein Ordner und keine Testdatei"},
        {"missing", Path("fehlt.kpm"), "kann nicht geöffnet werden: die Datei ist nicht vorhanden"},
        {"link to nothing", DanglingLink(), "kann nicht geöffnet werden: das Ziel \"%1\" der Verknüpfung ist nicht vorhanden"},
    };
    const TFileKind kind(QStringLiteral("Testdatei"), 64 * 1024 * 1024);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const auto [message, read] = Refusal([&] { ReadFileContent(c.File, kind); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says).arg(QDir::toNativeSeparators(Path("weg.kpm")))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.File))) << message.toStdString();
        EXPECT_EQ(read, 0);
        // The same checks for readers that open the file themselves.
        EXPECT_EQ(Refusal([&] { CheckFileToRead(c.File, kind); }).first, message);
    }
}

// The signature comes first: a large file that is no such file says so after
// reading its first bytes alone; one whose first bytes pass is then refused
// by its size.
TEST_F(FileRead, SignatureIsCheckedBeforeTheSize)
{
    TFileKind kind(QStringLiteral("Testdatei"), 1024);
    kind.HeadBytes = 4;
    QByteArray seen;
    kind.CheckHead = [&](const QByteArray& Head) {
        seen = Head;
        if (Head != "KP01") throw EReadError(QStringLiteral("keine Testdatei"));
    };
    auto [message, read] = Refusal([&] { ReadFileContent(SparseFile("fremd", "XXXX", TwoGiB), kind); });
    EXPECT_EQ(message, QStringLiteral("keine Testdatei"));
    EXPECT_EQ(read, 4);
    std::tie(message, read) = Refusal([&] { ReadFileContent(SparseFile("eigen", "KP01", TwoGiB), kind); });
    EXPECT_TRUE(message.contains(QStringLiteral("zu groß"))) << message.toStdString();
    EXPECT_EQ(read, 4);
    // A file shorter than the head gives what it has; one that passes is read whole.
    EXPECT_EQ(Refusal([&] { ReadFileContent(SparseFile("kurz", "KP", 2), kind); }).first,
              QStringLiteral("keine Testdatei"));
    EXPECT_EQ(seen, QByteArray("KP"));
    EXPECT_EQ(ReadFileContent(SparseFile("gut", "KP01rest", 8), kind), QByteArray("KP01rest"));
}

// A file whose size says nothing (the system's own files report 0) or that
// grows while it is read is read up to one byte beyond the bound, not further.
TEST_F(FileRead, FileLargerThanItsSizeStopsAtTheBound)
{
    const QString status = QStringLiteral("/proc/self/status");
    if (!QFileInfo(status).isFile() || QFileInfo(status).size() != 0) GTEST_SKIP() << "no /proc";
    const auto [message, read] =
        Refusal([&] { ReadFileContent(status, TFileKind(QStringLiteral("Testdatei"), 100)); });
    EXPECT_TRUE(message.contains(QStringLiteral("zu groß"))) << message.toStdString();
    EXPECT_EQ(read, 101);
    EXPECT_FALSE(ReadFileContent(status, TFileKind(QStringLiteral("Testdatei"), 1024 * 1024)).isEmpty());
}

TEST_F(FileRead, HeadReadsNoMoreThanAsked)
{
    const QString name = SparseFile("welt.tfw", "0.5\n0\n0\n-0.5\n", TwoGiB);
    const qint64 before = FileBytesRead();
    EXPECT_EQ(ReadFileHead(name, TFileKind(QStringLiteral("Weltdatei"), 0), 4), QByteArray("0.5\n"));
    EXPECT_EQ(FileBytesRead() - before, 4);
    EXPECT_TRUE(Refusal([&] {
                    ReadFileHead(Fifo(), TFileKind(QStringLiteral("Weltdatei"), 0), 4);
                }).first.contains(QStringLiteral("keine gewöhnliche Datei")));
}

// Memory that runs out while a loader works on the bytes it read is the
// program's own error naming the file, never std::bad_alloc.
TEST_F(FileRead, AllocationFailureBecomesTheProgramsOwnError)
{
    const QString name = SparseFile("liste.kph", "x", 1);
    for (const auto& fail : std::vector<std::function<void()>>{
             [] { throw std::bad_alloc(); }, [] { std::vector<int>().reserve(std::size_t(-1)); }}) {
        QString message;
        try {
            ReadFileStream(name, [&](TStream&) { fail(); });
        } catch (const EReadError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QStringLiteral("Für das Lesen der Datei \"%1\" reicht der Arbeitsspeicher nicht.")
                               .arg(QDir::toNativeSeparators(name)));
    }
}

} // namespace
