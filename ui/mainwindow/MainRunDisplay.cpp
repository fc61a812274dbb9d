/*
 * Displays a run on the main window's simulation card. Date, progress and gauge values from the
 * run loop are stored and marked dirty, and Flush writes them to the widgets. ProcessMessages
 * flushes at most once per RefreshInterval, then runs the event loop. Log lines, remaining time
 * and surface data are shown as they arrive. The Due flags make the gauge and dashboard queries
 * answer true only once per refresh, and FlushFinal writes everything once more whatever the clock
 * says.
 */
#include "ui/mainwindow/MainRunDisplay.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QProgressBar>
#include <QTableView>

#include "model/run/RunTexts.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/results/SurfaceView.h"

TMainRunDisplay::TMainRunDisplay(TResultWindows& Windows, TSimulationCard& Card, TCounterGridModel& Grid)
    : TResultRunDisplay(Windows), FCard(Card), FGrid(Grid)
{
    // Both intervals are counted from construction.
    FRefreshClock.start();
    FSurfaceClock.start();
}

void TMainRunDisplay::ShowDate(TDateTime Time)
{
    FDate = Time;
    FDateDirty = true;
}

void TMainRunDisplay::ShowProgress(int PartsComplete, int TotalParts)
{
    FParts = PartsComplete;
    FTotal = TotalParts;
    FProgressDirty = true;
}

void TMainRunDisplay::HideProgress()
{
    Flush();
    FCard.RzProgressBarRun->hide();
}

void TMainRunDisplay::ShowRemainingTime(const QString& Text)
{
    // Rare (every few solves): shown as it comes.
    FCard.LblCalcDuration->setText(Text);
    FCard.LblCalcDuration->show();
}

void TMainRunDisplay::AddLogLine(const QString& Line)
{
    FCard.MemoLog->appendPlainText(Line);
    // The newest line in view, also when the log was scrolled or not yet shown.
    FCard.MemoLog->moveCursor(QTextCursor::End);
    FCard.MemoLog->ensureCursorVisible();
}

void TMainRunDisplay::BeginCounterUpdate()
{
    ++FCounterDepth;
    // A fresh run's header was set just now: its columns fit it from the
    // start, not only once the run has ended.
    FGrid.Flush();
    FitCounterColumns();
}

void TMainRunDisplay::FitCounterColumns()
{
    FCard.GridCounter->resizeColumnsToContents();
    QHeaderView* h = FCard.GridCounter->horizontalHeader();
    // Each column gets 4 pixels beyond its content width, so content 60 wide gives a section of
    // 64.
    for (int c = 0; c < FGrid.columnCount(); ++c) h->resizeSection(c, h->sectionSize(c) + 4);
}

void TMainRunDisplay::CounterRowChanged(const TCounterTable& Table, int Row)
{
    // When a different table object arrives, it replaces the model's table before the row is
    // marked, and the model's current row count is passed along with it.
    if (FGrid.Table() != &Table) FGrid.SetTable(&Table, FGrid.rowCount());
    FGrid.MarkRow(Row);
}

void TMainRunDisplay::EndCounterUpdate(const TCounterTable& Table)
{
    // An end without a matching begin leaves the depth at zero rather than going negative.
    if (FCounterDepth > 0) --FCounterDepth;
    if (FGrid.Table() != &Table) FGrid.SetTable(&Table, FGrid.rowCount());
    FGrid.Flush();
    FitCounterColumns();
}

void TMainRunDisplay::ShowSurfaceMesh(const std::vector<TSurfacePoint>& Nodes,
                                      const std::vector<TSurfaceTriangle>& Triangles)
{
    std::vector<QPointF> plan;
    plan.reserve(Nodes.size());
    // Each node's X and Z become the plan point's x and y; Y is not used.
    for (const TSurfacePoint& p : Nodes) plan.emplace_back(p.X, p.Z);
    FCard.ChartSurface->SetMesh(plan, Triangles);
}

void TMainRunDisplay::ShowSurface(const std::vector<TSurfacePoint>& Points)
{
    FCard.ChartSurface->SetPoints(Points);
}

bool TMainRunDisplay::IsGaugeWindowVisible()
{
    // The loop writes the gauges' texts only when the next refresh can show
    // them; a halt writes them once more whatever this says.
    return FGaugesDue && TResultRunDisplay::IsGaugeWindowVisible();
}

void TMainRunDisplay::ShowGauges(const TGaugeValues& Values)
{
    // Clears Due so that the loop prepares no further gauge values until the next refresh. The
    // values are drawn by Flush.
    FGaugesDue = false;
    FGauges = Values;
    FGaugesDirty = true;
}

bool TMainRunDisplay::IsDashboardVisible()
{
    return FDashboardDue && TResultRunDisplay::IsDashboardVisible();
}

void TMainRunDisplay::ShowDashboard(const TDashboardValues& Values)
{
    FDashboardDue = false;
    TResultRunDisplay::ShowDashboard(Values);
}

void TMainRunDisplay::Flush()
{
    if (FDateDirty) {
        FCard.LblCurrentDate->setText(RunDateText(FDate));
        FCard.LblCurrentDate->show();
        FDateDirty = false;
    }
    if (FProgressDirty) {
        QProgressBar* bar = FCard.RzProgressBarRun;
        // The maximum is at least 1, so a total of 0 still gives a valid range; with total 0 and 3
        // parts done, the bar shows 1 of 1.
        bar->setMaximum(std::max(1, FTotal));
        bar->setValue(std::clamp(FParts, 0, bar->maximum()));
        bar->show();
        FProgressDirty = false;
    }
    if (FGaugesDirty) {
        TResultRunDisplay::ShowGauges(FGauges);
        FGaugesDirty = false;
    }
    FGrid.Flush();
}

void TMainRunDisplay::FlushFinal()
{
    // Due is set before the request so that IsDashboardVisible can answer true during it, and set
    // again afterwards because ShowDashboard clears it.
    FDashboardDue = true;
    FGaugesDue = true;
    if (RequestDashboard) RequestDashboard();
    FDashboardDue = true;
    Flush();
    FRefreshClock.restart();
}

void TMainRunDisplay::ProcessMessages()
{
    if (FRefreshClock.elapsed() >= RefreshInterval) {
        FRefreshClock.restart();
        Flush();
        FDashboardDue = true;
        FGaugesDue = true;
        // The surface is requested only inside a refresh, only after SurfaceInterval has passed,
        // and only while its chart is visible.
        if (RequestSurface && FSurfaceClock.elapsed() >= SurfaceInterval && FCard.ChartSurface->isVisible()) {
            FSurfaceClock.restart();
            RequestSurface();
        }
    }
    // Events are processed on every call, whether or not a refresh was due.
    QCoreApplication::processEvents();
}
