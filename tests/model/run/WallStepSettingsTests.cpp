// The probe's wall against the infinite line source at the borehole radius
// off hourly steps with one solve each: long solver steps on a mesh whose
// ring round the probe is fine, the loads taken several times per solve
// (a new project's 60 min × 3, and × 24), a load switched on and off, and
// the step response for any step a run is given.

#include "RunFixture.h"
#include "WallMesh.h"
#include "model/fe/LineSource.h"
#include "model/run/BoreholeWall.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

using namespace runtest;

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Lambda = 2, RhoC = 2e6, Length = 100, PerMetre = 30, Radius = 0.075;
constexpr double Minute = 60, Hour = 3600, Day = 86400;

std::unique_ptr<T2DTriangleTransient> ProbeMesh(double Ring)
{
    return GeneratedProbeMesh({{0, 0}}, Ring, DefaultGridInnerArea, Lambda, RhoC, Length);
}

// 30 W/m taken out from On to Off (s, at step starts; Off 0: to the end).
struct TLoadWindow {
    double On = 0, Off = 0;
};

// The wall of every step of a run of the fixture's single probe in load
// steps of Step seconds, the ground solved every Multiplier-th, by step
// number.
std::map<int, double> WallsBySteps(double Ring, double Step, int Multiplier, double Duration, TLoadWindow W)
{
    TRunFixture f(ProbeMesh(Ring), {{0, 0}});
    f.Probe(0)->SetBoringRadius(Radius);
    TLoadObj* p = f.AddConstant(PerMetre * Length / 1000);
    const TDateTime start = EncodeDate(2021, 1, 1);
    // The window's ends half a step past a step's start: the load runs
    // from the step that starts at On to the one that ends at Off.
    if (W.On > 0) {
        p->SetUseStartDate(true);
        p->SetStartDate(start + (W.On + Step / 2) / Day);
    }
    if (W.Off > 0) {
        p->SetUseEndDate(true);
        p->SetEndDate(start + (W.Off + Step / 2) / Day);
    }
    std::map<int, double> walls;
    TFakeDisplay display;
    display.Loop = &f.Loop;
    display.OnProcess = [&](int N) { walls[N] = f.Wrapper(0)->TempWall(); };
    TModelUIScope<TRunDisplay> scope(&display);
    f.InitRun();
    f.SetTimes(start, Step, Duration, Multiplier);
    f.Loop.Run();
    return walls;
}

// The line source's mean at the borehole wall over step N (from 1) of Step
// seconds, the load on from On and off from Off.
double LineSourceWall(int N, double Step, TLoadWindow W)
{
    const double t = (N - 1) * Step;
    double rise = 0;
    if (t >= W.On) rise += InfiniteLineSourceMean(PerMetre, Lambda, RhoC, Radius, t - W.On, Step);
    if (W.Off > 0 && t >= W.Off) rise -= InfiniteLineSourceMean(PerMetre, Lambda, RhoC, Radius, t - W.Off, Step);
    return 10 - rise;
}

void ExpectLineSource(const std::map<int, double>& Walls, int First, int Last, double Step, TLoadWindow W,
                      double Within)
{
    for (int n = First; n <= Last; ++n) {
        const auto it = Walls.find(n);
        ASSERT_NE(it, Walls.end()) << "step " << n;
        EXPECT_NEAR(it->second, LineSourceWall(n, Step, W), Within) << "step " << n;
        // Heat taken out never warms the wall above the undisturbed ground.
        if ((n - 1) * Step >= W.On && (W.Off == 0 || (n - 1) * Step < W.Off))
            EXPECT_LT(it->second, 10) << "step " << n;
    }
}

} // namespace

// One solve a day where the ring is 0.2 m (0.5 m): the Crank–Nicolson step
// is some seven (two) times the probe node's own time constant and swung
// from day to day, −8.00, −3.13, −7.43 K on days 2–4 against the line
// source's −4.70, −5.32, −5.72 K. Taken as implicit half steps it follows.
TEST(WallStepSettings, DailyStepsOnAFineRingFollowTheLineSource)
{
    for (const double ring : {0.2, 0.5}) {
        SCOPED_TRACE(ring);
        const std::map<int, double> walls = WallsBySteps(ring, Day, 1, 7 * Day, {});
        ExpectLineSource(walls, 2, 7, Day, {}, 0.15);
    }
}

// A new project's steps: a solve every 60 min, the loads every 20 min.
// Between solves the node stood still while the wall's response moved on:
// +0.58 K (warmer than the ground) 40 min after extraction began on the
// 0.2 m ring, and about ±1.6 K after every switch. Switched on at the start
// or after 12 h, off after 12 h: the first six hours after each.
TEST(WallStepSettings, TheWallFollowsBetweenSolves)
{
    struct Case {
        const char* Name;
        TLoadWindow W;
        int First, Last; // steps checked
    };
    const double step = 20 * Minute;
    for (const double ring : {0.2, NodeBHERadialDist0}) {
        for (const Case& c : {Case{"on at the start", {0, 12 * Hour}, 1, 18},
                              Case{"off after 12 h", {0, 12 * Hour}, 37, 54},
                              Case{"on after 12 h", {12 * Hour, 0}, 37, 54}}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", ring " << ring << " m");
            const std::map<int, double> walls = WallsBySteps(ring, step, 3, 18 * Hour, c.W);
            ExpectLineSource(walls, c.First, c.Last, step, c.W, 0.15);
        }
    }
}

// Hourly loads and one solve a day (multiplier 24): the wall was 6.4 K too
// warm at the end of the first day.
TEST(WallStepSettings, MultiplierTwentyFourFollowsOverTheFirstDays)
{
    const std::map<int, double> walls = WallsBySteps(0.2, Hour, 24, 2 * Day, {});
    ExpectLineSource(walls, 1, 48, Hour, {}, 0.15);
}

// The step response for any solver step: up to about 700 800 min several
// time constants are fitted; beyond it one is left (the fit once had a
// matrix without columns and crashed). Each response starts at the line
// source's mean over its first step (the node has not moved yet), ends at
// the steady resistance, and a run in such steps keeps the wall colder
// than the ground while heat is taken out.
TEST(WallStepSettings, TheStepResponseIsSoundForAnyStep)
{
    auto model = ProbeMesh(NodeBHERadialDist0);
    TRunFixture f(std::move(model), {{0, 0}});
    const TBoreholeWall wall(*f.Model);
    const int node = f.Wrapper(0)->NodeIndex();
    const double steady = wall.Resistance(node, Radius);
    ASSERT_LT(steady, 0.01);
    for (const double minutes : {60.0, 1440.0, 100000.0, 700800.0, 800000.0, 1e8}) {
        SCOPED_TRACE(minutes);
        const double dt = minutes * Minute;
        const TWallResponse r = wall.StepResponse(node, Radius, dt, dt);
        EXPECT_NEAR(r.Immediate, InfiniteLineSourceMean(1, Lambda * Length, RhoC * Length, Radius, 0, dt),
                    1e-12);
        EXPECT_DOUBLE_EQ(r.Steady, steady);
        ASSERT_FALSE(r.Amplitudes.empty());
        EXPECT_EQ(r.NodeAmplitudes.size(), r.Amplitudes.size());
        ASSERT_FALSE(r.LineLags.empty());
        // Weights of decaying terms, never negative: no load sequence then
        // drives the wall beyond what the answers themselves reach; and
        // beyond the horizon the wall stands apart from the node by K∞.
        double line = r.Offset, own = 0;
        for (size_t i = 0; i < r.Amplitudes.size(); ++i) {
            EXPECT_GE(r.Amplitudes[i], 0) << i;
            EXPECT_GE(r.NodeAmplitudes[i], 0) << i;
            line += r.Amplitudes[i];
            own += r.NodeAmplitudes[i];
        }
        EXPECT_NEAR(line - own, r.Steady, 1e-3 * line);
    }
    // Two steps of 800 000 min: the first is the line source's mean by
    // construction; over the second (1.5 to 3 years) the field beyond the
    // patch counts, and the wall stays within 0.5 K.
    const std::map<int, double> walls = WallsBySteps(NodeBHERadialDist0, 800000 * Minute, 1, 1600000 * Minute, {});
    ExpectLineSource(walls, 1, 1, 800000 * Minute, {}, 1e-9);
    ExpectLineSource(walls, 2, 2, 800000 * Minute, {}, 0.5);
}

// Probes whose patches are alike (here the nodes of a regular grid, away
// from its edge) share one solve, and each gets what its own patch gives.
// (The generator's meshes of a field differ from probe to probe.)
TEST(WallStepSettings, ProbesWithTheSamePatchShareTheirResponse)
{
    TRunFixture f;
    const TBoreholeWall shared(*f.Model);
    for (int i = 0; i < f.Data.Count(); ++i) {
        const TBoreholeWall own(*f.Model);
        const int node = f.Wrapper(i)->NodeIndex();
        const TWallResponse a = shared.StepResponse(node, Radius, Hour, Hour / 3);
        const TWallResponse b = own.StepResponse(node, Radius, Hour, Hour / 3);
        EXPECT_NEAR(a.Steady, b.Steady, 1e-9 * std::abs(b.Steady) + 1e-12) << i;
        EXPECT_NEAR(a.Immediate, b.Immediate, 1e-12) << i;
        EXPECT_EQ(a.Amplitudes, b.Amplitudes) << i;
    }
    EXPECT_EQ(shared.SolvedResponses(), 1);
}

// The generator's mesh of a field gives each probe a patch of its own: the
// responses solved ahead side by side are the very ones each probe's own
// solve gives, for any number of threads; a stop ends them with none kept.
TEST(WallStepSettings, ResponsesSolvedAheadSideBySideAreEachProbesOwn)
{
    const std::vector<QPointF> probes{{0, 0}, {6, 0}, {0, 6}, {6, 6}, {12, 3}};
    const auto mesh = GeneratedProbeMesh(probes, 1.0, DefaultGridInnerArea, Lambda, RhoC, Length);
    std::vector<TWallRequest> requests;
    for (const QPointF& p : probes) requests.push_back({mesh->FindNode(p.x(), p.y()), Radius});
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const TBoreholeWall ahead(*mesh);
        std::vector<std::pair<int, int>> shown;
        ASSERT_TRUE(ahead.Prepare(requests, Hour, Hour / 3, threads, [&](int Done, int Total) {
            shown.emplace_back(Done, Total);
            return true;
        }));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), std::make_pair(0, 10));
        EXPECT_EQ(shown.back(), std::make_pair(10, 10));
        for (size_t k = 1; k < shown.size(); ++k)
            EXPECT_LE(double(shown[k - 1].first) / shown[k - 1].second, double(shown[k].first) / shown[k].second);
        EXPECT_EQ(ahead.SolvedResponses(), 5);
        for (const TWallRequest& r : requests) {
            const TWallResponse a = ahead.StepResponse(r.Node, Radius, Hour, Hour / 3);
            const TWallResponse b = TBoreholeWall(*mesh).StepResponse(r.Node, Radius, Hour, Hour / 3);
            EXPECT_EQ(a.Steady, b.Steady);
            EXPECT_EQ(a.Immediate, b.Immediate);
            EXPECT_EQ(a.Amplitudes, b.Amplitudes);
            EXPECT_EQ(a.NodeAmplitudes, b.NodeAmplitudes);
            EXPECT_FALSE(a.Amplitudes.empty());
        }
        EXPECT_EQ(ahead.SolvedResponses(), 5);

        const TBoreholeWall stopped(*mesh);
        int calls = 0;
        EXPECT_FALSE(stopped.Prepare(requests, Hour, Hour / 3, threads, [&](int, int) { return ++calls < 2; }));
        EXPECT_EQ(stopped.SolvedResponses(), 0);
    }
}

#endif
