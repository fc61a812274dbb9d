// The result windows show the open project and only it: emptied when it is
// closed, the dashboard with the last run's figures when opened after it, the
// probe overview following its load profiles at once; and what they show is
// not cut (the counter grid's dates, the inspector's values).
#include "RunTestSupport.h"
#include "Screenshot.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/loads/LoadObject.h"
#include "model/monitoring/MonitoringList.h"
#include "model/probes/BHEObj.h"
#include "model/run/RunTexts.h"
#include "ui/loads/FormLoadProfils.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/LEDDisplay.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SmoothGauge.h"
#include "ui/results/SurfaceForm.h"
#include "ui/results/SurfaceView.h"

namespace {

class ResultWindowsOfTheProject : public RunFixture
{
protected:
    TResultWindows& Windows() { return Run().ResultWindows(); }
    TResultCommands& Commands() { return Run().ResultCommands(); }

    // The cells a run writes into the dashboard.
    QStringList DashboardFigures()
    {
        const TFormDashboard& d = *Windows().FormDashboard();
        QStringList cells;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 4; ++c) cells << d.Cell(c, r);
        for (int r = 5; r <= 7; ++r) cells << d.Cell(3, r);
        return cells;
    }

    static int FileRows(const QTreeWidget& List)
    {
        int n = 0;
        for (int g = 0; g < List.topLevelItemCount(); ++g) n += List.topLevelItem(g)->childCount();
        return n;
    }
};

} // namespace

// A run's results in every result window, then "Schließen": none of them
// shows anything of the project any more.
TEST_F(ResultWindowsOfTheProject, ShowNothingOfAClosedProject)
{
    if (!MakeMeshedProject(2, ltYearProfile, QStringLiteral("3"))) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    QDir().mkpath(Path(QStringLiteral("felder")));
    SetFolder(Path(QStringLiteral("felder")));
    TThermModel& m = *w.Control().Model();
    m.SetDataFilePrefix(QStringLiteral("feld"));
    // Probes a heat pump can run on: the status window shows the circuit.
    for (int i = 0; i < m.BHEs().Count(); ++i) {
        m.BHE(i)->SetCasingLength(100);
        m.BHE(i)->SetRB(0.1);
    }
    m.MonitoringList()->AddObsPoint(m.FieldModel()->GetNodes(0));
    TMainActions& a = *w.Actions();
    a.UpdateActions();
    a.ActionShowDashboard->trigger();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    // A field saved as the run names them.
    {
        QFile dump(Path(QStringLiteral("felder/feld_2027_01_04_00_00.txt")));
        ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
        dump.write("0\t0\t9.5\n6\t0\t9.25\n0\t6\t9.75\n");
    }

    // What each window shows of the run.
    a.Zhler1->trigger();
    Card().GridCounter->setCurrentIndex(Run().CounterGrid().index(0, 2));
    Commands().Graphanzeigen1Click();
    a.emperaturfelder1->trigger();
    TSurfaceForm& surface = *Windows().SurfaceForm();
    ASSERT_EQ(FileRows(*surface.LVDataFiles), 1);
    for (int g = 0; g < surface.LVDataFiles->topLevelItemCount(); ++g)
        if (surface.LVDataFiles->topLevelItem(g)->childCount() > 0)
            surface.LVDataFiles->setCurrentItem(surface.LVDataFiles->topLevelItem(g)->child(0));
    Commands().BtnMonitoredClick();
    Settle();
    TFormConceptAndValues& status = *Windows().FormConceptAndValues();
    TFormMonitoring& monitoring = *Windows().FormMonitoring();
    TFormGraph& graph = *Windows().FormGraph();
    ASSERT_FALSE(DashboardFigures().join(QString()).isEmpty());
    ASSERT_EQ(graph.SeriesCount(), 1);
    ASSERT_FALSE(surface.ChartSurface->Points().empty());
    ASSERT_EQ(monitoring.RowCount(), 1);
    ASSERT_FALSE(status.LEDDisplayAnnualEnergy->Text().isEmpty());
    ASSERT_GT(Run().CounterGrid().rowCount(), 0);
    ASSERT_FALSE(Card().MemoLog->toPlainText().isEmpty());

    ScriptedPrompter().QueueButton(QMessageBox::No);
    a.FileClose->trigger();
    Settle();
    ASSERT_EQ(w.Project(), nullptr);

    EXPECT_EQ(DashboardFigures().join(QString()), QString());
    EXPECT_EQ(Windows().FormDashboard()->LblElapsedTime->text(),
              QStringLiteral("Zeit seit Simulationsbeginn:"));
    EXPECT_EQ(graph.SeriesCount(), 0);
    EXPECT_EQ(FileRows(*surface.LVDataFiles), 0);
    EXPECT_TRUE(surface.ChartSurface->Points().empty());
    EXPECT_EQ(monitoring.RowCount(), 0);
    EXPECT_EQ(status.LblDateTime->text(), QString());
    EXPECT_EQ(status.LblDuration->text(), QString());
    for (TSmoothGauge* g : {status.GaugeHeatpumpIn, status.GaugeBHEBestT, status.GaugeCOP})
        EXPECT_EQ(g->ValueText(), QString());
    for (TLEDDisplay* d :
         {status.LEDDisplayAnnualEnergy, status.LEDDisplayEnergy, status.LEDDisplayAnnualOpTime})
        EXPECT_EQ(d->Text(), QString());
    EXPECT_EQ(Run().CounterGrid().rowCount(), 0);
    EXPECT_EQ(Run().CounterGrid().columnCount(), 0);
    EXPECT_EQ(FileRows(*Commands().LVDataFiles), 0);
    EXPECT_TRUE(Card().MemoLog->toPlainText().isEmpty());
    EXPECT_TRUE(Card().LblCurrentDate->isHidden());
    EXPECT_TRUE(Card().ChartSurface->Points().empty());
    for (QWidget* win :
         std::initializer_list<QWidget*>{Windows().FormDashboard(), &graph, &surface, &monitoring, &status})
        win->close();
}

// Opened after a run it did not watch, the dashboard shows the figures the
// run ended with; before any run it shows none.
TEST_F(ResultWindowsOfTheProject, TheDashboardOpenedAfterARunShowsItsFigures)
{
    if (!MakeMeshedProject(2, ltConstant, QStringLiteral("2"))) GTEST_SKIP() << "no mesh generator";
    TMainActions& a = *Window().Actions();
    a.UpdateActions();
    a.Zhler1->trigger();
    EXPECT_EQ(DashboardFigures().join(QString()), QString());
    Windows().FormDashboard()->close();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    a.Zhler1->trigger();
    ASSERT_TRUE(Windows().FormDashboard()->isVisible());
    const TFormDashboard& d = *Windows().FormDashboard();
    // Two days of 6 kW taken from the ground: 288 kWh.
    EXPECT_EQ(d.Cell(1, 2), QStringLiteral("288,0"));
    EXPECT_EQ(d.Cell(3, 2), QStringLiteral("-288,0"));
    EXPECT_EQ(d.Cell(4, 2), QStringLiteral("288,0"));
    EXPECT_EQ(d.LblElapsedTime->text(), QStringLiteral("Zeit seit Simulationsbeginn: 2,00 [d]"));
    for (int r = 5; r <= 7; ++r) EXPECT_FALSE(d.Cell(3, r).isEmpty()) << r;
}

// Result windows stay above the main window: as plain top-level windows they
// fell behind the maximised window at the first click into it (the dialog
// type is what window managers keep above its owner), and "Zähler" then hid
// the counter window the user could not see instead of showing it.
// The probe overview, the parameter sets and the fluid table have the same
// test in the probe commands' tests.
TEST_F(ResultWindowsOfTheProject, StayAboveTheMainWindowTheyBelongTo)
{
    TResultWindows& w = Windows();
    for (QWidget* r :
         std::initializer_list<QWidget*>{w.FormGraph(), w.FormDashboard(), w.FormConceptAndValues(),
                                         w.SurfaceForm(), w.FormMonitoring()}) {
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(r->windowTitle().toStdString());
        EXPECT_TRUE(r->isWindow());
        EXPECT_EQ(r->windowType(), Qt::Dialog);
        EXPECT_EQ(r->parentWidget(), &Window());
        EXPECT_TRUE(r->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(r->windowFlags() & Qt::WindowCloseButtonHint);
    }
}

// The open probe overview names each probe's load profile as the project
// has it now: renamed on the load page, deleted in the profile list.
TEST_F(ResultWindowsOfTheProject, TheProbeOverviewFollowsItsLoadProfilesAtOnce)
{
    TFormLoad& w = Window();
    w.NewProject();
    TProjectControl& c = w.Control();
    TProject& p = *c.Project();
    p.LoadProfil(0)->SetName(QStringLiteral("Wohnhaus"));
    for (const QString& name : {QStringLiteral("Büro"), QStringLiteral("Halle")}) {
        auto profile = std::make_unique<TLoadObj>();
        profile->SetName(name);
        p.LoadProfils().Add(std::move(profile));
    }
    for (int i = 0; i < 3; ++i) c.AssignLoadProfile(c.AddProbe(nullptr, 6.0 * i, 0), i);
    p.SetLoadProfile(p.LoadProfil(1));
    w.BindProjectToView();
    w.SetActiveCard(mcLoad);
    w.ProbeCommands()->ShowBHEOverview();
    Settle();
    TFormBHEs& overview = *w.ProbeCommands()->FormBHEs();
    const auto shown = [&overview] {
        QStringList names;
        for (int r = 0; r < overview.RowCount(); ++r) names << overview.RowItem(r)->text(5);
        return names;
    };
    const auto menu = [&overview] {
        QStringList names;
        for (const QAction* action : overview.PopupMenuLoadProfils->actions()) names << action->text();
        return names;
    };
    ASSERT_EQ(shown(),
              (QStringList{QStringLiteral("Wohnhaus"), QStringLiteral("Büro"), QStringLiteral("Halle")}));

    TLoadCard& load = *w.LoadCard();
    load.EdtLoadProfilName->selectAll();
    QTest::keyClicks(load.EdtLoadProfilName, QStringLiteral("Praxis"));
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("Wohnhaus"), QStringLiteral("Praxis"), QStringLiteral("Halle")}));
    EXPECT_EQ(menu(),
              (QStringList{QStringLiteral("Wohnhaus"), QStringLiteral("Praxis"), QStringLiteral("Halle")}));

    // The renamed profile is the current one: the list deletes it.
    ScriptedPrompter().QueueDialog([](QDialog& D) {
        auto& f = dynamic_cast<TFormLoadProfils&>(D);
        f.show();
        f.BtnDelete->click();
        f.LBLoadProfils->setCurrentRow(0);
        f.BtnSelect->click();
        return f.result();
    });
    emit load.LblEditLoadProfils->linkActivated(QString());
    Settle();
    ASSERT_EQ(p.LoadProfils().Count(), 2);
    EXPECT_TRUE(overview.isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Wohnhaus"), QStringLiteral("nicht zugewiesen"),
                                    QStringLiteral("Halle")}));
    EXPECT_EQ(menu(), (QStringList{QStringLiteral("Wohnhaus"), QStringLiteral("Halle")}));
    overview.close();
    c.SetIsChanged(false);
    w.SetIsChanged(false);
}

// Texts of the run page and the plan's side panel are not cut: the counter
// grid's date column holds a whole date also while its rows are empty, the
// inspector's boundary kind fits its value column.
TEST_F(ResultWindowsOfTheProject, DatesAndInspectorValuesAreNotCut)
{
    if (!MakeMeshedProject(1, ltConstant, QStringLiteral("3"))) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    w.resize(1366, 740);
    Settle();
    QTableView& grid = *Card().GridCounter;
    const QFontMetrics fm(grid.font());
    // Before the run: rows without dates, sized to their contents.
    ASSERT_GT(Run().CounterGrid().rowCount(), 0);
    grid.resizeColumnsToContents();
    EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("08.01.2027")));
    Card().BtnRun->click();
    Settle();
    EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("08.01.2027")));

    w.SetActiveCard(mcMap);
    Settle();
    TResultCommands& r = Commands();
    TNode& node = *w.Control().Model()->FieldModel()->GetNodes(0);
    const TBorderCondition old = node.BorderCondition();
    node.SetBorderCondition(bc1FixedValue);
    r.ShowNodeProperties(&node);
    node.SetBorderCondition(old);
    Settle();
    QTreeWidget& inspector = *r.InspectorBarProp;
    QTreeWidgetItem* kind = r.InspectorItem(1, 4);
    ASSERT_EQ(kind->text(1), QStringLiteral("Fixed temperature"));
    inspector.scrollToItem(kind);
    const QRect cell = inspector.visualItemRect(kind).intersected(
        QRect(inspector.header()->sectionPosition(1), 0, inspector.header()->sectionSize(1), 100000));
    const QRect needed = inspector.fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 1000),
                                                              Qt::TextWordWrap, kind->text(1));
    EXPECT_LE(needed.width(), cell.width());
    EXPECT_LE(needed.height(), cell.height());
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(w, QStringLiteral("mainwindow-inspector-1366.png"));
    w.Control().SetIsChanged(false);
    w.SetIsChanged(false);
}
