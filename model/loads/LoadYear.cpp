#include "model/loads/LoadYear.h"

#include "model/loads/LoadObject.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// Where a moment falls on the days of Year: day d of the year (1-based) is
// centred on d - 1, as the bars of a year profile are.
double YearPosition(TDateTime T, int Year)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(T, y, m, d);
    const int day = QDate(Year, m, std::min(d, DaysInAMonth(Year, m))).dayOfYear();
    return day - 1.5 + (T - std::floor(T));
}

int DaysOfYear(int Year) { return IsLeapYear(Year) ? 366 : 365; }

TYearDemand YearProfileDemand(const TLoadObj& Load, int Year)
{
    TYearDemand r{true, 0, 0};
    const TDateTime first = EncodeDate(Year, 1, 1);
    for (int i = 0; i < DaysOfYear(Year); ++i) {
        const double load = Load.GetLoad(first + i);
        if (load > 0) r.Heat += load;
        if (load < 0) r.Cool += load;
    }
    return r;
}

TYearDemand ConstantDemand(const TLoadObj& Load, int Year)
{
    const double power = Load.ConstantLoad();
    TYearDemand r{true, 0, 0};
    if (std::isnan(power)) {
        r.Heat = r.Cool = power;
        return r;
    }
    double days = 0;
    for (const auto& [from, to] : ConstantLoadSpans(Load, -0.5, DaysOfYear(Year) - 0.5, Year)) days += to - from;
    const double energy = power * 24 * days;
    (power > 0 ? r.Heat : r.Cool) = energy;
    return r;
}

} // namespace

int LoadShownYear(const TLoadObj& Load, TDateTime RunStart)
{
    if (!Load.UseStartDate() || !std::isfinite(Load.StartDate())) return CommonLoadYear;
    const TDateTime from = std::isfinite(RunStart) ? std::max(Load.StartDate(), RunStart) : Load.StartDate();
    const int year = YearOf(from);
    // The dates the program's date fields take.
    return std::clamp(year, 1900, 9999);
}

std::vector<std::pair<double, double>> ConstantLoadSpans(const TLoadObj& Load, double YearStart, double YearEnd,
                                                         int Year)
{
    const std::vector<std::pair<double, double>> whole = {{YearStart, YearEnd}};
    if (!Load.UseStartDate() || !Load.UseEndDate()) return whole;
    const TDateTime start = Load.StartDate(), end = Load.EndDate();
    if (!std::isfinite(start) || !std::isfinite(end) || end <= start) return {};
    if (end - start >= YearEnd - YearStart) return whole;
    const double a = YearPosition(start, Year), b = YearPosition(end, Year);
    if (a < b) return {{a, b}};
    // Over the turn of the year: the end of one year and the start of the next.
    return {{a, YearEnd}, {YearStart, b}};
}

TYearDemand LoadYearDemand(const TLoadObj& Load, int Year)
{
    switch (Load.LoadType()) {
    case ltYearProfile: return YearProfileDemand(Load, Year);
    case ltConstant: return ConstantDemand(Load, Year);
    case ltMonthProfile: return {true, Load.HeatDemandPerYear(), Load.CoolDemandPerYear()};
    case ltFile: break;
    }
    return {};
}
