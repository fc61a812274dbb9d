/*
 * Checks the monitoring list: interval names and their time levels, node and probe items with
 * their parameters, recording against the time level, adding and removing items, the binary record
 * of items and lists, and the export of recorded values. The fixture owns three nodes and two
 * probes; SetContainersIndex turns each item's object into an index before writing, and after
 * reading UpdateContainers turns the index back into a pointer into those lists. Bad records must
 * throw EReadError and leave a list as it was.
 */
#include "model/base/KPError.h"
#include "model/base/StreamStrings.h"
#include "model/fe/NumNodes.h"
#include "model/monitoring/MonitoringList.h"
#include "model/probes/BHEObj.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

class MonitoringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered for each test so the stream reader can map the class names written in records
        // back to item classes.
        RegisterMonitoringStreamClasses();
        // Node i lies at (10i + 0.125, -2.5i): node 1 at (10.125, -2.5) is the one the description
        // test formats.
        for (int i = 0; i < 3; ++i) Nodes.Add(new TNode(10.0 * i + 0.125, -2.5 * i));
        for (int i = 0; i < 2; ++i) BHEs.Add(new TBHE());
    }
    TNode* Node(int i) const { return Nodes.ItemAs<TNode>(i); }
    TBHE* BHE(int i) const { return BHEs.ItemAs<TBHE>(i); }

    TMVObjectList Nodes{true};
    TMVObjectList BHEs{true};
};

// Serialises a whole list through WriteData into a memory stream, so two lists can be compared as
// bytes.
QByteArray Written(TMVObjectList& L)
{
    TMemoryStream S;
    L.WriteData(S);
    return S.Data();
}

}  // namespace

TEST(MonitoringInterval, NamesAndLevels)
{
    // The names are in interval order, from always to yearly.
    const QStringList expected{"immer", "stündlich", "täglich", "wöchentlich", "monatlich", "jährlich"};
    EXPECT_EQ(MonitoringIntervalNames(), expected);
    const struct {
        int Level;
        TMonitoringInterval Interval;
    } cases[] = {{-1, miAlways}, {0, miAlways}, {1, miHour}, {2, miDay},
                 {3, miWeek},    {4, miMonth},  {5, miYear}, {9, miYear}};
    for (const auto& c : cases) EXPECT_EQ(MonitoringIntervalOfLevel(c.Level), c.Interval) << c.Level;
}

TEST_F(MonitoringTest, NewItemsHaveTheirParametersAndDefaults)
{
    // A new node item records daily, is enabled, has no object (index -1) and a single temperature
    // parameter.
    TNodeMonitoringItem node;
    EXPECT_EQ(node.Interval(), miDay);
    EXPECT_TRUE(node.Enabled());
    EXPECT_EQ(node.IndexOfItem(), -1);
    ASSERT_EQ(node.ParamCount(), 1);
    EXPECT_EQ(node.Param(0)->Name(), QStringLiteral("ϑ [°C]"));
    EXPECT_TRUE(node.Param(0)->Enabled());
    EXPECT_EQ(node.GetDescription(), QStringLiteral("Node nicht zugeordnet"));

    TBHEMonitoringItem bhe;
    EXPECT_EQ(bhe.Interval(), miDay);
    // A probe item has four parameters in this order, with the same daily default.
    const QStringList names{"ϑ Vorlauf", "ϑ Rücklauf", "ϑ Bohrlochwand", "übertr. Leistung"};
    ASSERT_EQ(bhe.ParamCount(), names.size());
    for (int i = 0; i < bhe.ParamCount(); ++i) EXPECT_EQ(bhe.Param(i)->Name(), names[i]);
}

TEST_F(MonitoringTest, DescriptionUsesTheUserLocale)
{
    TNodeMonitoringItem item;
    // Node 1's x of 10.125 is shown with two decimals as 10,13 in German and 10.13 in C; the
    // default locale is put back afterwards.
    item.SetItem(Node(1));
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Node (x=10,13; y=-2,50)"));
    QLocale::setDefault(QLocale(QLocale::C));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Node (x=10.13; y=-2.50)"));
    QLocale::setDefault(old);
}

// Every interval against every time level the engine reports: a node item
// records exactly when the level reaches its interval; probe items never.
TEST_F(MonitoringTest, IntervalAgainstTimeLevel)
{
    for (int interval = 0; interval <= MonitoringIntervalMaxOrdinal; ++interval) {
        TMonitoringList list;
        auto* node = list.AddObsPoint(Node(0));
        auto* bhe = list.AddObsPoint(BHE(0));
        // The loop variable doubles as the interval's ordinal, from miAlways 0 up to the highest
        // ordinal.
        node->SetInterval(static_cast<TMonitoringInterval>(interval));
        // The probe is set to always so that, if probe items recorded at all, they would do so at
        // every level.
        bhe->SetInterval(miAlways);
        int expected = 0;
        for (int level = 0; level <= 5; ++level) {
            Node(0)->SetF(100.0 + level);
            // RecordNow takes the time and the engine's level; the node is recorded when the level
            // reaches the interval's ordinal: a daily item (2) records at levels 2 to 5, four
            // values, each with the node's F and the time of that call.
            list.RecordNow(45000.0 + level, level);
            if (level >= interval) {
                ++expected;
                const TRecordedValue& v = node->Param(0)->DataPoints().back();
                EXPECT_EQ(v.PointOfTime, 45000.0 + level);
                EXPECT_EQ(v.Data, 100.0 + level);
            }
            EXPECT_EQ(static_cast<int>(node->Param(0)->DataPoints().size()), expected)
                << "interval " << interval << " level " << level;
        }
        for (int p = 0; p < bhe->ParamCount(); ++p) EXPECT_TRUE(bhe->Param(p)->DataPoints().empty());
    }
}

TEST_F(MonitoringTest, AddObsPointTakesNodesAndProbesOnce)
{
    TMonitoringList list;
    // AddObsPoint picks the item class from the object's type and returns nullptr for an object
    // already in the list.
    TMonitoringItem* first = list.AddObsPoint(Node(2));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<TNodeMonitoringItem*>(first), nullptr);
    EXPECT_EQ(first->Item(), Node(2));
    EXPECT_EQ(list.AddObsPoint(Node(2)), nullptr);
    EXPECT_NE(dynamic_cast<TBHEMonitoringItem*>(list.AddObsPoint(BHE(1))), nullptr);
    EXPECT_EQ(list.Count(), 2);

    TMonitorParam other(QStringLiteral("x"), true);
    // A monitor parameter and a null pointer both throw EKPError with the same message and add
    // nothing.
    for (TObject* bad : {static_cast<TObject*>(&other), static_cast<TObject*>(nullptr)}) {
        try {
            list.AddObsPoint(bad);
            ADD_FAILURE() << "no error";
        } catch (const EKPError& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Für diese Art von Objekt gibt es keine Aufzeichnung."));
        }
    }
    EXPECT_EQ(list.Count(), 2);

    // AddBHEs adds items only for probes not yet in the list: BHE(1) is there, so one item for
    // BHE(0) makes three, and a second call adds none.
    list.AddBHEs(BHEs);
    EXPECT_EQ(list.Count(), 3);
    list.AddBHEs(BHEs);
    EXPECT_EQ(list.Count(), 3);
}

// Replacing the mesh frees the nodes: no item may keep pointing at them.
TEST_F(MonitoringTest, ReplacingNodesOrRemovingAProbeDeletesTheirItems)
{
    TMonitoringList list;
    list.AddObsPoint(Node(0));
    list.AddObsPoint(BHE(0));
    list.AddObsPoint(Node(1));
    list.AddObsPoint(BHE(1));
    // DeleteNodeItems removes only the node items and keeps the probe items in their order.
    list.DeleteNodeItems();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0)->Item(), BHE(0));
    EXPECT_EQ(list.Item(1)->Item(), BHE(1));
    list.DeleteItemsOf(BHE(0));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->Item(), BHE(1));
    // A null object removes nothing.
    list.DeleteItemsOf(nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(MonitoringTest, ItemRecordHasTheStoredLayout)
{
    TNodeMonitoringItem item;
    item.SetName(QStringLiteral("N"));
    item.SetInterval(miWeek);
    item.SetEnabled(false);
    item.SetIndexOfItem(7);
    item.Param(0)->SetColStart(3);
    item.Param(0)->SetDrawTimeCol(true);
    item.Param(0)->RecordNow(1, 2);  // values are never stored
    TMemoryStream actual;
    item.Write(actual);

    // The expected record in order: item name, an owning flag and the parameter count, the
    // parameter's class name, name, enabled flag, column start and time column flag, its
    // destination list as flag and count, then the item's interval byte, enabled byte and Int32
    // index.
    TMemoryStream expected;
    WriteStringToStream(expected, QStringLiteral("N"));
    expected.WriteByte(1);  // params own their items
    expected.WriteInt32(1);
    WriteStringToStream(expected, QStringLiteral("TMonitorParam"));
    WriteStringToStream(expected, QStringLiteral("ϑ [°C]"));
    expected.WriteByte(1);
    expected.WriteInt32(3);
    expected.WriteByte(1);
    expected.WriteByte(0);  // destinations own nothing
    expected.WriteInt32(0);
    expected.WriteByte(miWeek);
    expected.WriteByte(0);
    expected.WriteInt32(7);
    // Compared as hex so a mismatch prints readable bytes.
    EXPECT_EQ(actual.Data().toHex(), expected.Data().toHex());
}

TEST_F(MonitoringTest, ListRoundTripFindsTheSameNodesAndProbes)
{
    TMonitoringList list;
    auto* n = list.AddObsPoint(Node(2));
    n->SetName(QStringLiteral("Mitte"));
    n->SetInterval(miHour);
    n->Param(0)->SetColStart(4);
    // The current row and the recorded value are not stored: after loading the row is 0 and there
    // are no data points.
    n->Param(0)->SetCurrentRow(9);
    n->Param(0)->RecordNow(1, 1);
    list.AddObsPoint(BHE(1));
    auto* lost = list.AddObsPoint(Node(0));
    // An item with no object is written with index -1.
    lost->SetItem(nullptr);
    // Each item stores its object's position in the probe or node list: Node(2) gives 2 and BHE(1)
    // gives 1.
    list.SetContainersIndex(BHEs, Nodes);
    EXPECT_EQ(list.Item(0)->IndexOfItem(), 2);
    EXPECT_EQ(list.Item(1)->IndexOfItem(), 1);
    EXPECT_EQ(list.Item(2)->IndexOfItem(), -1);
    const QByteArray bytes = Written(list);

    TMonitoringList loaded;
    TMemoryStream S(bytes);
    loaded.ReadData(S);
    // Reading consumes exactly the bytes written.
    EXPECT_EQ(S.Remaining(), 0);
    ASSERT_EQ(loaded.Count(), 3);
    loaded.UpdateContainers(BHEs, Nodes);
    auto* ln = loaded.Item(0);
    ASSERT_NE(dynamic_cast<TNodeMonitoringItem*>(ln), nullptr);
    EXPECT_EQ(ln->Item(), Node(2));
    EXPECT_EQ(ln->Name(), QStringLiteral("Mitte"));
    EXPECT_EQ(ln->Interval(), miHour);
    EXPECT_EQ(ln->Param(0)->ColStart(), 4);
    EXPECT_EQ(ln->Param(0)->CurrentRow(), 0);
    EXPECT_TRUE(ln->Param(0)->DataPoints().empty());
    ASSERT_NE(dynamic_cast<TBHEMonitoringItem*>(loaded.Item(1)), nullptr);
    EXPECT_EQ(loaded.Item(1)->Item(), BHE(1));
    EXPECT_EQ(loaded.Item(1)->ParamCount(), 4);
    EXPECT_EQ(loaded.Item(2)->Item(), nullptr);
    // Writing the loaded list again gives the same bytes.
    EXPECT_EQ(Written(loaded), bytes);
}

// A node deleted after saving leaves an index that no longer fits.
TEST_F(MonitoringTest, IndicesOutOfRangeLeaveItemsUnassigned)
{
    // The node list holds indices 0 to 2 and the probe list 0 to 1; the probe uses 2 where the
    // node uses 3, so each case is out of range for both.
    for (int index : {-1, 3, 1000}) {
        TMonitoringList list;
        auto* item = new TNodeMonitoringItem();
        item->SetIndexOfItem(index);
        list.Add(item);
        auto* probe = new TBHEMonitoringItem();
        probe->SetIndexOfItem(index == 3 ? 2 : index);
        list.Add(probe);
        list.UpdateContainers(BHEs, Nodes);
        EXPECT_EQ(item->Item(), nullptr) << index;
        EXPECT_EQ(probe->Item(), nullptr) << index;
        EXPECT_EQ(item->GetDescription(), QStringLiteral("Node nicht zugeordnet"));
        // Even at the highest level, an unassigned item records nothing.
        list.RecordNow(1, 5);
        EXPECT_TRUE(item->Param(0)->DataPoints().empty());
    }
}

TEST_F(MonitoringTest, BadRecordsAreRefusedAndChangeNothing)
{
    TMonitoringList good;
    good.AddObsPoint(Node(0));
    good.SetContainersIndex(BHEs, Nodes);
    const QByteArray bytes = Written(good);
    // A one-item list ends with the item's interval byte, enabled byte and Int32 index, so the
    // interval lies six bytes from the end.
    const int intervalAt = bytes.size() - 6;  // interval, enabled, Int32 index
    ASSERT_EQ(static_cast<std::uint8_t>(bytes[intervalAt]), miDay);

    QByteArray badInterval = bytes;
    // Six is one past miYear, the highest interval ordinal.
    badInterval[intervalAt] = 6;

    TMemoryStream wrongItem;  // a parameter where an item belongs
    wrongItem.WriteByte(1);
    wrongItem.WriteInt32(1);
    WriteObjectToStream(good.Item(0)->Param(0), wrongItem);

    TMemoryStream wrongParam;  // an item where a parameter belongs
    wrongParam.WriteByte(1);
    wrongParam.WriteInt32(1);
    WriteStringToStream(wrongParam, QStringLiteral("TNodeMonitoringItem"));
    WriteStringToStream(wrongParam, QString());
    wrongParam.WriteByte(1);
    wrongParam.WriteInt32(1);
    WriteObjectToStream(good.Item(0), wrongParam);

    const struct {
        const char* Name;
        QByteArray Data;
    } cases[] = {{"truncated", bytes.left(bytes.size() - 1)},
                 {"interval", badInterval},
                 {"item class", wrongItem.Data()},
                 {"param class", wrongParam.Data()}};
    // Each bad stream throws EReadError and the list keeps its one item on Node(1): a read either
    // takes the whole stream or changes nothing.
    for (const auto& c : cases) {
        TMonitoringList list;
        list.AddObsPoint(Node(1));
        TMemoryStream S(c.Data);
        EXPECT_THROW(list.ReadData(S), EReadError) << c.Name;
        ASSERT_EQ(list.Count(), 1) << c.Name;
        EXPECT_EQ(list.Item(0)->Item(), Node(1));
    }
}

TEST_F(MonitoringTest, SaveDatapointsWritesOneLinePerValue)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.txt");
    TMonitorParam p(QStringLiteral("ϑ [°C]"), true);
    // A parameter without values writes an empty file.
    p.SaveDatapoints(empty);
    QFile f0(empty);
    ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f0.readAll().isEmpty());

    // In German, each line is the date as day.month.year with the time, a tab, the value with
    // three decimals and a decimal comma (12.3456 gives 12,346, -1.5 gives -1,500), and CR LF.
    p.RecordNow(EncodeDateTime(2025, 3, 4, 5, 6, 7, 0), 12.3456);
    p.RecordNow(EncodeDateTime(2025, 3, 5, 0, 0, 0, 0), -1.5);
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    const QString file = dir.filePath("p.txt");
    p.SaveDatapoints(file);
    QLocale::setDefault(old);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("04.03.2025 05:06:07\t12,346\r\n05.03.2025 00:00:00\t-1,500\r\n"));
}
