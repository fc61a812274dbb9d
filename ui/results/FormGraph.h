#pragma once

#include "model/base/DateTime.h"

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QToolBar;
class QToolButton;
class QValueAxis;
QT_END_NAMESPACE

// "Graphen": time courses as line series over a date-time axis. Series are
// added from outside (the counter grid, the monitoring list); a title shown
// already gets the new points instead of a second series. The chart owns
// them until "Alle löschen". A series that knows where its points come from
// is drawn again from there by RefreshSeries (after a run).
class TFormGraph : public QWidget {
    Q_OBJECT

public:
    struct TPoint {
        TDateTime Time = 0;
        double Value = 0;
    };

    explicit TFormGraph(QWidget* Parent = nullptr);

    using TPointSource = std::function<std::vector<TPoint>()>;

    // The series titled ATitle with the points in order; points whose value
    // is not a number are left out. The axes take the range of all series.
    // Source, when given, makes the points again for RefreshSeries; it
    // returns no points once what it reads is gone.
    QLineSeries* AddSeries(const QString& ATitle, const std::vector<TPoint>& Points, TPointSource Source = {});
    // Every series with a source gets its points anew.
    void RefreshSeries();
    // Frees every series, the last first.
    void BtnDeleteAllClick();
    int SeriesCount() const;
    QLineSeries* Series(int Index) const;
    // Bottom-axis labels on whole months where they fit side by side, on
    // fewer months (or whole days for a short course) where they do not;
    // legend in "Arial".
    void SetMonthlyLabels();

    // Milliseconds since the epoch of the local clock time DT, as Qt Charts
    // keeps date-time values.
    static qint64 ChartTime(TDateTime DT);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* BtnEditChart = nullptr;
    QToolButton* BtnDeleteAll = nullptr;
    QChartView* ChartView = nullptr;
    QChart* TimeChart = nullptr;
    // Milliseconds since the epoch (ChartTime), labelled with dates at
    // regular ticks that fit the chart's width.
    QCategoryAxis* AxisX = nullptr;
    QValueAxis* AxisY = nullptr;

private:
    void FitAxes();
    // The date labels for the axis range and the plot's width.
    void UpdateDateLabels();
    // The value axis over the series' range with as many round ticks as
    // whole labels fit into the plot's height.
    void UpdateValueTicks();
    static void SetPoints(QLineSeries& Series, const std::vector<TPoint>& Points);

    std::map<QLineSeries*, TPointSource> FSources;
    int FLabelledWidth = -1;
    int FLabelledHeight = -1;
    // The value range of the series, padded.
    double FValueMin = 0;
    double FValueMax = 1;
    void BtnEditChartClick();
};
