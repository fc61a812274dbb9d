// The probe's wall against the infinite line source at the borehole radius on
// the mesh of a new project and on finer ones (a node ring closer to the
// probe, small inner elements), where the node stands for a radius inside the
// borehole; a load switched on and off; a probe without a borehole radius;
// and a mesh so fine that the ground correction would cancel the probe's own
// borehole resistance.

#include "RunFixture.h"
#include "WallMesh.h"
#include "model/fe/LineSource.h"
#include "model/run/BoreholeWall.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace runtest;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The exponential model by hand: C·V̇ = 2000 W/K, L/RB = 1000 W/K, so the
// probe passes G = C·V̇·(1 − e^−0.5) ≈ 787 W/K from its wall to the fluid.
struct THandProbe {
    TBHE Probe;
    TBHEDataWrapper Wrapper{&Probe};
    double G = 2000 * (1 - std::exp(-0.5));
    THandProbe()
    {
        Probe.SetCasingLength(100);
        Probe.SetRB(0.1);
        Wrapper.SetFlux(0.0005);
        Wrapper.SetRhoCP(4.0e6);
        Wrapper.SetTempIn(10);
    }
};

} // namespace

// Node 12 °C, inlet 10 °C. With R = −0.5/G the fluid sees half the probe's
// own resistance to the node: Tw = (12 − 0.5·10)/0.5 = 14 °C, P = G·4 K, and
// Tw = Tn − R·P holds. With R = −2/G the ground would take more than all of
// it (the fluid warmer than the node): the share is held at a tenth,
// Tw = (12 − 0.9·10)/0.1 = 30 °C, and the conductance node to fluid 10·G.
TEST(WallLineSource, ANegativeWallResistanceByHand)
{
    struct Case {
        double RTimesG, Wall, Share;
    };
    for (const Case& c : {Case{-0.5, 14, 0.5}, Case{-2, 30, 0.1}, Case{-0.9, 30, 0.1}}) {
        SCOPED_TRACE(c.RTimesG);
        THandProbe h;
        h.Wrapper.SetWallResistance(c.RTimesG / h.G);
        h.Wrapper.CalculateTemperatureOutAtNode(12, true);
        EXPECT_NEAR(h.Wrapper.TempWall(), c.Wall, 1e-9);
        EXPECT_NEAR(h.Wrapper.Power(), h.G * (c.Wall - 10), 1e-6);
        EXPECT_NEAR(h.Wrapper.Conductance(12, true), h.G / c.Share, 1e-9 * h.G);
        EXPECT_NEAR(h.Wrapper.Power(), h.Wrapper.Conductance(12, true) * 2, 1e-6);
        if (c.Share > TBHEDataWrapper::MinNodeShare)
            EXPECT_NEAR(h.Wrapper.TempWall(), 12 - h.Wrapper.WallResistance() * h.Wrapper.Power(), 1e-9);
    }
}

#if defined(KP_TRIANGLE_EXE)

namespace {

constexpr double Lambda = 2, RhoC = 2e6, Length = 100, PerMetre = 30;
constexpr double Hour = 3600, Day = 86400;

// One probe at the origin of a new project's mesh with the node ring at Ring
// metres and inner elements of at most InnerArea m².
std::unique_ptr<T2DTriangleTransient> ProbeMesh(double Ring, double InnerArea)
{
    return GeneratedProbeMesh({{0, 0}}, Ring, InnerArea, Lambda, RhoC, Length);
}

// The wall of the last step of each of Days (ascending) in one run of the
// fixture's single probe in steps of Step seconds, from 10 °C ground.
std::vector<double> WallsAtDays(TRunFixture& F, const std::vector<int>& Days, double Step = Hour)
{
    std::vector<double> walls;
    TFakeDisplay display;
    display.Loop = &F.Loop;
    display.OnProcess = [&](int N) {
        for (const int d : Days)
            if (N == std::lround(d * Day / Step)) walls.push_back(F.Wrapper(0)->TempWall());
    };
    TModelUIScope<TRunDisplay> scope(&display);
    F.InitRun();
    F.SetTimes(EncodeDate(2021, 1, 1), Step, Days.back() * Day, 1);
    F.Loop.Run();
    EXPECT_EQ(walls.size(), Days.size());
    return walls;
}

// One probe taking 30 W/m from 10 °C ground from the start.
std::vector<double> WallTemperatures(double Ring, double InnerArea, double Radius,
                                     const std::vector<int>& Days)
{
    TRunFixture f(ProbeMesh(Ring, InnerArea), {{0, 0}});
    f.Probe(0)->SetBoringRadius(Radius);
    f.AddConstant(PerMetre * Length / 1000);
    return WallsAtDays(f, Days);
}

// The line source's mean at the borehole radius over the last step of a run
// of Days: the wall of that step.
double LineSourceWall(double Radius, int Days, double Step = Hour)
{
    return 10 - InfiniteLineSourceMean(PerMetre, Lambda, RhoC, Radius, Days * Day - Step, Step);
}

} // namespace

// 30 W/m from ground of 2 W/(m·K) and 2 MJ/(m³·K). On a finer mesh the node
// stands for a radius inside the borehole (0.038 m with the ring at 0.2 m,
// 0.084 m at 0.5 m, 0.051 m for inner elements of 0.1 m² and the ring at
// 0.3 m): the wall is warmer than the node. Without that correction the wall
// was shown 1.8 K, 0.55 K and 1.0 K too cold after 30 days; with only its
// steady part 0.5 K too cold after a day and 0.35 K after a week where the
// ring is fine and the elements beyond it are not, whose slow answer the
// step response carries. Each wall stays within 0.1 K of the line source;
// where the mesh beyond the inner region is coarse (inner elements of 0.1 m²
// give an inner region of 0.6 m) within 0.2 K after a year, as the field
// itself runs 0.17 K warm there, beyond the few metres the wall's response
// is taken from.
TEST(WallLineSource, TheWallFollowsTheLineSourceOnTheDefaultAndFinerMeshes)
{
    struct Case {
        double Ring, InnerArea;
        double Within[4]; // K at 1, 7, 30 and 365 days
    };
    const std::vector<int> days{1, 7, 30, 365};
    const double radii[2] = {0.075, 0.1};
    for (const Case& c :
         {Case{NodeBHERadialDist0, DefaultGridInnerArea, {0.1, 0.1, 0.1, 0.1}},
          Case{0.2, DefaultGridInnerArea, {0.1, 0.1, 0.1, 0.1}},
          Case{0.5, DefaultGridInnerArea, {0.1, 0.1, 0.1, 0.1}}, Case{0.3, 0.1, {0.1, 0.1, 0.1, 0.2}}}) {
        SCOPED_TRACE(testing::Message() << "ring " << c.Ring << " m, inner area " << c.InnerArea << " m²");
        std::vector<double> walls[2];
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(radii[r]);
            walls[r] = WallTemperatures(c.Ring, c.InnerArea, radii[r], days);
            ASSERT_EQ(walls[r].size(), days.size());
            for (size_t k = 0; k < days.size(); ++k)
                EXPECT_NEAR(walls[r][k], LineSourceWall(radii[r], days[k]), c.Within[k])
                    << days[k] << " days";
        }
        for (size_t k = 0; k < days.size(); ++k)
            EXPECT_NEAR(walls[0][k] - walls[1][k],
                        LineSourceWall(0.075, days[k]) - LineSourceWall(0.1, days[k]), 0.01)
                << days[k] << " days";
    }
}

// Steps of a day or five: the node's own answer is the one the run's own
// steps give, its first solves exactly; five days, which Crank–Nicolson
// swings at the node of this mesh, are taken as implicit half steps. (The
// solve's swing from step to step once left the wall 0.2 K off after two
// months.)
TEST(WallLineSource, TheWallFollowsTheLineSourceInLongSteps)
{
    const std::vector<int> days{30, 75, 365};
    for (const double step : {Day, 5 * Day}) {
        SCOPED_TRACE(step / Day);
        TRunFixture f(ProbeMesh(NodeBHERadialDist0, DefaultGridInnerArea), {{0, 0}});
        f.Probe(0)->SetBoringRadius(0.075);
        f.AddConstant(PerMetre * Length / 1000);
        const std::vector<double> walls = WallsAtDays(f, days, step);
        ASSERT_EQ(walls.size(), days.size());
        for (size_t k = 0; k < days.size(); ++k)
            EXPECT_NEAR(walls[k], LineSourceWall(0.075, days[k], step), 0.1) << days[k] << " days";
    }
}

// The load switched on after 5 days and off after 15: the wall follows the
// line source switched on and a negative one switched on at the end, a week
// after each change and a month after the last, on the default mesh and
// where the ring is fine and the elements beyond it are not.
TEST(WallLineSource, TheWallFollowsALoadSwitchedOnAndOff)
{
    const TDateTime start = EncodeDate(2021, 1, 1);
    // The window's ends between two steps' ends: the load runs from the
    // start of hour 119 to the end of hour 360.
    const double on = 119 * Hour, off = 360 * Hour;
    const std::vector<int> days{12, 22, 45};
    for (const double ring : {NodeBHERadialDist0, 0.2}) {
        SCOPED_TRACE(ring);
        TRunFixture f(ProbeMesh(ring, DefaultGridInnerArea), {{0, 0}});
        f.Probe(0)->SetBoringRadius(0.075);
        TLoadObj* p = f.AddConstant(PerMetre * Length / 1000);
        p->SetUseStartDate(true);
        p->SetStartDate(start + (on + Hour / 2) / Day);
        p->SetUseEndDate(true);
        p->SetEndDate(start + (off + Hour / 2) / Day);
        const std::vector<double> walls = WallsAtDays(f, days);
        ASSERT_EQ(walls.size(), days.size());
        for (size_t k = 0; k < days.size(); ++k) {
            const double t = days[k] * Day - Hour;
            double expected = 10 - InfiniteLineSourceMean(PerMetre, Lambda, RhoC, 0.075, t - on, Hour);
            if (t >= off) expected += InfiniteLineSourceMean(PerMetre, Lambda, RhoC, 0.075, t - off, Hour);
            EXPECT_NEAR(walls[k], expected, 0.1) << days[k] << " days";
        }
        // A month after the load ended the wall has come back most of the way.
        EXPECT_GT(walls[2], 9.5);
    }
}

// A probe of a type made in the type dialog has no borehole radius, and no
// dialog offers one. It runs with the built-in types' 0.075 m, says so in the
// run's log, and keeps its own value (its type still knows it).
TEST(WallLineSource, AProbeWithoutABoreholeRadiusRunsWithTheBuiltInTypesRadius)
{
    TGermanLocale german;
    const int days = 7;
    const double reference = WallTemperatures(NodeBHERadialDist0, DefaultGridInnerArea, 0.075, {days})[0];
    EXPECT_NEAR(reference, LineSourceWall(0.075, days), 0.1);
    for (const double radius : {NaN, 0.0, -0.075}) {
        SCOPED_TRACE(radius);
        TFakeDisplay display;
        TModelUIScope<TRunDisplay> scope(&display);
        TRunFixture f(ProbeMesh(NodeBHERadialDist0, DefaultGridInnerArea), {{0, 0}});
        f.Probe(0)->SetName(QStringLiteral("Sonde Nord"));
        f.Probe(0)->SetBoringRadius(radius);
        f.AddConstant(PerMetre * Length / 1000);
        f.InitRun();
        f.SetTimes(EncodeDate(2021, 1, 1), 3600, days * 86400.0, 1);
        f.Loop.Run();
        EXPECT_DOUBLE_EQ(f.Wrapper(0)->TempWall(), reference);
        EXPECT_LT(f.Wrapper(0)->TempWall(), f.NodeOfProbe(0)->F() - 1.5) << "the node is not the wall";
        // A slow start says first that it prepares the probes.
        EXPECT_EQ(std::count(display.LogLines.begin(), display.LogLines.end(),
                             QStringLiteral("Sonde \"Sonde Nord\": kein gültiger Bohrlochradius, mit 0,075 m gerechnet.")),
                  1);
        EXPECT_TRUE(std::isnan(radius) ? std::isnan(f.Probe(0)->BoringRadius())
                                       : f.Probe(0)->BoringRadius() == radius);
    }
}

// The ring at 0.1 m: the node stands for about 0.02 m, and the ground between
// it and the wall of 0.075 m would take more than the probe's own RB = 0.1
// m·K/W (ln(0.075/0.02)/(2π·2 W/(m·K)) ≈ 0.105 m·K/W). The correction is held
// at nine tenths of RB, the user is told, and a heat pump's circuit still
// runs with the fluid colder than the node.
TEST(WallLineSource, AMeshTooFineForTheBoreholesResistanceIsHeldAtAShareOfIt)
{
    TGermanLocale german;
    TFakeDisplay display;
    TModelUIScope<TRunDisplay> scope(&display);
    TRunFixture f(ProbeMesh(0.1, DefaultGridInnerArea), {{0, 0}});
    f.Fluid = flPE33;
    f.Probe(0)->SetBoringRadius(0.075);
    const TBoreholeWall wall(*f.Model);
    const double reff = wall.EffectiveRadius(f.Wrapper(0)->NodeIndex());
    ASSERT_LT(std::log(reff / 0.075) / (2 * std::numbers::pi * Lambda), -0.1) << reff;
    // 3 kW from the ground, 30 W/m, all day long.
    f.AddYearProfile(200);
    f.StaticHeatpump(4, 4, 20, 3);
    f.InitRun();
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 2 * 86400.0, 1);
    f.Loop.Run();
    const TBHEDataWrapper* w = f.Wrapper(0);
    EXPECT_NEAR(ProbeWallResponse(wall, *w, 3600, 3600).Response.Steady, -0.9 * 0.1 / Length, 1e-15);
    // A slow start says first that it prepares the probes.
    EXPECT_EQ(std::count_if(display.LogLines.begin(), display.LogLines.end(),
                            [](const QString& L) {
                                return L.startsWith(QStringLiteral("Sonde \"S 1\": Das Netz um die Sonde ist so "
                                                                   "fein, dass ihr Knoten für einen Radius von 0,0"));
                            }),
              1);
    EXPECT_TRUE(std::isfinite(w->TempOut()));
    EXPECT_LT(w->TempIn(), f.NodeOfProbe(0)->FA()) << "heating: the fluid is colder than the node";
    EXPECT_GT(w->TempWall(), f.NodeOfProbe(0)->FA()) << "the node stands inside the borehole";
    EXPECT_GT(w->Power(), 0);
}

#endif
