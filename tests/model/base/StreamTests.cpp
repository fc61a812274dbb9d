/*
 * Tests the binary stream layer: strings as a 32-bit count of UTF-16 code units followed by the
 * units, legacy ANSI and short strings, little-endian numbers, and object lists stored as an
 * ownership byte, a 32-bit count and then each item by its class. Lists are read back through the
 * class registry that SetUp fills, and cut or corrupt input must raise EKPError while the list
 * keeps what it held. Saving a list goes through the file writer, so a save that raises leaves the
 * earlier file readable.
 */
#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"
#include "model/base/StreamStrings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Each int is cut to a char, so bytes above 127 can be written as plain numbers such as 0xD1.
QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray a;
    for (int x : b) a.append(static_cast<char>(x));
    return a;
}

// A small stored class with a string and a double, so that a loader that
// reads too much or too little shows up in the sentinel after the list.
class TProbeItem : public TObject {
    KP_CLASS(TProbeItem)
public:
    TProbeItem() = default;
    explicit TProbeItem(TBlank) {}
    TProbeItem(QString n, double v) : Name(std::move(n)), Value(v) {}
    // Reads the fields in the order Write writes them; a mismatch would shift every later item and
    // the sentinel the round-trip test checks.
    void Read(TStream& S)
    {
        Name = ReadStringFromStream(S);
        Value = S.ReadDouble();
    }
    void Write(TStream& S)
    {
        WriteStringToStream(S, Name);
        S.WriteDouble(Value);
    }
    QString Name;
    double Value = 0;
};

// Never passed to RegisterStreamClass, so writing it has to fail with the not-registered message.
class TUnregistered : public TObject {
    KP_CLASS(TUnregistered)
};

class StreamTest : public ::testing::Test {
protected:
    // Runs before every test, so list reads and FindStreamClass can find TProbeItem; TUnregistered
    // stays out of the registry.
    void SetUp() override { RegisterStreamClass<TProbeItem>(); }
};

}  // namespace

// Each case is checked both ways: writing gives exactly these bytes, and reading them gives the
// text back. The count is in code units, so "ϑ [°C]" has count 6 and 4 + 6 * 2 = 16 bytes, and a
// null QString writes only a zero count.
TEST_F(StreamTest, StringsByteForByte)
{
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString(), Bytes({0, 0, 0, 0})},
        {QStringLiteral("A"), Bytes({1, 0, 0, 0, 'A', 0})},
        // ϑ is U+03D1; ° is U+00B0.
        {QStringLiteral("ϑ [°C]"), Bytes({6, 0, 0, 0, 0xD1, 0x03, ' ', 0, '[', 0, 0xB0, 0, 'C', 0, ']', 0})},
        // U+1F600 is a surrogate pair: two code units, counted as two.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), Bytes({2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE})},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        WriteStringToStream(s, c.text);
        EXPECT_EQ(s.Data(), c.bytes) << c.text.toStdString();
        TMemoryStream r(c.bytes);
        EXPECT_EQ(ReadStringFromStream(r), c.text);
        // Nothing left over proves the reader took exactly the count's code units and no more.
        EXPECT_EQ(r.Remaining(), 0);
    }
}

TEST_F(StreamTest, LegacyStrings)
{
    // The ANSI form has a 4-byte length and comes back as raw bytes; the short form has a single
    // length byte and is decoded from code page 1252.
    TMemoryStream ansi(Bytes({3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(ReadAnsiStringFromStream(ansi), QByteArray("abc"));
    // 0x80 is the euro sign and 0xE4 "ä" in code page 1252.
    TMemoryStream shortStr(Bytes({3, 0x80, 0xE4, 'x'}));
    EXPECT_EQ(ReadShortStringFromStream(shortStr), QString::fromUtf8("€äx"));
}

// The first 16 bytes are 4 + 2 + 1 + 1 + 8, one of each width, and show little-endian order: -2 as
// FE FF FF FF, 0x1234 as 34 12, 1.0 ending in F0 3F.
TEST_F(StreamTest, NumbersLittleEndianAndNaNPayloadKept)
{
    TMemoryStream s;
    s.WriteInt32(-2);
    s.WriteWord(0x1234);
    s.WriteByte(7);
    s.WriteBoolean(true);
    s.WriteDouble(1.0);
    // A NaN with a nonzero payload must come back with the same 64 bits, not just as some NaN.
    const std::uint64_t payloadNaN = 0x7FF8000000000123ULL;
    double nan;
    std::memcpy(&nan, &payloadNaN, 8);
    s.WriteDouble(nan);
    s.WriteSingle(1.5f);
    EXPECT_EQ(s.Data().left(16), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 7, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    TMemoryStream r(s.Data());
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadDouble(), 1.0);
    const double back = r.ReadDouble();
    std::uint64_t bits;
    std::memcpy(&bits, &back, 8);
    EXPECT_EQ(bits, payloadNaN);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
}

// A default list owns its items, so the ownership byte is 1, followed by the four bytes of a zero
// count.
TEST_F(StreamTest, EmptyListIsFiveBytes)
{
    TMVObjectList list;
    TMemoryStream s;
    list.WriteData(s);
    EXPECT_EQ(s.Data(), Bytes({1, 0, 0, 0, 0}));
    TMVObjectList back;
    TMemoryStream r(s.Data());
    back.ReadData(r);
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(StreamTest, ListRoundTripWithSentinel)
{
    // Not owning, because a and b live on the stack; b has an empty name and a NaN value.
    TMVObjectList list(false);
    TProbeItem a(QStringLiteral("Sonde 1"), 2.5), b(QString(), std::nan(""));
    list.Add(&a);
    list.Add(&b);
    TMemoryStream s;
    list.WriteData(s);
    // Read right after the list, the sentinel shows that the loader stopped exactly at the list's
    // end.
    s.WriteInt32(0x5EA7);
    EXPECT_EQ(s.Data()[0], 0);  // written by a list that does not own its items

    TMVObjectList back;  // owning, whatever the writer was
    TMemoryStream r(s.Data());
    back.ReadData(r);
    EXPECT_EQ(r.ReadInt32(), 0x5EA7);
    EXPECT_TRUE(back.OwnsObjects());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ItemAs<TProbeItem>(0)->Name, QStringLiteral("Sonde 1"));
    EXPECT_EQ(back.ItemAs<TProbeItem>(0)->Value, 2.5);
    EXPECT_TRUE(std::isnan(back.ItemAs<TProbeItem>(1)->Value));
}

// The lookup ignores case; LoaderName gives "Read", the name of the method that loads the class.
TEST_F(StreamTest, ClassNamesFoundInAnyCase)
{
    ASSERT_NE(FindStreamClass(QStringLiteral("tprobeitem")), nullptr);
    EXPECT_EQ(FindStreamClass(QStringLiteral("TPROBEITEM"))->LoaderName(), QStringLiteral("Read"));
    EXPECT_EQ(FindStreamClass(QStringLiteral("TNoSuchThing")), nullptr);
}

// A null item and an unregistered class both raise EClassNotFound, the latter naming the class in
// angle brackets.
TEST_F(StreamTest, WriteErrors)
{
    TMemoryStream s;
    TMVObjectList withNil(false);
    withNil.Add(nullptr);
    try {
        withNil.WriteData(s);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ein leeres Objekt kann nicht gespeichert werden."));
    }
    TMVObjectList unregistered(false);
    TUnregistered u;
    unregistered.Add(&u);
    try {
        unregistered.WriteData(s);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Klasse <TUnregistered> ist nicht registriert"));
    }
}

TEST_F(StreamTest, CorruptInputRaisesAndLeavesListUnchanged)
{
    TMVObjectList good(false);
    TProbeItem a(QStringLiteral("x"), 1), b(QStringLiteral("y"), 2);
    good.Add(&a);
    good.Add(&b);
    TMemoryStream s;
    good.WriteData(s);
    const QByteArray full = s.Data();

    // Bytes 1 to 4 are the count; all FF makes it -1.
    QByteArray negativeCount = full;
    negativeCount[1] = char(0xFF), negativeCount[2] = char(0xFF), negativeCount[3] = char(0xFF),
    negativeCount[4] = char(0xFF);
    QByteArray hugeCount = full;
    // Raising the count's top byte turns 2 into 0x7F000002 items for a stream only a few dozen
    // bytes long.
    hugeCount[4] = char(0x7F);
    QByteArray badName = full;
    badName[9] = 'Q';  // "TProbeItem" becomes "TQrobeItem"
    QByteArray hugeString = full;
    hugeString[8] = char(0x7F);

    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {{"negative count", negativeCount},
                 {"count beyond the data", hugeCount},
                 {"unregistered class", badName},
                 {"string length beyond the data", hugeString}};
    // Every prefix from empty to one byte short must raise, and the list must still hold only its
    // "keep" item.
    for (int cut = 0; cut < full.size(); ++cut) {
        TMVObjectList list;
        list.Add(new TProbeItem(QStringLiteral("keep"), 9));
        TMemoryStream r(full.left(cut));
        EXPECT_THROW(list.ReadData(r), EKPError) << "cut at " << cut;
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.ItemAs<TProbeItem>(0)->Name, QStringLiteral("keep"));
    }
    // A fresh, empty list must stay empty after each corrupt input.
    for (const Case& c : cases) {
        TMVObjectList list;
        TMemoryStream r(c.data);
        EXPECT_THROW(list.ReadData(r), EKPError) << c.name;
        EXPECT_EQ(list.Count(), 0) << c.name;
    }
}

// The save with a null item raises, and the file from the earlier save still loads with its one
// item; a missing file raises EFileError.
TEST_F(StreamTest, FilesAreReplacedOnlyBySuccessfulSaves)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.bin"));
    TMVObjectList list;
    list.Add(new TProbeItem(QStringLiteral("a"), 1));
    list.SaveToFile(file);

    TMVObjectList broken(false);
    broken.Add(nullptr);
    EXPECT_THROW(broken.SaveToFile(file), EClassNotFound);

    TMVObjectList back;
    back.LoadFromFile(file);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.ItemAs<TProbeItem>(0)->Name, QStringLiteral("a"));
    EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("missing.bin"))), EFileError);
}

// The 1 passed to ReadEnum is the highest allowed value, so byte 2 raises EReadError instead of
// giving an out-of-range enum.
TEST_F(StreamTest, EnumBytesOutOfRangeAreCorrupt)
{
    enum TTwo : std::uint8_t { a, b };
    TMemoryStream ok(Bytes({1}));
    EXPECT_EQ(ok.ReadEnum<TTwo>(1, "Test"), b);
    TMemoryStream bad(Bytes({2}));
    EXPECT_THROW(bad.ReadEnum<TTwo>(1, "Test"), EReadError);
}
