#pragma once

// Axis labels that say something: value ticks with the decimals that tell
// them apart, and date ticks at whole hours, days, months or years, thinned
// until their labels fit side by side.

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QValueAxis;
QT_END_NAMESPACE

// The fewest decimals (at most 6) that write Step exactly: 1 needs none,
// 0,25 two, 0,0002 four.
int LabelDecimals(double Step);

// The label format of Axis from its tick spacing: a range of 10,000 to
// 10,001 printed with one decimal reads "10,0" five times.
void FitLabelDecimals(QValueAxis* Axis);

struct TDateTick {
    QDateTime Time;
    QString Label;
};

// The ticks between From and To (both included) at the smallest regular
// step (1, 2, 3, 6, 12 hours; 1, 2, 7, 14 days; 1, 2, 3, 6 months; 1, 2, 5,
// 10, … years) whose labels, each TextWidth wide plus a gap, fit into
// AxisWidth. Ticks lie on whole units: midnight, the first of a month
// (quarters on January, April, …), New Year. Labels give the date to the
// step's unit ("dd.MM.yyyy", "MM.yyyy", "yyyy"; with hours also "hh:mm").
std::vector<TDateTick> DateTicks(const QDateTime& From, const QDateTime& To, int AxisWidth,
                                 const std::function<int(const QString&)>& TextWidth);

// Axis (over milliseconds since the epoch in UTC, as the date-time charts
// keep their x values: the moments of the model have no time zone) labelled with DateTicks for its range and
// Width.
void SetDateTicks(QCategoryAxis* Axis, int Width);
