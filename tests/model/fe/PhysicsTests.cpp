// The transient solve against the infinite line source.

#include "FETestUtils.h"
#include "model/fe/LineSource.h"

#include <cmath>
#include <numbers>

namespace {

// A disc around the origin: the centre node, then rings of Sectors nodes at
// the given radii; neighbouring rings are joined by split quadrilaterals.
void BuildDisc(TNumModel& Model, const std::vector<double>& Radii, int Sectors, const TLayer& L)
{
    AddNode(Model, 0, 0);
    for (double r : Radii)
        for (int j = 0; j < Sectors; ++j) {
            const double phi = 2 * std::numbers::pi * j / Sectors;
            AddNode(Model, r * std::cos(phi), r * std::sin(phi));
        }
    auto node = [&](int ring, int j) { return 1 + ring * Sectors + (j % Sectors); };
    for (int j = 0; j < Sectors; ++j) AddTriangle(Model, 0, node(0, j), node(0, j + 1), L);
    for (int ring = 0; ring + 1 < static_cast<int>(Radii.size()); ++ring)
        for (int j = 0; j < Sectors; ++j) {
            AddTriangle(Model, node(ring, j), node(ring + 1, j), node(ring + 1, j + 1), L);
            AddTriangle(Model, node(ring, j), node(ring + 1, j + 1), node(ring, j + 1), L);
        }
}

}  // namespace

TEST(FEPhysics, LineSourceReference)
{
    // The reference values the comparison below rests on.
    EXPECT_NEAR(InfiniteLineSource(30, 2, 2e6, 1, 30 * 86400.0), 2.2151, 5e-5);
    EXPECT_NEAR(InfiniteLineSource(30, 2, 2e6, 3, 30 * 86400.0), 0.3284, 5e-5);
    EXPECT_NEAR(E1(1), 0.219383934395520, 1e-14);
    EXPECT_NEAR(E1(10), 4.15696892968532e-6, 1e-19);
    // The mean over a span against Simpson's rule of the values, from the
    // start (where the wall of 0.075 m warms fastest) and a month on.
    for (const double from : {0.0, 30 * 86400.0})
        for (const double span : {600.0, 3600.0, 86400.0}) {
            const int n = 2000;
            double sum = 0;
            for (int k = 0; k <= n; ++k) {
                const double w = k == 0 || k == n ? 1 : k % 2 ? 4 : 2;
                sum += w * InfiniteLineSource(30, 2, 2e6, 0.075, from + span * k / n);
            }
            EXPECT_NEAR(InfiniteLineSourceMean(30, 2, 2e6, 0.075, from, span), sum / (3 * n), 1e-6)
                << from << " s + " << span << " s";
        }
}

TEST(FEPhysics, InfiniteLineSource)
{
    const double lambda = 2, rhoC = 2e6, height = 100, power = 30 * height;
    const double t = 30 * 86400.0;
    // Refined toward the sink, 6.25 cm apart where the comparison is made,
    // then coarser out to where the edge stays cold. The tail at 10 m is the
    // sensitive part: at 12.5 cm spacing or 32 sectors it misses by several per cent.
    std::vector<double> radii;
    for (double r = 0.02; r < 1; r *= 1.3) radii.push_back(r);
    for (int k = 0; k <= 184; ++k) radii.push_back(1 + 0.0625 * k);
    for (double r = 12.5 * 1.05; r < 120; r *= 1.05 + 0.01 * (r > 20)) radii.push_back(r);
    T2DTriangleTransient model;
    BuildDisc(model, radii, 64, TLayer{lambda * height, 0, 1e30, rhoC * height});
    model.InitNodeParams(10, 10);
    TNode* sink = model.GetNodes(0);
    sink->SetBorderCondition(bc2FixedFlow);
    sink->SetQ(-power);
    model.SetDeltaTime(7200);
    for (double elapsed = 0; elapsed < t - 1; elapsed += model.DeltaTime()) model.Solve();

    for (double r : {2.0, 5.0, 10.0}) {
        SCOPED_TRACE(r);
        double f = 0;
        ASSERT_TRUE(model.GetFValueAt(r, 0, false, f));
        const double expected = -InfiniteLineSource(power / height, lambda, rhoC, r, t);
        EXPECT_NEAR(f - 10, expected, 0.02 * std::fabs(expected));
    }
}

// The disc of the line-source test gives the same temperatures with the
// symmetric solve as with the general LU of the whole system.
TEST(FEPhysics, LineSourceDiscAgreesWithTheGeneralSolve)
{
    std::vector<double> radii;
    for (double r = 0.02; r < 1; r *= 1.3) radii.push_back(r);
    for (double r = 1; r < 60; r *= 1.15) radii.push_back(r);
    T2DTriangleTransient symmetric, general;
    for (T2DTriangleTransient* model : {&symmetric, &general}) {
        BuildDisc(*model, radii, 32, TLayer{200, 0, 1e30, 2e8});
        model->InitNodeParams(10, 10);
        model->GetNodes(0)->SetBorderCondition(bc2FixedFlow);
        model->GetNodes(0)->SetQ(-3000);
        model->SetDeltaTime(7200);
    }
    general.SetAllowSymmetricSolve(false);
    for (int s = 0; s < 48; ++s) {
        symmetric.Solve();
        general.Solve();
    }
    ASSERT_EQ(symmetric.LastSolveMethod(), TSolveMethod::Symmetric);
    ASSERT_EQ(general.LastSolveMethod(), TSolveMethod::General);
    for (int k = 0; k < symmetric.NodeCount(); ++k)
        EXPECT_NEAR(symmetric.GetNodes(k)->F(), general.GetNodes(k)->F(), 1e-10 * 10) << k;
    EXPECT_NEAR(symmetric.Quantity(), general.Quantity(), 1e-10 * std::fabs(general.Quantity()));
}
