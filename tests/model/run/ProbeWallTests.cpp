// The probe's wall temperature: the ground between the borehole wall and the
// radius the probe's mesh node stands for, against a hand calculation and
// against the infinite line source at the borehole radius.

#include "RunFixture.h"
#include "WallMesh.h"
#include "model/fe/LineSource.h"
#include "model/run/BoreholeWall.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace runtest;

namespace {

constexpr double Pi = std::numbers::pi;

// A centre node, a ring of Sectors nodes at R and one at Outer (beyond the
// patch), joined by triangles; transmissivity T.
std::unique_ptr<T2DTriangleTransient> RingMesh(int Sectors, double R, double Outer, double T)
{
    auto m = std::make_unique<T2DTriangleTransient>();
    m->NodesList().Add(std::make_unique<TNode>(0, 0));
    for (double r : {R, Outer})
        for (int j = 0; j < Sectors; ++j) {
            const double a = 2 * Pi * j / Sectors;
            m->NodesList().Add(std::make_unique<TNode>(r * std::cos(a), r * std::sin(a)));
        }
    auto add = [&](int a, int b, int c) {
        const int index[3] = {a, b, c};
        TNode* n[3] = {m->GetNodes(a), m->GetNodes(b), m->GetNodes(c)};
        auto e = std::make_unique<TTransientTriangle>(n[0], n[1], n[2], T, 0, 1e30, 2e8);
        e->PresetNodeIndices(index);
        e->UpdateNodeIndices(&m->NodesList());
        m->ElementsList().Add(std::move(e));
    };
    auto ring = [&](int k, int j) { return 1 + k * Sectors + j % Sectors; };
    for (int j = 0; j < Sectors; ++j) {
        add(0, ring(0, j), ring(0, j + 1));
        add(ring(0, j), ring(1, j), ring(1, j + 1));
        add(ring(0, j), ring(1, j + 1), ring(0, j + 1));
    }
    m->InitElementParams(T, 0, 1e30, 2e8, 100);
    m->InitNodeParams(10, 10);
    return m;
}

} // namespace

// A regular ring of N nodes at R round a node: each spoke conducts T·tan(π/N),
// so the node is the line source at R·exp(−2π / (N·tan(π/N))): 0.1417 m for
// twelve nodes at 1 m.
TEST(BoreholeWall, ARegularRingByHand)
{
    for (double T : {200.0, 50.0}) {
        SCOPED_TRACE(T);
        const auto mesh = RingMesh(12, 1, 8, T);
        const TBoreholeWall wall(*mesh);
        const double expected = std::exp(-2 * Pi / (12 * std::tan(Pi / 12)));
        EXPECT_NEAR(expected, 0.1417, 5e-5);
        EXPECT_NEAR(wall.EffectiveRadius(0), expected, 1e-12);
        EXPECT_NEAR(wall.Resistance(0, 0.075), std::log(expected / 0.075) / (2 * Pi * T), 1e-12);
    }
    const auto mesh = RingMesh(12, 1, 8, 200);
    const TBoreholeWall wall(*mesh);
    // A borehole wider than the node stands for: the wall is warmer than the
    // node in extraction, by the ground between 0.1417 m and 0.2 m.
    const double reff = std::exp(-2 * Pi / (12 * std::tan(Pi / 12)));
    EXPECT_NEAR(wall.Resistance(0, 0.2), std::log(reff / 0.2) / (2 * Pi * 200), 1e-12);
    EXPECT_LT(wall.Resistance(0, 0.2), -2.7e-4);
    // Without a borehole radius the node stands for the wall.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    for (double rb : {NaN, 0.0, -0.075}) EXPECT_EQ(wall.Resistance(0, rb), 0) << rb;
    // A node on the mesh's edge, and no node at all.
    EXPECT_TRUE(std::isnan(wall.EffectiveRadius(13)));
    EXPECT_EQ(wall.Resistance(13, 0.075), 0);
    EXPECT_TRUE(std::isnan(wall.EffectiveRadius(-1)));
    EXPECT_EQ(wall.Resistance(mesh->NodeCount(), 0.075), 0);
}

// The step response on the same ring (T 200 W/K, 2e8 J/(m²·K): 2 W/(m·K) and
// 2 MJ/(m³·K) over 100 m). Steady it is the resistance above; within the
// step a load begins the node has not moved yet, so the wall takes the line
// source's mean over that step alone; a probe without a borehole radius, or
// a run without a time step, gets what the steady resistance gives.
TEST(BoreholeWall, TheStepResponseByHand)
{
    const auto mesh = RingMesh(12, 1, 8, 200);
    const TBoreholeWall wall(*mesh);
    for (const double step : {3600.0, 600.0}) {
        SCOPED_TRACE(step);
        const TWallResponse r = wall.StepResponse(0, 0.075, step, step);
        EXPECT_EQ(r.Steady, wall.Resistance(0, 0.075));
        EXPECT_EQ(r.Amplitudes.size(), TBoreholeWall::TimeConstants(step).size());
        const double first = InfiniteLineSourceMean(1, 200, 2e8, 0.075, 0, step);
        EXPECT_NEAR(r.Immediate, first, 0.02 * first);
        EXPECT_LT(r.Immediate, r.Steady / 2) << "the wall follows a load within hours, not at once";
    }
    const TWallResponse none = wall.StepResponse(0, 0, 3600, 3600);
    EXPECT_EQ(none.Steady, 0);
    EXPECT_EQ(none.Immediate, 0);
    EXPECT_TRUE(none.Amplitudes.empty());
    for (const double step : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        const TWallResponse steady = wall.StepResponse(0, 0.075, step, step);
        EXPECT_EQ(steady.Immediate, steady.Steady) << step;
        EXPECT_EQ(steady.Steady, wall.Resistance(0, 0.075)) << step;
        EXPECT_TRUE(steady.Amplitudes.empty()) << step;
    }
}

#if defined(KP_TRIANGLE_EXE)

namespace {

// The mesh a new project gives its probes.
std::unique_ptr<T2DTriangleTransient> NewProjectMesh(const std::vector<QPointF>& Probes, double Lambda,
                                                     double RhoC, double Thickness)
{
    return GeneratedProbeMesh(Probes, NodeBHERadialDist0, DefaultGridInnerArea, Lambda, RhoC, Thickness);
}

// Mean over a circle of the field's change, against the line source.
double FieldError(const T2DTriangleTransient& M, double r, double Expected)
{
    double sum = 0;
    const int n = 72;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * Pi * (k + 0.5) / n;
        double f = 0;
        EXPECT_TRUE(M.GetFValueAt(r * std::cos(a), r * std::sin(a), false, f));
        sum += f - 10;
    }
    return (sum / n - Expected) / Expected;
}

} // namespace

// One probe of a new project taking 30 W/m out of ground of 2 W/(m·K) and
// 2 MJ/(m³·K) for a year in hourly steps. Its node stands for about 0.155 m
// and is 1.7 K warmer than the wall of 0.075 m; the wall temperature the run
// gives the probe must be the line source's at the borehole radius. The mesh
// is the one new projects have had, and the field around the probe stays as
// it was (the mean round the circle against the line source): at 30 days
// −8.8 %, −5.4 %, −4.5 % and +28 % at 1, 2, 3 and 5 m (where the ground has
// cooled by 0.03 K), after a year −5.6 %, −3.8 %, −2.6 % and +1.8 %.
TEST(ProbeWall, TheWallOfANewProjectsProbeFollowsTheLineSource)
{
    const double lambda = 2, rhoC = 2e6, length = 100, perMetre = 30, rb = 0.075;
    TRunFixture f(NewProjectMesh({{0, 0}}, lambda, rhoC, length), {{0, 0}});
    f.Probe(0)->SetBoringRadius(rb);
    f.AddConstant(perMetre * length / 1000);
    struct Check {
        int Days;
        double Within[4]; // relative field error at 1, 2, 3 and 5 m
    };
    const Check checks[2] = {{30, {0.095, 0.06, 0.05, 0.3}}, {365, {0.06, 0.045, 0.035, 0.025}}};
    const double radii[4] = {1, 2, 3, 5};
    int checked = 0;
    TFakeDisplay display;
    display.Loop = &f.Loop;
    // At the end of the last step of each day checked: the field then
    // stands at that day's end.
    display.OnProcess = [&](int Step) {
        for (const Check& c : checks) {
            if (Step != c.Days * 24) continue;
            SCOPED_TRACE(c.Days);
            ++checked;
            // The wall of the last step: the line source's mean over it.
            const double expected =
                10 - InfiniteLineSourceMean(perMetre, lambda, rhoC, rb, c.Days * 86400.0 - 3600, 3600);
            const TBHEDataWrapper* w = f.Wrapper(0);
            EXPECT_NEAR(w->TempWall(), expected, 0.1);
            EXPECT_LT(w->TempWall(), f.NodeOfProbe(0)->F() - 1.5) << "the node is not the wall";
            EXPECT_DOUBLE_EQ(w->DailyMinTemp(), w->TempWall()) << "the counter grid shows the wall";
            for (int k = 0; k < 4; ++k) {
                const double r = radii[k];
                const double lineSource = -InfiniteLineSource(perMetre, lambda, rhoC, r, c.Days * 86400.0);
                const double error = FieldError(*f.Model, r, lineSource);
                EXPECT_LT(std::fabs(error), c.Within[k]) << r << " m";
            }
        }
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.InitRun();
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 365 * 86400.0, 1);
    f.Loop.Run();
    EXPECT_EQ(checked, 2);
}

// Nine probes 6 m apart, each taking 30 W/m: every wall is the line source at
// the borehole radius plus those of the other eight at their distances.
TEST(ProbeWall, InAFieldEachWallFollowsTheSuperposedLineSources)
{
    const double lambda = 2, rhoC = 2e6, length = 100, perMetre = 30, rb = 0.075;
    std::vector<QPointF> probes;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) probes.emplace_back(6.0 * i, 6.0 * j);
    TRunFixture f(NewProjectMesh(probes, lambda, rhoC, length), probes);
    for (int i = 0; i < 9; ++i) f.Probe(i)->SetBoringRadius(rb);
    f.AddConstant(9 * perMetre * length / 1000);
    const int days = 60;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, days * 86400.0, 1);
    f.InitRun();
    f.Loop.Run();
    const double t = days * 86400.0 - 3600;
    for (int i : {0, 1, 4}) {
        SCOPED_TRACE(i);
        // The wall of the last step: its own line source's mean over the
        // step, the others' (metres away, barely moving) at its start.
        double expected = 10 - InfiniteLineSourceMean(perMetre, lambda, rhoC, rb, t, 3600);
        for (int j = 0; j < 9; ++j) {
            const QPointF d = probes[static_cast<size_t>(i)] - probes[static_cast<size_t>(j)];
            if (j != i) expected -= InfiniteLineSource(perMetre, lambda, rhoC, std::hypot(d.x(), d.y()), t);
        }
        EXPECT_NEAR(f.Wrapper(i)->TempWall(), expected, 0.1);
    }
}

#endif
