#pragma once

// The load page's chart of the current profile: daily energy as bars for a
// year profile, the monthly effective heating and cooling energy as bars for
// a month profile (cooling drawn downwards), and the power of a time series
// as a stair line over the date, and a constant power as a level line over
// the year, within the profile's period where it has one: left as it
// was, the chart showed the previous kind's values, or another project's.
//
// Every label under the chart shows whole: Qt Charts cuts a label wider than
// its share of the axis to "...". The months are named ("Jan") where their
// names fit and numbered ("1") where they do not; the dates of a time series
// are thinned until they fit. The twelve month numbers need a certain width,
// which the chart reports as NeededWidth instead of taking it: the page
// decides what gives way, so that the chart never widens the window.

#include <QChartView>

#include "model/loads/LoadYear.h"

#include <utility>
#include <vector>

class QAbstractSeries;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QLineSeries;
class TLoadObj;

class TLoadChart : public QChartView
{
    Q_OBJECT
public:
    // The least width of any chart: a time series fits there.
    static constexpr int MinimumWidth = 320;

    explicit TLoadChart(QWidget* Parent = nullptr);

    // A year profile's days are those of Year (LoadShownYear).
    void RefreshLoadChart(const TLoadObj& Load, int Year = CommonLoadYear);

    // What the chart shows (null when the series is not there).
    QBarSet* HeatSeries() const { return FHeat; }
    QBarSet* CoolSeries() const { return FCool; }
    QLineSeries* LineSeries() const { return FLine; }

    // The least width at which every label shows whole: the twelve month
    // numbers of a year or month chart, MinimumWidth for a time series.
    int NeededWidth() const { return FNeededWidth; }
    // The page's layout follows the chart's minimum, not its current size.
    QSize sizeHint() const override;

signals:
    void NeededWidthChanged(int Width);

private:
    void Clear();
    void ShowYear(const TLoadObj& Load, int Year);
    void ShowMonths(const TLoadObj& Load);
    void ShowSeries(const TLoadObj& Load);
    void ShowConstant(const TLoadObj& Load);
    QBarSeries* NewBars();
    // The x axis of both bar charts: twelve months, the bars of month m
    // from Ends[m - 1] to Ends[m] (Ends[0] the axis' start).
    void AddMonthAxis(QAbstractSeries* Series, const QString& Title, const std::vector<double>& Ends);
    // After each layout: month names or numbers for the plot's width, date
    // ticks for it, and the width the month numbers need.
    void FitLabels();
    void SetNeededWidth(int Width);
    void DropDateCutAtTheEdge(const QRectF& Plot);

    QBarSet* FHeat = nullptr;
    QBarSet* FCool = nullptr;
    QLineSeries* FLine = nullptr;
    QCategoryAxis* FMonthAxis = nullptr;
    QCategoryAxis* FDateAxis = nullptr;
    bool FMonthNames = false;
    int FDatePlotWidth = -1;
    int FNeededWidth = MinimumWidth;
};
