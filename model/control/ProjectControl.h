#pragma once

// The project's command layer: the one place through which the main window,
// the tests and the benchmarks create, open, save and close the project,
// change its probes and mesh, set the run's times and run the simulation.
// It owns the current project and its file name and changed flag, and it
// knows whether a run is active, so that nothing frees or changes what a
// running or paused simulation depends on. It never shows anything: errors
// are EKPError with the German message (the window shows them), run checks
// come back as values, and an error inside a running simulation goes to the
// model's prompts (TPrompts::ShowError), once.
//
// The simulation runs on the caller's thread inside RunExecute; the run
// display's ProcessMessages lets Pause and Stop (and the commands that the
// run leaves enabled) arrive nested inside it.

#include <QString>
#include <QStringList>

#include "model/base/DateTime.h"
#include "model/control/RunChecks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBHE;
class TElement;
class THeatpump;
class TLoadObj;
class TParameterSet;
class TProject;
class TThermModel;
enum TLoadType : std::uint8_t;

// The number fields of a load profile that its page edits.
enum class TLoadNumber : std::uint8_t { ConstantLoad, CoolingFluidTemp, COPHeating, COPCooling };

// The values passed to the window's SetRunState.
enum class TRunState : std::uint8_t { Running = 0, Paused = 1, Idle = 2 };

class TProjectControl
{
public:
    TProjectControl();
    ~TProjectControl();
    TProjectControl(const TProjectControl&) = delete;
    TProjectControl& operator=(const TProjectControl&) = delete;

    // ---- project
    // Null on the start page.
    TProject* Project() const { return FProject.get(); }
    // The current model of the project; null without a project.
    TThermModel* Model() const;
    // Empty for a project that was never saved.
    const QString& FileName() const { return FFileName; }
    bool IsChanged() const { return FIsChanged; }
    void SetIsChanged(bool Value) { FIsChanged = Value; }
    // "Mirvatek KP - " with the file name (no folder), "Mirvatek KP" without
    // a project.
    QString Caption() const;

    // New, Open and Close are refused (EKPError) while the run loop is on
    // the stack; a paused run is ended first, without OnSimulationFinished.
    //
    // An empty project (one load profile, one thermal model, an empty map),
    // no file name, not changed. Asking to save the old one is the window's.
    void NewProject();
    // Loads AFileName (extension ".kpm" in any letter case) into a fresh
    // project that replaces the current one only when it was read completely.
    // A missing file, another extension, a damaged file or one of a newer
    // version raise EKPError and leave project, file name and flag as they were.
    void OpenProject(const QString& AFileName);
    // Raises the error OpenProject would raise for what stands at AFileName
    // before anything is read: a missing file, another extension, a folder,
    // a device or a pipe. Asked before unsaved work is offered for saving.
    static void CheckProjectFile(const QString& AFileName);
    // "Die Datei %s ist nicht vorhanden.", or for a link whose target is
    // missing, a message that names the link and its target.
    static QString MissingFileText(const QString& AFileName);
    // Saves under FileName(); EKPError when there is none (use SaveProjectAs).
    void SaveProject();
    // Saves under AFileName, which becomes the file name only when the save
    // succeeded. A failed save raises and keeps the old file, name and flag.
    void SaveProjectAs(const QString& AFileName);
    // No project afterwards (the start page).
    void CloseProject();
    // Called right before a project is freed or replaced, so that the window
    // can drop everything that points into it.
    std::function<void()> OnProjectFreeing;

    // Lines for the window's hint memo; lent to the model as its message list.
    const QStringList& Messages() const { return FMessages; }
    void ClearMessages() { FMessages.clear(); }

    // ---- probes and mesh
    // A probe at world position X, Y (m) taking over Type (when given), named
    // Name or "Sonde " with the probe count. Marks the project changed and
    // the mesh out of date.
    TBHE* AddProbe(const TBHE* Type, double X, double Y, const QString& Name = QString());
    void MoveProbe(TBHE* Probe, double X, double Y);
    // The probe goes with its run data and monitoring items.
    void DeleteProbe(TBHE* Probe);
    // Meshes the probe field with the generator, showing the mesh parameter
    // dialog when asked; False when that dialog was cancelled. On success
    // the hint lines "Grid generated" and the element and node counts are
    // added and the project is marked changed; a failure raises and keeps
    // the previous mesh.
    bool GenerateMesh(bool ShowDialog);

    // ---- the pages' edits
    // Each is refused (CheckRunInactive) while a run is active: a paused run
    // continues with the project it started with, so its counter table,
    // loads, heat pump and elements stay the ones it was set up for. Each
    // marks the project changed only when the value changed.
    void SetProjectName(const QString& Value);
    void SetProjectClient(const QString& Value);
    void SetProjectUser(const QString& Value);

    // The current load profile (ProjectControlLoads.cpp).
    void SetLoadName(const QString& Value);
    // Kinds outside the four known ones are ignored.
    void SetLoadKind(TLoadType Kind);
    // NaN is "not set".
    void SetLoadNumber(TLoadNumber Field, double Value);
    void SetLoadUseStartDate(bool Value);
    void SetLoadStartDate(TDateTime Value);
    void SetLoadUseEndDate(bool Value);
    void SetLoadEndDate(TDateTime Value);
    // The profile's values from the page's grid or a spreadsheet: Edit
    // writes them into the current profile, all or nothing; the project is
    // marked changed when it returns.
    void EditLoadValues(const std::function<void(TLoadObj&)>& Edit);
    // The load-profile window (add, delete, choose the current profile);
    // false when it was left without a choice.
    bool EditLoadProfiles();
    // Index into the project's load profiles, or −1 for none.
    void AssignLoadProfile(TBHE* Probe, int Index);
    // The probe dialog for a probe of the model; false when cancelled. A
    // changed position, length or resistance puts the mesh out of date.
    bool EditProbe(TBHE* Probe);

    // Heat pump and piping (ProjectControlEdits.cpp). True when the model's
    // heat pump differed from Source and now is a copy of it.
    bool TakeOverHeatPump(const THeatpump& Source);
    // Flow of the fluid, m³/s (> 0).
    void SetFluxFluid(double Value);
    void SetFluid(int Index);

    // Parameter sets. A new set named Name edited in its dialog and added to
    // the model; null when the dialog was cancelled.
    TParameterSet* AddParameterSet(const QString& Name);
    // The elements take the set's values.
    void ApplyParameterSet(TParameterSet* Set, const std::vector<TElement*>& Elements);
    void DeleteParameterSet(TParameterSet* Set);
    // The set's dialog; false when cancelled.
    bool EditParameterSet(TParameterSet* Set);

    // ---- run settings
    // The finite-element step DeltaTime (s) and the load-side evaluations per
    // step together: the engine steps DeltaTime / Multiplier, the main loop
    // solves every Multiplier-th step. Raises for a step that is no positive
    // number or a multiplier outside 1 .. 100.
    void SetRunTimes(double DeltaTime, int Multiplier);
    // True when engine step × multiplier is the finite-element step.
    bool RunTimesConsistent() const;
    // Simulated duration, days (> 0).
    void SetDuration(double Days);
    // The calendar day of simulation time 0 (its time of day is dropped):
    // the loads that follow the calendar and every result date count from
    // it. Raises for a value that is no day of the years 1900 to 9999.
    void SetStartDate(TDateTime Value);
    void SetUseGW(bool Value);
    // The folder of the saved fields is one, held by the model: the run page
    // shows and edits it, the monthly saving, "Feld speichern" and the lists
    // of saved fields use it. It stays editable while a run is paused.
    void SetDataFileDir(const QString& Dir);
    // The file stem of the saved fields; like the folder, editable while a
    // run is paused.
    void SetDataFilePrefix(const QString& Prefix);
    // A stored folder that does not exist here (a project from another
    // computer) becomes the DataDir setting when that one exists; the
    // project is not marked changed for it.
    void DefaultMissingDataFileDir();
    // The run page's settings as the model holds them (months not ticked,
    // the data folder only when it exists).
    TRunSettings RunSettings() const;

    // ---- run
    TRunState RunState() const;
    // The run loop, or a start's checks that let the window work, are on the stack.
    bool IsRunLoopActive() const { return FInRun || FStartChecking; }
    // Running or paused: what the run depends on must not change.
    bool IsRunActive() const;
    // Raises EKPError "<What> ist während einer laufenden Simulation nicht
    // möglich." while a run is active; for the window's other commands that
    // change the model (load profiles, parameter sets, groundwater).
    void CheckRunInactive(const QString& What) const;

    // ModelRunExecute: a paused run continues, otherwise a fresh start. A
    // failed check comes back and starts nothing; so does a call while the
    // loop is already on the stack.
    TRunCheck RunExecute(const TRunSettings& Settings);
    // Fresh start (a paused run is ended first): initial temperatures saved,
    // times from Settings, the model initialised, then the run until its
    // end, a pause or a stop. AskAbortIgnore comes back when no month is
    // ticked: on "Ignore" the window calls again with IgnoreNoMonths set.
    TRunCheck Start(const TRunSettings& Settings);
    // Continues a paused run without resetting time, counters or
    // temperatures; the saving settings are taken from Settings, and so are
    // another Δt and multiplier: checked first (a refusal leaves the paused
    // run as it was), then the steps taken since the last solve are solved
    // with the old step, the new one is set and the probes' walls are fitted
    // for it, carrying the loads so far.
    TRunCheck Continue(const TRunSettings& Settings);
    // The run stops after the current step and is paused. False when no run
    // loop is active. A start whose checks are still measuring the
    // groundwater on the mesh is ended: there is nothing to pause yet (a
    // paused run whose continuation is being checked stays paused).
    bool Pause();
    // Ends a running or paused run: the end handling runs once and the run
    // is idle. Does nothing when the run is idle. A start whose checks are
    // still measuring ends without starting; a paused run whose continuation
    // is being checked ends.
    void Stop();

    // The window's SetRunState, after every change of the run state.
    std::function<void(TRunState)> OnRunStateChanged;
    // The window's SimulationFinished: once per run that reached its end or
    // was stopped (not after an error, which is shown instead), after the
    // loop unwound.
    std::function<void()> OnSimulationFinished;
    // A fresh start begins (after the checks): the window clears its log and
    // sets up its counter grid and progress.
    std::function<void()> OnRunStarting;

private:
    void ReplaceProject(std::unique_ptr<TProject> Project, const QString& FileName);
    void BindModel();
    void StopPausedRunSilently();
    void CheckNoRunLoop(const QString& What) const;
    void MarkMeshOutOfDate();
    TThermModel& CheckedModel() const;
    TProject& CheckedProject() const;
    TLoadObj& EditableLoad(const QString& What);
    void CheckParameterSetOfModel(const TParameterSet* Set) const;
    void CheckProbeOfModel(const TBHE* Probe) const;
    void ApplySaving(const TRunSettings& Settings);
    void PrepareFreshRun(const TRunSettings& Settings);
    void LogRunStart();
    void Execute(bool Fresh, const TRunSettings& Settings);
    // The engine's step, the multiplier and the field's Δt, together.
    void ApplyRunTimes(TThermModel& Model, double DeltaTime, int Multiplier);
    // A paused run takes the step of Settings; false when it was stopped or
    // paused again meanwhile.
    bool ChangePausedSteps(const TRunSettings& Settings);
    TRunCheck CheckStart(const TThermModel& Model, const TRunSettings& Settings);
    // Runs Check; a groundwater check that measures shows its progress and
    // may be ended by Stop or Pause (then Cancelled is shown).
    TRunCheck CheckWithProgress(const QString& Cancelled,
                                const std::function<TRunCheck(const TGWProgress&)>& Check);
    void Unwound(bool Failed, const QString& Error);
    void NotifyState();

    std::unique_ptr<TProject> FProject;
    QString FFileName;
    bool FIsChanged = false;
    QStringList FMessages;
    // The run loop is on the stack.
    bool FInRun = false;
    // The model's end handler ran for the run on the stack or being stopped.
    bool FEndReached = false;
    // A start's checks are on the stack (the groundwater's may take seconds
    // and let the window work); Stop or Pause asked to end them.
    bool FStartChecking = false;
    bool FStartCancelled = false;
    // The checks were ended by Stop (not Pause).
    bool FStopAsked = false;
};
