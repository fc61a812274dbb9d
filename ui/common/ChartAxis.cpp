#include "ui/common/ChartAxis.h"

#include <QFontMetrics>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Space between two neighbouring date labels.
constexpr int LabelGap = 12;

enum class TUnit { Hour, Day, Month, Year };

struct TStep {
    TUnit Unit;
    int Count;
};

QDateTime Advance(const QDateTime& T, const TStep& S)
{
    switch (S.Unit) {
    case TUnit::Hour:
        return T.addSecs(3600LL * S.Count);
    case TUnit::Day:
        return T.addDays(S.Count);
    case TUnit::Month:
        return T.addMonths(S.Count);
    case TUnit::Year:
        return T.addYears(S.Count);
    }
    return T;
}

// The first tick of step S at or after From, on a whole unit of S.
QDateTime FirstTick(const QDateTime& From, const TStep& S)
{
    const QDate d = From.date();
    // In From's own time spec: the charts keep their moments in UTC, where
    // no hour is skipped or doubled (a local 02:00 on the day daylight saving
    // starts does not exist, and stepping on from it never ended).
    const Qt::TimeSpec spec = From.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime;
    QDateTime t;
    switch (S.Unit) {
    case TUnit::Hour: {
        const int h = From.time().hour() / S.Count * S.Count;
        t = QDateTime(d, QTime(h, 0), spec);
        break;
    }
    case TUnit::Day:
        t = QDateTime(d, QTime(0, 0), spec);
        break;
    case TUnit::Month: {
        const int m = (d.month() - 1) / S.Count * S.Count + 1;
        t = QDateTime(QDate(d.year(), m, 1), QTime(0, 0), spec);
        break;
    }
    case TUnit::Year: {
        const int y = d.year() / S.Count * S.Count;
        t = QDateTime(QDate(y, 1, 1), QTime(0, 0), spec);
        break;
    }
    }
    // Hours, months and years stay on multiples of the step; days count from
    // the first midnight in the range.
    const TStep one{S.Unit, S.Unit == TUnit::Day ? 1 : S.Count};
    while (t.isValid() && t < From) t = Advance(t, one);
    return t;
}

QString Format(const TStep& S)
{
    switch (S.Unit) {
    case TUnit::Hour:
        return QStringLiteral("dd.MM.yyyy hh:mm");
    case TUnit::Day:
        return QStringLiteral("dd.MM.yyyy");
    case TUnit::Month:
        return QStringLiteral("MM.yyyy");
    case TUnit::Year:
        return QStringLiteral("yyyy");
    }
    return {};
}

std::vector<TStep> Steps()
{
    std::vector<TStep> s = {{TUnit::Hour, 1},  {TUnit::Hour, 2},  {TUnit::Hour, 3},  {TUnit::Hour, 6},
                            {TUnit::Hour, 12}, {TUnit::Day, 1},   {TUnit::Day, 2},   {TUnit::Day, 7},
                            {TUnit::Day, 14},  {TUnit::Month, 1}, {TUnit::Month, 2}, {TUnit::Month, 3},
                            {TUnit::Month, 6}};
    for (int y = 1; y <= 1000; y *= 10)
        for (int f : {1, 2, 5}) s.push_back({TUnit::Year, y * f});
    return s;
}

} // namespace

int LabelDecimals(double Step)
{
    int decimals = 0;
    if (!(Step > 0) || !std::isfinite(Step)) return 0;
    for (double scaled = Step; decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-6 * scaled;
         scaled *= 10)
        ++decimals;
    return decimals;
}

void FitLabelDecimals(QValueAxis* Axis)
{
    const double step = (Axis->max() - Axis->min()) / std::max(1, Axis->tickCount() - 1);
    Axis->setLabelFormat(QStringLiteral("%.") + QString::number(LabelDecimals(step)) + QStringLiteral("f"));
}

std::vector<TDateTick> DateTicks(const QDateTime& From, const QDateTime& To, int AxisWidth,
                                 const std::function<int(const QString&)>& TextWidth)
{
    std::vector<TDateTick> ticks;
    if (!From.isValid() || !To.isValid() || !(From < To)) return ticks;
    const std::vector<TStep> steps = Steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& s = steps[i];
        const QString format = Format(s);
        ticks.clear();
        int widest = 0;
        for (QDateTime t = FirstTick(From, s); t.isValid() && t <= To; t = Advance(t, s)) {
            const QString label = t.toString(format);
            widest = std::max(widest, TextWidth(label));
            ticks.push_back({t, label});
            // Far more ticks than could ever fit: the step is too small.
            if (ticks.size() > size_t(std::max(1, AxisWidth))) break;
        }
        const int room = int(ticks.size()) * (widest + LabelGap);
        if (room <= AxisWidth || i + 1 == steps.size()) return ticks;
    }
    return ticks;
}

void SetDateTicks(QCategoryAxis* Axis, int Width)
{
    for (const QString& label : Axis->categoriesLabels()) Axis->remove(label);
    const double min = Axis->min(), max = Axis->max();
    // Just before the range: a tick on its first moment gets its label too.
    Axis->setStartValue(min - 1);
    const QFontMetrics fm(Axis->labelsFont());
    const auto ticks = DateTicks(QDateTime::fromMSecsSinceEpoch(qint64(std::ceil(min)), Qt::UTC),
                                 QDateTime::fromMSecsSinceEpoch(qint64(std::floor(max)), Qt::UTC), Width,
                                 [&fm](const QString& T) { return fm.horizontalAdvance(T); });
    for (const TDateTick& t : ticks) {
        const double v = double(t.Time.toMSecsSinceEpoch());
        if (v >= min) Axis->append(t.Label, v);
    }
}
