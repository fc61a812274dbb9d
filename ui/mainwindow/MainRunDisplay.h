#pragma once

// The main window's run display: the run page's date, progress, remaining
// time, log, counter grid and surface, and (through TResultRunDisplay) the
// gauges and the energy dashboard. A run calls it every step; what it shows
// is refreshed at a bounded rate (RefreshInterval), so a run with every
// window shown costs little more than a headless one. Pending events are
// processed after every step, so Pause and Stop arrive at once; whenever the
// loop halts (pause, stop, end, error) FlushFinal shows its last state.

#include <QElapsedTimer>
#include <QString>

#include "ui/results/ResultWindows.h"

#include <functional>

class TCounterGridModel;
class TSimulationCard;

class TMainRunDisplay : public TResultRunDisplay
{
public:
    // Between two refreshes of the labels, grid and gauges.
    static constexpr int RefreshInterval = 200;   // ms
    // Between two refreshes of the surface during a run.
    static constexpr int SurfaceInterval = 2000;  // ms

    TMainRunDisplay(TResultWindows& Windows, TSimulationCard& Card, TCounterGridModel& Grid);

    // The surface of the running model (the loop's UpdateSurface); called at
    // the surface's rate while the page shows.
    std::function<void()> RequestSurface;
    // The dashboard of the running model from its current counters (the
    // loop's RefreshDashboard).
    std::function<void()> RequestDashboard;

    // Shows everything pending now.
    void Flush();
    // The loop halted: every display shows the state of its last step.
    void FlushFinal();
    // Begin/End of the counter update not yet balanced.
    int CounterUpdateDepth() const { return FCounterDepth; }

    void ShowDate(TDateTime Time) override;
    void ShowProgress(int PartsComplete, int TotalParts) override;
    void HideProgress() override;
    void ShowRemainingTime(const QString& Text) override;
    void AddLogLine(const QString& Line) override;
    void BeginCounterUpdate() override;
    void CounterRowChanged(const TCounterTable& Table, int Row) override;
    void EndCounterUpdate(const TCounterTable& Table) override;
    bool HasSurfaceChart() override { return true; }
    void ShowSurface(const std::vector<TSurfacePoint>& Points) override;
    void ShowSurfaceMesh(const std::vector<TSurfacePoint>& Nodes, const std::vector<TSurfaceTriangle>& Triangles) override;
    bool IsGaugeWindowVisible() override;
    void ShowGauges(const TGaugeValues& Values) override;
    bool IsDashboardVisible() override;
    void ShowDashboard(const TDashboardValues& Values) override;
    void ProcessMessages() override;

private:
    // Every column as wide as its header and its cells.
    void FitCounterColumns();
    TSimulationCard& FCard;
    TCounterGridModel& FGrid;
    QElapsedTimer FRefreshClock;
    QElapsedTimer FSurfaceClock;
    TDateTime FDate = 0;
    int FParts = 0;
    int FTotal = 0;
    TGaugeValues FGauges;
    bool FDateDirty = false;
    bool FProgressDirty = false;
    bool FGaugesDirty = false;
    // The next step may build the dashboard's and the gauges' values: the
    // loop only makes them when asked whether their window is visible, and
    // texts made every step would cost more than the refresh can show.
    bool FDashboardDue = true;
    bool FGaugesDue = true;
    int FCounterDepth = 0;
};
