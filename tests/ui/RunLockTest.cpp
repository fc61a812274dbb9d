// While a run holds the model, every command that would change the mesh, the
// probes, the grid or the map is off; the pages open again once it is paused,
// but everything there that the run depends on is read-only (but for its
// step, which it may go on with), and the run continues with its own settings.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "RunTestSupport.h"
#include "ScriptedPrompter.h"
#include "model/fe/ParameterSet.h"
#include "model/project/ProjectObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DateEdit.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/HeatPumpCard.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/ParamSetCommands.h"
#include "ui/mainwindow/PipingCard.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProjectCard.h"
#include "ui/mainwindow/RunLock.h"
#include "ui/mainwindow/ViewBar.h"
#include "ui/params/FormParamsSet.h"
#include "ui/probes/BHEsOverview.h"

namespace {

using RunLock = RunFixture;

// Each flag is whether one command or page button is enabled at the moment of sampling; true means
// the user can use it.
struct TLockState {
    bool Mesh, Groundwater, Select, Boundary, Field, Map, ProjectPage, LoadPage;
};

// Samples the enabled state of the mesh, groundwater, map-selection and boundary commands, the
// probe-field command, opening a map image, and the view bar's project and load page buttons.
TLockState LockState(TFormLoad& W)
{
    // Refreshes the actions first, so the sample shows the run state at the moment of the call
    // rather than the state the actions last computed.
    W.Actions()->UpdateActions();
    const TMeshCommands& m = *W.MeshCommands();
    return {m.GridGenerate->isEnabled(),
            m.ModelAddGW->isEnabled(),
            m.tbSelectInMap->isEnabled(),
            m.tbBoundaryCond->isEnabled(),
            W.ProbeCommands()->BHECreateField->isEnabled(),
            W.MapCommands()->MapOpenImage->isEnabled(),
            W.ViewBar()->Button(mcProject)->isEnabled(),
            W.ViewBar()->Button(mcLoad)->isEnabled()};
}

} // namespace

// Samples the commands once from inside step 3 of a running loop and once after pausing there,
// then stops the run and expects every editing command back.
TEST_F(RunLock, RunningAndPausedRunsKeepTheirModel)
{
    // MakeMeshedProject returns false both when no generator executable is found and when meshing
    // fails, and either case skips the test.
    if (!MakeMeshedProject(2)) GTEST_SKIP() << "no mesh generator";
    // With a meshed project and no run, the six model commands must be enabled, so the false
    // values later come from the run and not from the project.
    const TLockState idle = LockState(Window());
    EXPECT_TRUE(idle.Mesh && idle.Groundwater && idle.Select && idle.Boundary && idle.Field && idle.Map);

    // Value-initialised; it is filled only by the callback that runs during step 3.
    TLockState running{};
    // The callback runs from the run's own event processing once the step count reaches 3, so it
    // sees the run as running; clicking Pause there is what ends the loop below.
    AtStep(3, [&] {
        running = LockState(Window());
        Card().BtnPause->click();
    });
    // The click runs the loop inside the call and returns once the pause from step 3 has taken
    // effect, which the next assertion checks.
    Card().BtnRun->click();
    ASSERT_EQ(Window().Control().RunState(), TRunState::Paused);
    const TLockState paused = LockState(Window());

    // The same six commands must be off both while running and while paused; SCOPED_TRACE labels
    // which sample failed.
    for (const TLockState* s : std::initializer_list<const TLockState*>{&running, &paused}) {
        SCOPED_TRACE(s == &running ? "running" : "paused");
        EXPECT_FALSE(s->Mesh);
        EXPECT_FALSE(s->Groundwater);
        EXPECT_FALSE(s->Select);
        EXPECT_FALSE(s->Boundary);
        EXPECT_FALSE(s->Field);
        EXPECT_FALSE(s->Map);
    }
    // Only a running loop closes the pages it reads from.
    EXPECT_FALSE(running.ProjectPage);
    EXPECT_FALSE(running.LoadPage);
    // Once paused, the page buttons open again; the next test checks that what those pages show
    // stays read-only.
    EXPECT_TRUE(paused.ProjectPage);
    EXPECT_TRUE(paused.LoadPage);
    // Stopping returns the run to Idle, and all six commands must be enabled again, so the lock
    // ends with the run.
    Card().BtnStop->click();
    EXPECT_EQ(Window().Control().RunState(), TRunState::Idle);
    const TLockState after = LockState(Window());
    EXPECT_TRUE(after.Mesh && after.Groundwater && after.Select && after.Boundary && after.Field && after.Map);
}

namespace {

// A control the user cannot change with: disabled, read-only, or a view
// without editing.
bool Locked(QObject* O)
{
    // An action counts as locked only when it is disabled; a QObject that is neither an action nor
    // a widget counts as not locked.
    if (auto* a = qobject_cast<QAction*>(O)) return !a->isEnabled();
    auto* w = qobject_cast<QWidget*>(O);
    if (!w) return false;
    // Disabled is checked before the read-only tests, so a disabled line edit or spin box counts
    // as locked even if it is still writable.
    if (!w->isEnabled()) return true;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->isReadOnly();
    // An item view counts as locked only with no edit trigger at all; any one trigger makes it
    // editable.
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) return v->editTriggers() == QAbstractItemView::NoEditTriggers;
    // Other enabled widgets, such as buttons, radio buttons and check boxes, have no read-only
    // state here, so enabled means usable.
    return false;
}

// One edit the user may try on a page of a paused run: the control that
// must be locked (with the reason as its tooltip when Hint is set), and what
// the user does there; Command is the page's command as a stale signal or a
// key would still call it, which the controller must refuse.
struct TPausedEdit {
    // Label passed to SCOPED_TRACE, so a failure names the edit.
    const char* Name;
    // Page index given to SetActiveCard before the control is checked.
    int Page;
    // Null when only the command is tried, as for clearing values.
    std::function<QObject*(TFormLoad&)> Control;
    // When set, the control must be a widget whose tooltip equals RunLockHint().
    bool Hint;
    // Input as the user would give it; may be null; afterwards the window must still not be marked
    // changed.
    std::function<void(TFormLoad&)> User;
    // May be null; when set, it must bring exactly one prompter message containing the refusal
    // text.
    std::function<void(TFormLoad&)> Command;
};

// Focuses the widget before the key clicks, as a user typing into it would; on a locked widget the
// keys must change nothing.
void Type(QWidget* W, const QString& Text)
{
    W->setFocus();
    QTest::keyClicks(W, Text);
}

// Saves the project to File and reads the bytes back; a file that cannot be opened yields empty
// bytes. Comparing two such saves checks the whole stored model, not only the change flag.
QByteArray SavedBytes(TProject& P, const QString& File)
{
    P.Save(File);
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Pauses at step 3, snapshots the saved project, and tries each edit in the table below: every
// control must be locked, every stale command refused, and nothing changed; then the run resumes
// and must continue from its pause with the settings it started with.
TEST_F(RunLock, APausedRunsPagesAreReadOnlyAndTheRunContinuesWithItsOwnSettings)
{
    if (!MakeMeshedProject(2)) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    // Gives the parameter-set list at least one entry, which the delete command below selects as
    // its current item.
    auto* set = new TParameterSet(QStringLiteral("Satz 1"), TColor(0x0000FF));
    w.Control().Model()->Paramsets().Add(set);
    AtStep(3, [&] { Card().BtnPause->click(); });
    Card().BtnRun->click();
    ASSERT_EQ(w.Control().RunState(), TRunState::Paused);
    // Kept to show later that resuming goes on past this step.
    const int stepAtPause = Step();
    // Taken while paused and before any edit; the save after all edits must match it byte for
    // byte.
    const QByteArray before = SavedBytes(*w.Project(), Path(QStringLiteral("before.kpm")));
    // Cleared so that the check after each edit sees only what that edit did.
    w.SetIsChanged(false);

    // Rows with no User and no Command only check the lock; the row with no Control only tries its
    // command.
    const std::vector<TPausedEdit> edits = {
        {"project name", mcProject, [](TFormLoad& W) { return W.ProjectCard()->EdtProjectname; }, true,
         [](TFormLoad& W) { Type(W.ProjectCard()->EdtProjectname, QStringLiteral("X")); }, nullptr},
        {"client", mcProject, [](TFormLoad& W) { return W.ProjectCard()->EdtClient; }, true,
         [](TFormLoad& W) { Type(W.ProjectCard()->EdtClient, QStringLiteral("X")); }, nullptr},
        {"load name", mcLoad, [](TFormLoad& W) { return W.LoadCard()->EdtLoadProfilName; }, true,
         [](TFormLoad& W) { Type(W.LoadCard()->EdtLoadProfilName, QStringLiteral("X")); }, nullptr},
        {"load kind", mcLoad, [](TFormLoad& W) { return W.LoadCard()->RBLoadYearly; }, true,
         [](TFormLoad& W) { QTest::mouseClick(W.LoadCard()->RBLoadYearly, Qt::LeftButton); }, nullptr},
        {"constant load", mcLoad, [](TFormLoad& W) { return W.LoadCard()->EdtConstantLoad; }, true,
         [](TFormLoad& W) { Type(W.LoadCard()->EdtConstantLoad, QStringLiteral("9")); }, nullptr},
        {"start date", mcLoad, [](TFormLoad& W) { return W.LoadCard()->CBoxStartDate; }, true,
         [](TFormLoad& W) { QTest::mouseClick(W.LoadCard()->CBoxStartDate, Qt::LeftButton); }, nullptr},
        {"start date picker", mcLoad, [](TFormLoad& W) { return W.LoadCard()->DateTimeLoadStart; }, true, nullptr,
         nullptr},
        {"value grid", mcLoad, [](TFormLoad& W) { return W.LoadCard()->LoadGrid; }, true, nullptr,
         [](TFormLoad& W) { W.LoadCard()->BtnGetLoadDataClick(); }},
        {"clear values", mcLoad, nullptr, false, nullptr,
         [](TFormLoad& W) { W.LoadCard()->Allelschen1Click(); }},
        {"load profiles", mcLoad, [](TFormLoad& W) { return W.LoadCard()->LblEditLoadProfils; }, true, nullptr,
         [](TFormLoad& W) { W.LoadCard()->LblEditLoadProfilsClick(); }},
        {"heat pump", mcHeatpump, [](TFormLoad& W) { return W.HeatPumpCard()->ListViewHeatpumps; }, true, nullptr,
         nullptr},
        {"new heat pump", mcHeatpump, [](TFormLoad& W) { return W.HeatPumpCard()->HeatpumpCreate; }, false, nullptr,
         nullptr},
        {"flow", mcPiping, [](TFormLoad& W) { return W.PipingCard()->EditFlux; }, true,
         [](TFormLoad& W) { Type(W.PipingCard()->EditFlux, QStringLiteral("5")); }, nullptr},
        {"fluid", mcPiping, [](TFormLoad& W) { return W.PipingCard()->FluidButtons->button(2); }, true,
         [](TFormLoad& W) { QTest::mouseClick(W.PipingCard()->FluidButtons->button(2), Qt::LeftButton); }, nullptr},
        {"probe field", mcMap, [](TFormLoad& W) { return W.ProbeCommands()->BHECreateField; }, false, nullptr,
         nullptr},
        {"probe's load profile", mcMap, [](TFormLoad& W) { return W.ProbeCommands()->FormBHEs()->ToolButton4; }, true,
         nullptr,
         [](TFormLoad& W) {
             // Refreshes the overview so its list holds the current probes, then selects them all
             // before calling the assignment, as the button would.
             TFormBHEs& o = *W.ProbeCommands()->FormBHEs();
             W.ProbeCommands()->RefreshBHEOverview();
             o.ListViewBHE->selectAll();
             o.AssignLoadProfil(-1);
         }},
        {"delete probes", mcMap, [](TFormLoad& W) { return W.ProbeCommands()->FormBHEs()->BtnDeleteAll; }, false,
         nullptr,
         [](TFormLoad& W) {
             // The overview is refreshed first, so delete-all has probes listed to act on.
             W.ProbeCommands()->RefreshBHEOverview();
             W.ProbeCommands()->FormBHEs()->BtnDeleteAllClick();
         }},
        {"delete a probe", mcMap, [](TFormLoad& W) { return W.ProbeCommands()->FormBHEs()->BtnDelete; }, false,
         nullptr, nullptr},
        {"new parameter set", mcMap,
         [](TFormLoad& W) { return W.ProbeCommands()->ParamSets()->FormParamsSet()->BtnInsertRecord; }, false,
         nullptr, [](TFormLoad& W) { W.ProbeCommands()->ParamSets()->AddParamset(); }},
        {"delete parameter set", mcMap,
         [](TFormLoad& W) { return W.ProbeCommands()->ParamSets()->FormParamsSet()->BtnDelete; }, false, nullptr,
         [](TFormLoad& W) {
             // Refills the list and makes its first item current, so the delete command has a
             // target to refuse.
             TParamSetCommands& c = *W.ProbeCommands()->ParamSets();
             c.Refill();
             c.FormParamsSet()->ListViewItems->setCurrentItem(c.FormParamsSet()->ListViewItems->topLevelItem(0));
             c.DeleteParamset();
         }},
        {"duration", mcMonitoring, [](TFormLoad& W) { return W.SimulationCard()->EditDuration; }, true, nullptr,
         nullptr},
        {"groundwater", mcMonitoring, [](TFormLoad& W) { return W.SimulationCard()->CBoxUseGW; }, true, nullptr,
         nullptr},
    };
    // Recomputes the enabled states once for the paused run before any page is checked.
    w.Actions()->UpdateActions();
    for (const TPausedEdit& e : edits) {
        SCOPED_TRACE(e.Name);
        // Each row's page is made active and settled before its control is looked at.
        w.SetActiveCard(e.Page);
        Settle();
        if (e.Control) {
            QObject* c = e.Control(w);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(Locked(c));
            if (e.Hint) {
                // Hint rows all name widgets; the tooltip must be the shared run-lock text.
                EXPECT_EQ(qobject_cast<QWidget*>(c)->toolTip(), RunLockHint());
            }
        }
        if (e.User) e.User(w);
        if (e.Command) {
            // Cleared so that only this command's messages are counted.
            ScriptedPrompter().Reset();
            GuardCommand([&] { e.Command(w); });
            ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
            EXPECT_TRUE(ScriptedPrompter().Messages()[0].contains(QStringLiteral("nicht möglich")));
        }
        // Holds after every row, including rows whose input only reached a locked control.
        EXPECT_FALSE(w.IsChanged());
    }
    // An unchanged save shows that no edit reached the model, even one that would not set the
    // change flag.
    EXPECT_EQ(SavedBytes(*w.Project(), Path(QStringLiteral("after.kpm"))), before);
    // The yearly radio button was clicked while paused, yet the load stays constant.
    EXPECT_EQ(w.Project()->LoadProfile()->LoadType(), ltConstant);

    // Continued, not restarted, with the constant load's counter table.
    w.SetActiveCard(mcMonitoring);
    // Clicking Run on the paused run resumes it; the engine must finish with a step count past the
    // one at the pause.
    Card().BtnRun->click();
    EXPECT_TRUE(Engine().Finished());
    EXPECT_GT(Step(), stepAtPause);
    const TCounterGridModel& g = Run().CounterGrid();
    // Eight columns for the two-probe, constant-load run, written as 4 + 2 * 2, with the probe
    // power heading in column 3, so the counter table still follows the constant load.
    EXPECT_EQ(g.columnCount(), 4 + 2 * 2);
    EXPECT_EQ(g.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Sondenleistung [kW]"));

    // Idle again: the pages are editable with their own tooltips.
    EXPECT_FALSE(Locked(w.LoadCard()->RBLoadYearly));
    EXPECT_FALSE(Locked(w.ProjectCard()->EdtProjectname));
    EXPECT_NE(w.PipingCard()->EditFlux->toolTip(), RunLockHint());
    EXPECT_FALSE(Locked(w.ProbeCommands()->FormBHEs()->BtnDeleteAll));
    EXPECT_FALSE(Locked(w.ProbeCommands()->FormBHEs()->ToolButton4));
}
