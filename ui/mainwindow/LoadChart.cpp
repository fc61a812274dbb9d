#include "ui/mainwindow/LoadChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QDateTime>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include "model/base/DateTime.h"
#include "model/base/NumberText.h"
#include "model/loads/LoadObject.h"
#include "ui/common/ChartAxis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor HeatColor(0xD0, 0x3A, 0x2F);
const QColor CoolColor(0x2F, 0x6F, 0xD0);

// Milliseconds since the epoch of a day number, read as UTC as the date-time
// axis reads them: the model's moments have no time zone.
qint64 AxisTime(TDateTime T)
{
    const TDateTimeParts p = DecodeDateTime(T);
    return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second), Qt::UTC)
        .toMSecsSinceEpoch();
}

double Finite(double X)
{
    return std::isfinite(X) ? X : 0;
}

QValueAxis* ValueAxis(const QString& Title)
{
    auto* a = new QValueAxis;
    a->setTitleText(Title);
    a->setLabelFormat(QStringLiteral("%.0f"));
    return a;
}

} // namespace

namespace {

// Qt Charts gives each category label the axis' width divided by its number
// of categories plus one, less 4 pixels of padding on either side; 2 more for
// the label's own frame and rounding.
constexpr int LabelRoom = 2 * 4 + 2;

QStringList MonthLabels(bool Names)
{
    QStringList labels;
    for (int m = 1; m <= 12; ++m)
        labels << (Names ? QLocale().standaloneMonthName(m, QLocale::ShortFormat) : QString::number(m));
    return labels;
}

// The plot width at which Labels, one per category, all show whole.
int CategoryPlotWidth(const QFont& Font, const QStringList& Labels)
{
    const QFontMetrics fm(Font);
    int widest = 0;
    for (const QString& l : Labels) widest = std::max(widest, fm.horizontalAdvance(l));
    return (int(Labels.size()) + 1) * (widest + LabelRoom);
}

} // namespace

TLoadChart::TLoadChart(QWidget* Parent) : QChartView(Parent)
{
    setObjectName(QStringLiteral("ChartLoad"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(MinimumWidth, 240);
}

QSize TLoadChart::sizeHint() const
{
    return minimumSize().expandedTo(QSize(MinimumWidth, 240));
}

void TLoadChart::Clear()
{
    // A fresh chart: series and axes of the previous kind go with the old one.
    QChart* old = chart();
    auto* c = new QChart;
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setMargins(QMargins(4, 4, 4, 4));
    // Axis numbers as every number of the program shows them: "3000", never
    // "3.000", which in a German window reads as three.
    c->setLocalizeNumbers(true);
    c->setLocale(UserLocale());
    setChart(c);
    delete old;
    FHeat = FCool = nullptr;
    FLine = nullptr;
    FMonthAxis = FDateAxis = nullptr;
    FDatePlotWidth = -1;
    SetNeededWidth(MinimumWidth);
    connect(c, &QChart::plotAreaChanged, this, [this] { FitLabels(); });
}

void TLoadChart::SetNeededWidth(int Width)
{
    if (Width == FNeededWidth) return;
    FNeededWidth = Width;
    emit NeededWidthChanged(Width);
}

void TLoadChart::FitLabels()
{
    const QRectF plot = chart()->plotArea();
    if (!(plot.width() > 0)) return;
    if (FMonthAxis) {
        const QFont font = FMonthAxis->labelsFont();
        const bool names = plot.width() >= CategoryPlotWidth(font, MonthLabels(true));
        if (names != FMonthNames) {
            const QStringList from = MonthLabels(FMonthNames), to = MonthLabels(names);
            for (int i = 0; i < 12; ++i) FMonthAxis->replaceLabel(from[i], to[i]);
            FMonthNames = names;
        }
        // What lies beside the plot (value labels, titles, margins, frame)
        // stays when the chart grows.
        const double beside = chart()->size().width() - plot.width() + (width() - viewport()->width());
        SetNeededWidth(CategoryPlotWidth(font, MonthLabels(false)) + int(std::ceil(beside)));
    }
    if (FDateAxis && int(plot.width()) != FDatePlotWidth) {
        FDatePlotWidth = int(plot.width());
        SetDateTicks(FDateAxis, FDatePlotWidth);
        DropDateCutAtTheEdge(plot);
    }
}

void TLoadChart::DropDateCutAtTheEdge(const QRectF& Plot)
{
    // A tick on the range's last moment (the empty profile's New Year)
    // would write half its date past the chart's right edge.
    const QStringList labels = FDateAxis->categoriesLabels();
    const double range = FDateAxis->max() - FDateAxis->min();
    if (labels.isEmpty() || !(range > 0)) return;
    const QString last = labels.last();
    const double x = Plot.left() + (FDateAxis->endValue(last) - FDateAxis->min()) / range * Plot.width();
    const double half = QFontMetrics(FDateAxis->labelsFont()).horizontalAdvance(last) / 2.0;
    if (x + half > chart()->size().width()) FDateAxis->remove(last);
}

void TLoadChart::AddMonthAxis(QAbstractSeries* Series, const QString& Title, const std::vector<double>& Ends)
{
    FMonthAxis = new QCategoryAxis;
    FMonthAxis->setTitleText(Title);
    FMonthAxis->setStartValue(Ends.front());
    // Numbers until the first layout tells whether the names fit.
    FMonthNames = false;
    const QStringList labels = MonthLabels(false);
    for (int m = 1; m <= 12; ++m) FMonthAxis->append(labels[m - 1], Ends[m]);
    FMonthAxis->setRange(Ends.front(), Ends.back());
    chart()->addAxis(FMonthAxis, Qt::AlignBottom);
    Series->attachAxis(FMonthAxis);
}

QBarSeries* TLoadChart::NewBars()
{
    auto* bars = new QBarSeries;
    FHeat = new QBarSet(QStringLiteral("Heizenergie"));
    FHeat->setColor(HeatColor);
    FHeat->setBorderColor(HeatColor);
    bars->append(FHeat);
    return bars;
}

void TLoadChart::RefreshLoadChart(const TLoadObj& Load, int Year)
{
    switch (Load.LoadType()) {
    case ltConstant:
        ShowConstant(Load);
        break;
    case ltYearProfile:
        ShowYear(Load, Year);
        break;
    case ltFile:
        ShowSeries(Load);
        break;
    case ltMonthProfile:
        ShowMonths(Load);
        break;
    }
}

void TLoadChart::ShowYear(const TLoadObj& Load, int Year)
{
    Clear();
    QBarSeries* bars = NewBars();
    bars->setBarWidth(1.0);
    const TDateTime first = EncodeDate(Year, 1, 1);
    double top = 0;
    for (int i = 0; i < (IsLeapYear(Year) ? 366 : 365); ++i) {
        const double v = Finite(Load.GetLoad(first + i));
        FHeat->append(v);
        top = std::max(top, v);
    }
    chart()->addSeries(bars);
    chart()->legend()->hide();
    // The bars stand at their day's index.
    std::vector<double> ends = {-0.5};
    for (int m = 1; m <= 12; ++m) ends.push_back(ends.back() + DaysInAMonth(Year, m));
    AddMonthAxis(bars, QStringLiteral("Tag"), ends);
    QValueAxis* y = ValueAxis(QStringLiteral("Energie [kWh/d]"));
    chart()->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    y->setMin(std::min(0.0, y->min()));
    if (top <= 0 && y->max() <= 0) y->setMax(1);
    y->applyNiceNumbers();
    FitLabelDecimals(y);
}

void TLoadChart::ShowConstant(const TLoadObj& Load)
{
    // The power over a year, within the profile's period where it has one;
    // not yet set, the axes alone.
    Clear();
    const double power = Load.ConstantLoad();
    std::vector<double> ends = {-0.5};
    for (int m = 1; m <= 12; ++m) ends.push_back(ends.back() + DaysInAMonth(CommonLoadYear, m));
    const auto spans = std::isfinite(power) ? ConstantLoadSpans(Load, ends.front(), ends.back())
                                            : std::vector<std::pair<double, double>>{};
    QValueAxis* y = ValueAxis(QStringLiteral("Leistung [kW]"));
    // A line series draws no gaps: a period over the turn of the year is two.
    for (size_t k = 0; k < std::max<size_t>(spans.size(), 1); ++k) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("Leistung"));
        line->setPen(QPen(power < 0 ? CoolColor : HeatColor, 2));
        if (k < spans.size()) {
            line->append(spans[k].first, power);
            line->append(spans[k].second, power);
        }
        chart()->addSeries(line);
        if (k == 0) {
            FLine = line;
            AddMonthAxis(line, QString(), ends);
            chart()->addAxis(y, Qt::AlignLeft);
        } else {
            line->attachAxis(FMonthAxis);
        }
        line->attachAxis(y);
    }
    chart()->legend()->hide();
    // Zero in view, and the level line clear of the plot's frame.
    const double v = Finite(power);
    if (v > 0)
        y->setRange(0, v * 1.1);
    else if (v < 0)
        y->setRange(v * 1.1, 0);
    else
        y->setRange(-1, 1);
    y->applyNiceNumbers();
    FitLabelDecimals(y);
}

void TLoadChart::ShowMonths(const TLoadObj& Load)
{
    Clear();
    QBarSeries* bars = NewBars();
    FCool = new QBarSet(QStringLiteral("Kühlenergie"));
    FCool->setColor(CoolColor);
    FCool->setBorderColor(CoolColor);
    bars->append(FCool);
    bars->setBarWidth(0.9);
    for (int m = 1; m <= 12; ++m) {
        const THeatCoolLoad* e = Load.MonthEntry(m);
        FHeat->append(e ? Finite(e->HeatEff()) : 0);
        FCool->append(e ? -Finite(e->CoolEff()) : 0);
    }
    chart()->addSeries(bars);
    chart()->legend()->show();
    // The bars of month m stand at m - 1.
    std::vector<double> ends;
    for (int m = 0; m <= 12; ++m) ends.push_back(m - 0.5);
    AddMonthAxis(bars, QString(), ends);
    QValueAxis* y = ValueAxis(QStringLiteral("Energie [kWh]"));
    chart()->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    if (y->min() == y->max()) y->setRange(-1, 1);
    y->applyNiceNumbers();
    FitLabelDecimals(y);
}

void TLoadChart::ShowSeries(const TLoadObj& Load)
{
    Clear();
    FLine = new QLineSeries;
    FLine->setName(QStringLiteral("Leistung"));
    FLine->setPen(QPen(HeatColor, 2));
    // A stair line: each power holds until the next point's time.
    for (int i = 0; i < Load.Count(); ++i) {
        const TPowerPoint* p = Load.PowerPoint(i);
        const qreal t = static_cast<qreal>(AxisTime(p->PointOfTime()));
        if (i > 0) FLine->append(t, Finite(Load.PowerPoint(i - 1)->Power()));
        FLine->append(t, Finite(p->Power()));
    }
    chart()->addSeries(FLine);
    chart()->legend()->hide();
    // Date ticks on whole days, months or years, as many as fit side by side.
    FDateAxis = new QCategoryAxis;
    FDateAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FDateAxis->setTitleText(QStringLiteral("Datum"));
    chart()->addAxis(FDateAxis, Qt::AlignBottom);
    FLine->attachAxis(FDateAxis);
    qint64 from = AxisTime(EncodeDate(CommonLoadYear, 1, 1)), to = from + 365LL * 86400000;
    if (Load.Count() > 0) {
        from = AxisTime(Load.PowerPoint(0)->PointOfTime());
        to = std::max(AxisTime(Load.PowerPoint(Load.Count() - 1)->PointOfTime()), from + 86400000LL);
    }
    FDateAxis->setRange(double(from), double(to));
    // Before the first layout the plot has no width: a guess from the chart's.
    SetDateTicks(FDateAxis, std::max(MinimumWidth, width()) - 100);
    QValueAxis* y = ValueAxis(QStringLiteral("Leistung [kW]"));
    chart()->addAxis(y, Qt::AlignLeft);
    FLine->attachAxis(y);
    if (y->min() == y->max()) y->setRange(y->min() - 1, y->max() + 1);
    y->applyNiceNumbers();
    FitLabelDecimals(y);
}
