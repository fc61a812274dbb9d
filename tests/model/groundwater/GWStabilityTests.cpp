// The stability limits of the groundwater transport as it is coupled to the
// finite-element model: the limits by hand on a mesh of squares, and the
// coupled update itself on both sides of them.

#include "GWTestMesh.h"
#include "TestLocale.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/groundwater/GWLimitCache.h"
#include "model/groundwater/GWPeriodOperator.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace {

constexpr double Deg = std::numbers::pi / 180.0;
constexpr double Storage = 2e8;        // J/(m²·K): 2 MJ/(m³·K) over 100 m
constexpr double Transmissivity = 200; // W/K: 2 W/(m·K) over 100 m

// A fast flow: kf 1E-2, gradient 0,01, porosity 0,15 (pore velocity 57,6 m/d)
// to the east over a field of 10 m squares, the solver stepping hourly.
class GWStabilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The field starts 3 m into the first row of cells, as meshes do.
        BuildRectMesh(Model, 3, 0, 20, 12, 10, Storage);
        for (int e = 0; e < Model.ElementCount(); ++e)
            Model.Elements(e)->UpdateNodeIndices(&Model.NodesList());
        Model.InitElementParams(Transmissivity, 0, 1e30, Storage, 100);
        Model.InitNodeParams(10, 10);
        Model.SetDeltaTime(3600);
        Grid.SetModel(&Model);
        Grid.SetDirection(90 * Deg);
        Grid.SetKF(1e-2);
        Grid.SetGradient(0.01);
        Grid.SetPorosity(0.15);
        Grid.SetThickness(80);
    }

    double Gamma() const { return VolumetricHeatCapacity(flWasser, 10) * 0.15 * Grid.Thickness() / Storage; }

    // The largest deviation from 10 °C over Periods periods of the coupled
    // update, relative to the millikelvin the field starts with: at random,
    // or alternating from cell row to cell row.
    double PeakGrowth(int Periods, bool Alternating)
    {
        // The cells take the ground under them: undisturbed, not what an
        // earlier run left.
        for (int k = 0; k < Model.NodeCount(); ++k) {
            Model.GetNodes(k)->SetF(10);
            Model.GetNodes(k)->SetFA(10);
        }
        EXPECT_TRUE(Grid.GenerateOverMesh(10));
        std::mt19937 random(7);
        std::uniform_real_distribution<double> ripple(-1e-3, 1e-3);
        for (int k = 0; k < Model.NodeCount(); ++k) {
            TNode* n = Model.GetNodes(k);
            const int row =
                static_cast<int>(std::floor(Grid.WorldToGrid(n->X(), n->Y()).y / Grid.GridSize()));
            n->SetF(10 + (Alternating ? (row % 2 ? 1e-3 : -1e-3) : ripple(random)));
            n->SetFA(n->F());
        }
        const int solves = std::max(1, static_cast<int>(std::lround(Grid.TimeForGrid() / Model.DeltaTime())));
        double peak = 0;
        for (int p = 0; p < Periods && peak < 1e4; ++p) {
            // The main loop's advance, then the solves of the period.
            Grid.UpdateTemperature();
            Grid.MoveCells();
            Grid.CalculateHCapacity();
            Grid.TransferEnergy(false, Model.DeltaTime());
            for (int s = 0; s < solves; ++s) {
                Model.Solve();
                Model.ResetQGWload();
            }
            for (int k = 0; k < Model.NodeCount(); ++k)
                peak = std::max(peak, std::abs(Model.GetNodes(k)->F() - 10) / 1e-3);
        }
        return peak;
    }

    T2DTriangleTransient Model;
    TGWGrid Grid;
};

} // namespace

// γ = n·ρc_water·thickness / storage; each element needs cells of two
// element lengths along the flow or conduction over a period of 2 % of γ·h²/a;
// the period must span a solve.
TEST_F(GWStabilityTest, LimitsByHand)
{
    const double v = 1e-2 * 0.01 / 0.15, a = Transmissivity / Storage;
    const struct {
        double Direction;
        double Length; // of the squares' triangles along the flow, m
    } cases[] = {{90, 10},
                 {0, 10},
                 {45, 10 * std::numbers::sqrt2},
                 {200, 10 * (std::cos(20 * Deg) + std::sin(20 * Deg))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Direction);
        Grid.SetDirection(c.Direction * Deg);
        const TGWStabilityLimits l = GWStabilityLimits(Grid.Settings(10), Model, 3600);
        EXPECT_NEAR(l.Courant, Gamma(), 1e-12);
        EXPECT_NEAR(l.MaxThickness, 80 / Gamma(), 1e-9);
        EXPECT_NEAR(l.MinTimeForGrid, std::min(2 * c.Length / v, 0.02 * Gamma() * c.Length * c.Length / a),
                    1e-6);
    }
    // A slow flow: conduction over the period damps what the cells feed back.
    Grid.SetDirection(90 * Deg);
    Grid.SetKF(1e-5);
    EXPECT_NEAR(GWStabilityLimits(Grid.Settings(10), Model, 3600).MinTimeForGrid, 0.02 * Gamma() * 100 / a,
                1e-6);
    // The solver's step is the floor.
    EXPECT_DOUBLE_EQ(GWStabilityLimits(Grid.Settings(10), T2DTriangleTransient(), 7200).MinTimeForGrid, 7200);
}

TEST_F(GWStabilityTest, RefusalsSayWhatToChange)
{
    TLocaleScope german(QLocale::German);
    const TGWStabilityLimits l = GWStabilityLimits(Grid.Settings(10), Model, 3600);
    Grid.SetTimeForGrid(0.05 * 86400);
    const auto grows = [this] {
        return FormatFloat(QStringLiteral("0.####"), GWGrowthFactor(Grid.Settings(10), Model, 3600));
    };
    TGWRefusal r = Grid.StabilityRefusal(10, 3600);
    EXPECT_EQ(r.Field, TGWRefusal::TimeForGrid);
    // The area: cells of 2,88 m carry elements up to 1,44 m along the flow
    // (conduction alone would need 0,93 m), and a triangle of the generator
    // as long as that has at most 0,09 · 1,44² = 0,187 m². The step named is
    // measured below the sufficient 0,348 d (below).
    EXPECT_EQ(r.Message,
              QStringLiteral("Mit einem Transportschritt von 0,05 d sind die Grundwasserzellen (2,88 m) für "
                             "die Elemente des Netzes zu klein; die Temperaturen können sich aufschaukeln. "
                             "Bitte einen Transportschritt von mindestens %1 d eingeben oder das Netz feiner "
                             "erzeugen: mit einer max. Elementfläche von "
                             "höchstens 0,18 m² im inneren und äußeren Bereich ist der eingegebene Schritt "
                             "sicher möglich (gröbere Elemente können auch genügen).")
                  .arg(FloatToStr(GWShortestTransportStep(Grid.Settings(10), Model, 3600).Days)));
    EXPECT_LT(0.347 * 86400, l.MinTimeForGrid);
    Grid.SetTimeForGrid(0.348 * 86400);
    EXPECT_FALSE(Grid.StabilityRefusal(10, 3600).Refused());

    Grid.SetThickness(800);
    r = Grid.StabilityRefusal(10, 3600);
    EXPECT_EQ(r.Field, TGWRefusal::Thickness);
    EXPECT_EQ(r.Message,
              QStringLiteral("Mit einer wasserdurchströmten Mächtigkeit von 800 m nimmt das Grundwasser mehr "
                             "Wärme auf, als der Untergrund darunter speichert (Verhältnis 2,51); die "
                             "Temperaturen würden sich aufschaukeln (Wachstum je Transportschritt: %1). Bitte "
                             "höchstens 318,1 m eingeben.")
                  .arg(grows()));
    Grid.SetThickness(318.1);
    EXPECT_FALSE(Grid.StabilityRefusal(10, 3600).Refused());

    // A period the cells allow but shorter than a solver step of a day.
    Grid.SetThickness(80);
    Grid.SetTimeForGrid(0.5 * 86400);
    r = Grid.StabilityRefusal(10, 86400);
    EXPECT_EQ(r.Field, TGWRefusal::TimeForGrid);
    EXPECT_EQ(r.Message,
              QStringLiteral("Der Transportschritt (0,5 d) ist kürzer als der Zeitschritt des "
                             "Untergrundmodells (1440 min); jede Grundwasserperiode muss eine Berechnung "
                             "des Untergrunds erreichen. Bitte einen Transportschritt von mindestens 1 d "
                             "eingeben."));
}

// The steps accepted are one range: the step a refusal names is accepted,
// every longer one too, every shorter one refused, whatever step was typed
// when it was named (near the limit the measured factor comes and goes by a
// few ten-thousandths). The step named lies on the finest unit of 1, 2 or 5
// that cuts the range from the solver's step to the sufficient limit into at
// most thirty (0,04 to 0,35 d: two hundredths; 0,08 to 0,35 d: one), below
// that limit; it does not
// grow in a direct run of the coupled update, and a clearly shorter one does.
TEST_F(GWStabilityTest, TheAcceptedStepsAreOneRangeFromTheStepNamed)
{
    TLocaleScope german(QLocale::German);
    const struct {
        const char* Name;
        double Direction;
        double SolveStep; // s
        double Unit;      // d
    } cases[] = {
        {"cells too short for the elements", 90, 3600, 0.02},
        {"across the squares' diagonals", 45, 3600, 0.02},
        {"a solver step of two hours", 90, 7200, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid.SetDirection(c.Direction * Deg);
        Grid.SetTimeForGrid(0.05 * 86400);
        const TGWShortestStep shortest = GWShortestTransportStep(Grid.Settings(10), Model, c.SolveStep);
        const double named = shortest.Days;
        EXPECT_DOUBLE_EQ(shortest.Unit, c.Unit);
        EXPECT_NEAR(named / c.Unit, std::round(named / c.Unit), 1e-9);
        const double sufficient = GWStabilityLimits(Grid.Settings(10), Model, c.SolveStep).MinTimeForGrid;
        EXPECT_LT(named * 86400, sufficient);
        EXPECT_GE(named * 86400, c.SolveStep);
        // Steps typed off the units, right round the one named, and far from it.
        const double u = c.Unit;
        const double typed[] = {c.SolveStep / 86400, 0.5 * named, named - u,     named - 0.75 * u,
                                named - 0.25 * u,    named - 1e-4, named,        named + 1e-4,
                                named + 0.25 * u,    named + 0.5 * u, named + u, named + 2.5 * u,
                                sufficient / 86400 - 1e-4, sufficient / 86400, 3 * named, 50};
        for (const double days : typed) {
            SCOPED_TRACE(days);
            Grid.SetTimeForGrid(days * 86400);
            const TGWRefusal r = Grid.StabilityRefusal(10, c.SolveStep);
            EXPECT_EQ(r.Refused(), days < named);
            if (r.Refused())
                EXPECT_TRUE(r.Message.contains(
                    QStringLiteral("Bitte einen Transportschritt von mindestens %1 d eingeben").arg(FloatToStr(named))))
                    << r.Message.toStdString();
            // Named the same whatever was typed.
            EXPECT_EQ(GWShortestTransportStep(Grid.Settings(10), Model, c.SolveStep).Days, named);
        }
        if (c.SolveStep != Model.DeltaTime()) continue;
        // Against the run itself: bounded at the step named, growing at half of it.
        Grid.SetTimeForGrid(named * 86400);
        EXPECT_LT(PeakGrowth(600, false), 5);
        Grid.SetTimeForGrid(std::max(1.0, std::floor(0.5 * named * 86400 / c.SolveStep)) * c.SolveStep);
        EXPECT_GT(PeakGrowth(2400, false), 100);
    }
}

// The search reports how far it is and ends when told; an ended search is
// not remembered, and a mesh changed in place is searched anew.
TEST_F(GWStabilityTest, TheSearchReportsProgressAndEndsWhenTold)
{
    Grid.SetTimeForGrid(0.05 * 86400);
    const TGWSettings settings = Grid.Settings(10);
    GWClearLimitCache();
    std::vector<double> fractions;
    const TGWShortestStep full = GWShortestTransportStep(settings, Model, 3600, [&](double F) {
        fractions.push_back(F);
        return true;
    });
    ASSERT_FALSE(full.Cancelled);
    ASSERT_GT(fractions.size(), 10u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GE(fractions.front(), 0);
    EXPECT_LE(fractions.back(), 1);
    // Remembered: no measure, no progress.
    fractions.clear();
    EXPECT_EQ(GWShortestTransportStep(settings, Model, 3600, [&](double F) {
                  fractions.push_back(F);
                  return true;
              }).Days,
              full.Days);
    EXPECT_TRUE(fractions.empty());

    const struct {
        const char* Name;
        int Calls; // answered before the end is asked
    } ends[] = {{"at once", 0}, {"inside the first measure", 3}, {"in a later measure", 200}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.Name);
        GWClearLimitCache();
        int calls = 0;
        const TGWProgress stopping = [&](double) { return calls++ < e.Calls; };
        EXPECT_TRUE(GWShortestTransportStep(settings, Model, 3600, stopping).Cancelled);
        EXPECT_EQ(calls, e.Calls + 1);
        calls = 0;
        const TGWRefusal r = GWStabilityRefusal(settings, Model, 3600, stopping);
        EXPECT_EQ(r.Field, TGWRefusal::Cancelled);
        EXPECT_TRUE(r.Refused());
        // Not remembered: the next search measures and finds the same step.
        EXPECT_EQ(GWShortestTransportStep(settings, Model, 3600).Days, full.Days);
    }

    // The same mesh built again is the same; storage changed in place is not.
    const std::uint64_t before = GWMeshFingerprint(Model);
    Model.InitElementParams(Transmissivity, 0, 1e30, Storage, 100);
    EXPECT_EQ(GWMeshFingerprint(Model), before);
    Model.InitElementParams(Transmissivity, 0, 1e30, 2 * Storage, 100);
    EXPECT_NE(GWMeshFingerprint(Model), before);
    GWClearLimitCache();
    const double fresh = GWShortestTransportStep(Grid.Settings(10), Model, 3600).Days;
    Model.InitElementParams(Transmissivity, 0, 1e30, Storage, 100);
    EXPECT_EQ(GWShortestTransportStep(settings, Model, 3600).Days, full.Days);
    Model.InitElementParams(Transmissivity, 0, 1e30, 2 * Storage, 100);
    EXPECT_EQ(GWShortestTransportStep(Grid.Settings(10), Model, 3600).Days, fresh);
}

// The map the growth is measured on is the run's period: the grid's own
// update and the model's own solves give the same field from the same start.
TEST_F(GWStabilityTest, ThePeriodMapIsTheRunsPeriod)
{
    Grid.SetTimeForGrid(0.2 * 86400);
    ASSERT_TRUE(Grid.GenerateOverMesh(10));
    const TGWPeriodOperator period(Grid.Settings(10), Model, 3600);
    ASSERT_TRUE(period.Valid());
    ASSERT_EQ(period.Solves(), 4);
    // Millikelvins: the water's heat capacity changes with its temperature.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> ripple(-1e-3, 1e-3);
    const int nodes = Model.NodeCount();
    Eigen::VectorXd x(period.Size()), y;
    for (int k = 0; k < nodes; ++k) {
        x[k] = ripple(random);
        Model.GetNodes(k)->SetF(10 + x[k]);
        Model.GetNodes(k)->SetFA(10 + x[k]);
    }
    for (int c = 0; c < Grid.Count(); ++c) {
        x[nodes + c] = ripple(random);
        Grid.Cells(c)->SetTemperature(10 + x[nodes + c]);
    }
    period.Apply(x, y);
    Grid.UpdateTemperature();
    Grid.MoveCells();
    Grid.CalculateHCapacity();
    Grid.TransferEnergy(false, Model.DeltaTime());
    for (int s = 0; s < period.Solves(); ++s) {
        Model.Solve();
        Model.ResetQGWload();
    }
    for (int k = 0; k < nodes; ++k) EXPECT_NEAR(Model.GetNodes(k)->F() - 10, y[k], 1e-9) << k;
    for (int c = 0; c < Grid.Count(); ++c) EXPECT_NEAR(Grid.Cells(c)->Temperature() - 10, y[nodes + c], 1e-9) << c;
}

// The coupled update itself: settings outside the limits make a millikelvin
// ripple grow by orders of magnitude, settings inside keep it.
TEST_F(GWStabilityTest, RefusedSettingsGrowAndAllowedOnesStayBounded)
{
    const struct {
        const char* Name;
        double Days;
        double Thickness;
        bool Alternating;
        bool Refused;
    } cases[] = {
        {"cells shorter than the elements (0,05 d)", 0.05, 80, false, true},
        {"at the shortest step the limits allow", 0.348, 80, false, false},
        // Below the limits, measured on the mesh: it does not grow.
        {"0,3 d: below the limits, measured bounded", 0.3, 80, false, false},
        {"400 m: a water column above the limit, measured bounded", 0.348, 400, true, false},
        {"at the largest thickness allowed", 0.348, 318.1, true, false},
        // Growing in place.
        {"water column holding 2,5 times the ground's heat (800 m)", 0.348, 800, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid.SetTimeForGrid(c.Days * 86400);
        Grid.SetThickness(c.Thickness);
        EXPECT_EQ(Grid.StabilityRefusal(10, 3600).Refused(), c.Refused);
        // The measured factor says it: above one for what grows when forced.
        const double factor = GWGrowthFactor(Grid.Settings(10), Model, 3600);
        if (c.Refused)
            EXPECT_GT(factor, 1 + GWGrowthTolerance);
        else
            EXPECT_LE(factor, 1 + GWGrowthTolerance);
        const double growth = PeakGrowth(c.Days < 0.1 ? 600 : 100, c.Alternating);
        if (c.Refused)
            EXPECT_GT(growth, 100);
        else
            EXPECT_LT(growth, 5);
    }
}

