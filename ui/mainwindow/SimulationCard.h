#pragma once

// The simulation page: the run settings (duration, start date, Δt, the
// load-side multiplier, groundwater), where results are written (folder,
// file stem, the months whose fields are saved), the run buttons, the run's
// date, progress and remaining time, its log, the counter grid and the
// temperature surface. The card edits the settings through the project
// controller; the run control drives everything else.

#include <QDate>
#include <QWidget>

#include "model/control/RunChecks.h"

#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;
class TDateEdit;
class TEditRollback;
class TProject;
class TProjectControl;
class TSurfaceView;
struct TNumberField;
enum class TRunState : std::uint8_t;

class TSimulationCard : public QWidget
{
    Q_OBJECT
public:
    explicit TSimulationCard(QWidget* Parent = nullptr);

    // Called with the project the pages edit, null before it is freed.
    void SetProject(TProject* Project);
    TProject* Project() const { return FProject; }
    // Where the edits go; without it the page only shows.
    void SetControl(TProjectControl* Control) { FControl = Control; }
    // Fills the page from the model; never marks the project changed.
    void RefreshRunPage();
    // The twelve short month names of the user's locale, January first.
    void FillMonthList();
    // Button7Click: every month ticked.
    void Button7Click();
    int CountMonthsToSave() const;
    // The run page's settings as typed.
    TRunSettings RunSettings() const;
    // The settings the loop depends on follow the run's state: duration,
    // start date and groundwater only without a run, Δt and multiplier also
    // while it is paused (the run goes on with them when continued, and once
    // it is stopped they are the project's); months, folder and stem stay
    // editable.
    void SetRunSettingsEnabled(TRunState State);
    // "<Δt / multiplier> min".
    static QString TimestepLoadText(double Minutes, int Multiplier);

    // The project was changed by an edit of the page.
    std::function<void()> OnChanged;
    // The project the page shows is about to go or another one comes.
    std::function<void()> OnProjectChanging;

    QLineEdit* EditDuration = nullptr;
    TDateEdit* RzDateTimeEditStart = nullptr;
    QLineEdit* EdtDeltaTime = nullptr;
    QSpinBox* SpinEditTimeMulti = nullptr;
    QLabel* LblTimestepLoad = nullptr;
    QCheckBox* CBoxUseGW = nullptr;
    QLineEdit* EdtDataDir = nullptr;
    QToolButton* BtnDataDir = nullptr;
    // "im Explorer anzeigen" of the data-folder button's menu.
    QAction* imExploreranzeigen1 = nullptr;
    QToolButton* BtnDisplayDataDir = nullptr;
    QLineEdit* EdtDataFile = nullptr;
    QListWidget* ListMonthSave = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* BtnSaveField = nullptr;
    QToolButton* BtnRun = nullptr;
    QToolButton* BtnPause = nullptr;
    QToolButton* BtnStop = nullptr;
    QToolButton* BtnShowDashboard = nullptr;
    QLabel* LblCurrentDate = nullptr;
    QProgressBar* RzProgressBarRun = nullptr;
    QLabel* LblCalcDuration = nullptr;
    // The end-of-run note ("Simulationsende erreicht"); hides itself.
    QLabel* LblSmartMessage = nullptr;
    QTableView* GridCounter = nullptr;
    TSurfaceView* ChartSurface = nullptr;
    QLabel* LblSurfaceTitle = nullptr; // "Temperaturfeld" above the surface
    QPlainTextEdit* MemoLog = nullptr;

private:
    QWidget* MakeRunBox();
    QWidget* MakeSaveBox();
    QWidget* MakeRunBar();
    QWidget* MakeResults();
    void Connect();
    void MakeRollbacks();
    void Changed();
    void EditDurationChange();
    // The start date typed and left, or picked: into the model.
    void RzDateTimeEditStartChange(QDate Date);
    void SpinEditTimeMultiChange();
    // Δt and multiplier as the model holds them.
    void ShowRunTimes();
    // The run paused ended: a Δt and multiplier typed meanwhile are the
    // project's now.
    void TakePausedRunTimes();
    // A paused run: a step typed is the one it goes on with, taken when it
    // is continued.
    bool RunPaused() const;
    // The run's duration (days) and the ground model's step (minutes) with
    // the ranges the run can compute with.
    TNumberField DurationField() const;
    TNumberField DeltaTimeField() const;
    void CBoxUseGWClick(bool On);
    void EdtDataDirChange(const QString& Text);
    // The folder dialog ("Verzeichnis auswählen") for the results folder.
    void BtnDataDirClick();
    void EdtDataFileChange(const QString& Text);
    void EdtDataFileLeft();
    void MarkDataFile(const QString& Fault);

    TProject* FProject = nullptr;
    TProjectControl* FControl = nullptr;
    TEditRollback* FDurationRollback = nullptr;
    TEditRollback* FDeltaTimeRollback = nullptr;
    // The settings were last enabled for a paused run.
    bool FSettingsPaused = false;
};
