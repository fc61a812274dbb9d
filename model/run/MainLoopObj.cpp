// The loop's construction, references, record and the start and end of a run.

#include "model/run/MainLoopObj.h"

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/Versions.h"
#include "model/fe/NumModel.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/run/BoreholeWall.h"
#include "model/run/RunTexts.h"
#include "model/run/SideBySide.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <system_error>
#include <vector>

// ------------------------------------------------------------ TEnergyCounter

void TEnergyCounter::Reset()
{
    FCool = 0;
    FHeat = 0;
}

void TEnergyCounter::Add(double Amount)
{
    if (Amount > 0)
        FCool += Amount;
    else if (Amount < 0)
        FHeat += Amount;
}

double TEnergyCounter::Sum() const { return std::abs(FHeat) + std::abs(FCool); }

// ----------------------------------------------------------------- TMainLoop

TMainLoop::TMainLoop()
    : FTimeEngine(std::make_unique<TTimeEngine>()),
      FGeothermalEnergy(std::make_unique<TEnergyCounter>()),
      FElectricEnergy(std::make_unique<TEnergyCounter>()),
      FTotalEnergy(std::make_unique<TEnergyCounter>()),
      FYearOutputEnergy(std::make_unique<TEnergyCounter>()),
      FYearGeothermalEnergy(std::make_unique<TEnergyCounter>()),
      FYearElectricEnergy(std::make_unique<TEnergyCounter>())
{
    FTimeEngine->SetStartTime(0);
    FTimeEngine->SetEndtime(365 * 86400.0);
    FTimeEngine->SetTimeStep(3600);
    FTimeEngine->SetRealStartTime(EncodeDate(YearOf(Now()) + 1, 1, 1));
    BindEngine();
}

TMainLoop::~TMainLoop() = default;

void TMainLoop::BindEngine()
{
    // Through the virtual handlers, so that a descendant's overrides receive
    // the events; every handler is guarded so that an error stops the run.
    TTimeEngine& e = *FTimeEngine;
    e.OnStepBegin = [this](TObject* S) { Guarded(&TMainLoop::DoStepBegin, S); };
    e.OnNextTimeStep = [this](TObject* S) { Guarded(&TMainLoop::DoNextTimeStep, S); };
    e.OnDayChanged = [this](TObject* S) { Guarded(&TMainLoop::DoDayChanged, S); };
    e.OnYearChanged = [this](TObject* S) { Guarded(&TMainLoop::DoYearChanged, S); };
    e.OnEndTimeReached = [this](TObject* S) { Guarded(&TMainLoop::DoEndTimeReached, S); };
    e.OnMonthChanged = [this](TObject* S) { Guarded(&TMainLoop::DoMonthChanged, S); };
}

void TMainLoop::Guarded(void (TMainLoop::*Handler)(TObject*), TObject* Sender)
{
    try {
        (this->*Handler)(Sender);
    } catch (...) {
        StopAfterError();
        throw;
    }
}

void TMainLoop::StopAfterError()
{
    // The run ends as if stopped: the end handler runs (once) and the engine
    // is idle, so the next run starts afresh. The first error is the one the
    // caller gets; a second one from the end handling is dropped.
    FEndingOnError = true;
    try {
        if (!FEndHandled)
            FTimeEngine->Stop();
    } catch (...) {
    }
    FEndingOnError = false;
    FTimeEngine->SetAborted(true);
    FTimeEngine->SetFinished(true);
}

double TMainLoop::Flux() const
{
    if (!OnGetFlux) throw EKPError(QStringLiteral("Der Hauptschleife ist kein Durchfluss zugeordnet."));
    return OnGetFlux();
}

TFluid TMainLoop::Fluid() const
{
    if (!OnGetFluid) throw EKPError(QStringLiteral("Der Hauptschleife ist kein Wärmeträger zugeordnet."));
    return OnGetFluid();
}

void TMainLoop::SetFieldMultiplier(int V)
{
    if (V < 1) throw EKPError(QStringLiteral("Multiplikator muss 1 oder größer sein"));
    FFieldMultiplier = V;
}

bool TMainLoop::SavedMonth(int Month) const
{
    return Month >= 1 && Month <= 12 && FSavedMonth[static_cast<size_t>(Month - 1)];
}

void TMainLoop::SetSavedMonth(int Month, bool V)
{
    if (Month >= 1 && Month <= 12) FSavedMonth[static_cast<size_t>(Month - 1)] = V;
}

TBHEDataWrapper* TMainLoop::FindBHEWrapper(const TBHE* ABHE) const
{
    for (int i = 0; i < EntryCount(); ++i)
        if (Entry(i) && Entry(i)->BHE() == ABHE) return Entry(i);
    return nullptr;
}

int TMainLoop::EntryCount() const { return FBHEDataList ? FBHEDataList->Count() : 0; }

TBHEDataWrapper* TMainLoop::Entry(int Index) const
{
    return dynamic_cast<TBHEDataWrapper*>(FBHEDataList->Items(Index));
}

TLoadObj* TMainLoop::Profile(int Index) const { return dynamic_cast<TLoadObj*>(FLoadProfils->Items(Index)); }

void TMainLoop::Read(TStream& S)
{
    bool useGW = FUseGW;
    if (FileVersionAtLeast(1, 1)) useGW = S.ReadBoolean();
    FTimeEngine->Read(S);
    FUseGW = useGW;
}

void TMainLoop::Write(TStream& S)
{
    S.WriteBoolean(FUseGW);
    FTimeEngine->Write(S);
}

bool TMainLoop::AssignWallResistances()
{
    FWallSteps = TWallSteps();
    FDamped = false;
    return FitWalls(false);
}

bool TMainLoop::RefitWalls()
{
    if (!FitWalls(true)) return false;
    TTimeEngine& e = *FTimeEngine;
    FSolveStepBase = e.NumTimeStep();
    const double left = std::ceil((e.Endtime() - e.CurrentTime()) / e.TimeStep());
    const double total = e.NumTimeStep() + (left > 0 ? left : 0);
    FTotalSteps = total >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                            : static_cast<int>(total);
    return true;
}

bool TMainLoop::FitWalls(bool Carry)
{
    const TBoreholeWall wall(*FFieldModel);
    const double dt = FFieldModel->DeltaTime(), step = FTimeEngine->TimeStep();
    TWallSteps steps(TBoreholeWall::TimeConstants(step), step);
    if (!PrepareStart(wall, dt, step)) return false;
    // Where Crank–Nicolson swings at any probe's node the whole field takes
    // implicit half steps, and every wall the node's answer to them.
    std::vector<TProbeWall> probes;
    probes.reserve(static_cast<size_t>(EntryCount()));
    bool damped = false;
    for (int i = 0; i < EntryCount(); ++i) {
        probes.push_back(ProbeWallResponse(wall, *Entry(i), dt, step));
        damped = damped || probes.back().Response.Swing > TBoreholeWall::MostSwing;
    }
    TRunDisplay& display = ModelUI<TRunDisplay>();
    for (int i = 0; i < EntryCount(); ++i) {
        TBHEDataWrapper* w = Entry(i);
        const TProbeWall& probe = probes[static_cast<size_t>(i)];
        w->SetWallResistance(probe.Response.Immediate);
        TWallKernel kernel = WallKernel(probe.Response, ProbeWallRadius(*w), damped);
        if (Carry) {
            w->Wall().Carry(std::move(kernel), FWallSteps, steps);
        } else {
            w->Wall().Start(std::move(kernel), steps);
            // What a probe was assumed or limited to does not depend on the step.
            if (!probe.Note.isEmpty()) display.AddLogLine(probe.Note);
        }
    }
    FWallSteps = std::move(steps);
    FWallCutSteps = TWallSteps();
    FWallFactors = TWallFactors();
    FDamped = damped;
    return true;
}

bool TMainLoop::PrepareStart(const TBoreholeWall& Wall, double DeltaTime, double StepLength)
{
    // The probes' responses are solved on every core and the field's system
    // is factorised on a thread of its own beside them, while this thread
    // shows how far they got, once they take longer than a moment, and lets
    // the window's events in, where a Stop or a Pause arrives. A Stop ends
    // the responses at once; the factorisation cannot be broken off and is
    // waited for, the window still answering. A Pause holds the run before
    // its first step.
    std::vector<TWallRequest> requests;
    requests.reserve(static_cast<size_t>(EntryCount()));
    for (int i = 0; i < EntryCount(); ++i) requests.push_back({Entry(i)->NodeIndex(), ProbeWallRadius(*Entry(i))});
    TRunDisplay& display = ModelUI<TRunDisplay>();
    // The field weighs as much as all the walls.
    const int walls = std::max(static_cast<int>(requests.size()), 1), total = 2 * walls;
    int wallsDone = 0;
    bool fieldDone = false;
    QElapsedTimer timer;
    timer.start();
    bool shown = false;
    auto answer = [&] {
        if (timer.elapsed() < FPrepareQuietMs) return true;
        if (!shown) display.AddLogLine(QStringLiteral("Die Sonden werden für die Simulation vorbereitet ..."));
        shown = true;
        display.ShowProgress(wallsDone + (fieldDone ? walls : 0), total);
        display.ProcessMessages();
        return !FTimeEngine->Finished();
    };
    auto solveWalls = [&] {
        return Wall.Prepare(requests, DeltaTime, StepLength, SideBySideThreads(), [&](int Done, int Total) {
            wallsDone = Total > 0 ? static_cast<int>(static_cast<long long>(Done) * walls / Total) : walls;
            return answer();
        });
    };
    bool prepared = false, factorising = false;
    FFieldModel->PrepareSystem([&](const std::function<void()>& Work) {
        factorising = true;
        std::future<void> field;
        try {
            field = std::async(std::launch::async, Work);
        } catch (const std::system_error&) {
            // No thread to be had: one after the other on this one.
            Work();
            fieldDone = true;
            prepared = solveWalls();
            return;
        }
        prepared = solveWalls();
        do {
            answer();
        } while (field.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
        field.get();
        fieldDone = true;
    });
    // A kept factorisation: only the walls.
    if (!factorising) {
        fieldDone = true;
        prepared = solveWalls();
    }
    if (prepared) answer();
    return prepared && !FTimeEngine->Finished();
}

void TMainLoop::Run()
{
    CheckRunnable();
    TRunDisplay& display = ModelUI<TRunDisplay>();
    FEndHandled = false;
    FEndingOnError = false;
    fTimeStepCounter = 0;
    FOtherCircuits.clear();
    // A fresh run counts its groundwater periods from its start, whoever
    // started it before.
    FAdvekCounter = 0;
    FGWTransferred = 0;
    // Loads and groundwater exchange of an earlier run that never reached a
    // solve must not leak into this one.
    FPendingLoads.clear();
    FLoadSums.assign(static_cast<size_t>(FFieldModel->NodeCount()), TLoadSum());
    FLoadNodes.clear();
    FLoadTime = 0;
    FFieldModel->ResetQGWload();
    // A probe that no profile drives must not keep a load of an earlier run.
    for (int i = 0; i < EntryCount(); ++i) FFieldModel->GetNodes(Entry(i)->NodeIndex())->SetQ(0);

    QStringList names;
    for (int i = 0; i < EntryCount(); ++i) names << Entry(i)->BHE()->Name();
    // The gauge window shows nothing of an earlier run.
    FOwnStep = TOwnStep();
    FGauges = BlankGaugeValues();
    FCounterTable.Clear();
    ChooseRunProfile();
    const TLoadObj* own = OwnProfile();
    FCounterTable.SetHeader(CounterHeader(own ? own->LoadType() : ltConstant, names));
    display.BeginCounterUpdate();
    // Running from here on: a Stop while the walls are prepared ends the
    // run through the engine's end, which finds nothing to solve yet; a
    // Pause meanwhile holds it before its first step, where Cont goes on.
    FTimeEngine->Begin();
    FSolveStepBase = 0;
    if (!AssignWallResistances()) return;
    if (FTimeEngine->Aborted()) {
        display.ShowProgress(0, std::max(FTimeEngine->TotalNumberOfTimeSteps(), 1));
        return;
    }
    FTimeEngine->Run();
}

void TMainLoop::DoEndTimeReached(TObject* Sender)
{
    // The engine reports the end after the last step and on Stop; a Stop
    // during the last step must not end the run twice.
    if (FEndHandled) return;
    // The steps after the last solve were counted; the field gets them too.
    // A failing solve here ends the run through the error path, which comes
    // back with FEndingOnError set.
    if (!FEndingOnError) {
        SolvePendingSteps();
        CompleteLastDay();
    }
    FEndHandled = true;
    FinishGauges();
    TRunDisplay& display = ModelUI<TRunDisplay>();
    display.EndCounterUpdate(FCounterTable);
    display.RepaintTemperatureChart();
    UpdateSurface();
    display.HideProgress();
    if (OnEndTimeReached) OnEndTimeReached(Sender);
}
