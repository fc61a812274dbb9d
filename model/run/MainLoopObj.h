#pragma once

// The simulation loop: every step turns the load profiles into heat loads on
// the probes' finite-element nodes, couples year profiles through the heat
// pump, moves the groundwater, solves the field every FieldMultiplier-th
// step, records the monitoring items and updates the run display.

#include "model/base/MVStreamList.h"
#include "model/base/Stream.h"
#include "model/probes/ThermUtil.h"
#include "model/probes/WallHistory.h"
#include "model/run/CounterTable.h"
#include "model/run/RunDisplay.h"
#include "model/time/TimeEngineObj.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class T2DTriangleTransient;
class TBHE;
class TBHEDataWrapper;
class TBoreholeWall;
class TGWGrid;
class THeatpump;
class TLoadObj;
class TMonitoringList;
class TNode;

// Energy sums in kWh: positive amounts (heat put into the ground, cooling)
// and negative amounts (heat taken, heating) are kept apart.
class TEnergyCounter : public TObject {
    KP_CLASS(TEnergyCounter)
public:
    TEnergyCounter() { TEnergyCounter::Reset(); }

    virtual void Reset();
    void Add(double Amount);
    double Balance() const { return FHeat + FCool; }
    double Sum() const;

    double Cool() const { return FCool; }
    double Heat() const { return FHeat; }

private:
    double FCool = 0;
    double FHeat = 0;
};

// The fluid circuit of a heat pump serving a year profile, with the daily
// and yearly values of that circuit. Running times are ticks of 100 ns.
struct THeatpumpCircuit {
    double TemperatureIn = 0;   // °C, mean outlet temperature of the probes
    double TemperatureOut = 0;  // °C, inlet temperature of the probes
    double RequestedLoad = 0;   // kWh per day, negative for cooling
    double DailyHeatPower = 0;  // kWh delivered since the day began
    double DailyFieldEnergy = 0;
    std::int64_t DailyTimeCounter = 0;
    double YearOpsTime = 0;     // s
};

class TMainLoop : public TObject {
    KP_CLASS(TMainLoop)
public:
    TMainLoop();
    ~TMainLoop() override;
    TMainLoop(const TMainLoop&) = delete;
    TMainLoop& operator=(const TMainLoop&) = delete;

    // The engine's handlers. The day and year handlers note the change; the
    // day's row, the new day's demand and the resets follow at the start of
    // the next step (or, for the last day's row, at the end of the run), so
    // that a step is counted in the day and the year in which it began: a
    // run of whole years ends with the last year's sums in the counters.
    virtual void DoNextTimeStep(TObject* Sender);
    virtual void DoDayChanged(TObject* Sender);
    virtual void DoYearChanged(TObject* Sender);
    // Runs once per run: after the last step, or when the run is stopped.
    virtual void DoEndTimeReached(TObject* Sender);
    virtual void DoMonthChanged(TObject* Sender);
    // A fresh run. Raises EKPError, before anything changes, when the run
    // cannot start (CheckRunnable). An error inside a step stops the run
    // (the end handler runs) and reaches the caller.
    virtual void Run();
    virtual void UpdateSurface();
    virtual void PrepareMonitoring();
    virtual TBHEDataWrapper* FindBHEWrapper(const TBHE* ABHE) const;
    virtual void Read(TStream& S);
    virtual void Write(TStream& S);
    // Writes the node temperatures to Directory (directory and file stem)
    // followed by the simulated date and ".txt".
    virtual void SaveNodes(const QString& Directory);
    virtual void ResetCounters();

    // Raises EKPError with the first reason the configured run cannot start.
    void CheckRunnable() const;

    // Solves the steps taken since the last solve over the time they took:
    // at the end of a run, and before a paused run goes on with another
    // step (the project's controller then sets the engine's step, the
    // multiplier and the field's Δt together, and calls RefitWalls).
    void SolvePendingSteps();
    // Each probe's wall response fitted anew for the engine's step and the
    // field's Δt as they are now, the loads so far carried over, and the
    // field's system factorised for that Δt; the solves count from here.
    // Shows its progress and lets the window's events in as a start does;
    // false when the run was stopped meanwhile.
    bool RefitWalls();

    TTimeEngine& TimeEngine() const { return *FTimeEngine; }

    // The heat-pump circuit of the run's own profile.
    double CurrentTemperatureIn() const { return FCircuit.TemperatureIn; }
    void SetCurrentTemperatureIn(double V) { FCircuit.TemperatureIn = V; }
    double CurrentTemperatureOut() const { return FCircuit.TemperatureOut; }
    void SetCurrentTemperatureOut(double V) { FCircuit.TemperatureOut = V; }
    double RequestedLoad() const { return FCircuit.RequestedLoad; }
    void SetRequestedLoad(double V) { FCircuit.RequestedLoad = V; }
    double DailyHeatPower() const { return FCircuit.DailyHeatPower; }
    void SetDailyHeatPower(double V) { FCircuit.DailyHeatPower = V; }
    double DailyFieldEnergy() const { return FCircuit.DailyFieldEnergy; }
    void SetDailyFieldEnergy(double V) { FCircuit.DailyFieldEnergy = V; }
    std::int64_t DailyTimeCounter() const { return FCircuit.DailyTimeCounter; }
    void SetDailyTimeCounter(std::int64_t V) { FCircuit.DailyTimeCounter = V; }
    double YearOpsTime() const { return FCircuit.YearOpsTime; }
    void SetYearOpsTime(double V) { FCircuit.YearOpsTime = V; }
    const THeatpumpCircuit& Circuit() const { return FCircuit; }

    // The run's own profile (set by the project); the day rows and the
    // gauges follow it. Not owned.
    TLoadObj* LoadProfile() const { return FLoadProfile; }
    void SetLoadProfile(TLoadObj* V)
    {
        FLoadProfile = V;
        FRunProfile = nullptr;
    }
    // The project's load profiles; not owned.
    TMVObjectList* LoadProfils() const { return FLoadProfils; }
    void SetLoadProfils(TMVObjectList* V) { FLoadProfils = V; }

    // Model references, set by the thermal model and not owned.
    THeatpump* HeatPump() const { return FHeatPump; }
    void SetHeatPump(THeatpump* V) { FHeatPump = V; }
    TMVObjectList* BHEDataList() const { return FBHEDataList; }
    void SetBHEDataList(TMVObjectList* V) { FBHEDataList = V; }
    T2DTriangleTransient* FieldModel() const { return FFieldModel; }
    void SetFieldModel(T2DTriangleTransient* V) { FFieldModel = V; }
    TMonitoringList* MonitoringList() const { return FMonitoringList; }
    void SetMonitoringList(TMonitoringList* V) { FMonitoringList = V; }
    TGWGrid* GWModel() const { return FGWModel; }
    void SetGWModel(TGWGrid* V) { FGWModel = V; }
    TDblFunction OnGetFlux;
    TFluidFunction OnGetFluid;
    // Total fluid flow of the probe field (m³/s) and the fluid; raise
    // EKPError while the events are unbound.
    double Flux() const;
    TFluid Fluid() const;

    bool UseBHEAnalytic() const { return FUseBHEAnalytic; }
    void SetUseBHEAnalytic(bool V) { FUseBHEAnalytic = V; }
    int FieldMultiplier() const { return FFieldMultiplier; }
    // Raises EKPError below 1 and keeps the old value.
    void SetFieldMultiplier(int V);
    // ms a run's start prepares its probes quietly before it shows how far
    // it got and lets the window's events in (a test sets 0 to see it).
    void SetPrepareQuietMs(int V) { FPrepareQuietMs = V; }
    bool UseGW() const { return FUseGW; }
    void SetUseGW(bool V) { FUseGW = V; }
    int AdvekCounter() const { return FAdvekCounter; }
    void SetAdvekCounter(int V) { FAdvekCounter = V; }

    const QString& SaveDataLocation() const { return FSaveDataLocation; }
    void SetSaveDataLocation(const QString& V) { FSaveDataLocation = V; }
    bool AutoSaveMonthly() const { return FAutoSaveMonthly; }
    void SetAutoSaveMonthly(bool V) { FAutoSaveMonthly = V; }
    // Month 1..12: a node dump when that month begins.
    bool SavedMonth(int Month) const;
    void SetSavedMonth(int Month, bool V);

    TNotifyEvent OnEndTimeReached;

    double InitialQuantity() const { return FInitialQuantity; }
    // Groundwater exchange put onto the nodes since the run started (kWh).
    double GWTransferredEnergy() const { return FGWTransferred / 3.6e6; }
    bool IsDirty() const { return FIsDirty; }
    void SetIsDirty(bool V) { FIsDirty = V; }
    const QStringList& GWlog() const { return FGWlog; }

    TEnergyCounter& GeothermalEnergy() const { return *FGeothermalEnergy; }
    TEnergyCounter& ElectricEnergy() const { return *FElectricEnergy; }
    TEnergyCounter& TotalEnergy() const { return *FTotalEnergy; }
    TEnergyCounter& YearOutputEnergy() const { return *FYearOutputEnergy; }
    TEnergyCounter& YearGeothermalEnergy() const { return *FYearGeothermalEnergy; }
    TEnergyCounter& YearElectricEnergy() const { return *FYearElectricEnergy; }

    // The daily counter table of the current or last run.
    const TCounterTable& CounterTable() const { return FCounterTable; }
    // What the gauge window shows: written at every step while the window is
    // visible, and from the run's last state whenever the run halts (end,
    // pause, error), so that a window opened afterwards shows where it halted.
    const TGaugeValues& GaugeValues() const { return FGauges; }
    // The energy dashboard from the run's current counters, when the display
    // asks for it (every step it wants one, and once more when the run halts).
    void RefreshDashboard();

private:
    // Entries of BHEDataList driven by one profile.
    using TEntries = std::vector<TBHEDataWrapper*>;

    void BindEngine();
    void Guarded(void (TMainLoop::*Handler)(TObject*), TObject* Sender);
    void StopAfterError();

    // Checks of CheckRunnable.
    void CheckMesh() const;
    void CheckProbes() const;
    // Each probe's wall response from the mesh around its node, and the
    // field's factorised system; forgets the loads of an earlier run. Shows
    // its progress when it takes long and lets the window's events in; false
    // when the run was stopped meanwhile.
    bool AssignWallResistances();
    // The walls' responses for the engine's step and the field's Δt; Carry:
    // each probe keeps what its loads so far left in the terms both fits have.
    bool FitWalls(bool Carry);
    bool PrepareStart(const TBoreholeWall& Wall, double DeltaTime, double StepLength);
    void CheckProfile(const TLoadObj& P, const TEntries& Entries) const;
    void CheckYearProfile(const TLoadObj& P, const TEntries& Entries) const;
    void CheckGroundwater() const;
    // A groundwater period shorter than the solver's step is refused.
    void CheckGroundwaterPeriod() const;
    void CheckSolverTimeStep() const;
    // Calendar times of the run's start and end.
    TDateTime RunStart() const;
    TDateTime RunEnd() const;

    // The step.
    int EntryCount() const;
    TBHEDataWrapper* Entry(int Index) const;
    TLoadObj* Profile(int Index) const;
    TEntries EntriesOf(int ProfileIndex) const;
    // FStepEntries := the entries of BHEDataList, typed.
    void CollectEntries();
    TNode* NodeOf(const TBHEDataWrapper& W) const;
    void StepLabels();
    void ApplyLoads();
    void ApplyProfile(TLoadObj& P, const TEntries& Entries);
    void ApplyPower(TLoadObj& P, const TEntries& Entries);
    // Q: the load each probe's node gets in this step, W.
    void TrackDailyExtremes(const TEntries& Entries, double Q);
    void ApplyMonthProfile(TLoadObj& P, const TEntries& Entries);
    void AddNodeLoad(TBHEDataWrapper& W, double Q);
    void CommitNodeLoads();
    // Carries each probe's step load into its wall for the steps to come.
    void AdvanceWalls();
    // The walls' terms over the engine's current step.
    const TWallSteps& WallSteps();
    // A load step shorter than the walls' own (a run's last).
    void CutWallStep();
    // The probe's node temperature at the start of the step with what the
    // loads of earlier steps add at its wall beyond that.
    double WallNodeTemperature(const TBHEDataWrapper& W) const;
    void AccumulateLoads();
    void AdvanceGroundwater();
    void SolveField();
    // Whether the coming solve over Span seconds takes implicit half steps:
    // the step is long against the probes' nodes.
    // One finite-element step over Span seconds (the steps since the last
    // solve), Damped: as two implicit half steps.
    void SolveOver(double Span, bool Damped);
    void CheckProbeLoads() const;
    void Estimate();

    // The heat-pump coupling of a year profile. OwnProfile is the run's own
    // profile while it is one of the project's profiles: the one the run
    // reports on (RunProfile.h), chosen when the run is set up.
    TLoadObj* OwnProfile() const;
    void ChooseRunProfile();
    // Drops the circuits of profiles that left the project.
    void PruneCircuits();
    THeatpumpCircuit& CircuitOf(const TLoadObj& P);
    void CoupleHeatpump(const TEntries& Entries, THeatpumpCircuit& C);
    // The probes' walls answer a load that runs Span seconds of this step.
    void RunWallsFor(const TEntries& Entries, double Span);
    void RunWallFor(TBHEDataWrapper& W, double Span);
    // The heat pump's outlet, common inlet of the circuit's probes, at which
    // they together take G kW from the ground (G < 0: give it to the ground).
    double CircuitOutlet(const TEntries& Entries, double G, double Tin, double CircuitFlux) const;
    enum class THeatpumpLine { COP, HeatPower, CoolCOP, CoolPower };
    // Raises EKPError for a coefficient of performance of 0 and for values
    // that are not numbers.
    void CheckHeatpumpValue(double Value, THeatpumpLine Line, double Tin) const;
    // Raises EKPError when the heat pump's outlet, the circuit's coldest
    // (heating) or warmest (cooling) fluid, lies where the fluid is no
    // longer liquid or has no properties: water below 0 °C, a glycol
    // below −10 °C, any fluid above 100 °C.
    void CheckCircuitFluid(double Outlet) const;

    // Calendar.
    // The engine's step begins: closes the day and the year that the steps
    // before completed.
    void DoStepBegin(TObject* Sender);
    void BeginDay();
    void BeginYear();
    // At the end of a run: the row of the day the last step completed.
    void CompleteLastDay();
    void FillCounterRow(TDateTime T);
    void ResetDailyValues();

    // The gauge window. A power profile of the run's own (constant, time
    // series, month profile) notes its step here.
    void RecordPowerStep(const TLoadObj& P, double Power, int Probes);
    // FGauges from the run's last state, for the run's own load type.
    void WriteGauges();
    void WriteHeatpumpGauges();
    void WritePowerGauges();
    // The run halted (end, pause, error): the window's values from its last
    // state, shown once whether or not the window is open.
    void FinishGauges();

    std::unique_ptr<TTimeEngine> FTimeEngine;
    THeatpumpCircuit FCircuit;
    // Circuits of year profiles other than the run's own, by profile.
    std::vector<std::pair<const TLoadObj*, THeatpumpCircuit>> FOtherCircuits;
    TLoadObj* FLoadProfile = nullptr;
    // The profile the run reports on; null: FLoadProfile.
    TLoadObj* FRunProfile = nullptr;
    // The mesh the surface was last given: lists by identity and revision.
    struct TSurfaceMeshStamp {
        const void* Nodes = nullptr;
        std::uint64_t NodeRevision = 0;
        const void* Elements = nullptr;
        std::uint64_t ElementRevision = 0;
        bool operator==(const TSurfaceMeshStamp&) const = default;
    };
    TSurfaceMeshStamp FSurfaceMesh;
    TMVObjectList* FLoadProfils = nullptr;
    THeatpump* FHeatPump = nullptr;
    TMVObjectList* FBHEDataList = nullptr;
    T2DTriangleTransient* FFieldModel = nullptr;
    TMonitoringList* FMonitoringList = nullptr;
    TGWGrid* FGWModel = nullptr;
    bool FUseBHEAnalytic = true;
    int FFieldMultiplier = 3;
    QString FSaveDataLocation;
    bool FAutoSaveMonthly = false;
    bool FUseGW = false;
    double FInitialQuantity = 0;
    bool FIsDirty = false;
    QStringList FGWlog;
    std::array<bool, 12> FSavedMonth{};
    int FAdvekCounter = 0;
    std::unique_ptr<TEnergyCounter> FGeothermalEnergy;
    std::unique_ptr<TEnergyCounter> FElectricEnergy;
    std::unique_ptr<TEnergyCounter> FTotalEnergy;
    std::unique_ptr<TEnergyCounter> FYearOutputEnergy;
    std::unique_ptr<TEnergyCounter> FYearGeothermalEnergy;
    std::unique_ptr<TEnergyCounter> FYearElectricEnergy;
    TCounterTable FCounterTable;
    TGaugeValues FGauges;

    // The last step of the run's own profile, noted in every step whether or
    // not the gauge window shows it (numbers only; the texts are made when
    // the window is written).
    struct TOwnStep {
        enum class TMode : std::uint8_t { None, Off, Heating, Cooling };
        // Heat pump (year profile); None until its first step in this run.
        TMode Mode = TMode::None;
        double Power = 0;          // kW, heating or cooling power
        double Electric = 0;       // kW
        double TemperatureIn = 0;  // °C entering the heat pump
        double TemperatureOut = 0; // °C leaving it
        // Of the last step the heat pump ran (an Off step keeps them).
        double COP = 0;
        double WaterTemperature = 0; // °C, supply temperature of that mode
        bool HasRun = false;
        std::vector<double> Temperatures; // probe outlets, °C
        std::vector<double> Powers;       // probe powers, kW
        bool ProbesChanged = false;
        // Power profile: its power (kW, heating positive) and its probes.
        double ProfilePower = 0;
        int ProfileProbes = 0;
    };
    TOwnStep FOwnStep;
    // The probes of the heat pump's step, kept so a step allocates nothing.
    std::vector<double> FStepTemperatures;
    std::vector<double> FStepPowers;
    // What the run's own power profile exchanged with the ground in the
    // current year (kWh), for the window's geothermal displays; the yearly
    // counters above belong to the heat pumps.
    TEnergyCounter FYearPowerEnergy;

    // Remaining-time estimate: solves since the last estimate, and the wall
    // clock from the step that began the measured stretch.
    int fTimeStepCounter = 0;
    QElapsedTimer FTimer;
    int FTimerStep = 0;

    // A day or a year ended with the last step; closed when the next begins.
    bool FDayPending = false;
    bool FYearPending = false;
    // The end handler has run for the current run.
    bool FEndHandled = true;
    // The run ends because of an error: the end handler solves nothing.
    bool FEndingOnError = false;
    // Steps of the current run, fixed at its first step (the engine cuts its
    // step length in the last step) and when a paused run's step changed.
    int FTotalSteps = 0;
    // The engine's step count when the run's step last changed: the field
    // is solved every FieldMultiplier-th step from there.
    int FSolveStepBase = 0;
    // Groundwater exchange put onto the nodes in this run (J).
    double FGWTransferred = 0;

    // Node loads of this step, summed per node before they are written.
    std::vector<std::pair<int, double>> FPendingLoads;
    // Load of each probe node integrated over the steps since the last solve,
    // so that the solve sees the mean load of its time step.
    struct TLoadSum {
        double Integral = 0;
        double First = 0;
        bool Varies = false;
        int Step = -1;
    };
    std::vector<TLoadSum> FLoadSums;  // by node index
    std::vector<int> FLoadNodes;      // nodes with a running sum
    double FLoadTime = 0;
    // The probes of each profile in this step, kept so a step allocates nothing.
    std::vector<TEntries> FProfileGroups;
    // The entries of BHEDataList in this step, typed (null where an item is
    // not an entry).
    TEntries FStepEntries;
    // The walls' time constants and what they do over a load step.
    TWallSteps FWallSteps;
    // The same for a load step of another length (a run's last), kept
    // while steps of that length come.
    TWallSteps FWallCutSteps;
    // r_i of the last solve, for a solve of Span by the scheme Damped.
    struct TWallFactors {
        std::vector<double> R;
        double Span = 0;
        bool Damped = false;
    };
    TWallFactors FWallFactors;
    // Crank–Nicolson swings at a probe's node at the run's Δt: the field's
    // solves are taken as two implicit half steps, which do not.
    bool FDamped = false;
    int FPrepareQuietMs = 500;
};
