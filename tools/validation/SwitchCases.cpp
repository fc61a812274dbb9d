// Loads that change between the load steps of one solve (multiplier > 1):
// one probe's wall against the infinite line source superposed over every
// change of load, on the default mesh and on a fine one (ring 0.2 m); and a
// heat pump, whose load changes hour by hour inside a day, at one solve a
// day against the same project solved every hour.

#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include "model/base/DateTime.h"
#include "model/base/KPError.h"
#include "model/fe/LineSource.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace validation {
namespace {

constexpr double Minute = 60;
constexpr double Hour = 3600;
constexpr double Day = 86400;
constexpr double PerMetre = 30;  // taken out while on, W/m
constexpr double DefaultRing = 1.0, FineRing = 0.2;

// 30 W/m taken out for On seconds, then nothing for Off seconds, over and
// over from the start.
struct TSwitching {
    double On = 0, Off = 0;
    // W/m taken out at time T (s).
    double At(double T) const { return std::fmod(T, On + Off) < On ? PerMetre : 0; }
};

struct TSwitchCase {
    const char* Name;  // file name
    const char* Steps;
    const char* Load;
    double Ring;
    double Step;     // s, the load step
    int Multiplier;  // load steps per solve
    TSwitching Switching;
    double Days;
};

struct TSwitchRun {
    std::vector<double> Walls;  // °C after each load step, from the first
    std::vector<double> Loads;  // W/m taken out in each load step
};

// One probe whose loads follow S from a time series: each switch half a
// load step late, so that the load step that ends after it takes it (a load
// step reads the series at its end).
TSwitchRun RunSwitching(const TGround& G, const TSwitchCase& C)
{
    TFieldRun f({{0, 0}}, G, C.Ring);
    TLoadObj* p = f.Project().LoadProfile();
    p->SetLoadType(ltFile);
    const TDateTime start = EncodeDate(2021, 1, 1);
    TSwitchRun run;
    double last = -1;
    for (int n = 1; n * C.Step <= C.Days * Day + 1e-6; ++n) {
        const double q = C.Switching.At(n * C.Step - C.Step / 2);
        run.Loads.push_back(q);
        if (q != last) p->AddPoint(start + (n * C.Step - C.Step / 2) / Day, q * G.Thickness / 1000);
        last = q;
    }
    f.Run(C.Step, C.Days, [&](double t) {
        if (t > 0) run.Walls.push_back(f.Wall(0));
    }, C.Multiplier);
    return run;
}

// The line source's mean at the wall over load step N (from 0), every change
// of load before it superposed; a temperature change, K.
double LineSourceWall(const TGround& G, const std::vector<double>& Loads, size_t N, double Step)
{
    double change = 0, before = 0;
    const double t = static_cast<double>(N) * Step;
    for (size_t k = 0; k <= N; ++k) {
        const double q = Loads[k];
        if (q != before)
            change -= InfiniteLineSourceMean(q - before, G.Lambda, G.RhoC, G.BoreRadius,
                                             t - static_cast<double>(k) * Step, Step);
        before = q;
    }
    return change;
}

QString MeshText(double Ring)
{
    return Ring == DefaultRing ? QStringLiteral("default (ring 1 m)")
                               : QStringLiteral("fine (ring %1 m)").arg(Ring);
}

QString Kelvin(double X, int Digits) { return Fixed(X, Digits) + QStringLiteral(" K"); }

// The heat pump: the program's example scaled to one probe of 100 m in
// ground of 4 W/(m·K), borehole resistance 0.05 m·K/W, 25 % propylene glycol.
struct TPumpRun {
    std::vector<double> Coldest;  // °C into the probe, the coldest of each day
    double Delivered = 0;         // kWh of heat the building got
};

TPumpRun RunPump(double Ring, double Step, int Multiplier, double DailyKWh, double Days)
{
    TGround g;
    g.Lambda = 4;
    g.RhoC = 2.2e6;
    TFieldRun f({{0, 0}}, g, Ring);
    TThermModel& m = f.Model();
    m.BHEs().ItemAs<TBHE>(0)->SetRB(0.05);
    m.SetFluid(flPE25);
    m.SetFluxFluid(0.001);
    constexpr double Scale = 0.4;
    const THeatpump pump(QStringLiteral("HP"), 35, 0.1, 4.6, 0.35 * Scale, 14.5 * Scale, -0.2, 9.0, -0.15 * Scale,
                         20.0 * Scale, 18);
    if (!m.HeatPump()) throw EKPError(QStringLiteral("The model has no heat pump."));
    m.HeatPump()->Assign(&pump);
    f.SetDailyHeating(DailyKWh);
    TPumpRun run;
    run.Coldest.assign(static_cast<size_t>(Days), std::numeric_limits<double>::infinity());
    f.Run(Step, Days, [&](double t) {
        if (t <= 0) return;
        // The run's probe data are made at its start.
        const TBHEDataWrapper* w = m.BHEDataList().ItemAs<TBHEDataWrapper>(0);
        const auto day = static_cast<size_t>((t - 1) / Day);
        if (day < run.Coldest.size()) run.Coldest[day] = std::min(run.Coldest[day], w->TempIn());
    }, Multiplier);
    run.Delivered = -m.MainLoop()->TotalEnergy().Heat();
    return run;
}

}  // namespace

void SwitchedLoads(const TOptions& O)
{
    const TGround g;
    const std::vector<TSwitchCase> cases = {
        {"switched_daily_fine", "1440 min × 24", "12 h on, 12 h off", FineRing, Hour, 24, {12 * Hour, 12 * Hour}, 20},
        {"switched_daily_default", "1440 min × 24", "12 h on, 12 h off", DefaultRing, Hour, 24,
         {12 * Hour, 12 * Hour}, 20},
        {"switched_long_fine", "1440 min × 24", "100 h on, 4 h off", FineRing, Hour, 24, {100 * Hour, 4 * Hour}, 20},
        {"switched_hourly_fine", "60 min × 3", "1 h 20 on, 1 h 40 off", FineRing, 20 * Minute, 3,
         {80 * Minute, 100 * Minute}, 2},
        {"switched_hourly_default", "60 min × 3", "1 h 20 on, 1 h 40 off", DefaultRing, 20 * Minute, 3,
         {80 * Minute, 100 * Minute}, 2},
        {"switched_weekly_default", "7 d × 7", "72 h on, 24 h off", DefaultRing, Day, 7, {72 * Hour, 24 * Hour}, 70},
    };
    TTable table(O.Dir, QStringLiteral("switched"),
                 {"steps (solve × multiplier)", "load", "mesh", "load steps", "largest difference",
                  "mean difference", "warmest wall while extracting"});
    for (const TSwitchCase& c : cases) {
        const TSwitchRun run = RunSwitching(g, c);
        TTsv tsv(O.Dir, QString::fromUtf8(c.Name), {"hours", "line_source", "program", "load"});
        double worst = 0, sum = 0, warmest = -std::numeric_limits<double>::infinity();
        for (size_t n = 0; n < run.Walls.size(); ++n) {
            const double ref = LineSourceWall(g, run.Loads, n, c.Step);
            const double wall = run.Walls[n] - g.T0;
            tsv.Row({static_cast<double>(n + 1) * c.Step / Hour, ref, wall, run.Loads[n]});
            worst = std::max(worst, std::abs(wall - ref));
            sum += wall - ref;
            if (run.Loads[n] > 0) warmest = std::max(warmest, wall);
        }
        tsv.Save();
        if (run.Walls.size() != run.Loads.size()) throw EKPError(QStringLiteral("A load step has no wall."));
        table.Row({QString::fromUtf8(c.Steps), QString::fromUtf8(c.Load), MeshText(c.Ring),
                   QString::number(run.Walls.size()), Kelvin(worst, 3),
                   Signed(sum / static_cast<double>(run.Walls.size()), 3) + QStringLiteral(" K"),
                   Signed(warmest, 2) + QStringLiteral(" K")});
    }
    table.Save();
}

void HeatpumpDailySolves(const TOptions& O)
{
    const double days = 365;
    struct TDemand {
        const char* Name;
        double KWh;  // a day
    };
    const TDemand demands[] = {{"about 3 h", 17}, {"about 10 h", 60}};
    struct TSetting {
        const char* Name;
        double Step;
        int Multiplier;
    };
    const TSetting settings[] = {{"1440 min × 24", Hour, 24}, {"1440 min × 1", Day, 1}};
    TTable table(O.Dir, QStringLiteral("pump_daily"),
                 {"heat pump runs", "mesh", "steps", "coldest fluid of the year", "daily coldest − hourly run's: "
                                                                                  "largest", "mean",
                  "heat delivered − demand"});
    TTsv tsv(O.Dir, QStringLiteral("pump_daily"),
             {"day", "hourly_3h", "daily24_3h", "daily1_3h", "hourly_10h", "daily24_10h", "daily1_10h"});
    std::vector<std::vector<double>> columns;
    for (const TDemand& d : demands) {
        for (const double ring : {DefaultRing, FineRing}) {
            const TPumpRun hourly = RunPump(ring, Hour, 1, d.KWh, days);
            const double demand = d.KWh * days;
            const auto coldest = [](const TPumpRun& R) { return *std::min_element(R.Coldest.begin(), R.Coldest.end()); };
            const auto delivered = [&](const TPumpRun& R) {
                return Signed(R.Delivered - demand, 6) + QStringLiteral(" kWh");
            };
            table.Row({QString::fromUtf8(d.Name) + QStringLiteral(" (%1 kWh a day)").arg(d.KWh), MeshText(ring),
                       QStringLiteral("60 min × 1"), Fixed(coldest(hourly), 2) + QStringLiteral(" °C"), QString(),
                       QString(), delivered(hourly)});
            if (ring == DefaultRing) columns.push_back(hourly.Coldest);
            for (const TSetting& s : settings) {
                const TPumpRun run = RunPump(ring, s.Step, s.Multiplier, d.KWh, days);
                double worst = 0, sum = 0;
                for (size_t k = 0; k < run.Coldest.size(); ++k) {
                    const double diff = run.Coldest[k] - hourly.Coldest[k];
                    if (std::abs(diff) > std::abs(worst)) worst = diff;
                    sum += diff;
                }
                const double mean = sum / static_cast<double>(run.Coldest.size());
                table.Row({QString::fromUtf8(d.Name) + QStringLiteral(" (%1 kWh a day)").arg(d.KWh), MeshText(ring),
                           QString::fromUtf8(s.Name), Fixed(coldest(run), 2) + QStringLiteral(" °C"),
                           Signed(worst, 2) + QStringLiteral(" K"), Signed(mean, 2) + QStringLiteral(" K"),
                           delivered(run)});
                if (ring == DefaultRing) columns.push_back(run.Coldest);
            }
        }
    }
    for (size_t k = 0; k < static_cast<size_t>(days); ++k) {
        std::vector<double> row = {static_cast<double>(k + 1)};
        for (const auto& c : columns) row.push_back(c[k]);
        tsv.Row(row);
    }
    tsv.Save();
    table.Save();
}

}  // namespace validation
