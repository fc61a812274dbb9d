// The monitoring list window: rows of the model's list, deletions, graphs and
// saving a node's values.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QLineSeries>

#include "ScriptedPrompter.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumNodes.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/results/FormGraph.h"

namespace {

// Fixture: three nodes at x = 0, 10 and 20, all at y = 5, become observation points of List, and
// only item 0 gets recorded values. Members are destroyed in reverse order, so List goes before
// the Nodes whose raw pointers it was given.
class MonitoringForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first, so that the prompter's queued texts and Messages() in a test hold only what
        // that test produced.
        ScriptedPrompter().Reset();
        // Gives BtnShowInGraph a window to draw into; the tests read the series back through
        // Graph.
        Form.SetGraphWindow(&Graph);
        for (int i = 0; i < 3; ++i) {
            // i * 10.0 gives the x values 0, 10 and 20 that the row texts show as "x=0,00" and
            // "x=10,00".
            Nodes.push_back(std::make_unique<TNode>(i * 10.0, 5.0));
            List.AddObsPoint(Nodes.back().get());
        }
        // Two values on item 0's first parameter: the graph test reads 9.75 at index 1, and the
        // save test expects one line per value in full.txt.
        List.Item(0)->Param(0)->RecordNow(EncodeDate(2024, 1, 1), 10.5);
        List.Item(0)->Param(0)->RecordNow(EncodeDate(2024, 1, 2), 9.75);
        List.ShowItemsDlg();
    }

    QTreeWidgetItem* Row(int I) { return Form.RowOf(List.Item(I)); }

    TFormGraph Graph;
    TFormMonitoring Form;
    // Declared after Form, so Form is already built when its address is taken here.
    TModelUIScope<TMonitoringWindow> Scope{&Form};
    std::vector<std::unique_ptr<TNode>> Nodes;
    TMonitoringList List;
};

} // namespace

// Rows hang under a "Nodes" parent, and numbers use a decimal comma. ProjectClosed empties the
// tree without calling MonitorItemsDeleted, which stays unset.
TEST_F(MonitoringForm, RowsShowTheListsNodeItems)
{
    ASSERT_EQ(Form.RowCount(), 3);
    EXPECT_EQ(Row(1)->parent()->text(0), QStringLiteral("Nodes"));
    EXPECT_EQ(Row(1)->text(0), QStringLiteral("Node (x=10,00; y=5,00)"));
    EXPECT_EQ(Row(1)->text(1), QStringLiteral("ϑ [°C]"));
    Form.ProjectClosed();
    EXPECT_EQ(Form.RowCount(), 0);
    EXPECT_FALSE(Form.MonitorItemsDeleted);
}

// A click with no current row adds nothing. A second click on the same row still leaves one
// series, so clicks add no duplicates.
TEST_F(MonitoringForm, GraphClicksShowOneSeriesNamedOnceByItsUnitAndNothingWithoutSelection)
{
    Form.BtnShowInGraph->click();
    EXPECT_EQ(Graph.SeriesCount(), 0);
    Form.ListViewItems->setCurrentItem(Row(0));
    Form.BtnShowInGraph->click();
    Form.BtnShowInGraph->click();
    ASSERT_EQ(Graph.SeriesCount(), 1);
    EXPECT_EQ(Graph.Series(0)->count(), 2);
    EXPECT_EQ(Graph.Series(0)->at(1).y(), 9.75);
    EXPECT_EQ(Graph.Series(0)->name(), QStringLiteral("ϑ [°C] Node (x=0,00; y=5,00)"));
}

// With rows 0 and 2 selected, the callback gets item 2 before item 0, and RefreshMap runs once
// after both deletions. The callback itself removes each item from List, and the form is left with
// one row.
TEST_F(MonitoringForm, DeletionGoesBottomUpThenRefreshesOnce)
{
    std::vector<TObject*> deleted;
    int refreshed = 0;
    TMonitoringItem* first = List.Item(0);
    TMonitoringItem* last = List.Item(2);
    Form.MonitorItemsDeleted = [&](TObject* Item) {
        deleted.push_back(Item);
        List.DeleteItem(Item);
    };
    Form.RefreshMap = [&](TObject*) { ++refreshed; };
    Form.BtnDelete->click();  // nothing selected
    EXPECT_EQ(refreshed, 0);
    Row(0)->setSelected(true);
    Row(2)->setSelected(true);
    Form.BtnDelete->click();
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0], last);
    EXPECT_EQ(deleted[1], first);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(Form.RowCount(), 1);
}

// Row 1 has no records, so its file exists but is empty. ".txt" is added to a name without an
// extension, and a name that already ends in ".txt" is kept as typed.
TEST_F(MonitoringForm, SavesTheValuesAndAnEmptyFileForANodeWithoutData)
{
    QTemporaryDir dir;
    Form.ListViewItems->setCurrentItem(Row(1));
    ScriptedPrompter().QueueText(dir.filePath(QStringLiteral("empty")));
    Form.BtnSave->click();
    QFile empty(dir.filePath(QStringLiteral("empty.txt")));
    ASSERT_TRUE(empty.exists());
    EXPECT_EQ(empty.size(), 0);

    Form.ListViewItems->setCurrentItem(Row(0));
    ScriptedPrompter().QueueText(dir.filePath(QStringLiteral("full.txt")));
    Form.BtnSave->click();
    QFile full(dir.filePath(QStringLiteral("full.txt")));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    EXPECT_EQ(full.readAll().count('\n'), 2);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}
