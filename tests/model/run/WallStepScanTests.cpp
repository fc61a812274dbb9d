// The probe's wall against the superposed line source at the borehole
// radius over the steps a run accepts: a constant load at solve steps from
// 0.1 min to 30 days, taken once a solve or hour by hour, on a new
// project's mesh and on rings of 0.5 and 0.2 m round the probe; a load
// reversed or jumping at the shortest load steps; and a paused run that goes
// on with another step, both ways, paused at a solve or inside one.

#include "WallRuns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace runtest;

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Minute = 60, Hour = 3600, Day = 86400, Radius = 0.075;

double Constant(double)
{
    return WallPerMetre;
}

// Switched on for On seconds, off for Off, over and over from the start.
std::function<double(double)> Switching(double On, double Off)
{
    return [=](double T) { return std::fmod(T, On + Off) < On ? WallPerMetre : 0.0; };
}

// A new value in [−30, 30] W/m every Period seconds.
std::function<double(double)> Jumping(double Period)
{
    return [=](double T) {
        std::mt19937 draw(static_cast<unsigned>(std::floor(T / Period)) + 7);
        return std::uniform_real_distribution<double>(-WallPerMetre, WallPerMetre)(draw);
    };
}

// A constant load from the start at one solve step: once a solve, or hourly
// loads where the step is whole hours. Long enough to pass the line
// source's delay at the wall and a dozen solves.
void ExpectConstantLoadAt(double Ring, double Minutes)
{
    const double dt = Minutes * Minute;
    for (const bool hourly : {false, true}) {
        if (hourly && (dt < Hour || std::fmod(dt, Hour) != 0)) continue;
        const TStepSetting s = hourly ? TStepSetting{Hour, static_cast<int>(dt / Hour)} : TStepSetting{dt, 1};
        SCOPED_TRACE(testing::Message() << Minutes << " min × " << s.Multiplier);
        const double duration = std::max({12 * dt, 2 * Hour, std::min(300 * s.Step, 10 * Day)});
        ExpectLineSourceWalls(RunProbeWalls(Ring, Radius, s, duration, Constant, s.Step), Radius, 0.15);
    }
}

const double SolveSteps[] = {0.1, 1, 10, 60, 120, 180, 720, 1080, 1440, 2880, 4320, 10080, 43200};

} // namespace

// Crank–Nicolson solves somewhat shorter than the probe node's own time
// constant swung at the node with a constant load: on the default mesh at 3
// days × 72 the wall missed the line source by 0.62 K, at 2 days 0.34 K; on
// the 0.5 m ring at 12 h 0.31 K, on the 0.2 m ring at 3 h 0.53 K. And the
// node's own answer was taken from sub-steps of an hour, not from the run's
// own steps.
TEST(WallStepScan, AConstantLoadFollowsTheLineSourceOnTheDefaultMesh)
{
    for (const double minutes : SolveSteps) ExpectConstantLoadAt(NodeBHERadialDist0, minutes);
}

TEST(WallStepScan, AConstantLoadFollowsTheLineSourceOnAHalfMetreRing)
{
    for (const double minutes : SolveSteps) ExpectConstantLoadAt(0.5, minutes);
}

TEST(WallStepScan, AConstantLoadFollowsTheLineSourceOnAFineRing)
{
    for (const double minutes : SolveSteps) ExpectConstantLoadAt(0.2, minutes);
}

// The line source at the wall answers a change only after about r_b²/(4α)
// (23 min at 0.075 m), decaying terms at once: a reversal from 30 W/m taken
// out to 30 W/m put in at load steps of 6 s left the wall 0.26 K off 15 min
// later (0.28 K at r_b 0.06 m, 0.22 K at 0.1 m), loads jumping every 5 min
// missed by 0.19 K, a load switched on from rest 0.13 K. At solves of 6 s
// the node's own answer came off exactly only over the first solves, the
// wall a little warmer than the ground a few minutes after the start (0.3
// mK at r_b 0.1 m).
TEST(WallStepScan, TheShortestLoadStepsFollowTheLineSource)
{
    struct Case {
        const char* Name;
        TStepSetting Steps;
        double Duration;
        std::function<double(double)> Load;
    };
    const Case cases[] = {
        {"6 s × 1, from the start", {6, 1}, 2 * Hour, Constant},
        {"10 min × 100, reversed after 3 h", {6, 100}, 6 * Hour, [](double T) { return T < 3 * Hour ? 30.0 : -30.0; }},
        {"10 min × 100, switched on after 1 h", {6, 100}, 3 * Hour, [](double T) { return T < Hour ? 0.0 : 30.0; }},
        {"60 min × 12, jumping every 5 min", {5 * Minute, 12}, 2 * Day, Jumping(5 * Minute)},
        {"60 min × 12, reversed after 12 h", {5 * Minute, 12}, Day, [](double T) { return T < 12 * Hour ? 30.0 : -30.0; }},
    };
    for (const double radius : {0.06, 0.075, 0.1})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", r_b " << radius << " m");
            ExpectLineSourceWalls(RunProbeWalls(NodeBHERadialDist0, radius, c.Steps, c.Duration, c.Load, c.Steps.Step),
                                  radius, 0.15);
        }
}

// A paused run that goes on with another step: the node's answer to the
// loads before the change was read from the new step's fit at times it was
// never fitted to. A switch 20 min before the change from 60 min × 3 to
// 1440 × 24 missed by 2.6 K, warmer than the ground while heat was taken
// out; 60 min × 1 to 30 d × 100 missed by 0.42 K with a constant load and
// 2.9 K with a load of 5 h on and 3 h off; random hourly loads 0.48 K. Each
// change both ways, on a new project's mesh and on a 0.2 m ring.
TEST(WallStepScan, APausedRunFollowsTheLineSourceAfterItsStepChanged)
{
    struct Case {
        const char* Name;
        TStepSetting Before, After;
        int PauseAfter;
        double Duration, Fine;
        std::function<double(double)> Load;
    };
    const Case cases[] = {
        {"60 min × 3, 20 min after a switch, to 1440 × 24", {20 * Minute, 3}, {Hour, 24}, 73, 8 * Day, 20 * Minute,
         Switching(12 * Hour, 12 * Hour)},
        {"1440 × 24, 5 h into a solve, to 60 min × 3", {Hour, 24}, {20 * Minute, 3}, 245, 14 * Day, 20 * Minute,
         Switching(12 * Hour, 12 * Hour)},
        {"60 min × 1 to 30 d × 100", {Hour, 1}, {7.2 * Hour, 100}, 240, 50 * Day, 12 * Minute, Constant},
        {"30 d × 100, 3 load steps into a solve, to 60 min × 1", {7.2 * Hour, 100}, {Hour, 1}, 3, 12 * Day,
         12 * Minute, Constant},
        {"60 min × 1 to 30 d × 100, 5/3 h", {Hour, 1}, {7.2 * Hour, 100}, 240, 50 * Day, 12 * Minute,
         Switching(5 * Hour, 3 * Hour)},
        {"30 d × 100 to 60 min × 1, 5/3 h", {7.2 * Hour, 100}, {Hour, 1}, 3, 12 * Day, 12 * Minute,
         Switching(5 * Hour, 3 * Hour)},
        {"60 min × 1 to 1440 × 24, random hourly", {Hour, 1}, {Hour, 24}, 240, 20 * Day, Hour, Jumping(Hour)},
        {"1440 × 24, 5 h into a solve, to 60 min × 1, random hourly", {Hour, 24}, {Hour, 1}, 245, 20 * Day, Hour,
         Jumping(Hour)},
        {"1440 × 48, 7 load steps into a solve, to 60 min × 12", {30 * Minute, 48}, {5 * Minute, 12}, 7, 4 * Day,
         5 * Minute, Switching(12 * Hour, 12 * Hour)},
        {"60 min × 12 to 1440 × 48", {5 * Minute, 12}, {30 * Minute, 48}, 290, 6 * Day, 5 * Minute,
         Switching(12 * Hour, 12 * Hour)},
    };
    for (const double ring : {NodeBHERadialDist0, 0.2})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", ring " << ring << " m");
            const std::vector<TWallStep> steps =
                RunProbeWalls(ring, Radius, c.Before, c.Duration, c.Load, c.Fine, c.PauseAfter, c.After);
            ASSERT_GT(steps.size(), size_t(c.PauseAfter));
            ExpectLineSourceWalls(steps, Radius, 0.15);
        }
}

#endif
