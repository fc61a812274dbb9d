// A probe's wall going on with another step keeps what its loads so far
// left: a time constant both ladders have (to a relative 1e-9) goes on
// where it stood, one new to the ladder starts settled, and the last
// changes of the load, taken exactly over lags of the old load step, are
// taken exactly over the new load step by their age, also over a run's last
// step cut short.

#include "model/fe/LineSource.h"
#include "model/probes/WallHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double T = 200, S = 2e8, Radius = 0.075;

// A kernel without terms: the line source taken by its exact lags alone,
// over a window of Lags load steps.
TWallKernel ExactKernel(double StepLength, int Lags)
{
    TWallKernel k;
    k.Transmissivity = T;
    k.Storage = S;
    k.Radius = Radius;
    k.StepLength = StepLength;
    k.Window = Lags * StepLength;
    for (int l = 0; l <= Lags; ++l) k.LineLags.push_back(InfiniteLineSourceMean(1, T, S, Radius, l * StepLength, StepLength));
    k.Immediate = k.LineLags[0];
    return k;
}

// The line source's mean over [Start, Start + Length] after the changes
// (time, W).
double LineSource(const std::vector<std::pair<double, double>>& Changes, double Start, double Length)
{
    double sum = 0;
    for (const auto& [t, q] : Changes) sum += InfiniteLineSourceMean(q, T, S, Radius, Start - t, Length);
    return sum;
}

} // namespace

TEST(WallCarry, TermsCommonToBothLaddersGoOnAndNewOnesStartSettled)
{
    TWallHistory w;
    TWallKernel k;
    k.Line = {1, 1, 1};
    k.Node = {1, 1, 1};
    const TWallSteps before({1800, 5400, 16200}, 3600);
    w.Start(k, before);
    // 10 W for one step, solved: each term holds 10·d_i of the load's
    // change, in the loads' sums and in the solves' alike.
    const std::vector<double>& d = before.Decay;
    w.Advance(10, 3600, before);
    w.Solved(d, true);

    // 5400 s (to within its last bits) and 16200 s stay, 48600 s is new.
    const TWallSteps after({5400 * (1 + 1e-12), 16200, 48600}, 3600);
    k.Line = {2, 3, 5};
    k.Node = {7, 11, 13};
    w.Carry(k, before, after);
    const std::vector<double>& g = after.StepMean;
    // The node keeps the answer of its last solve until it is solved again.
    const double node = 10 - 10 * d[0] + 10 - 10 * d[1] + 10 - 10 * d[2];
    EXPECT_NEAR(w.Shift(), 2 * g[0] * (10 - 10 * d[1]) + 3 * g[1] * (10 - 10 * d[2]) + 5 * g[2] * 10 - node, 1e-12);
    // The next step at the same load: the common terms fade from where they
    // were, the new one has nothing to fade; a solve then takes the new
    // weights.
    const std::vector<double>& e = after.Decay;
    w.Advance(10, 3600, after);
    const double line = 2 * g[0] * (10 - 10 * d[1] * e[0]) + 3 * g[1] * (10 - 10 * d[2] * e[1]) + 5 * g[2] * 10;
    EXPECT_NEAR(w.Shift(), line - node, 1e-12);
    w.Solved({0.5, 0.5, 0.5}, true);
    EXPECT_NEAR(w.Shift(), line - (7 * (10 - 5 * d[1]) + 11 * (10 - 5 * d[2]) + 13 * 10), 1e-12);
}

// 30 W switched on 20 min into a run of 20-min load steps, then steps of an
// hour from 40 min on, then a last step of 10 min: every step's wall is the
// line source's mean over that step.
TEST(WallCarry, TheLastChangesAreTakenByTheirAgeOverAnotherStep)
{
    TWallHistory w;
    const std::vector<double> tau;
    const TWallSteps short20(tau, 1200), hour(tau, 3600), cut(tau, 600);
    w.Start(ExactKernel(1200, 12), short20);
    const std::vector<std::pair<double, double>> changes{{1200, 30}};
    w.Advance(0, 1200, short20);
    w.Advance(30, 1200, short20);
    w.Carry(ExactKernel(3600, 12), short20, hour);
    double start = 2400;
    for (int n = 0; n < 6; ++n, start += 3600) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(w.Shift() + w.Kernel().Immediate * 30, LineSource(changes, start, 3600), 1e-12);
        w.Advance(30, 3600, hour);
    }
    w.Reshape(cut);
    EXPECT_NEAR(w.Shift() + InfiniteLineSourceMean(30, T, S, Radius, 0, 600), LineSource(changes, start, 600), 1e-12);
}
