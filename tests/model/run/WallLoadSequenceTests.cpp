// The probe's wall against the superposed infinite line source at the
// borehole radius where the load changes between the load steps of one
// solve: hourly loads and daily solves, loads switched on and off in
// periods that do not divide the solve, on the default mesh and on rings of
// 0.2 and 0.5 m round the probe.

#include "RunFixture.h"
#include "WallMesh.h"
#include "model/fe/LineSource.h"
#include "model/run/BoreholeWall.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace runtest;

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Lambda = 2, RhoC = 2e6, Length = 100, PerMetre = 30, Radius = 0.075;
constexpr double Minute = 60, Hour = 3600, Day = 86400;

// 30 W/m taken out for On seconds, then nothing for Off seconds, over and
// over from the start.
struct TSwitching {
    double On = 0, Off = 0;
    // W/m at time T (s): what the load step that ends at T takes.
    double At(double T) const
    {
        const double phase = std::fmod(T, On + Off);
        return phase < On ? PerMetre : 0;
    }
};

struct TLoadRun {
    std::map<int, double> Walls; // by load step, from 1
    std::vector<double> Loads;   // W/m of each load step, from 1
};

// A run of one probe whose loads follow S from a time series, in load steps
// of Step seconds, the ground solved every Multiplier-th.
TLoadRun RunSwitching(double Ring, double Step, int Multiplier, double Duration, const TSwitching& S)
{
    TRunFixture f(GeneratedProbeMesh({{0, 0}}, Ring, DefaultGridInnerArea, Lambda, RhoC, Length), {{0, 0}});
    f.Probe(0)->SetBoringRadius(Radius);
    TLoadObj* p = f.AddProfile(ltFile);
    const TDateTime start = EncodeDate(2021, 1, 1);
    // Each switch half a load step late: the step that ends after it takes it,
    // as the load steps read the series at their ends.
    TLoadRun run;
    double last = -1;
    for (int n = 1; n * Step <= Duration + 1e-6; ++n) {
        const double q = S.At(n * Step - Step / 2);
        run.Loads.push_back(q);
        if (q != last) p->AddPoint(start + (n * Step - Step / 2) / Day, q * Length / 1000);
        last = q;
    }
    TFakeDisplay display;
    display.Loop = &f.Loop;
    // Only the steps: a slow start shows its progress before the first.
    display.OnProcess = [&](int N) {
        if (N > 0) run.Walls[N] = f.Wrapper(0)->TempWall();
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.InitRun();
    f.SetTimes(start, Step, Duration, Multiplier);
    f.Loop.Run();
    return run;
}

// The line source's mean at the wall over load step N (from 1), every change
// of the loads superposed.
double LineSourceWall(const std::vector<double>& Loads, int N, double Step)
{
    double rise = 0, before = 0;
    const double t = (N - 1) * Step;
    for (int k = 1; k <= N; ++k) {
        const double q = Loads[static_cast<size_t>(k - 1)];
        if (q != before)
            rise += InfiniteLineSourceMean(q - before, Lambda, RhoC, Radius, t - (k - 1) * Step, Step);
        before = q;
    }
    return 10 - rise;
}

} // namespace

// Loads switched inside a solve set the wall loose where its answer between
// solves was fitted only from one solve step on: one solve a day of hourly
// loads, 12 h on and 12 h off, read −66 943 K on the 0.2 m ring from the
// 25th hour on; 100 h on and 4 h off +900 358 K; a 7-day solve of daily
// loads, 72 h on and 24 h off, left the wall 1 K warmer than the ground
// while heat was taken out. Each load step is checked against the line
// source over that step, and never warmer than the ground while extracting.
// Measured now: within 0.01 K on the rings at daily and 6-hour solves, 0.05
// K on the default mesh at daily solves, 0.06 K at 60 min × 3, 0.03 K at
// weekly solves.
TEST(WallLoadSequence, TheWallFollowsLoadsThatChangeInsideASolve)
{
    struct Case {
        const char* Name;
        double Ring;
        double Step; // s, the load step
        int Multiplier;
        TSwitching Load;
        double Duration;
    };
    const double ringDefault = NodeBHERadialDist0;
    const Case cases[] = {
        {"daily × 24, 12/12 h, ring 0.2 m", 0.2, Hour, 24, {12 * Hour, 12 * Hour}, 10 * Day},
        {"daily × 24, 12/12 h, ring 0.5 m", 0.5, Hour, 24, {12 * Hour, 12 * Hour}, 10 * Day},
        {"daily × 24, 12/12 h, default mesh", ringDefault, Hour, 24, {12 * Hour, 12 * Hour}, 20 * Day},
        {"daily × 24, 100/4 h, ring 0.2 m", 0.2, Hour, 24, {100 * Hour, 4 * Hour}, 20 * Day},
        {"6 h × 6, 5/1 h, ring 0.2 m", 0.2, Hour, 6, {5 * Hour, Hour}, 6 * Day},
        {"daily × 3, 8/16 h, ring 0.2 m", 0.2, 8 * Hour, 3, {8 * Hour, 16 * Hour}, 20 * Day},
        {"daily × 3, 8/16 h, default mesh", ringDefault, 8 * Hour, 3, {8 * Hour, 16 * Hour}, 20 * Day},
        {"60 min × 3, 1 h 20 / 1 h 40, ring 0.2 m",
         0.2,
         20 * Minute,
         3,
         {80 * Minute, 100 * Minute},
         2 * Day},
        {"60 min × 3, 1 h 20 / 1 h 40, default mesh",
         ringDefault,
         20 * Minute,
         3,
         {80 * Minute, 100 * Minute},
         2 * Day},
        {"7 d × 7, 72/24 h, default mesh", ringDefault, Day, 7, {72 * Hour, 24 * Hour}, 70 * Day},
        {"7 d × 100, 240/240 h, default mesh",
         ringDefault,
         7 * Day / 100,
         100,
         {240 * Hour, 240 * Hour},
         70 * Day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLoadRun run = RunSwitching(c.Ring, c.Step, c.Multiplier, c.Duration, c.Load);
        ASSERT_EQ(run.Walls.size(), run.Loads.size());
        for (const auto& [n, wall] : run.Walls) {
            const double reference = LineSourceWall(run.Loads, n, c.Step);
            EXPECT_NEAR(wall, reference, 0.15) << "load step " << n;
            if (run.Loads[static_cast<size_t>(n - 1)] > 0) {
                EXPECT_LT(wall, 10) << "load step " << n;
            }
        }
    }
}

#endif
