// A probe's wall refitted for another step keeps, term by term, what its
// loads so far left in it: a time constant the old fit had as well (to a
// relative 1e-9) goes on where it stood, one new to the fit starts settled
// at the last load, and the last load stays the one the next change is
// measured from.

#include "model/probes/BHEObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(WallCarry, TermsCommonToBothFitsGoOnAndNewOnesStartSettled)
{
    TBHE probe;
    TBHEDataWrapper w(&probe);
    const std::vector<double> oldTau{1800, 5400, 16200};
    w.SetWallAmplitudes({1, 1, 1}, {1, 1, 1});
    // 10 W for one step, solved: each term holds 10·d_i of the load's
    // change, in the loads' sums and in the solves' alike.
    const std::vector<double> d{0.5, 0.8, 0.9};
    w.SetStepLoad(10);
    w.AdvanceWall(d, 3600);
    w.WallNodeSolved(d);

    // 5400 s (to within its last bits) and 16200 s stay, 48600 s is new.
    const std::vector<double> newTau{5400 * (1 + 1e-12), 16200, 48600};
    w.CarryWall(oldTau, newTau, {2, 3, 5}, {7, 11, 13});
    const double node = 7 * (10 - 10 * d[1]) + 11 * (10 - 10 * d[2]) + 13 * 10;
    EXPECT_NEAR(w.WallShift(), 2 * (10 - 10 * d[1]) + 3 * (10 - 10 * d[2]) + 5 * 10 - node, 1e-12);
    // The next step at the same load: the common terms fade from where they
    // were, the new one has nothing to fade; no solve, so the node's answer
    // stays.
    const std::vector<double> e{0.7, 0.6, 0.95};
    w.SetStepLoad(10);
    w.AdvanceWall(e, 3600);
    const double expected = 2 * (10 - 10 * d[1] * e[0]) + 3 * (10 - 10 * d[2] * e[1]) + 5 * 10;
    EXPECT_NEAR(w.WallShift(), expected - node, 1e-12);

    // A load change afterwards reaches every term, the new one included.
    w.SetStepLoad(4);
    w.AdvanceWall({1, 1, 1}, 3600);
    const double changed =
        2 * (4 - (10 * d[1] * e[0] - 6)) + 3 * (4 - (10 * d[2] * e[1] - 6)) + 5 * (4 - (0 - 6));
    EXPECT_NEAR(w.WallShift(), changed - node, 1e-12);
}
