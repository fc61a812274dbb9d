// The load page and the run: cells typed into the load grid reach a run
// started from any window (or the run is refused, naming the cell, and the
// cells stay), and the counter table, the LEDs and the gauges report the
// profile the probes ran on, not the one the load page shows.

#include <QLineEdit>
#include <QTableWidgetItem>

#include "RunTestSupport.h"
#include "Screenshot.h"
#include "model/loads/HeatpumpObj.h"
#include "model/run/CounterTable.h"
#include "ui/common/DateEdit.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/LEDDisplay.h"
#include "ui/results/ResultWindows.h"

namespace {

// Column "Energie an Gebäude [kWh]" of a year profile's rows.
constexpr int DeliveredColumn = 4;

class LoadPageRun : public RunFixture
{
public:
    // Two probes on a year profile served by a heat pump of 15 kW at COP 4
    // whatever the temperature: each day's demand is delivered in full.
    bool MakeHeatpumpProject()
    {
        if (!MakeMeshedProject(2, ltYearProfile, QStringLiteral("2"))) return false;
        UseFixedHeatpump();
        return true;
    }

    TFormConceptAndValues& StatusWindow()
    {
        TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
        Run().ActionShowDashboardExecute();
        return status;
    }

    TLoadGrid& Grid() { return *Window().LoadCard()->LoadGrid; }

    void Set(int Row, int Column, const QVariant& V)
    {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::EditRole, V);
        Grid().setItem(Row, Column, item);
    }

    QString Cell(int Row, int Column)
    {
        const QTableWidgetItem* i = Grid().item(Row, Column);
        return i ? i->data(Qt::EditRole).toString() : QString();
    }

    const TCounterTable& Table() { return Window().Control().Model()->MainLoop()->CounterTable(); }
};

} // namespace

TEST_F(LoadPageRun, CellsTypedReachARunStartedFromTheStatusWindow)
{
    if (!MakeHeatpumpProject()) GTEST_SKIP() << "no mesh generator";
    TLoadObj& load = *Window().Project()->LoadProfile();
    ASSERT_EQ(load.Count(), 0);
    Window().SetActiveCard(mcLoad);
    // A day February does not have: the run is refused with the cell named,
    // nothing runs, and the typed cells stay for correction.
    Set(0, 0, 2);
    Set(0, 1, 30);
    Set(0, 2, 100.0);
    TFormConceptAndValues& status = StatusWindow();
    ASSERT_TRUE(status.isVisible());
    ScriptedPrompter().Reset();
    status.BtnRun->click();
    Settle();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(ScriptedPrompter().Messages().first(),
              QStringLiteral("Zeile 1, Spalte \"Tag\": Den Tag 30.2. gibt es nicht."));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(load.Count(), 0);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("2"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("30"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("100"));

    // Corrected in the cell's editor, left open, and run from the status
    // window again: the run serves 100 kWh a day, the grid's value.
    Grid().setCurrentCell(0, 1);
    Grid().edit(Grid().currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(Grid().indexWidget(Grid().currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("1"));
    ScriptedPrompter().Reset();
    status.BtnRun->click();
    ASSERT_TRUE(Engine().Finished()) << ScriptedPrompter().Messages().join(u'\n').toStdString();
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load.LoadPoint(0)->Month(), 2);
    EXPECT_EQ(load.LoadPoint(0)->Day(), 1);
    EXPECT_DOUBLE_EQ(load.LoadPoint(0)->LoadValue(), 100);
    ASSERT_EQ(Table().RowCount(), 3);
    EXPECT_NEAR(Table().CellValue(1, DeliveredColumn), 100, 1e-9);
    EXPECT_NEAR(Table().CellValue(2, DeliveredColumn), 100, 1e-9);
    // The page after the run shows the profile's row.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("1"));
}

TEST_F(LoadPageRun, TheCounterTableAndTheLEDsFollowTheProfileTheProbesRunOn)
{
    if (!MakeHeatpumpProject()) GTEST_SKIP() << "no mesh generator";
    TProjectControl& control = Window().Control();
    TProject& p = *control.Project();
    TThermModel& m = *control.Model();
    TLoadObj& standard = *p.LoadProfile();
    standard.SetName(QStringLiteral("Standard"));
    standard.AddPoint(1, 1, 100.0);
    // A second profile, no probe on it, chosen as the current one.
    auto second = std::make_unique<TLoadObj>();
    second->SetName(QStringLiteral("Variable Leistung"));
    second->SetLoadType(ltFile);
    second->AddPoint(EncodeDate(2027, 1, 1), 8.0);
    TLoadObj* variable = p.LoadProfils().Add(std::move(second));
    p.SetLoadProfile(variable);
    m.MainLoop()->SetLoadProfile(variable);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(m.BHE(i)->LoadProfilIndex(), 0);
    Window().RefreshLoadPage();
    Window().SetActiveCard(mcMonitoring);
    Settle();
    // The page shown again shows the model's duration: two days again.
    Card().EditDuration->setText(QStringLiteral("2"));

    // Before the run: the year layout the probes' profile has.
    const TCounterTable* preview = Run().CounterGrid().Table();
    ASSERT_NE(preview, nullptr);
    ASSERT_GT(preview->Header().size(), 4);
    EXPECT_EQ(preview->Header()[2], QStringLiteral("Betriebsdauer [h]"));
    Window().Actions()->UpdateActions();
    EXPECT_TRUE(Window().Actions()->ActionShowDashboard->isEnabled());

    TFormConceptAndValues& status = StatusWindow();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished()) << ScriptedPrompter().Messages().join(u'\n').toStdString();
    EXPECT_EQ(Table().Header(), CounterHeader(ltYearProfile, {m.BHE(0)->Name(), m.BHE(1)->Name()}));
    ASSERT_EQ(Table().RowCount(), 3);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(Table().RowKind(row), TCounterRowKind::YearProfile);
        EXPECT_NEAR(Table().CellValue(row, DeliveredColumn), 100, 1e-9) << "row " << row;
    }
    // Two days of 100 kWh, 3/4 of it from the ground (COP 4).
    EXPECT_EQ(status.LEDDisplayAnnualHeating->Text(), QStringLiteral("200 kWh"));
    EXPECT_EQ(status.LEDDisplayGeothermalAnnualHeating->Text(), QStringLiteral("150 kWh"));
    EXPECT_EQ(p.LoadProfile(), variable) << "the page keeps the profile chosen";
    if (!ScreenshotDir().isEmpty()) {
        Window().resize(1366, 715);
        SaveScreenshot(Window(), QStringLiteral("runpage-second-profile-shown.png"));
        SaveScreenshot(status, QStringLiteral("status-second-profile-shown.png"));
    }
}
