// The run through the controller with a small meshed project: pause and
// continue, stop, an error inside a step, the commands a run refuses, and
// the run's times kept consistent.

#include "ControlTestUtil.h"

#if defined(KP_TRIANGLE_EXE)

#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/ParameterSet.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <tuple>

using namespace controltest;

namespace {

constexpr int Steps = 24; // one day in hourly steps

class RunControl : public TControlTest
{
protected:
    void SetUp() override
    {
        TControlTest::SetUp();
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        States.clear();
    }
    // Temperatures after an uninterrupted run of the same project.
    std::vector<double> Reference()
    {
        TProjectControl other;
        const TModelUISetScope headless{TModelUISet()};
        other.NewProject();
        TProject& p = *other.Project();
        p.LoadProfile()->SetLoadType(ltConstant);
        p.LoadProfile()->SetConstantLoad(12);
        for (int i = 0; i < Control.Model()->BHEs().Count(); ++i)
            other.AddProbe(nullptr, Control.Model()->BHE(i)->X(), Control.Model()->BHE(i)->Y());
        EXPECT_TRUE(other.GenerateMesh(false));
        EXPECT_TRUE(other.RunExecute(Settings()).Ok());
        std::vector<double> t;
        for (int k = 0; k < other.Model()->FieldModel()->NodeCount(); ++k)
            t.push_back(other.Model()->FieldModel()->GetNodes(k)->F());
        return t;
    }
};

TEST_F(RunControl, AFreshRunLogsAndEndsOnce)
{
    EXPECT_TRUE(Control.RunExecute(Settings()).Ok());
    EXPECT_EQ(Starts, 1);
    EXPECT_EQ(Engine().NumTimeStep(), Steps);
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Control.RunState(), TRunState::Idle);
    EXPECT_FALSE(Control.IsRunActive());
    EXPECT_EQ(States, (std::vector<TRunState>{TRunState::Running, TRunState::Idle}));
    EXPECT_EQ(Display.Begins, Display.Ends);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    ASSERT_GE(Display.Log.size(), 9);
    EXPECT_EQ(Display.Log[0], QStringLiteral("Simulation started"));
    EXPECT_EQ(Display.Log[1], QStringLiteral("#Nodes: %1  #Elements:%2")
                                  .arg(Control.Model()->FieldModel()->NodeCount())
                                  .arg(Control.Model()->FieldModel()->ElementCount()));
    EXPECT_EQ(Display.Log[2], QStringLiteral("Thermisches Modell"));
    EXPECT_EQ(Display.Log[4], QStringLiteral("Grundwassermodell"));
    EXPECT_TRUE(Display.Log[8].startsWith(QStringLiteral("Schnittfläche letzte Reihe [m²]: ")));
    // The initial field was kept in the work folder.
    EXPECT_TRUE(QFile::exists(QDir(TempDir).filePath(QStringLiteral("InitTemperatures.kpt"))));
    EXPECT_TRUE(Control.RunTimesConsistent());
}

TEST_F(RunControl, PauseAtStepFiveThenContinueWithoutResetOrNesting)
{
    const std::vector<double> reference = Reference();
    TRunCheck nested;
    Display.OnStep = [&](int Step) {
        if (Step == 5) {
            EXPECT_TRUE(Control.IsRunLoopActive());
            EXPECT_TRUE(Control.Pause());
            // A second Run click in the same batch never enters the loop again.
            nested = Control.RunExecute(Settings());
        }
    };
    ASSERT_TRUE(Control.RunExecute(Settings()).Ok());
    EXPECT_EQ(nested.Kind, TRunCheckKind::Error);
    EXPECT_EQ(nested.Message, QStringLiteral("Die Simulation läuft bereits."));
    EXPECT_EQ(Engine().NumTimeStep(), 5);
    EXPECT_DOUBLE_EQ(Engine().CurrentTime(), 5 * 3600.0);
    EXPECT_EQ(Control.RunState(), TRunState::Paused);
    EXPECT_TRUE(Control.IsRunActive());
    EXPECT_FALSE(Control.IsRunLoopActive());
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(Display.Begins, Display.Ends);
    EXPECT_FALSE(Control.Pause());

    // With the run's own steps the clock goes on.
    Display.OnStep = nullptr;
    const int logged = Display.Log.size();
    ASSERT_TRUE(Control.RunExecute(Settings(QStringLiteral("1"), QStringLiteral("60"))).Ok());
    EXPECT_EQ(Starts, 1);
    EXPECT_EQ(Display.Log.size(), logged);
    EXPECT_EQ(Engine().NumTimeStep(), Steps);
    EXPECT_DOUBLE_EQ(Engine().CurrentTime(), Steps * 3600.0);
    EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), 3600.0);
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Control.RunState(), TRunState::Idle);
    EXPECT_EQ(Display.Begins, Display.Ends);
    EXPECT_EQ(States, (std::vector<TRunState>{TRunState::Running, TRunState::Paused, TRunState::Running,
                                              TRunState::Idle}));
    EXPECT_EQ(Temperatures(), reference);
}

TEST_F(RunControl, StopEndsTheRunOnce)
{
    struct TCase {
        const char* Name;
        int Step; // 0: stop while paused at step 5
    };
    for (const TCase c :
         {TCase{"at step 5", 5}, TCase{"in the last step", Steps}, TCase{"while paused", 0}}) {
        SCOPED_TRACE(c.Name);
        Finished = 0;
        Display.Begins = Display.Ends = 0;
        Display.OnStep = [&](int Step) {
            if (c.Step == 0 && Step == 5) Control.Pause();
            if (Step == c.Step) Control.Stop();
        };
        ASSERT_TRUE(Control.RunExecute(Settings()).Ok());
        if (c.Step == 0) {
            EXPECT_EQ(Control.RunState(), TRunState::Paused);
            EXPECT_EQ(Finished, 0);
            Control.Stop();
        }
        EXPECT_EQ(Engine().NumTimeStep(), c.Step == 0 ? 5 : c.Step);
        EXPECT_EQ(Finished, 1);
        EXPECT_EQ(Control.RunState(), TRunState::Idle);
        EXPECT_EQ(Display.Begins, Display.Ends);
        // A stray Stop reports nothing.
        Control.Stop();
        EXPECT_EQ(Finished, 1);
    }
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

// A start whose probes and field take long to prepare (forced here from the
// first moment on) shows how far it got and lets the window's events in: a
// Stop there ends the run before its first step, a Pause holds it before its
// first step, from where it goes on to the same end as a run left alone.
// Both while the walls are solved (the first event) and while the field's
// factorisation is still awaited after them (the first event whose progress
// shows the walls done).
TEST_F(RunControl, ALongPreparationShowsProgressAndAnswersStopAndPause)
{
    const std::vector<double> reference = Reference();
    const std::vector<double> initial = Temperatures();
    const QString preparing = QStringLiteral("Die Sonden werden für die Simulation vorbereitet ...");
    enum class TAct { Nothing, Stop, Pause };
    enum class TWhen { Walls, Field };
    for (const auto& [act, when] : {std::pair{TAct::Nothing, TWhen::Walls}, std::pair{TAct::Stop, TWhen::Walls},
                                    std::pair{TAct::Pause, TWhen::Walls}, std::pair{TAct::Stop, TWhen::Field},
                                    std::pair{TAct::Pause, TWhen::Field}}) {
        SCOPED_TRACE(static_cast<int>(act) * 10 + static_cast<int>(when));
        ASSERT_TRUE(Control.GenerateMesh(false));
        Control.Model()->MainLoop()->SetPrepareQuietMs(0);
        Finished = 0;
        Display.Log.clear();
        Display.Progress.clear();
        Display.Begins = Display.Ends = 0;
        int calls = 0, acted = 0, firstSolveReused = -1;
        Display.OnStep = [&](int Step) {
            if (Engine().Stepping()) {
                if (Step == 1) firstSolveReused = Control.Model()->FieldModel()->LastSolveReusedFactorization();
                return;
            }
            ++calls;
            ASSERT_FALSE(Display.Progress.empty());
            const auto [done, total] = Display.Progress.back();
            const bool wallsDone = 2 * done >= total;
            if (acted > 0 || (when == TWhen::Field) != wallsDone) return;
            ++acted;
            if (act == TAct::Stop) Control.Stop();
            if (act == TAct::Pause) {
                EXPECT_TRUE(Control.Pause());
            }
        };
        ASSERT_TRUE(Control.RunExecute(Settings()).Ok());
        EXPECT_GE(calls, 2);
        EXPECT_EQ(acted, 1);
        EXPECT_TRUE(Display.Log.contains(preparing));
        ASSERT_FALSE(Display.Progress.empty());
        EXPECT_EQ(Display.Progress.front().first, 0);
        EXPECT_TRUE(Prompts.Errors.isEmpty());
        switch (act) {
        case TAct::Nothing:
            EXPECT_EQ(Display.Progress.back().first, Display.Progress.back().second);
            EXPECT_EQ(Engine().NumTimeStep(), Steps);
            EXPECT_EQ(Temperatures(), reference);
            // The field was factorised beside the walls: the first solve
            // found it ready.
            EXPECT_EQ(firstSolveReused, 1);
            break;
        case TAct::Stop:
            EXPECT_EQ(Engine().NumTimeStep(), 0);
            EXPECT_EQ(Finished, 1);
            EXPECT_EQ(Control.RunState(), TRunState::Idle);
            EXPECT_EQ(Temperatures(), initial);
            break;
        case TAct::Pause:
            EXPECT_EQ(Engine().NumTimeStep(), 0);
            EXPECT_DOUBLE_EQ(Engine().CurrentTime(), 0);
            EXPECT_EQ(Finished, 0);
            EXPECT_EQ(Control.RunState(), TRunState::Paused);
            EXPECT_EQ(Temperatures(), initial);
            Display.OnStep = nullptr;
            ASSERT_TRUE(Control.RunExecute(Settings()).Ok());
            EXPECT_EQ(Engine().NumTimeStep(), Steps);
            EXPECT_EQ(Temperatures(), reference);
            break;
        }
        EXPECT_EQ(Display.Begins, Display.Ends);
        EXPECT_FALSE(Control.IsRunActive());
    }
}

TEST_F(RunControl, AnErrorInsideTheRunIsReportedOnceThenAFreshRunWorks)
{
    for (bool domainError : {true, false}) {
        SCOPED_TRACE(domainError);
        Prompts.Errors.clear();
        Finished = 0;
        Display.OnStep = [&](int Step) {
            if (Step != 7) return;
            if (domainError) throw EKPError(QStringLiteral("Fehler im Schritt"));
            throw std::runtime_error("Fehler im Schritt");
        };
        EXPECT_TRUE(Control.RunExecute(Settings()).Ok());
        ASSERT_EQ(Prompts.Errors.size(), 1);
        EXPECT_EQ(Prompts.Errors[0], QStringLiteral("Fehler im Schritt"));
        EXPECT_EQ(Engine().NumTimeStep(), 7);
        EXPECT_EQ(Finished, 0);
        EXPECT_EQ(Control.RunState(), TRunState::Idle);
        EXPECT_FALSE(Control.IsRunActive());
        EXPECT_EQ(Display.Begins, Display.Ends);

        Display.OnStep = nullptr;
        EXPECT_TRUE(Control.RunExecute(Settings()).Ok());
        EXPECT_EQ(Engine().NumTimeStep(), Steps);
        EXPECT_EQ(Finished, 1);
        EXPECT_EQ(Prompts.Errors.size(), 1);
    }
}

// A model whose initial field cannot be kept for a reason that is not the
// program's own error (no memory for the file's buffer).
class TNoMemoryForTheInitialField : public TThermModel
{
public:
    void SaveInitConditions(const QString&) override { throw std::bad_alloc(); }
};

// The initial field is kept for comparison only: whatever keeps it from being
// written is logged with its reason, and the run goes on.
TEST_F(RunControl, AFailedSaveOfTheInitialFieldIsLoggedAndTheRunGoesOn)
{
    const QString workDir = TempDir;
    const QString notAFolder = WorkFile(QStringLiteral("kein-ordner"));
    WriteBytes(notAFolder, "x");
    const struct {
        const char* Name;
        std::function<void()> Break;
        QString File;
        QString Reason;
    } cases[] = {
        {"the work folder is a file", [&] { TempDir = notAFolder; },
         QDir(notAFolder).filePath(QStringLiteral("InitTemperatures.kpt")),
         QStringLiteral("Der Arbeitsordner \"%1\" ist kein Ordner und wird nicht benutzt. Bitte wählen Sie unter "
                        "Extras › Optionen › Umgebung im Feld „Temp-Verzeichnis“ einen eigenen Arbeitsordner.")
             .arg(notAFolder)},
        {"no memory for the file",
         [&] {
             Control.NewProject();
             TProject& p = *Control.Project();
             auto* m = p.Models().Add(std::make_unique<TNoMemoryForTheInitialField>());
             m->MainLoop()->SetLoadProfils(&p.LoadProfils());
             m->MainLoop()->SetLoadProfile(p.LoadProfile());
             p.SetModel(m);
             p.LoadProfile()->SetLoadType(ltConstant);
             p.LoadProfile()->SetConstantLoad(12);
             for (const double x : {0.0, 6.0}) Control.AddProbe(nullptr, x, 0);
             ASSERT_TRUE(Control.GenerateMesh(false));
         },
         QDir(workDir).filePath(QStringLiteral("InitTemperatures.kpt")),
         QStringLiteral("Nicht genügend Arbeitsspeicher.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir = workDir;
        Display.Log.clear();
        c.Break();
        EXPECT_TRUE(Control.RunExecute(Settings()).Ok());
        EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(u'\n').toStdString();
        EXPECT_EQ(Engine().NumTimeStep(), Steps);
        EXPECT_TRUE(Engine().Finished());
        const qsizetype line = Display.Log.indexOf(
            QStringLiteral("Fehler beim Schreiben der Datei %1 mit den initialen Temperaturen").arg(c.File));
        ASSERT_GE(line, 0) << Display.Log.join(u'\n').toStdString();
        ASSERT_LT(line + 1, Display.Log.size());
        EXPECT_EQ(Display.Log[line + 1], c.Reason);
    }
    TempDir = workDir;
}

TEST_F(RunControl, CommandsRefusedWhileTheRunIsActive)
{
    TBHE* probe = Control.Model()->BHE(0);
    auto* set = new TParameterSet(QStringLiteral("Satz 1"), TColor(0x0000FF));
    Control.Model()->Paramsets().Add(set);
    THeatpump otherPump(QStringLiteral("WP 2"), 40, 0.1, 4.6, 0.3, 12, -0.2, 9, 0.2, 10, 10);
    TElement* element = Control.Model()->FieldModel()->GetElement(0);
    // The project as a file: whatever a refused command touched shows here.
    const QString before = WorkFile("before.kpm"), after = WorkFile("after.kpm");
    auto projectBytes = [&](const QString& Name) {
        Control.Project()->Save(Name);
        return FileBytes(Name);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"add probe", [&] { Control.AddProbe(nullptr, 20, 20); }},
        {"move probe", [&] { Control.MoveProbe(probe, 1, 1); }},
        {"delete probe", [&] { Control.DeleteProbe(probe); }},
        {"edit probe", [&] { Control.EditProbe(probe); }},
        {"probe's load profile", [&] { Control.AssignLoadProfile(probe, -1); }},
        {"mesh", [&] { Control.GenerateMesh(false); }},
        {"run times", [&] { Control.SetRunTimes(1800, 2); }},
        {"duration", [&] { Control.SetDuration(2); }},
        {"start date", [&] { Control.SetStartDate(EncodeDate(2031, 5, 1)); }},
        {"groundwater", [&] { Control.SetUseGW(true); }},
        {"project name", [&] { Control.SetProjectName(QStringLiteral("anders")); }},
        {"client", [&] { Control.SetProjectClient(QStringLiteral("anders")); }},
        {"user", [&] { Control.SetProjectUser(QStringLiteral("anders")); }},
        {"load name", [&] { Control.SetLoadName(QStringLiteral("anders")); }},
        {"load kind", [&] { Control.SetLoadKind(ltYearProfile); }},
        {"constant load", [&] { Control.SetLoadNumber(TLoadNumber::ConstantLoad, 99); }},
        {"COP", [&] { Control.SetLoadNumber(TLoadNumber::COPHeating, 5); }},
        {"use start date", [&] { Control.SetLoadUseStartDate(true); }},
        {"start date", [&] { Control.SetLoadStartDate(EncodeDate(2030, 1, 1)); }},
        {"use end date", [&] { Control.SetLoadUseEndDate(true); }},
        {"end date", [&] { Control.SetLoadEndDate(EncodeDate(2030, 1, 1)); }},
        {"load values", [&] { Control.EditLoadValues([](TLoadObj& L) { L.SetConstantLoad(1); }); }},
        {"load profiles", [&] { Control.EditLoadProfiles(); }},
        {"heat pump", [&] { Control.TakeOverHeatPump(otherPump); }},
        {"flow", [&] { Control.SetFluxFluid(0.01); }},
        {"fluid", [&] { Control.SetFluid(2); }},
        {"add parameter set", [&] { Control.AddParameterSet(QStringLiteral("Satz 2")); }},
        {"edit parameter set", [&] { Control.EditParameterSet(set); }},
        {"assign parameter set", [&] { Control.ApplyParameterSet(set, {element}); }},
        {"delete parameter set", [&] { Control.DeleteParameterSet(set); }},
        {"other command",
         [&] { Control.CheckRunInactive(QStringLiteral("Das Bearbeiten der Lastprofile")); }},
    };
    auto expectAllRefused = [&] {
        const QByteArray was = projectBytes(before);
        Control.SetIsChanged(false);
        for (const auto& [name, call] : refused) {
            SCOPED_TRACE(name);
            ExpectError(call, RunRefused);
        }
        EXPECT_FALSE(Control.IsChanged());
        EXPECT_EQ(projectBytes(after), was);
    };

    TProject* project = Control.Project();
    Display.OnStep = [&](int Step) {
        if (Step != 5) return;
        expectAllRefused();
        // Nothing frees the project under the running loop.
        ExpectError([&] { Control.NewProject(); }, RunRefused);
        ExpectError([&] { Control.OpenProject(WorkFile("x.kpm")); }, RunRefused);
        ExpectError([&] { Control.CloseProject(); }, RunRefused);
        Control.Pause();
    };
    ASSERT_TRUE(Control.RunExecute(Settings()).Ok());
    EXPECT_EQ(Control.Project(), project);
    ASSERT_EQ(Control.RunState(), TRunState::Paused);
    expectAllRefused();
    EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), 3600.0);

    // New while paused ends the paused run first, without a finish report.
    Control.NewProject();
    EXPECT_NE(Control.Project(), project);
    EXPECT_EQ(Control.RunState(), TRunState::Idle);
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(Display.Begins, Display.Ends);
}

TEST_F(RunControl, SetRunTimesKeepsStepMultiplierAndDeltaTimeTogether)
{
    TThermModel& m = *Control.Model();
    Control.SetIsChanged(false);
    Control.SetRunTimes(1800, 4);
    EXPECT_DOUBLE_EQ(m.FieldModel()->DeltaTime(), 1800);
    EXPECT_EQ(m.MainLoop()->FieldMultiplier(), 4);
    EXPECT_DOUBLE_EQ(m.MainLoop()->TimeEngine().TimeStep(), 450);
    EXPECT_TRUE(Control.RunTimesConsistent());
    EXPECT_TRUE(Control.IsChanged());

    const double bad[][2] = {{0, 1}, {-60, 1}, {std::nan(""), 1}, {INFINITY, 1}, {1800, 0}, {1800, 101}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b[0]);
        EXPECT_THROW(Control.SetRunTimes(b[0], static_cast<int>(b[1])), EKPError);
        EXPECT_DOUBLE_EQ(m.FieldModel()->DeltaTime(), 1800);
        EXPECT_EQ(m.MainLoop()->FieldMultiplier(), 4);
        EXPECT_DOUBLE_EQ(m.MainLoop()->TimeEngine().TimeStep(), 450);
    }
    // In the words the run's start refuses it in, naming the page's field.
    ExpectError([&] { Control.SetRunTimes(1800, 101); },
                QStringLiteral("„Multiplikator Lastseite“ muss zwischen 1 und 100 liegen."));

    // A fresh start takes Δt and the multiplier of the run page together.
    TRunSettings s = Settings(QStringLiteral("0,25"), QStringLiteral("30"));
    s.Multiplier = 3;
    {
        const TLocaleScope german(QLocale::German);
        ASSERT_TRUE(Control.RunExecute(s).Ok());
    }
    EXPECT_DOUBLE_EQ(m.FieldModel()->DeltaTime(), 1800);
    EXPECT_EQ(m.MainLoop()->FieldMultiplier(), 3);
    EXPECT_DOUBLE_EQ(m.MainLoop()->TimeEngine().Endtime(), 6 * 3600.0);
    EXPECT_EQ(m.MainLoop()->TimeEngine().NumTimeStep(), 36);
    EXPECT_TRUE(Control.RunTimesConsistent());
    const TRunSettings page = Control.RunSettings();
    EXPECT_EQ(page.DeltaTime, QStringLiteral("30"));
    EXPECT_EQ(page.Duration, FloatToStr(0.25));
    EXPECT_EQ(page.Multiplier, 3);
    EXPECT_EQ(page.StartDate, EncodeDate(2026, 1, 1));
}

} // namespace

#endif
