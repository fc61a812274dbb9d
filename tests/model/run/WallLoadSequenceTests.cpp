// The probe's wall against the superposed infinite line source at the
// borehole radius where the load changes between the load steps of one
// solve: hourly loads and daily solves, loads switched on and off in
// periods that do not divide the solve, on the default mesh and on rings of
// 0.2 and 0.5 m round the probe.

#include "WallRuns.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace runtest;

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Minute = 60, Hour = 3600, Day = 86400;

// 30 W/m taken out for On seconds, then nothing for Off seconds, over and
// over from the start.
struct TSwitching {
    double On = 0, Off = 0;
    double operator()(double T) const { return std::fmod(T, On + Off) < On ? WallPerMetre : 0; }
};

} // namespace

// Loads switched inside a solve set the wall loose where its answer between
// solves was fitted only from one solve step on: one solve a day of hourly
// loads, 12 h on and 12 h off, read −66 943 K on the 0.2 m ring from the
// 25th hour on; 100 h on and 4 h off +900 358 K; a 7-day solve of daily
// loads, 72 h on and 24 h off, left the wall 1 K warmer than the ground
// while heat was taken out. Each load step is checked against the line
// source over that step, and never warmer than the ground while extracting.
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
        ExpectLineSourceWalls(RunProbeWalls(c.Ring, 0.075, {c.Step, c.Multiplier}, c.Duration, c.Load, c.Step),
                              0.075, 0.15);
    }
}

#endif
