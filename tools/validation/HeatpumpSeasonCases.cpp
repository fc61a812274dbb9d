// The program's example heat pump over a year with a heating and a cooling
// season, at daily steps, against the same project solved every hour: the
// coldest fluid into the probes of each day. And a project whose hourly run
// comes within about half a kelvin of the fluid's limit, where a run stops:
// which of the step settings go through the year.

#include <QDate>
#include <QLocale>

#include "model/base/KPError.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"
#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace validation {
namespace {

constexpr double Hour = 3600, Day = 86400;
constexpr int Days = 365;
constexpr double FluidLimit = -10; // °C, the run stops below it (propylene glycol)

// kWh a day from the day on, negative for cooling.
struct TSeasonPoint {
    int Day, Month;
    double KWh;
};

const TSeasonPoint Seasons[] = {{1, 1, 220},  {1, 3, 170}, {1, 4, 110},  {1, 5, 0},
                                {1, 6, -110}, {15, 9, 90}, {1, 11, 170}, {1, 12, 210}};

double Demand(int DayOfYear)
{
    // Days of 2021 from 1: the points' days in that year.
    static const int MonthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    double kwh = Seasons[std::size(Seasons) - 1].KWh;
    for (const TSeasonPoint& p : Seasons)
        if (MonthStart[p.Month - 1] + p.Day <= DayOfYear) kwh = p.KWh;
    return kwh;
}

struct TSeasonProject {
    int Probes;    // in a row, 6 m apart
    double Length; // m
};

// Sized so that the hourly run's coldest fluid stays some 3 K above the
// limit, and one whose hourly run comes within half a kelvin of it.
constexpr TSeasonProject Sized = {3, 80}, Tight = {3, 62};

struct TSeasonRun {
    // °C into the probes, the coldest and the warmest of each day the pump
    // ran; NaN: it did not.
    std::vector<double> Coldest, Warmest;
    double StoppedAt = NAN;        // s, the end of the step where the run stopped; NaN: it went through
    double Heated = 0, Cooled = 0; // kWh the building got
};

TSeasonRun RunSeasons(const TSeasonProject& P, TStepSetting S)
{
    TGround g;
    g.Thickness = P.Length;
    std::vector<QPointF> probes;
    for (int i = 0; i < P.Probes; ++i) probes.emplace_back(6.0 * i, 0);
    TFieldRun f(probes, g);
    TThermModel& m = f.Model();
    m.SetFluid(flPE25);
    m.SetFluxFluid(0.8 * P.Probes / Hour);
    TLoadObj* profile = f.Project().LoadProfile();
    profile->SetLoadType(ltYearProfile);
    for (const TSeasonPoint& p : Seasons) profile->AddPoint(p.Day, p.Month, p.KWh);
    TSeasonRun run;
    run.Coldest.assign(Days, std::numeric_limits<double>::infinity());
    run.Warmest.assign(Days, -std::numeric_limits<double>::infinity());
    // Only a step in which the pump ran sends fluid into the probes.
    const TEnergyCounter& served = m.MainLoop()->TotalEnergy();
    double before = 0;
    const auto note = [&](double T) {
        const double now = served.Cool() - served.Heat();
        const bool ran = now != before;
        before = now;
        const auto day = static_cast<size_t>((T - 1) / Day);
        const TBHEDataWrapper* w = m.BHEDataList().ItemAs<TBHEDataWrapper>(0);
        if (!ran || day >= run.Coldest.size()) return;
        run.Coldest[day] = std::min(run.Coldest[day], w->TempIn());
        run.Warmest[day] = std::max(run.Warmest[day], w->TempIn());
    };
    try {
        f.Run(S, Days, note);
    } catch (const EKPError& e) {
        // The fluid's limit is the run's own stop, which the table shows;
        // anything else is a fault of the case.
        if (!e.Message().contains(QStringLiteral("unter -10 °C"))) throw;
        run.StoppedAt = m.MainLoop()->TimeEngine().CurrentTime();
    }
    for (std::vector<double>* days : {&run.Coldest, &run.Warmest})
        for (double& c : *days)
            if (std::isinf(c)) c = NAN;
    run.Heated = -served.Heat();
    run.Cooled = served.Cool();
    return run;
}

// The coldest of the year and its day (from 1).
std::pair<double, int> Coldest(const TSeasonRun& R)
{
    std::pair<double, int> c = {std::numeric_limits<double>::infinity(), 0};
    for (int d = 0; d < Days; ++d)
        if (R.Coldest[d] < c.first) c = {R.Coldest[d], d + 1};
    return c;
}

// "15 Sep": the page is English.
QString DayText(int DayOfYear)
{
    return QLocale::c().toString(QDate(2021, 1, 1).addDays(DayOfYear - 1), QStringLiteral("d MMM"));
}

QString Celsius(double X)
{
    return Fixed(X, 2) + QStringLiteral(" °C");
}

// The daily run against the hourly one on a day: "−2.54 K (−1.69 °C)".
QString Against(const TSeasonRun& R, const TSeasonRun& Hourly, int DayOfYear)
{
    const double c = R.Coldest[DayOfYear - 1];
    if (&R == &Hourly) return Celsius(c);
    return Signed(c - Hourly.Coldest[DayOfYear - 1], 2) + QStringLiteral(" K (") + Celsius(c) +
           QStringLiteral(")");
}

const char* const StepNames[] = {"60 min × 1", "1440 min × 24", "1440 min × 1"};
const TStepSetting Settings[] = {{Hour, 1}, {Hour, 24}, {Day, 1}};

void SeasonTable(const TOptions& O, const std::vector<TSeasonRun>& Runs)
{
    // Heating days after a heating day, the run's first day not among them.
    int firstAfterCooling = 0;
    std::vector<int> ordinary, cooling;
    for (int d = 2; d <= Days; ++d) {
        if (Demand(d) > 0 && Demand(d - 1) > 0) ordinary.push_back(d);
        if (Demand(d) > 0 && Demand(d - 1) < 0) firstAfterCooling = d;
        if (Demand(d) < 0) cooling.push_back(d);
    }
    double heated = 0, cooled = 0;
    for (int d = 1; d <= Days; ++d) (Demand(d) > 0 ? heated : cooled) += std::abs(Demand(d));
    TTable table(
        O.Dir, QStringLiteral("pump_seasons"),
        {"steps", "coldest fluid of the year", "ordinary heating days: daily − hourly run, least … most",
         "mean", QStringLiteral("first day of the run (%1)").arg(DayText(1)),
         QStringLiteral("first heating day after the cooling months (%1)").arg(DayText(firstAfterCooling)),
         "cooling days, the warmest fluid: daily − hourly run, least … most",
         "delivered − demand: heating / cooling"});
    const TSeasonRun& hourly = Runs[0];
    for (size_t i = 0; i < Runs.size(); ++i) {
        const TSeasonRun& r = Runs[i];
        double least = std::numeric_limits<double>::infinity(), most = -least, sum = 0;
        for (const int d : ordinary) {
            const double diff = r.Coldest[d - 1] - hourly.Coldest[d - 1];
            least = std::min(least, diff);
            most = std::max(most, diff);
            sum += diff;
        }
        double coolLeast = std::numeric_limits<double>::infinity(), coolMost = -coolLeast;
        for (const int d : cooling) {
            const double diff = r.Warmest[d - 1] - hourly.Warmest[d - 1];
            coolLeast = std::min(coolLeast, diff);
            coolMost = std::max(coolMost, diff);
        }
        const auto [coldest, day] = Coldest(r);
        table.Row({QString::fromUtf8(StepNames[i]),
                   Celsius(coldest) + QStringLiteral(" (") + DayText(day) + QStringLiteral(")"),
                   i == 0 ? QString()
                          : Signed(least, 2) + QStringLiteral(" … ") + Signed(most, 2) + QStringLiteral(" K"),
                   i == 0 ? QString() : Signed(sum / double(ordinary.size()), 2) + QStringLiteral(" K"),
                   Against(r, hourly, 1), Against(r, hourly, firstAfterCooling),
                   i == 0 ? QString()
                          : Signed(coolLeast, 2) + QStringLiteral(" … ") + Signed(coolMost, 2) +
                                QStringLiteral(" K"),
                   Signed(r.Heated - heated, 3) + QStringLiteral(" / ") + Signed(r.Cooled - cooled, 3) +
                       QStringLiteral(" kWh")});
    }
    table.Save();
}

void FreezingTable(const TOptions& O, const std::vector<TSeasonRun>& Runs)
{
    TTable table(O.Dir, QStringLiteral("pump_freezing"),
                 {"steps", "run", "coldest fluid until then",
                  QStringLiteral("first day of the run (%1)").arg(DayText(1))});
    for (size_t i = 0; i < Runs.size(); ++i) {
        const TSeasonRun& r = Runs[i];
        const auto [coldest, day] = Coldest(r);
        const QString run =
            std::isnan(r.StoppedAt)
                ? QStringLiteral("through the year")
                : QStringLiteral("stopped in its step ending %1 %2:00 (day %3): the fluid below %4 °C")
                      .arg(DayText(static_cast<int>(std::floor(r.StoppedAt / Day)) + 1))
                      .arg(std::lround(std::fmod(r.StoppedAt, Day) / Hour), 2, 10, QLatin1Char('0'))
                      .arg(static_cast<int>(std::ceil(r.StoppedAt / Day)))
                      .arg(FluidLimit);
        table.Row({QString::fromUtf8(StepNames[i]), run,
                   day > 0 ? Celsius(coldest) + QStringLiteral(" (") + DayText(day) + QStringLiteral(")")
                           : QStringLiteral("–"),
                   Against(r, Runs[0], 1)});
    }
    table.Save();
}

} // namespace

void HeatpumpSeasons(const TOptions& O)
{
    std::vector<TSeasonRun> sized, tight;
    for (const TStepSetting& s : Settings) {
        sized.push_back(RunSeasons(Sized, s));
        tight.push_back(RunSeasons(Tight, s));
    }
    TTsv tsv(
        O.Dir, QStringLiteral("pump_seasons"),
        {"day", "demand", "hourly", "daily24", "daily1", "tight_hourly", "tight_daily24", "tight_daily1"});
    for (int d = 0; d < Days; ++d)
        tsv.Row({double(d + 1), Demand(d + 1), sized[0].Coldest[d], sized[1].Coldest[d], sized[2].Coldest[d],
                 tight[0].Coldest[d], tight[1].Coldest[d], tight[2].Coldest[d]});
    tsv.Save();
    SeasonTable(O, sized);
    FreezingTable(O, tight);
}

} // namespace validation
