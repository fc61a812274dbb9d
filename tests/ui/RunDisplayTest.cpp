// What the windows show of a run: every display at a pause and at the end
// shows the loop's last step, the focus stays on the run buttons, the run's
// note tells an end from a stop, the time graph follows the run, and the
// result windows close with the main window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>

#include "RunTestSupport.h"
#include "Screenshot.h"
#include "model/base/NumberText.h"
#include "model/run/CounterTable.h"
#include "model/run/RunTexts.h"
#include "ui/common/DateEdit.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/LEDDisplay.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SmoothGauge.h"
#include "ui/results/SurfaceForm.h"

using RunDisplay = RunFixture;

#define REQUIRE_MESH(...)                                                                                    \
    if (!MakeMeshedProject(__VA_ARGS__)) GTEST_SKIP() << "no mesh generator"

namespace {

QString EngineDate(const TTimeEngine& E)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss dd.mm.yyyy"), E.RealCurrentTime());
}

} // namespace

TEST_F(RunDisplay, PauseAndEndShowTheLastStepEverywhere)
{
    REQUIRE_MESH(1, ltConstant, QStringLiteral("10"));
    TResultWindows& rw = Run().ResultWindows();
    rw.FormDashboard()->show();
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(rw.FormConceptAndValues()->isVisible());
    const TCounterGridModel& grid = Run().CounterGrid();
    const auto expectShown = [&](const char* Where) {
        SCOPED_TRACE(Where);
        const TTimeEngine& e = Engine();
        EXPECT_EQ(Card().LblCurrentDate->text(), EngineDate(e));
        EXPECT_EQ(rw.FormConceptAndValues()->LblDuration->text(), TimeSpanText(e.CurrentTime()));
        EXPECT_EQ(rw.FormDashboard()->LblElapsedTime->text(),
                  Format(QStringLiteral("Zeit seit Simulationsbeginn: %f [d]"), {e.CurrentTime() / 86400}));
        // Every day the loop counted is in the grid the user reads.
        const TCounterTable& t = *grid.Table();
        const int days = t.RowCount() - 1;
        ASSERT_GT(days, 0);
        EXPECT_EQ(grid.PendingFirst(), -1);
        EXPECT_FALSE(Card().GridCounter->model()->index(days - 1, 1).data().toString().isEmpty());
    };
    int pausedAt = 0;
    AtStep(130, [&] {
        pausedAt = Step();
        Card().BtnPause->click();
    });
    Card().BtnRun->click();
    ASSERT_EQ(Window().Control().RunState(), TRunState::Paused);
    EXPECT_EQ(Step(), pausedAt);
    expectShown("paused");
    EXPECT_EQ(Card().RzProgressBarRun->value(), Step());
    EXPECT_EQ(Card().RzProgressBarRun->maximum(), Engine().TotalNumberOfTimeSteps());
    // Day 5 began at step 97: the fifth row is filled at the pause.
    EXPECT_GE(grid.Table()->RowCount() - 1, 5);
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    expectShown("end");
    EXPECT_EQ(grid.Table()->RowCount() - 1, 10);
    EXPECT_TRUE(Card().RzProgressBarRun->isHidden());
    // No heat pump serves a constant load: its gauges and the probes' outlet
    // gauges stay empty, only the probes' mean power has a value.
    TFormConceptAndValues& status = *rw.FormConceptAndValues();
    for (const TSmoothGauge* g :
         {status.GaugeHeatpumpPower, status.GaugeCOP, status.GaugeElectricity, status.GaugeHeatpumpIn,
          status.GaugeHeatpumpOut, status.GaugeBHEBestT, status.GaugeBHEWorstT})
        EXPECT_FALSE(g->HasValue()) << g->Caption().toStdString();
    EXPECT_TRUE(status.GaugeBHEAverageP->HasValue());
    rw.FormDashboard()->close();
    rw.FormConceptAndValues()->close();
}

TEST_F(RunDisplay, TheRunPagesButtonsAndMessages)
{
    REQUIRE_MESH(1);
    struct {
        const char* Name;
        int StopAt;      // 0: runs to its end
        bool PauseFirst; // paused at StopAt, then stopped
        bool EndNote;
    } const cases[] = {
        {"end", 0, false, true},
        {"stop", 7, false, false},
        {"pause then stop", 7, true, false},
        {"stop in the last step", 48, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.StopAt > 0)
            AtStep(c.StopAt, [&] {
                if (c.PauseFirst)
                    Card().BtnPause->click();
                else
                    Card().BtnStop->click();
            });
        Card().BtnRun->click();
        if (c.PauseFirst) {
            EXPECT_TRUE(Run().ModelRun->isEnabled());
            EXPECT_FALSE(Run().ModelPause->isEnabled());
            EXPECT_TRUE(Run().ModelStop->isEnabled());
            Card().BtnStop->click();
        }
        const QString note =
            c.EndNote ? QStringLiteral("Simulationsende erreicht")
                      : QStringLiteral("Simulation gestoppt am ") +
                            FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), Engine().RealCurrentTime());
        EXPECT_EQ(Card().LblSmartMessage->text(), note);
        EXPECT_EQ(Card().LblCalcDuration->text(), QStringLiteral("Simulation beendet"));
        EXPECT_EQ(Card().LblCurrentDate->text(), EngineDate(Engine()));
        EXPECT_TRUE(Run().ModelRun->isEnabled());
        EXPECT_FALSE(Run().ModelPause->isEnabled());
        EXPECT_FALSE(Run().ModelStop->isEnabled());
    }
}

TEST_F(RunDisplay, TheFocusStaysOnTheRunButtons)
{
    REQUIRE_MESH(1);
    TFormLoad& w = Window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QString folder = Card().EdtDataDir->text();
    Card().EdtDeltaTime->setFocus();
    Card().EdtDeltaTime->selectAll();
    QTest::keyClicks(Card().EdtDeltaTime, QStringLiteral("60"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* running = nullptr;
    AtStep(3, [&] {
        running = QApplication::focusWidget();
        Card().BtnPause->click();
    });
    Card().BtnRun->click();
    EXPECT_EQ(running, Card().BtnPause);
    EXPECT_EQ(QApplication::focusWidget(), Card().BtnRun);
    Card().BtnStop->click();
    EXPECT_EQ(QApplication::focusWidget(), Card().BtnRun);
    // A key press after the run goes nowhere near the results folder.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    EXPECT_EQ(Card().EdtDataDir->text(), folder);
    EXPECT_EQ(Window().Control().Model()->DataFileDir(), folder);
}

TEST_F(RunDisplay, AnOpenTimeGraphFollowsTheRun)
{
    REQUIRE_MESH(1, ltConstant, QStringLiteral("3"));
    Card().BtnRun->click();
    TResultCommands& r = Run().ResultCommands();
    TFormGraph& graph = *Run().ResultWindows().FormGraph();
    const int maxColumn = 2;
    for (int i = 0; i < 2; ++i) {
        Card().GridCounter->setCurrentIndex(Run().CounterGrid().index(0, maxColumn));
        r.Graphanzeigen1Click();
    }
    ASSERT_EQ(graph.SeriesCount(), 1);
    EXPECT_EQ(graph.Series(0)->count(), 3);
    EXPECT_EQ(graph.TimeChart->legend()->font().family(), QStringLiteral("Arial"));
    // A longer run redraws the open graph from its rows.
    Card().EditDuration->setText(QStringLiteral("5"));
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    ASSERT_EQ(graph.SeriesCount(), 1);
    EXPECT_EQ(graph.Series(0)->count(), 5);
    graph.close();
}

TEST_F(RunDisplay, ClosingTheMainWindowClosesTheResultWindowsAndEndsTheProgram)
{
    REQUIRE_MESH(1);
    TResultWindows& rw = Run().ResultWindows();
    const std::vector<QWidget*> windows{rw.FormGraph(), rw.FormDashboard(), rw.FormConceptAndValues(),
                                        rw.SurfaceForm(), rw.FormMonitoring()};
    for (QWidget* r : windows) r->show();
    Settle();
    ScriptedPrompter().QueueButton(QMessageBox::No);
    bool timedOut = false;
    QTimer::singleShot(0, &Window(), [&] { Window().close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(Window().isVisible());
    for (QWidget* r : windows) EXPECT_FALSE(r->isVisible()) << r->objectName().toStdString();
}

TEST_F(RunDisplay, OneResultsFolderHeldByTheModel)
{
    TFormLoad& w = Window();
    w.NewProject();
    TThermModel& m = *w.Control().Model();
    const QString missing = Path(QStringLiteral("nicht-da"));
    const QString oldDataDir = DataDir;
    DataDir = Path(QString());
    m.SetDataFileDir(missing);
    w.BindProjectToView();
    w.SetActiveCard(mcMonitoring);
    // A stored folder missing here: the page, the saving and the lists use
    // the data folder of the settings.
    EXPECT_EQ(m.DataFileDir(), DataDir);
    EXPECT_EQ(Card().EdtDataDir->text(), DataDir);
    EXPECT_EQ(Card().RunSettings().DataDir, DataDir);
    // The folder button picks through the folder dialog.
    const QString picked = Path(QStringLiteral("felder"));
    ASSERT_TRUE(QDir().mkpath(picked));
    ScriptedPrompter().QueueText(picked);
    w.Control().SetIsChanged(false);
    Card().BtnDataDir->click();
    ASSERT_FALSE(ScriptedPrompter().Asked().empty());
    EXPECT_EQ(ScriptedPrompter().Asked().back().Kind, TScriptedPrompter::TKind::Directory);
    EXPECT_EQ(ScriptedPrompter().Asked().back().Caption, QStringLiteral("Verzeichnis auswählen"));
    EXPECT_EQ(m.DataFileDir(), picked);
    EXPECT_EQ(Card().EdtDataDir->text(), picked);
    EXPECT_TRUE(w.Control().IsChanged());
    // Typed, it goes to the model as well.
    Card().EdtDataDir->setText(QString());
    QTest::keyClicks(Card().EdtDataDir, DataDir);
    EXPECT_EQ(m.DataFileDir(), DataDir);
    DataDir = oldDataDir;
}

TEST_F(RunDisplay, AClosedStatusWindowStaysClosedAtTheNextRun)
{
    REQUIRE_MESH(1);
    TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.LblDuration->text(), TimeSpanText(Engine().CurrentTime()));
    status.close();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    EXPECT_FALSE(status.isVisible());
}

// The gauges and their time span belong together: shown again after the
// window was closed for the rest of a run, they tell the run's last step
// (the end fills them whether the window is open or not), and a closed
// project takes them with it.
TEST_F(RunDisplay, TheStatusWindowsTimeSpanIsThatOfItsGauges)
{
    REQUIRE_MESH(1);
    TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
    AtStep(30, [&] { Card().BtnPause->click(); });
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(status.isVisible());
    Card().BtnRun->click();
    ASSERT_EQ(Window().Control().RunState(), TRunState::Paused);
    const QString atPause = TimeSpanText(Engine().CurrentTime());
    EXPECT_EQ(atPause, QStringLiteral("Time Span: 1 days 6 hours"));
    EXPECT_EQ(status.LblDuration->text(), atPause);
    status.close();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.LblDuration->text(), QStringLiteral("Time Span: 2 days 0 hours"))
        << "the end, not the pause";
    Window().Control().SetIsChanged(false);
    Window().NewProject();
    ASSERT_EQ(Window().Control().Model()->FieldModel()->NodeCount(), 0);
    EXPECT_EQ(status.LblDuration->text(), QString());
}

// A finished run's status window, opened only afterwards, shows the run's
// end: its German date and the year it completed. Two days up to New
// Year's midnight keep their 48 hours (the turn of the year is the end).
TEST_F(RunDisplay, AFinishedRunsStatusWindowShowsItsEnd)
{
    REQUIRE_MESH(1, ltYearProfile, QStringLiteral("2"));
    TProjectControl& c = Window().Control();
    c.Project()->LoadProfile()->AddPoint(1, 1, 1e6);
    // The heat pump runs day and night: a probe and a fluid that carry it.
    c.Model()->BHE(0)->SetCasingLength(300);
    c.Model()->SetFluid(flPE25);
    Card().RzDateTimeEditStart->setDate(QDate(2027, 12, 30));
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    ASSERT_EQ(Engine().RealCurrentTime(), EncodeDate(2028, 1, 1));
    TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
    ASSERT_FALSE(status.isVisible());
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.LblDateTime->text(), QStringLiteral("01.01.2028 00:00:00"));
    EXPECT_EQ(status.LblDuration->text(), QStringLiteral("Time Span: 2 days 0 hours"));
    EXPECT_EQ(status.LEDDisplayAnnualOpTime->Text(), QStringLiteral("48 h"));
    EXPECT_EQ(status.LEDDisplayDuration->Text(), QStringLiteral("24 h 00 min"));
    const TMainLoop& loop = *c.Model()->MainLoop();
    EXPECT_EQ(status.LEDDisplayAnnualEnergy->Text(),
              Format(QStringLiteral("%.0f kWh"), {loop.YearOutputEnergy().Sum()}));
    EXPECT_GT(loop.YearOutputEnergy().Sum(), 0);
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(status, QStringLiteral("status-after-run.png"));
    status.close();
}

// A run paused while the status window was closed: opened at the pause, the
// window shows the paused moment with the heat pump's figures of that step.
TEST_F(RunDisplay, AStatusWindowOpenedAtAPauseShowsThePausedMoment)
{
    REQUIRE_MESH(1, ltYearProfile, QStringLiteral("2"));
    TProjectControl& c = Window().Control();
    c.Project()->LoadProfile()->AddPoint(1, 1, 1e6);
    // The heat pump runs day and night: a probe and a fluid that carry it.
    c.Model()->BHE(0)->SetCasingLength(300);
    c.Model()->SetFluid(flPE25);
    Card().RzDateTimeEditStart->setDate(QDate(2027, 1, 1));
    TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
    ASSERT_FALSE(status.isVisible());
    AtStep(30, [&] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    ASSERT_EQ(c.RunState(), TRunState::Paused);
    ASSERT_EQ(Engine().RealCurrentTime(), EncodeDate(2027, 1, 2) + 0.25);
    Run().ActionShowDashboardExecute();
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.LblDateTime->text(), QStringLiteral("02.01.2027 06:00:00"));
    EXPECT_EQ(status.LblDuration->text(), QStringLiteral("Time Span: 1 days 6 hours"));
    EXPECT_EQ(status.LEDDisplayAnnualOpTime->Text(), QStringLiteral("30 h"));
    EXPECT_EQ(status.LEDDisplayDuration->Text(), QStringLiteral("06 h 00 min"));
    const TMainLoop& loop = *c.Model()->MainLoop();
    EXPECT_EQ(status.LEDDisplayAnnualEnergy->Text(),
              Format(QStringLiteral("%.0f kWh"), {loop.YearOutputEnergy().Sum()}));
    EXPECT_EQ(status.GaugeHeatpumpIn->Value(), loop.GaugeValues().GaugeHeatpumpIn);
    EXPECT_FALSE(std::isnan(status.GaugeHeatpumpIn->Value()));
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(status, QStringLiteral("status-at-pause.png"));
    status.close();
    c.Stop();
}

// The run page on a small screen: what the run shows on it (its date, its
// progress, its end and the end's note) never makes the window taller than a
// 1366 × 768 screen leaves it.
TEST_F(RunDisplay, TheRunPageFitsASmallScreenDuringAndAfterARun)
{
    REQUIRE_MESH(1);
    TFormLoad& w = Window();
    w.resize(1366, 768 - 40);
    Settle();
    const auto minHeight = [&] {
        Settle();
        return w.minimumSizeHint().expandedTo(w.minimumSize()).height();
    };
    const int before = minHeight();
    int running = 0;
    AtStep(10, [&] {
        running = minHeight();
        Card().BtnPause->click();
    });
    Card().BtnRun->click();
    const int atPause = minHeight();
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    ASSERT_TRUE(SmartMessageShown());
    const int atEnd = minHeight();
    for (const int h : {before, running, atPause, atEnd}) EXPECT_LE(h, 700);
    EXPECT_EQ(w.height(), 768 - 40);
}
