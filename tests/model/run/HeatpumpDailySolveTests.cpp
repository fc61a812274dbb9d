// A heat pump at one solve a day against the same project solved every hour:
// the pump runs for part of each day, so its load changes inside the day's
// solve (hourly load steps) or it runs for part of the one step (daily load
// steps). The fluid of such a step comes from the wall's answer over the
// time the pump runs; the building still gets its demand.

#include "RunFixture.h"
#include "WallMesh.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <utility>

using namespace runtest;

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Lambda = 4, RhoC = 2.2e6, Length = 100;
constexpr double Hour = 3600, Day = 86400;
constexpr int Days = 20;

struct TPumpRun {
    std::map<int, double> Coldest; // °C into the probe, by day from 1
    double Delivered = 0;          // kWh the building got
    bool Finished = false;
};

// The example heat pump at two fifths of its size, about right for one
// probe of 100 m, on ground of 4 W/(m·K), RB 0.05 m·K/W, propylene glycol.
TPumpRun RunPump(double Ring, double Step, int Multiplier, double Demand)
{
    TRunFixture f(GeneratedProbeMesh({{0, 0}}, Ring, DefaultGridInnerArea, Lambda, RhoC, Length), {{0, 0}});
    f.Fluid = flPE25;
    f.Probe(0)->SetBoringRadius(0.075);
    f.Probe(0)->SetRB(0.05);
    f.AddYearProfile(Demand);
    constexpr double Scale = 0.4;
    f.HeatPump = std::make_unique<THeatpump>(QStringLiteral("HP"), 35, 0.1, 4.6, 0.35 * Scale, 14.5 * Scale,
                                             -0.2, 9.0, -0.15 * Scale, 20.0 * Scale, 18);
    f.Loop.SetHeatPump(f.HeatPump.get());
    TPumpRun run;
    TFakeDisplay display;
    display.Loop = &f.Loop;
    // Only the steps: a slow start shows its progress before the first.
    display.OnProcess = [&](int N) {
        if (N < 1) return;
        const int day = 1 + static_cast<int>((N - 1) * Step / Day);
        auto [it, added] = run.Coldest.emplace(day, std::numeric_limits<double>::infinity());
        it->second = std::min(it->second, f.Wrapper(0)->TempIn());
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.InitRun();
    f.SetTimes(EncodeDate(2021, 1, 1), Step, Days * Day, Multiplier);
    try {
        f.Loop.Run();
    } catch (const EKPError& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    run.Finished = f.Loop.TimeEngine().Finished();
    run.Delivered = -f.Loop.TotalEnergy().Heat();
    return run;
}

} // namespace

// With one solve a day the run stopped on the second day: the fluid would
// have met the probe at −168 °C (hourly loads in a daily solve on the
// 0.2 m ring) or −15.4 °C (daily steps on the default mesh, the fluid taken
// from a whole day at full power where the pump ran three hours). Hourly
// loads in a daily solve give the hourly run's coldest fluid of each day
// (within 0.005 K); daily steps give the mean over the hours the pump runs,
// warmer than the hourly run's coldest hour by up to 0.4 K (3 h a day) and
// 0.6 K (10 h), never colder.
TEST(HeatpumpDailySolve, TheColdestFluidOfEachDayFollowsAnHourlyRun)
{
    struct Case {
        const char* Name;
        double Ring;
        double Step;
        int Multiplier;
        double Demand; // kWh a day: the pump runs about 3 h, or 10 h
        // K: the daily run's coldest fluid less the hourly run's, each day.
        double Least, Most;
    };
    const Case cases[] = {
        {"1440 min × 24, ring 0.2 m, 3 h", 0.2, Hour, 24, 17, -0.02, 0.02},
        {"1440 min × 1, ring 0.2 m, 3 h", 0.2, Day, 1, 17, 0, 0.5},
        {"1440 min × 24, default mesh, 3 h", NodeBHERadialDist0, Hour, 24, 17, -0.02, 0.02},
        {"1440 min × 1, default mesh, 3 h", NodeBHERadialDist0, Day, 1, 17, 0, 0.5},
        {"1440 min × 24, ring 0.2 m, 10 h", 0.2, Hour, 24, 60, -0.02, 0.02},
        {"1440 min × 1, default mesh, 10 h", NodeBHERadialDist0, Day, 1, 60, 0, 0.7},
    };
    std::map<std::pair<double, double>, TPumpRun> hourly;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::pair<double, double> key{c.Ring, c.Demand};
        if (!hourly.contains(key)) hourly[key] = RunPump(c.Ring, Hour, 1, c.Demand);
        const TPumpRun& reference = hourly[key];
        ASSERT_TRUE(reference.Finished);
        const TPumpRun run = RunPump(c.Ring, c.Step, c.Multiplier, c.Demand);
        ASSERT_TRUE(run.Finished);
        EXPECT_NEAR(run.Delivered, Days * c.Demand, 1e-9 * Days * c.Demand);
        EXPECT_NEAR(reference.Delivered, Days * c.Demand, 1e-9 * Days * c.Demand);
        ASSERT_EQ(run.Coldest.size(), static_cast<size_t>(Days));
        for (int d = 1; d <= Days; ++d) {
            const double warmer = run.Coldest.at(d) - reference.Coldest.at(d);
            EXPECT_GE(warmer, c.Least) << "day " << d;
            EXPECT_LE(warmer, c.Most) << "day " << d;
        }
    }
}

#endif
