/*
 * Shows time courses as line series in a Qt Charts chart, with a date-time category axis below and
 * a value axis on the left. AddSeries and RefreshSeries fill series through SetPoints, which turns
 * each date-time into epoch milliseconds and drops non-finite points. Every change ends in
 * FitAxes, which finds the data range, stores the padded value range and forces both label
 * updates. Those updates also run whenever the plot area changes, but skip the work when the width
 * or height is the one already labelled. FSources maps series to callbacks that remake their
 * points, and BtnDeleteAllClick clears it together with the series.
 */
#include "ui/results/FormGraph.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "model/base/NumberText.h"
#include "ui/common/ChartAxis.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/UIUtilities.h"
#include "ui/common/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

TFormGraph::TFormGraph(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormGraph"));
    setWindowTitle(QStringLiteral("Graphen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    BtnEditChart = AddCaptionedToolButton(ToolBar1, QStringLiteral("Graph bearbeiten"), iiEdit);
    BtnDeleteAll = AddCaptionedToolButton(ToolBar1, QStringLiteral("Alle löschen"), iiDelete);
    connect(BtnDeleteAll, &QToolButton::clicked, this, Guarded([this] { BtnDeleteAllClick(); }));
    BtnEditChart->setPopupMode(QToolButton::InstantPopup);
    // Called once here to build the menu; with InstantPopup, a click on the button opens that menu
    // directly.
    BtnEditChartClick();
    layout->addWidget(ToolBar1);

    TimeChart = new QChart;
    TimeChart->setTitle(QStringLiteral("Verlauf"));
    TimeChart->legend()->setAlignment(Qt::AlignBottom);
    TimeChart->setTheme(QChart::ChartThemeLight);
    // Axis numbers in the user's locale (a comma in German), without the
    // group separator that makes "1.000" of a thousand.
    TimeChart->setLocalizeNumbers(true);
    TimeChart->setLocale(UserLocale());
    AxisX = new QCategoryAxis(TimeChart);
    // Category labels sit on the boundary values rather than between them.
    AxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisY = new QValueAxis(TimeChart);
    TimeChart->addAxis(AxisX, Qt::AlignBottom);
    TimeChart->addAxis(AxisY, Qt::AlignLeft);
    ChartView = new QChartView(TimeChart, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(ChartView, 1);
    // A narrower plot gets fewer labels, never cut ones.
    connect(TimeChart, &QChart::plotAreaChanged, this, [this] {
        UpdateDateLabels();
        UpdateValueTicks();
    });
    // With no series yet, FitAxes sets the fallback range, so the empty chart still has labelled
    // axes.
    FitAxes();
    resize(760, 460);
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

void TFormGraph::BtnEditChartClick()
{
    // The chart's look is set here; what a user edits is which series show.
    auto* menu = new QMenu(BtnEditChart);
    QAction* legend = menu->addAction(QStringLiteral("Legende anzeigen"));
    legend->setCheckable(true);
    legend->setChecked(true);
    connect(legend, &QAction::toggled, this, [this](bool On) { TimeChart->legend()->setVisible(On); });
    QAction* fit = menu->addAction(QStringLiteral("Achsen anpassen"));
    connect(fit, &QAction::triggered, this, Guarded([this] { FitAxes(); }));
    BtnEditChart->setMenu(menu);
}

qint64 TFormGraph::ChartTime(TDateTime DT)
{
    // The decoded calendar parts are taken as UTC, so no time-zone or daylight-saving shift
    // enters; one day later in DT gives 86,400,000 more.
    const TDateTimeParts p = DecodeDateTime(DT);
    const QDateTime t(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond),
                      Qt::UTC);
    return t.toMSecsSinceEpoch();
}

QLineSeries* TFormGraph::AddSeries(const QString& ATitle, const std::vector<TPoint>& Points, TPointSource Source)
{
    QLineSeries* series = nullptr;
    // A series is found by its title; if several share it, the last one in the chart's list is
    // used, and its points are replaced, not appended.
    for (QAbstractSeries* s : TimeChart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() == ATitle) series = line;
    if (!series) {
        series = new QLineSeries;
        series->setName(ATitle);
        TimeChart->addSeries(series);
        // attachAxis needs the series to be in the chart already, so addSeries has to come first.
        series->attachAxis(AxisX);
        series->attachAxis(AxisY);
    }
    SetPoints(*series, Points);
    // An empty Source leaves any earlier source for this series in place.
    if (Source) FSources[series] = std::move(Source);
    FitAxes();
    return series;
}

void TFormGraph::SetPoints(QLineSeries& Series, const std::vector<TPoint>& Points)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(Points.size()));
    // A point whose time or value is not finite is dropped, so FitAxes never takes NaN or infinity
    // into the range.
    for (const TPoint& p : Points)
        if (std::isfinite(p.Value) && std::isfinite(p.Time))
            points.append(QPointF(static_cast<double>(ChartTime(p.Time)), p.Value));
    // replace swaps all points in one call instead of adding them one by one.
    Series.replace(points);
}

void TFormGraph::RefreshSeries()
{
    // With no sources, the axes are left as they are.
    if (FSources.empty()) return;
    // A source that returns no points empties its series but keeps it in the chart.
    for (auto& [series, source] : FSources) SetPoints(*series, source());
    FitAxes();
}

void TFormGraph::BtnDeleteAllClick()
{
    const QList<QAbstractSeries*> all = TimeChart->series();
    // removeSeries hands the series back to the caller, which then deletes it. Its map entry is
    // erased first, so FSources never holds a freed pointer.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        TimeChart->removeSeries(all[i]);
        FSources.erase(qobject_cast<QLineSeries*>(all[i]));
        delete all[i];
    }
    FitAxes();
}

int TFormGraph::SeriesCount() const
{
    // Counts every series in the chart, line series or not.
    return static_cast<int>(TimeChart->series().size());
}

QLineSeries* TFormGraph::Series(int Index) const
{
    const QList<QAbstractSeries*> all = TimeChart->series();
    // Returns null for an index out of range or for a series that is not a line series.
    return Index >= 0 && Index < all.size() ? qobject_cast<QLineSeries*>(all[Index]) : nullptr;
}

void TFormGraph::SetMonthlyLabels()
{
    // FitAxes also resets the labelled width and height, so the axis labels are laid out again
    // afterwards.
    QFont f(QStringLiteral("Arial"));
    TimeChart->legend()->setFont(f);
    FitAxes();
}

void TFormGraph::FitAxes()
{
    // Starting at +∞ and −∞ lets the first point set all four bounds.
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (QAbstractSeries* s : TimeChart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s))
            for (const QPointF& p : line->points()) {
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
    // True only when no series has a point: the axes then show 30 days from midnight today (UTC),
    // with values from 0 to 1.
    if (!(x0 <= x1)) {
        const QDateTime now = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
        x0 = double(now.toMSecsSinceEpoch());
        x1 = double(now.addDays(30).toMSecsSinceEpoch());
        y0 = 0;
        y1 = 1;
    }
    // A span under a minute, such as a single point, is widened to one day so the date axis has
    // room for labels.
    if (x1 - x0 < 60000) x1 = x0 + 86400000.0;
    // Pads by 5 % of the value span, e.g. 10…30 becomes 9…31; flat data at 7 gets ±1, giving 6…8.
    const double pad = y1 > y0 ? (y1 - y0) * 0.05 : 1;
    AxisX->setRange(x0, x1);
    FValueMin = y0 - pad;
    FValueMax = y1 + pad;
    // −1 never equals a real size, so neither update below skips its work.
    FLabelledWidth = -1;
    FLabelledHeight = -1;
    UpdateDateLabels();
    UpdateValueTicks();
}

void TFormGraph::UpdateValueTicks()
{
    const int height = int(TimeChart->plotArea().height());
    if (height == FLabelledHeight) return;
    FLabelledHeight = height;
    // Qt Charts gives each value label an equal share of the axis' height
    // and elides the label that does not fit it: a low window showed every
    // label as "…". Fewer ticks keep each label whole; before the first
    // layout the window's guess stands.
    const QFontMetrics fm(AxisY->labelsFont());
    const int room = height > 0 ? height : 300;
    // Each label is given two text lines plus 4 px; with a 16 px font, a 300 px plot allows 8,
    // clamped to 5, and a 100 px plot allows 2.
    const int most = std::clamp(room / (2 * fm.height() + 4), 2, 5);
    // Ticks at round values with the decimals that tell them apart; the round
    // range may need more ticks than asked for, so fewer are asked.
    for (int ask = most; ask >= 2; --ask) {
        AxisY->setRange(FValueMin, FValueMax);
        AxisY->setTickCount(ask);
        AxisY->applyNiceNumbers();
        if (AxisY->tickCount() <= most) break;
    }
    // If even two ticks round up to too many, the plain padded range with two ticks is used,
    // without rounding.
    if (AxisY->tickCount() > most) {
        AxisY->setRange(FValueMin, FValueMax);
        AxisY->setTickCount(2);
    }
    FitLabelDecimals(AxisY);
}

void TFormGraph::UpdateDateLabels()
{
    const int width = int(TimeChart->plotArea().width());
    // Skips the work when the width is the one already labelled.
    if (width == FLabelledWidth) return;
    FLabelledWidth = width;
    // Before the first layout the plot has no width: the window's guess.
    SetDateTicks(AxisX, width > 0 ? width : 600);
}
