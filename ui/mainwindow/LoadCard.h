#pragma once

// The load page: the current load profile's name, kind, values and optional
// validity window, the value grid in the layout of the profile's kind, the
// spreadsheet import and the chart with the yearly demand.
//
// Showing the page never marks the project changed: it writes under signal
// blockers, and only the user's own edits (textEdited, clicked) change the
// profile and report OnChanged. The grid is copied into the profile by
// "Daten übernehmen", "Alle löschen" and the import, and what was typed into
// it when the page is left, the project saved, a run started (from any
// window) or the load-profile window opened: a run or a file never goes
// without values the grid shows, and nothing refills the grid over them.
// The values live in LoadCardValues.cpp.

#include <QWidget>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDateEdit;
class TLoadChart;
class TLoadGrid;
class TLoadObj;
class TProject;
class TProjectControl;
struct TNumberField;
enum class TLoadNumber : std::uint8_t;
enum TLoadType : std::uint8_t;

class TLoadCard : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadCard(QWidget* Parent = nullptr);

    // Cells typed for the project before are forgotten.
    void SetProject(TProject* Project)
    {
        FProject = Project;
        FGridTyped = false;
    }
    TProject* Project() const { return FProject; }
    // Every change of the profile goes through the controller.
    void SetControl(TProjectControl* Control) { FControl = Control; }
    // While a run is active the page is read-only (refreshed at once).
    void SetRunLocked(bool Locked);
    bool RunLocked() const { return FRunLocked; }

    // The current profile into every control, the grid and the chart.
    void RefreshLoadPage();
    // The page is shown again: as RefreshLoadPage, but cells typed and not
    // yet taken (a refused one among them) stay as typed.
    void ShowLoadPage();
    // Cells typed into the grid and not yet taken go into the profile, as
    // "Daten übernehmen" takes them: when the page is left and before the
    // project is saved. False, with the error shown and the bad cell
    // current, when a cell cannot be read; the profile then stays as it was.
    bool ApplyTypedGrid();
    bool GridTyped() const { return FGridTyped; }
    void FillLoadGrid();
    // After a COP changed: the month grid's computed columns and the chart.
    void RefreshMonthResults();
    // The grid into the profile (all rows or nothing), changed, chart.
    void ApplyLoadGrid();
    void RefreshLoadChart();

    // The commands of the page, also for tests.
    void BtnGetLoadDataClick() { ApplyLoadGrid(); }
    void Allelschen1Click();
    void BtnImportLoadProfilClick();
    // Reads the first worksheet of FileName into the current time series.
    void ImportLoadProfil(const QString& FileName);
    void LblEditLoadProfilsClick();

    // The user changed the project (the window marks it changed).
    std::function<void()> OnChanged;
    // A profile was renamed, added or deleted (the probe overview names them).
    std::function<void()> OnProfilesChanged;

    QLineEdit* EdtLoadProfilName = nullptr;
    QLabel* LblEditLoadProfils = nullptr;
    QRadioButton* RBLoadConstant = nullptr;
    QLineEdit* EdtConstantLoad = nullptr;
    QRadioButton* RBLoadYearly = nullptr;
    QRadioButton* RBLoadMonthPower = nullptr;
    QRadioButton* RBloadVariable = nullptr;
    QLabel* LblCoolingTemp = nullptr;
    QLineEdit* EdtCoolingTemp = nullptr;
    QLineEdit* EdtCOPHeat = nullptr;
    QLineEdit* EdtCOPCool = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* GBoxStartEndDate = nullptr;
    QCheckBox* CBoxStartDate = nullptr;
    TDateEdit* DateTimeLoadStart = nullptr;
    QCheckBox* CBoxEndDate = nullptr;
    TDateEdit* DateTimeLoadEnd = nullptr;
    TLoadGrid* LoadGrid = nullptr;
    QPushButton* BtnGetLoadData = nullptr;
    QPushButton* BtnImportLoadProfil = nullptr;
    TLoadChart* ChartLoad = nullptr;
    QLabel* LblHeatDemand = nullptr;
    QLabel* LblCoolDemand = nullptr;

private:
    QWidget* CreateSettings();
    QWidget* CreateGridPanel();
    QWidget* CreateChartPanel();
    void WireEdits();
    void RefreshControls(const TLoadObj& Load);
    TLoadObj* Load() const;
    // A profile to edit and the controller to edit it through.
    bool Edit() const;
    void SetLoadKind(int Kind);
    // Asks before a change of kind drops the profile's rows; false: cancelled.
    bool ConfirmKindChange(TLoadType Kind);
    QAbstractButton* KindButton(TLoadType Kind) const;
    // Text typed into a number edit: empty is "not set", other text that is
    // no number, or a number outside the field's range, keeps the value.
    void NumberEdited(const QString& Text, TLoadNumber Field);
    // An edit left with text that is no value goes back to the one before.
    void MakeRollback(QLineEdit* NumberEdit, TLoadNumber Field);
    // The edit of a number with the range the run can compute with.
    TNumberField NumberField(TLoadNumber Field) const;
    void Changed();
    // A period date or its tick changed.
    void PeriodChanged();
    // The calendar year the chart and the yearly demand show (LoadYear.h).
    int ShownYear() const;
    void ApplyLock();
    // Shares the page's width between the grid and the chart (see the .cpp).
    void FitGridAndChart();

    TProject* FProject = nullptr;
    TProjectControl* FControl = nullptr;
    QAction* FClearAll = nullptr;
    QLayout* FGridButtons = nullptr;
    bool FRunLocked = false;
    // The user typed into the grid since it was filled or taken.
    bool FGridTyped = false;
    // The page itself writes the grid.
    bool FFillingGrid = false;
};
