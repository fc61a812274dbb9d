// The run page's run control with a small real model: the checks before a
// run, the counter grid's layout, the log and the load-step label, and Run,
// Pause and Stop clicked from inside a running step; a paused run's step.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>

#include "RunTestSupport.h"
#include "ScriptedPrompter.h"
#include "Screenshot.h"
#include "model/base/KPError.h"
#include "model/control/ModelUISet.h"
#include "model/control/RangeChecks.h"
#include "model/probes/BHEObj.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MainRunDisplay.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/results/SurfaceView.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SurfaceForm.h"

using RunPage = RunFixture;

#define REQUIRE_MESH(...)                                                                                              \
    if (!MakeMeshedProject(__VA_ARGS__)) GTEST_SKIP() << "no mesh generator"

TEST_F(RunPage, FailedChecksShowTheirMessageFocusTheSettingAndStartNothing)
{
    REQUIRE_MESH(2);
    struct TCase {
        const char* Name;
        std::function<void(RunPage&)> Prepare;
        QString Message;
        std::function<QWidget*(TSimulationCard&)> Focus;
    };
    const QString missing = Path(QStringLiteral("fehlt"));
    const std::vector<TCase> cases = {
        {"duration", [](RunPage& t) { t.Card().EditDuration->setText(QStringLiteral("x")); },
         QStringLiteral("Bitte eine gültige Dauer eingeben."),
         [](TSimulationCard& c) { return c.EditDuration; }},
        {"dt text", [](RunPage& t) { t.Card().EdtDeltaTime->setText(QStringLiteral("x")); },
         QStringLiteral("Bitte geben Sie einen gültigen Wert für den Zeitschritt an"),
         [](TSimulationCard& c) { return c.EdtDeltaTime; }},
        {"dt zero", [](RunPage& t) { t.Card().EdtDeltaTime->setText(QStringLiteral("0")); },
         QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an"),
         [](TSimulationCard& c) { return c.EdtDeltaTime; }},
        {"folder",
         [missing](RunPage& t) {
             t.Card().ListMonthSave->item(0)->setCheckState(Qt::Checked);
             t.SetFolder(missing);
         },
         QStringLiteral("Bitte geben Sie ein Verzeichnis zum Abspeichern des Felds an."),
         [](TSimulationCard& c) { return c.EdtDataDir; }},
        {"stem",
         [](RunPage& t) {
             t.Card().ListMonthSave->item(0)->setCheckState(Qt::Checked);
             t.SetFolder(t.Path(QString()));
             t.Card().EdtDataFile->clear();
         },
         QStringLiteral("Bitte geben Sie einen Dateinamen zum Abspeichern des Felds an."),
         [](TSimulationCard& c) { return c.EdtDataFile; }},
        {"second probe without profile",
         [](RunPage& t) { t.Window().Control().Model()->BHE(1)->SetLoadProfilIndex(-1); },
         QStringLiteral("Der Sonde \"%1\" ist kein Lastprofil zugeordnet."), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimulationCard& card = Card();
        card.EditDuration->setText(QStringLiteral("2"));
        card.EdtDeltaTime->setText(QStringLiteral("60"));
        card.EdtDataFile->setText(QStringLiteral("feld"));
        SetFolder(Path(QString()));
        for (int i = 0; i < 12; ++i) card.ListMonthSave->item(i)->setCheckState(Qt::Unchecked);
        Window().Control().Model()->BHE(1)->SetLoadProfilIndex(0);
        c.Prepare(*this);
        ScriptedPrompter().Reset();
        Run().ModelRun->trigger();
        const auto& asked = ScriptedPrompter().Asked();
        ASSERT_EQ(asked.size(), 1u);
        const QString expected =
            c.Message.contains(QStringLiteral("%1")) ? c.Message.arg(Window().Control().Model()->BHE(1)->Name())
                                                     : c.Message;
        EXPECT_TRUE(asked[0].Text.contains(expected)) << asked[0].Text.toStdString();
        if (c.Focus) {
            EXPECT_EQ(card.focusWidget(), c.Focus(card));
        }
        EXPECT_EQ(Step(), 0);
        EXPECT_TRUE(card.MemoLog->toPlainText().isEmpty());
        EXPECT_TRUE(Run().ModelRun->isEnabled());
    }
}

// "Sondenübersicht anzeigen" is where the user assigns the missing profile.
TEST_F(RunPage, TheMissingProfileMessageOpensTheProbeOverview)
{
    REQUIRE_MESH(2);
    Window().Control().Model()->BHE(1)->SetLoadProfilIndex(-1);
    TFormBHEs& overview = *Window().ProbeCommands()->FormBHEs();
    overview.hide();
    for (const int button : {1, 0}) {
        SCOPED_TRACE(button);
        ScriptedPrompter().Reset();
        ScriptedPrompter().QueueTaskButton(button);
        Run().ModelRun->trigger();
        const auto& asked = ScriptedPrompter().Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].TaskButtons.value(button),
                  button == 0 ? QStringLiteral("Sondenübersicht anzeigen") : QStringLiteral("OK"));
        EXPECT_EQ(overview.isVisible(), button == 0);
        EXPECT_EQ(Step(), 0);
    }
    EXPECT_EQ(overview.RowItems().size(), 2);
    overview.hide();
}

TEST_F(RunPage, NoMonthAsksAbortOrIgnore)
{
    REQUIRE_MESH(1, ltConstant, QStringLiteral("0,25"));
    WarnOnEmptyAutosave = true;
    ScriptedPrompter().QueueButton(QMessageBox::Abort);
    Run().ModelRun->trigger();
    EXPECT_EQ(Step(), 0);
    ScriptedPrompter().QueueButton(QMessageBox::Ignore);
    Run().ModelRun->trigger();
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 2u);
    EXPECT_TRUE(Engine().Finished());
    EXPECT_GT(Step(), 0);
}

// "No month to save" is asked once per run: a run continued after a pause
// keeps the answer of its start. While the question is open the run buttons
// cannot be clicked, and they do not look as if they could.
TEST_F(RunPage, NoMonthIsAskedOncePerRunWithTheRunButtonsOffMeanwhile)
{
    REQUIRE_MESH(2);
    TProjectControl& c = Window().Control();
    auto answer = [this](QMessageBox::StandardButton B, bool& StopOn) {
        TScriptedPrompter::TAnswer a;
        a.Button = B;
        a.WhileOpen = [this, &StopOn] {
            StopOn = Run().ModelStop->isEnabled() || Card().BtnStop->isEnabled() || Run().ModelRun->isEnabled();
        };
        ScriptedPrompter().Queue(a);
    };
    WarnOnEmptyAutosave = true;
    bool stopOnAtStart = true;
    answer(QMessageBox::Ignore, stopOnAtStart);
    AtStep(5, [this] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    ASSERT_EQ(c.RunState(), TRunState::Paused);
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_FALSE(stopOnAtStart);
    EXPECT_TRUE(Run().ModelStop->isEnabled());
    // Continued: not asked again.
    AtStep(10, [this] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    ASSERT_EQ(c.RunState(), TRunState::Paused);
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_GE(Step(), 10);
    Card().BtnRun->click();
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_TRUE(Engine().Finished());

    // A run started without the question that meets it at its continuation
    // (the warning switched on while paused) has Stop off while it is open,
    // and on again after "Abort", which leaves the run paused.
    WarnOnEmptyAutosave = false;
    AtStep(5, [this] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    ASSERT_EQ(c.RunState(), TRunState::Paused);
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 1u);
    WarnOnEmptyAutosave = true;
    bool stopOnWhilePaused = true;
    answer(QMessageBox::Abort, stopOnWhilePaused);
    const int paused = Step();
    Card().BtnRun->click();
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 2u);
    EXPECT_FALSE(stopOnWhilePaused);
    EXPECT_EQ(c.RunState(), TRunState::Paused);
    EXPECT_EQ(Step(), paused);
    EXPECT_TRUE(Run().ModelStop->isEnabled());
    EXPECT_TRUE(Run().ModelRun->isEnabled());
    Card().BtnStop->click();
    EXPECT_EQ(c.RunState(), TRunState::Idle);
}

TEST_F(RunPage, ARunWithoutMeshIsRefusedClearly)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.Control().AddProbe(nullptr, 0, 0);
    w.SetActiveCard(mcMonitoring);
    Run().ModelRun->trigger();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_TRUE(ScriptedPrompter().Asked()[0].Text.contains(QStringLiteral("Netz")));
}

TEST_F(RunPage, CounterGridHeadersAndRows)
{
    REQUIRE_MESH(2, ltYearProfile);
    const TCounterGridModel& g = Run().CounterGrid();
    const QString p0 = Window().Control().Model()->BHE(0)->Name();
    EXPECT_EQ(g.columnCount(), 6 + 4 * 2);
    EXPECT_EQ(g.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Erdwärmeanteil [%]"));
    EXPECT_EQ(g.headerData(6, Qt::Horizontal).toString(), p0 + QStringLiteral(" Energie [kWh]"));
    Window().Control().Project()->LoadProfile()->SetLoadType(ltConstant);
    const struct {
        QString Days;
        int Rows;
    } rows[] = {{QStringLiteral("365"), 366}, {QStringLiteral("365,5"), 367}};
    for (const auto& r : rows) {
        Card().EditDuration->setText(r.Days);
        Run().SetupCounterGrid();
        EXPECT_EQ(g.GridRowCount(), r.Rows);
    }
    EXPECT_EQ(g.columnCount(), 4 + 2 * 2);
    EXPECT_EQ(g.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Sondenleistung [kW]"));
    EXPECT_EQ(g.headerData(7, Qt::Horizontal).toString(),
              Window().Control().Model()->BHE(1)->Name() + QStringLiteral(" ϑ max [°C]"));
}

TEST_F(RunPage, FreshStartLogsNineLinesAndTheLoadStepLabelUsesAComma)
{
    REQUIRE_MESH(1, ltConstant, QStringLiteral("0,125"));
    Run().ModelRun->trigger();
    const QStringList log = Card().MemoLog->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(log.size(), 9);
    EXPECT_EQ(log[0], QStringLiteral("Simulation started"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("#Nodes: ")));
    EXPECT_TRUE(log[8].startsWith(QStringLiteral("Schnittfläche letzte Reihe [m²]: ")));
    Card().EdtDeltaTime->setText(QStringLiteral("30"));
    Card().SpinEditTimeMulti->setValue(4);
    EXPECT_EQ(Card().LblTimestepLoad->text(), QStringLiteral("7,5 min"));
}

TEST_F(RunPage, PauseThenRunContinuesWithoutResettingAndNeverNests)
{
    REQUIRE_MESH(2);
    bool runEnabledInside = true, stepEnabledInside = true;
    int nested = 0;
    AtStep(5, [&] {
        runEnabledInside = Run().ModelRun->isEnabled();
        stepEnabledInside = Card().EdtDeltaTime->isEnabled() || Card().SpinEditTimeMulti->isEnabled();
        // A second run command from a queued click must do nothing.
        Run().ModelRunExecute();
        nested = Step();
        Card().BtnPause->click();
    });
    Card().BtnRun->click();
    EXPECT_FALSE(runEnabledInside);
    EXPECT_EQ(nested, 5);
    EXPECT_EQ(Window().Control().RunState(), TRunState::Paused);
    const int paused = Step();
    EXPECT_GE(paused, 5);
    EXPECT_FALSE(stepEnabledInside);
    EXPECT_FALSE(Card().EditDuration->isEnabled());
    EXPECT_TRUE(Card().EdtDataFile->isEnabled());
    EXPECT_TRUE(Run().ModelRun->isEnabled());
    EXPECT_EQ(Run().RunDisplay().CounterUpdateDepth(), 0);
    // Paused, the step may change: typed and left, it waits for Run, which
    // goes on with it (here a solve every 2 h, the loads still hourly).
    ASSERT_TRUE(Card().EdtDeltaTime->isEnabled());
    ASSERT_TRUE(Card().SpinEditTimeMulti->isEnabled());
    Window().SetIsChanged(false);
    Card().EdtDeltaTime->setFocus();
    Card().EdtDeltaTime->selectAll();
    QTest::keyClicks(Card().EdtDeltaTime, QStringLiteral("120"));
    Card().SpinEditTimeMulti->setValue(2);
    Card().EditDuration->setFocus();
    EXPECT_EQ(Card().EdtDeltaTime->text(), QStringLiteral("120"));
    EXPECT_EQ(Card().LblTimestepLoad->text(), QStringLiteral("60 min"));
    EXPECT_DOUBLE_EQ(Window().Control().Model()->FieldModel()->DeltaTime(), 3600);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(Window().grab().toImage(), QStringLiteral("run_paused_step.png"));
    Card().BtnRun->click();
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    EXPECT_EQ(Window().Control().RunState(), TRunState::Idle);
    EXPECT_EQ(Step(), Engine().TotalNumberOfTimeSteps());
    EXPECT_DOUBLE_EQ(Window().Control().Model()->FieldModel()->DeltaTime(), 7200);
    EXPECT_EQ(Window().Control().Model()->MainLoop()->FieldMultiplier(), 2);
    EXPECT_TRUE(Window().IsChanged());
    EXPECT_TRUE(SmartMessageShown());
    EXPECT_EQ(Card().LblCalcDuration->text(), QStringLiteral("Simulation beendet"));
    EXPECT_TRUE(Card().EditDuration->isEnabled());
}

TEST_F(RunPage, StopEndsOnceAndLeavesTheProgramIdle)
{
    REQUIRE_MESH(1);
    enum { AtFive, InLastStep, PauseThenStop };
    for (int mode : {AtFive, InLastStep, PauseThenStop}) {
        SCOPED_TRACE(mode);
        int finished = 0;
        TProjectControl& c = Window().Control();
        auto old = c.OnSimulationFinished;
        c.OnSimulationFinished = [&, old] {
            ++finished;
            old();
        };
        const int last = 48;
        AtStep(mode == InLastStep ? last : 5, [&] {
            if (mode == PauseThenStop) Card().BtnPause->click();
            else Card().BtnStop->click();
        });
        Card().BtnRun->click();
        if (mode == PauseThenStop) {
            EXPECT_EQ(finished, 0);
            Card().BtnStop->click();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(c.RunState(), TRunState::Idle);
        EXPECT_EQ(Run().RunDisplay().CounterUpdateDepth(), 0);
        EXPECT_TRUE(Run().ModelRun->isEnabled());
        EXPECT_FALSE(Run().ModelStop->isEnabled());
        c.OnSimulationFinished = old;
    }
}

// A start that prepares long enough to show its progress (forced here from
// the first moment on) shows the bar and the log line, and a Stop clicked
// meanwhile ends the run before its first step; a Pause holds it there and
// Run goes on to the end.
TEST_F(RunPage, StopOrPauseWhileTheStartPrepares)
{
    REQUIRE_MESH(3);
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        TProjectControl& c = Window().Control();
        c.Model()->MainLoop()->SetPrepareQuietMs(0);
        bool barShown = false, headersFit = true;
        QString log, date;
        // As a former run left it.
        Card().LblCurrentDate->setText(QStringLiteral("00:00:00 01.01.2028"));
        AtStep(0, [&] {
            barShown = Card().RzProgressBarRun->isVisible();
            date = Card().LblCurrentDate->text();
            // The run's own header, each column wide enough for its text.
            const QHeaderView* h = Card().GridCounter->horizontalHeader();
            for (int col = 0; col < h->count(); ++col)
                headersFit = headersFit && h->sectionSize(col) >= h->sectionSizeHint(col);
            log = Card().MemoLog->toPlainText();
            if (!pause && !ScreenshotDir().isEmpty())
                SaveScreenshot(Window().grab().toImage(), QStringLiteral("run_preparing.png"));
            (pause ? Card().BtnPause : Card().BtnStop)->click();
        });
        Card().BtnRun->click();
        EXPECT_TRUE(barShown);
        EXPECT_TRUE(headersFit);
        EXPECT_EQ(date, QString());
        EXPECT_TRUE(log.contains(QStringLiteral("Die Sonden werden für die Simulation vorbereitet ...")));
        EXPECT_EQ(Step(), 0);
        if (pause) {
            EXPECT_EQ(c.RunState(), TRunState::Paused);
            Card().BtnRun->click();
            EXPECT_EQ(Step(), 48);
        }
        EXPECT_EQ(c.RunState(), TRunState::Idle);
        EXPECT_EQ(Run().RunDisplay().CounterUpdateDepth(), 0);
        EXPECT_TRUE(Run().ModelRun->isEnabled());
        EXPECT_FALSE(Run().ModelStop->isEnabled());
    }
}

// The run page's surface draws the mesh's own triangles, also after the
// ground was meshed anew, instead of triangulating the nodes (which takes
// long on a fine mesh and leaves slivers out along the border).
TEST_F(RunPage, TheSurfaceDrawsTheMesh)
{
    REQUIRE_MESH(3);
    TProjectControl& c = Window().Control();
    for (const bool finer : {false, true}) {
        SCOPED_TRACE(finer);
        if (finer) {
            c.Model()->BHE(2)->SetX(c.Model()->BHE(2)->X() + 1);
            const QString old = TriangleLocation;
            TriangleLocation = TestGenerator();
            ASSERT_TRUE(c.GenerateMesh(false));
            TriangleLocation = old;
        }
        Card().BtnRun->click();
        ASSERT_EQ(Step(), 48);
        const TSurfaceView& surface = *Card().ChartSurface;
        EXPECT_TRUE(surface.UsesMesh());
        EXPECT_EQ(static_cast<int>(surface.Triangles().size()), c.Model()->FieldModel()->ElementCount());
        EXPECT_EQ(static_cast<int>(surface.Points().size()), c.Model()->FieldModel()->NodeCount());
        if (finer && !ScreenshotDir().isEmpty())
            SaveScreenshot(Window().grab().toImage(), QStringLiteral("run_surface_mesh.png"));
    }
}

// A saved field of the current mesh opened in "Temperaturfeld" is drawn with
// the mesh's triangles, not triangulated anew.
TEST_F(RunPage, ASavedFieldIsDrawnWithTheMeshsTriangles)
{
    REQUIRE_MESH(3);
    TProjectControl& c = Window().Control();
    const QString dir = Path(QStringLiteral("felder"));
    ASSERT_TRUE(QDir().mkpath(dir));
    SetFolder(dir);
    c.SetDataFilePrefix(QStringLiteral("feld"));
    Card().BtnRun->click();
    c.Model()->MainLoop()->SaveNodes(QDir(dir).filePath(QStringLiteral("feld")));
    Window().Actions()->emperaturfelder1->trigger();
    TSurfaceForm& form = *Run().ResultWindows().SurfaceForm();
    QTreeWidgetItem* saved = nullptr;
    for (int g = 0; g < form.LVDataFiles->topLevelItemCount() && !saved; ++g)
        if (form.LVDataFiles->topLevelItem(g)->childCount() > 0) saved = form.LVDataFiles->topLevelItem(g)->child(0);
    ASSERT_NE(saved, nullptr);
    form.LVDataFiles->setCurrentItem(saved);
    ASSERT_EQ(static_cast<int>(form.ChartSurface->Points().size()), c.Model()->FieldModel()->NodeCount());
    EXPECT_TRUE(form.ChartSurface->UsesMesh());
    EXPECT_EQ(static_cast<int>(form.ChartSurface->Triangles().size()), c.Model()->FieldModel()->ElementCount());
    form.close();
}

TEST_F(RunPage, ProjectCommandsAreRefusedWhileRunning)
{
    REQUIRE_MESH(1);
    TMainActions& a = *Window().Actions();
    bool newEnabled = true, openEnabled = true, settingsEnabled = true;
    bool deleteRefused = false;
    AtStep(5, [&] {
        a.UpdateActions();
        newEnabled = a.FileNew->isEnabled();
        openEnabled = a.FileOpenModel->isEnabled();
        settingsEnabled = Card().EditDuration->isEnabled() || Card().CBoxUseGW->isEnabled();
        Card().BtnPause->click();
    });
    Card().BtnRun->click();
    EXPECT_FALSE(newEnabled);
    EXPECT_FALSE(openEnabled);
    EXPECT_FALSE(settingsEnabled);
    // Paused: the probe the run uses cannot go.
    try {
        Window().Control().DeleteProbe(Window().Control().Model()->BHE(0));
    } catch (const EKPError&) {
        deleteRefused = true;
    }
    EXPECT_TRUE(deleteRefused);
    EXPECT_EQ(Window().Control().Model()->BHEs().Count(), 1);
    Card().BtnStop->click();
}

namespace {

// The window's display, failing at one step as a broken model would.
class TFailingDisplay : public TRunDisplay
{
public:
    TFailingDisplay(TRunDisplay& Inner, TTimeEngine& E, int At) : FInner(Inner), FEngine(E), FAt(At) {}
    void ProcessMessages() override
    {
        if (FEngine.NumTimeStep() == FAt) throw EKPError(QStringLiteral("Fehler im Schritt"));
        FInner.ProcessMessages();
    }
    void BeginCounterUpdate() override { FInner.BeginCounterUpdate(); }
    void EndCounterUpdate(const TCounterTable& T) override { FInner.EndCounterUpdate(T); }
    void AddLogLine(const QString& L) override { FInner.AddLogLine(L); }

private:
    TRunDisplay& FInner;
    TTimeEngine& FEngine;
    int FAt;
};

} // namespace

TEST_F(RunPage, AnErrorInsideTheRunIsShownOnceThenAFreshRunWorks)
{
    REQUIRE_MESH(1);
    TPromptsBridge prompts;
    TFailingDisplay failing(Run().RunDisplay(), Engine(), 7);
    {
        TModelUISet set = TModelUISet::Installed();
        set.Prompts = &prompts;
        set.RunDisplay = &failing;
        const TModelUISetScope scope(set);
        Card().BtnRun->click();
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Fehler im Schritt")});
        EXPECT_EQ(Window().Control().RunState(), TRunState::Idle);
        EXPECT_TRUE(Run().ModelRun->isEnabled());
        EXPECT_FALSE(SmartMessageShown());
    }
    Card().BtnRun->click();
    EXPECT_TRUE(Engine().Finished());
    EXPECT_EQ(Step(), Engine().TotalNumberOfTimeSteps());
    EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
}

TEST_F(RunPage, ClosingTheWindowInsideAStepClosesAfterTheLoopUnwound)
{
    REQUIRE_MESH(1);
    ScriptedPrompter().QueueButton(QMessageBox::No);
    AtStep(5, [&] { Window().close(); });
    Card().BtnRun->click();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().Control().RunState(), TRunState::Idle);
}

TEST_F(RunPage, AStrayStopAfterBindingReportsNoEnd)
{
    REQUIRE_MESH(1);
    Run().ModelStopExecute();
    EXPECT_FALSE(SmartMessageShown());
    EXPECT_FALSE(Run().ModelStop->isEnabled());
}

namespace {

// The window active, as the user works in it.
void Activate(QWidget& W)
{
    W.activateWindow();
    QApplication::setActiveWindow(&W);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
}

// The next message answered OK in a window of its own that takes the focus
// while it is open, as a message box does, then gives it back.
void AnswerInAWindow(QWidget& Main)
{
    TScriptedPrompter::TAnswer a;
    a.Button = QMessageBox::Ok;
    a.WhileOpen = [&Main] {
        QDialog box(&Main);
        box.show();
        Activate(box);
        box.hide();
        Activate(Main);
    };
    ScriptedPrompter().Queue(a);
}

void TypeInto(QLineEdit* Edit, const QString& Text)
{
    Edit->setFocus(Qt::MouseFocusReason);
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
}

} // namespace

// A Δt typed while the run is paused, then Stop: the field and the project
// keep it and the next run starts with it. One the start refuses is refused
// there once, in the start's words, and stays typed to be mended.
TEST_F(RunPage, AStepTypedWhilePausedIsTheNextRunsAfterStop)
{
    REQUIRE_MESH(1);
    const struct {
        const char* Name;
        QString Typed;
        QString Refusal;
    } cases[] = {
        {"30 min", QStringLiteral("30"), QString()},
        {"0 min", QStringLiteral("0"), QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an")},
    };
    TProjectControl& c = Window().Control();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Card().EdtDeltaTime->setText(QStringLiteral("60"));
        Card().BtnRun->click();
        ASSERT_EQ(c.RunState(), TRunState::Idle);
        const double step = c.Model()->FieldModel()->DeltaTime();
        ASSERT_DOUBLE_EQ(step, 3600);
        Activate(Window());
        AtStep(5, [&] { Card().BtnPause->click(); });
        Card().BtnRun->click();
        ASSERT_EQ(c.RunState(), TRunState::Paused);
        Window().SetIsChanged(false);
        ScriptedPrompter().Reset();
        TypeInto(Card().EdtDeltaTime, k.Typed);
        Card().BtnStop->click();
        Settle();
        ASSERT_EQ(c.RunState(), TRunState::Idle);
        EXPECT_EQ(Card().EdtDeltaTime->text(), k.Typed);
        EXPECT_DOUBLE_EQ(c.Model()->FieldModel()->DeltaTime(), k.Refusal.isEmpty() ? 1800 : step);
        EXPECT_EQ(Window().IsChanged(), k.Refusal.isEmpty());
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty()) << ScriptedPrompter().Messages().join('\n').toStdString();

        if (!k.Refusal.isEmpty()) AnswerInAWindow(Window());
        Card().BtnRun->click();
        Settle();
        if (k.Refusal.isEmpty()) {
            EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
            EXPECT_EQ(Step(), 96);
            EXPECT_DOUBLE_EQ(Engine().TimeStep(), 1800);
        } else {
            EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{k.Refusal});
            EXPECT_EQ(Card().EdtDeltaTime->text(), k.Typed);
            EXPECT_EQ(QApplication::focusWidget(), Card().EdtDeltaTime);
            EXPECT_DOUBLE_EQ(c.Model()->FieldModel()->DeltaTime(), step);
        }
        EXPECT_EQ(c.RunState(), TRunState::Idle);
    }
}

// A file stem that would write beside the folder, typed and then left by
// Tab or by Run: refused once, whichever way, and the text typed stays,
// marked, while the project keeps the last stem it took. Run's message box
// took the focus, which was taken for leaving the field: a second message,
// and the typed text replaced by the old stem.
TEST_F(RunPage, ABadStemIsRefusedOnceAndStaysTyped)
{
    REQUIRE_MESH(1);
    SetFolder(Path(QString()));
    Card().ListMonthSave->item(0)->setCheckState(Qt::Checked);
    TProjectControl& c = Window().Control();
    c.SetDataFilePrefix(QStringLiteral("feld"));
    Card().RefreshRunPage();
    const QString refusal = DataFileStemFault(QStringLiteral("a/b"));
    ASSERT_TRUE(refusal.startsWith(QStringLiteral("„Datei Stammname“")));
    for (const bool byRun : {false, true}) {
        SCOPED_TRACE(byRun ? "Run" : "Tab");
        Activate(Window());
        ScriptedPrompter().Reset();
        TypeInto(Card().EdtDataFile, QStringLiteral("a/b"));
        EXPECT_FALSE(Card().EdtDataFile->toolTip().isEmpty()) << "marked while typed";
        if (byRun) {
            AnswerInAWindow(Window());
            Card().BtnRun->click();
        } else {
            QTest::keyClick(Card().EdtDataFile, Qt::Key_Tab);
        }
        Settle();
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{refusal});
        EXPECT_EQ(Card().EdtDataFile->text(), QStringLiteral("a/b"));
        EXPECT_FALSE(Card().EdtDataFile->toolTip().isEmpty());
        // The last stem it took, on the way to the refused one.
        EXPECT_EQ(c.Model()->DataFilePrefix(), QStringLiteral("a"));
        EXPECT_EQ(Step(), 0) << "nothing ran";
        // Neither does "Feld speichern" write under the old stem unseen.
        ScriptedPrompter().Reset();
        Card().BtnSaveField->click();
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{refusal});
    }
}
