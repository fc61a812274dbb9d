// The run: its state, fresh start, continue, pause and stop. The state is
// never stored: it follows from whether the loop is on the stack and from
// the time engine's Aborted and Finished flags after the loop returned.

#include <QDir>

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/fe/NumModel.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/RunDisplay.h"
#include "model/settings/KPSettings.h"
#include "model/settings/WorkFolder.h"

#include <cmath>
#include <exception>
#include <new>

namespace {

TRunCheck AlreadyRunning()
{
    return TRunCheck::Error(TRunField::None, QStringLiteral("Die Simulation läuft bereits."));
}

// The initial field is kept for comparison only: whatever keeps it from being
// written (no work folder, a full disk, no memory for the buffer) is logged
// with its reason, and the run goes on without it.
void SaveInitialField(TThermModel& M, TRunDisplay& Display)
{
    const QString initFile = QDir(TempDir).filePath(QStringLiteral("InitTemperatures.kpt"));
    QString reason;
    try {
        const QString file = QDir(WorkTempDir()).filePath(QStringLiteral("InitTemperatures.kpt"));
        ClearWorkFileName(file);
        M.SaveInitConditions(file);
        return;
    } catch (const EKPError& e) {
        reason = e.Message();
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("Nicht genügend Arbeitsspeicher.");
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("Unbekannter Fehler.");
    }
    Display.AddLogLine(Format(
        QStringLiteral("Fehler beim Schreiben der Datei %s mit den initialen Temperaturen"), {initFile}));
    Display.AddLogLine(reason);
}

} // namespace

TRunState TProjectControl::RunState() const
{
    if (FInRun || FStartChecking) return TRunState::Running;
    const TThermModel* m = Model();
    if (!m) return TRunState::Idle;
    const TTimeEngine& e = m->MainLoop()->TimeEngine();
    return e.Aborted() && !e.Finished() ? TRunState::Paused : TRunState::Idle;
}

bool TProjectControl::IsRunActive() const
{
    return RunState() != TRunState::Idle;
}

void TProjectControl::NotifyState()
{
    if (OnRunStateChanged) OnRunStateChanged(RunState());
}

TRunCheck TProjectControl::RunExecute(const TRunSettings& Settings)
{
    if (IsRunLoopActive()) return AlreadyRunning();
    return RunState() == TRunState::Paused ? Continue(Settings) : Start(Settings);
}

TRunCheck TProjectControl::Start(const TRunSettings& Settings)
{
    if (IsRunLoopActive()) return AlreadyRunning();
    const TThermModel* m = Model();
    if (!m) return TRunCheck::Error(TRunField::None, QStringLiteral("Es ist kein Projekt geöffnet."));
    const TRunCheck check = CheckStart(*m, Settings);
    // Ended by the user while checking: nothing started, nothing to say.
    if (FStartCancelled) return {};
    if (!check.Ok()) return check;
    StopPausedRunSilently();
    Execute(true, Settings);
    return {};
}

TRunCheck TProjectControl::Continue(const TRunSettings& Settings)
{
    if (FInRun) return AlreadyRunning();
    if (RunState() != TRunState::Paused)
        return TRunCheck::Error(TRunField::None, QStringLiteral("Es gibt keine angehaltene Simulation."));
    const TThermModel& m = *Model();
    const TRunCheck check =
        CheckWithProgress(QStringLiteral("Fortsetzen abgebrochen"), [&](const TGWProgress& Progress) {
            return CheckContinuedRun(m, Settings, Progress);
        });
    // Ended by the user while checking: a Pause leaves the run paused as it
    // was, a Stop ends it.
    if (FStartCancelled) {
        if (FStopAsked) Stop();
        return {};
    }
    if (!check.Ok()) return check;
    Execute(false, Settings);
    return {};
}

TRunCheck TProjectControl::CheckStart(const TThermModel& M, const TRunSettings& Settings)
{
    return CheckWithProgress(QStringLiteral("Start abgebrochen"), [&](const TGWProgress& Progress) {
        return CheckFreshRun(M, FProject->LoadProfils().Count(), Settings, Progress);
    });
}

TRunCheck TProjectControl::CheckWithProgress(const QString& Cancelled,
                                             const std::function<TRunCheck(const TGWProgress&)>& Check)
{
    TRunDisplay& display = ModelUI<TRunDisplay>();
    FStartChecking = true;
    FStartCancelled = false;
    FStopAsked = false;
    bool shown = false;
    struct TEnd {
        TProjectControl& Control;
        TRunDisplay& Display;
        const bool& Shown;
        const QString& Cancelled;
        ~TEnd()
        {
            Control.FStartChecking = false;
            if (!Shown) return;
            Display.HideProgress();
            Display.ShowRemainingTime(Control.FStartCancelled ? Cancelled : QString());
            Control.NotifyState();
        }
    } end{*this, display, shown, Cancelled};
    // Only a check that measures reports: the window then shows its progress
    // and handles Stop while it runs.
    const TGWProgress progress = [&](double Fraction) {
        if (!shown) {
            shown = true;
            NotifyState();
            display.ShowRemainingTime(QStringLiteral("Die Grundwasserwerte werden auf dem Netz geprüft …"));
        }
        display.ShowProgress(static_cast<int>(std::lround(Fraction * 1000)), 1000);
        display.ProcessMessages();
        return !FStartCancelled;
    };
    return Check(progress);
}

bool TProjectControl::Pause()
{
    if (FStartChecking) {
        FStartCancelled = true;
        return true;
    }
    if (!FInRun) return false;
    // The engine ends its loop after the current step.
    Model()->MainLoop()->TimeEngine().SetAborted(true);
    return true;
}

void TProjectControl::Stop()
{
    if (FStartChecking) {
        FStartCancelled = true;
        FStopAsked = true;
        return;
    }
    if (FInRun) {
        // The end handler runs now; the finish is reported once the loop unwound.
        Model()->MainLoop()->TimeEngine().Stop();
        return;
    }
    if (RunState() != TRunState::Paused) return;
    FEndReached = false;
    // The pause closed the counter update that the end handling closes again.
    ModelUI<TRunDisplay>().BeginCounterUpdate();
    Model()->MainLoop()->TimeEngine().Stop();
    NotifyState();
    if (FEndReached && OnSimulationFinished) OnSimulationFinished();
    FEndReached = false;
}

void TProjectControl::StopPausedRunSilently()
{
    if (FInRun || RunState() != TRunState::Paused) return;
    ModelUI<TRunDisplay>().BeginCounterUpdate();
    try {
        Model()->MainLoop()->TimeEngine().Stop();
    } catch (...) {
        // The project goes anyway; the engine is ended either way.
    }
    FEndReached = false;
}

void TProjectControl::ApplySaving(const TRunSettings& Settings)
{
    TMainLoop& loop = *Model()->MainLoop();
    const int n = Settings.CountMonthsToSave();
    loop.SetAutoSaveMonthly(n > 0);
    if (n > 0) loop.SetSaveDataLocation(QDir(Settings.DataDir).filePath(Settings.DataFile));
    for (int month = 1; month <= 12; ++month)
        loop.SetSavedMonth(month, Settings.Months[static_cast<size_t>(month - 1)]);
}

void TProjectControl::PrepareFreshRun(const TRunSettings& Settings)
{
    TThermModel& m = *Model();
    TRunDisplay& display = ModelUI<TRunDisplay>();
    if (OnRunStarting) OnRunStarting();
    SaveInitialField(m, display);
    double days = 0, minutes = 0;
    ParseRunNumber(Settings.Duration, days);
    ParseRunNumber(Settings.DeltaTime, minutes);
    TMainLoop& loop = *m.MainLoop();
    TTimeEngine& e = loop.TimeEngine();
    if (e.RealStartTime() != Settings.StartDate || e.Endtime() != days * 86400) FIsChanged = true;
    e.SetRealStartTime(Settings.StartDate);
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetEndtime(days * 86400);
    ApplyRunTimes(m, minutes * 60, Settings.Multiplier);
    loop.SetAdvekCounter(0);
    ApplySaving(Settings);
    LogRunStart();
    m.InitModel();
}

void TProjectControl::ApplyRunTimes(TThermModel& M, double DeltaTime, int Multiplier)
{
    // The clock and the ground step the same length: the engine's step is
    // the field's Δt over the multiplier, the field solved every
    // Multiplier-th step.
    TMainLoop& loop = *M.MainLoop();
    TTimeEngine& e = loop.TimeEngine();
    const double step = DeltaTime / Multiplier;
    if (e.TimeStep() != step || loop.FieldMultiplier() != Multiplier || M.FieldModel()->DeltaTime() != DeltaTime)
        FIsChanged = true;
    loop.SetFieldMultiplier(Multiplier);
    e.SetTimeStep(step);
    M.FieldModel()->SetDeltaTime(DeltaTime);
}

bool TProjectControl::ChangePausedSteps(const TRunSettings& Settings)
{
    TThermModel& m = *Model();
    if (!RunStepChanged(m, Settings)) return true;
    double minutes = 0;
    ParseRunNumber(Settings.DeltaTime, minutes);
    TMainLoop& loop = *m.MainLoop();
    // The loads taken since the last solve reach the field over the time
    // they were taken in, before the step changes.
    loop.SolvePendingSteps();
    ApplyRunTimes(m, minutes * 60, Settings.Multiplier);
    // Running from here on: a Pause while the walls are fitted holds the run
    // again, now with its new step.
    loop.TimeEngine().SetAborted(false);
    return loop.RefitWalls() && !loop.TimeEngine().Aborted();
}

void TProjectControl::LogRunStart()
{
    TThermModel& m = *Model();
    const TGWGrid& gw = *m.GW();
    const int rows = gw.NumRows();
    TRunDisplay& display = ModelUI<TRunDisplay>();
    const auto area = [](const char* Fmt, double A) { return Format(QString::fromUtf8(Fmt), {A}); };
    display.AddLogLine(QStringLiteral("Simulation started"));
    display.AddLogLine(
        QStringLiteral("#Nodes: %1  #Elements:%2")
            .arg(IntToStr(m.FieldModel()->NodeCount()), IntToStr(m.FieldModel()->ElementCount())));
    display.AddLogLine(QStringLiteral("Thermisches Modell"));
    display.AddLogLine(area("Fläche [m²]: %f", m.GetArea()));
    display.AddLogLine(QStringLiteral("Grundwassermodell"));
    display.AddLogLine(area("Fläche [m²]: %f", gw.Area()));
    display.AddLogLine(area("Schnittfläche [m²]: %f", gw.IntersectionArea()));
    display.AddLogLine(area("Schnittfläche Reihe 0 [m²]: %f", rows > 0 ? gw.IntersectionAreaOfRow(0) : 0.0));
    display.AddLogLine(
        area("Schnittfläche letzte Reihe [m²]: %f", rows > 0 ? gw.IntersectionAreaOfRow(rows - 1) : 0.0));
    if (const QString rb = DefaultRBNote(m.BHEs()); !rb.isEmpty()) display.AddLogLine(rb);
}

void TProjectControl::Execute(bool Fresh, const TRunSettings& Settings)
{
    FInRun = true;
    FEndReached = false;
    QString error;
    bool failed = false;
    try {
        NotifyState();
        TMainLoop& loop = *Model()->MainLoop();
        if (Fresh) {
            PrepareFreshRun(Settings);
            loop.Run();
        } else {
            ApplySaving(Settings);
            ModelUI<TRunDisplay>().BeginCounterUpdate();
            if (ChangePausedSteps(Settings)) loop.TimeEngine().Cont();
        }
    } catch (const EKPError& e) {
        failed = true;
        error = e.Message();
    } catch (const std::exception& e) {
        failed = true;
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failed = true;
        error = QStringLiteral("Unbekannter Fehler während der Simulation.");
    }
    FInRun = false;
    Unwound(failed, error);
}

void TProjectControl::Unwound(bool Failed, const QString& Error)
{
    TMainLoop& loop = *Model()->MainLoop();
    TTimeEngine& e = loop.TimeEngine();
    if (Failed) {
        // Whatever failed, the run is over and the next one starts afresh.
        if (!e.Finished()) {
            try {
                e.Stop();
            } catch (...) {
            }
        }
        e.SetAborted(true);
        e.SetFinished(true);
        FEndReached = false;
        NotifyState();
        ModelUI<TPrompts>().ShowError(Error);
        return;
    }
    if (RunState() == TRunState::Paused) {
        loop.UpdateSurface();
        ModelUI<TRunDisplay>().EndCounterUpdate(loop.CounterTable());
    } else if (!e.Finished()) {
        // A loop that returned without pause and without end must not stay
        // half active.
        e.Stop();
    }
    NotifyState();
    if (FEndReached) {
        FEndReached = false;
        if (OnSimulationFinished) OnSimulationFinished();
    }
}
