// Field files (node dumps) read back: the bounds every reader applies, line
// ends across the reader's blocks, and memory that stays small however many
// lines a file has.

#include "FETestUtils.h"

#include "model/base/FileRead.h"
#include "model/base/KPError.h"
#include "model/fe/FieldFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <optional>

namespace {

void WriteBytes(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// Name filled with Count bytes of "\n", written a block at a time.
void WriteEmptyLines(const QString& Name, qint64 Count)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray block(1024 * 1024, '\n');
    for (qint64 left = Count; left > 0; left -= block.size())
        ASSERT_GT(f.write(block.constData(), std::min<qint64>(left, block.size())), 0);
}

qint64 StatusKiB(const char* Key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(Key)) return line.mid(qsizetype(std::strlen(Key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How far the process's resident memory rose above where it stood while Run
// ran, in bytes: the kernel's high-water mark is reset first (Linux's
// clear_refs). Counts every allocation, Qt's and the sanitizer's included.
std::optional<qint64> PeakGrowth(const std::function<void()>& Run)
{
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return std::nullopt;
    }
    const qint64 before = StatusKiB("VmRSS:");
    Run();
    const qint64 peak = StatusKiB("VmHWM:");
    if (before < 0 || peak < 0) return std::nullopt;
    return (peak - before) * 1024;
}

TFieldFileResult Read(const QString& Name, const TFieldFileShape& Shape, std::vector<TFieldPoint>* Points = nullptr)
{
    return ReadFieldFile(Name, Shape, [&](const TFieldPoint& P) {
        if (Points) Points->push_back(P);
    });
}

} // namespace

TEST(FieldFile, ALineHoldsThreeFiniteNumbersAndATemperatureWithinBounds)
{
    const struct {
        const char* Line;
        bool Taken;
        double T;
    } cases[] = {
        {"1.5\t-2\t10.25", true, 10.25},
        {"1\t2\t3\tmore\tfields", true, 3},
        {" 1 \t 2 \t -.5 ", true, -0.5},
        {"+1\t2\t1000", true, 1000},
        {"1\t2\t-1000", true, -1000},
        {"1\t2\t1000.001", false, 0},
        {"1\t2\t1e308", false, 0},
        {"1\t2\tnan", false, 0},
        {"1\t2\tinf", false, 0},
        {"nan\t2\t3", false, 0},
        {"1\t-inf\t3", false, 0},
        {"1e400\t2\t3", false, 0}, // beyond a double
        {"1,5\t2\t3", false, 0},   // the dump's separator is "."
        {"1\t2\t3x", false, 0},
        {"1\t2", false, 0},
        {"1 2 3", false, 0},
        {"", false, 0},
        {"\t\t", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TFieldPoint p;
        EXPECT_EQ(ParseFieldLine(QByteArrayView(c.Line), p), c.Taken);
        if (c.Taken) {
            EXPECT_EQ(p.T, c.T);
        }
        // The node's own reading applies the same bounds.
        TNode node(0, 0);
        node.SetFCustom(-7);
        EXPECT_EQ(node.ReadFCustomFromTextLine(QString::fromLatin1(c.Line)), c.Taken);
        EXPECT_EQ(node.FCustom(), c.Taken ? c.T : -7);
    }
}

// Lines end at "\n", "\r\n" or "\r"; a "\r\n" split between two blocks of
// the reader is one end. Lines of seven bytes behind a first line padded by
// 0 … 6 bytes put a "\r" on every position, the last of a block included.
TEST(FieldFile, EveryLineEndCountsOnceWhereverItFalls)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("feld.txt"));
    const int lines = 12000; // well past the first block
    for (int pad = 0; pad < 7; ++pad) {
        SCOPED_TRACE(pad);
        QByteArray text = "0\t0\t1" + QByteArray(pad, ' ') + "\r\n";
        for (int i = 1; i < lines; ++i) text += "0\t0\t2\r\n";
        WriteBytes(name, text);
        TFieldFileShape exact;
        exact.Lines = lines;
        std::vector<TFieldPoint> points;
        const TFieldFileResult r = Read(name, exact, &points);
        EXPECT_EQ(r.Fault, TFieldFileFault::None);
        EXPECT_EQ(r.Lines, lines);
        ASSERT_EQ(points.size(), size_t(lines));
        EXPECT_EQ(points.back().T, 2);
    }
    const struct {
        const char* Text;
        qint64 Lines;
    } ends[] = {{"0\t0\t1\n0\t0\t2", 2}, {"0\t0\t1\r0\t0\t2\r", 2}, {"0\t0\t1\n0\t0\t2\n\n", 3},
                {"0\t0\t1\r\n\r\n", 2},    {"", 0}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.Text);
        WriteBytes(name, e.Text);
        EXPECT_EQ(Read(name, TFieldFileShape()).Lines, e.Lines);
    }
}

TEST(FieldFile, WrongCountsAndBadLinesAreToldApart)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("feld.txt"));
    const struct {
        const char* Text;
        qint64 Expected; // -1: no count given, at most three lines
        TFieldFileFault Fault;
        qint64 Lines, BadLine, Points;
    } cases[] = {
        {"0\t0\t1\n0\t0\t2\n0\t0\t3\n", 3, TFieldFileFault::None, 3, 0, 3},
        {"0\t0\t1\n0\t0\t2\n", 3, TFieldFileFault::TooFewLines, 2, 0, 2},
        {"0\t0\t1\nx\n0\t0\t3\n0\t0\t4\n", 3, TFieldFileFault::TooManyLines, 4, 2, 1},
        {"0\t0\t1\nx\n0\t0\t3\n", 3, TFieldFileFault::BadLine, 3, 2, 1},
        {"0\t0\t1\n\n0\t0\t3\n", 3, TFieldFileFault::BadLine, 3, 2, 1},
        // Without a count: empty lines passed over, reading ends at a bad line.
        {"\n0\t0\t1\n\n0\t0\t2\n", -1, TFieldFileFault::None, 2, 0, 2},
        {"0\t0\t1\n0\t0\t9999\n0\t0\t3\n0\t0\t4\n0\t0\t5\n", -1, TFieldFileFault::BadLine, 2, 2, 1},
        {"0\t0\t1\n0\t0\t2\n0\t0\t3\n0\t0\t4\n", -1, TFieldFileFault::TooManyLines, 4, 0, 3},
        // Nothing but empty lines, or nothing at all: no point to show.
        {"\n\r\n \t\n", -1, TFieldFileFault::NoPoints, 0, 0, 0},
        {"", -1, TFieldFileFault::NoPoints, 0, 0, 0},
        {"", 3, TFieldFileFault::TooFewLines, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        WriteBytes(name, c.Text);
        TFieldFileShape shape;
        shape.Lines = c.Expected;
        shape.MaxLines = 3;
        shape.SkipEmptyLines = c.Expected < 0;
        std::vector<TFieldPoint> points;
        const TFieldFileResult r = Read(name, shape, &points);
        EXPECT_EQ(r.Fault, c.Fault);
        EXPECT_EQ(r.Lines, c.Lines);
        if (c.Fault == TFieldFileFault::BadLine) {
            EXPECT_EQ(r.BadLine, c.BadLine);
        }
        EXPECT_EQ(points.size(), size_t(c.Points));
    }
}

// A field file of nothing but empty lines, within the size bound: the model
// refuses it after reading a block, and a reader that passes empty lines
// over gets through the whole file, both with memory of a few blocks. Held as
// one string per line, as the file was once read, 32 MiB of them took some
// 800 MB.
TEST(FieldFile, ManyEmptyLinesAreReadInBoundedMemory)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("leer.txt"));
    const qint64 size = 32 * 1024 * 1024;
    WriteEmptyLines(name, size);
    T2DTriangleTransient model;
    BuildRectMesh(model, 2, 1, 2, 1);
    for (int k = 0; k < model.NodeCount(); ++k) model.GetNodes(k)->SetFCustom(5);

    qint64 read = FileBytesRead();
    TFieldFileResult why;
    bool taken = true;
    const std::optional<qint64> modelGrowth = PeakGrowth([&] { taken = model.ReadFCustomFromFile(name, why); });
    EXPECT_FALSE(taken);
    EXPECT_EQ(why.Fault, TFieldFileFault::TooManyLines);
    // Refused as soon as the line count is known: one line more than nodes.
    EXPECT_LE(FileBytesRead() - read, 128 * 1024);
    for (int k = 0; k < model.NodeCount(); ++k) EXPECT_EQ(model.GetNodes(k)->FCustom(), 5);

    read = FileBytesRead();
    TFieldFileShape skipping;
    skipping.SkipEmptyLines = true;
    std::vector<TFieldPoint> points;
    const std::optional<qint64> wholeGrowth = PeakGrowth([&] { why = Read(name, skipping, &points); });
    EXPECT_EQ(why.Fault, TFieldFileFault::NoPoints);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(FileBytesRead() - read, size);

    if (!modelGrowth || !wholeGrowth) GTEST_SKIP() << "no /proc/self/clear_refs to measure the peak memory";
    EXPECT_LT(*modelGrowth, 8 * 1024 * 1024);
    EXPECT_LT(*wholeGrowth, 8 * 1024 * 1024);
}

// A line far longer than any node's is refused by its number, without being
// held whole.
TEST(FieldFile, AnEndlessLineIsRefused)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("lang.txt"));
    WriteBytes(name, "0\t0\t1\n" + QByteArray(1024 * 1024, '7'));
    try {
        Read(name, TFieldFileShape());
        FAIL() << "read";
    } catch (const EKPError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zeile 2 der Datei"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Feld-Datei"))) << e.what();
    }
}
