// Groundwater over meshes of our generator: one probe in a slow flow against
// the moving infinite line source (the field the coupled grid and
// finite-element model give after a year, downstream and beside the probe),
// and the cells' overlaps with a probe field's elements.

#include <QTemporaryDir>

#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/settings/KPSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#if defined(KP_TRIANGLE_EXE)

namespace {

// Temperature change (K) at (X, Y) after T seconds around an infinite line
// source of Ql W/m at the origin in ground of conduction Lambda and volumetric
// heat capacity RhoC, the heat carried along +x at U m/s: the superposition of
// the instant line sources emitted at every earlier moment, each moved on by
// U and spread by conduction. Integrated over the logarithm of the age.
double MovingLineSource(double Ql, double Lambda, double RhoC, double U, double X, double Y, double T)
{
    const double a = Lambda / RhoC;
    constexpr int Steps = 20000;
    const double lo = std::log(1.0), hi = std::log(T), ds = (hi - lo) / Steps;
    double sum = 0;
    for (int i = 0; i < Steps; ++i) {
        const double age = std::exp(lo + (i + 0.5) * ds);
        const double dx = X - U * age;
        sum += std::exp(-(dx * dx + Y * Y) / (4 * a * age));
    }
    return Ql / (4 * std::numbers::pi * Lambda) * sum * ds;
}

class GWLineSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramSettings();
        // Read now, so that the model's first use does not read them over ours.
        ProgramSettings();
        ASSERT_TRUE(Work.isValid());
        TempDir = Work.path();
        TriangleLocation = QStringLiteral(KP_TRIANGLE_EXE);
    }
    void TearDown() override { ResetProgramSettings(); }
    QTemporaryDir Work;
};

} // namespace

TEST_F(GWLineSourceTest, OneYearBesideAndDownstreamWithinTenPercent)
{
    // 30 W/m over 100 m taken out, 2 W/(m·K), 2 MJ/(m³·K); the aquifer as
    // thick as the probe is long; Darcy flux 1e-7 m/s to the east, moved every
    // ten days. A border of 20 m is as good as 150 m here: after a year the
    // probe has cooled the ground there by about 0,01 K.
    constexpr double Length = 100, PerMetre = 30, Lambda = 2, RhoC = 2e6, Darcy = 1e-7, Year = 365 * 86400.0;
    TThermModel m;
    TMVObjectList profiles;
    auto* load = profiles.Add(std::make_unique<TLoadObj>());
    load->SetLoadType(ltConstant);
    load->SetConstantLoad(PerMetre * Length / 1000);
    m.MainLoop()->SetLoadProfils(&profiles);
    m.MainLoop()->SetLoadProfile(load);
    TBHE* probe = m.AddBHE();
    TBHETypelist types;
    types.CreateDummy();
    probe->AssignType(*types.Items(0));
    probe->SetName(QStringLiteral("S"));
    probe->SetX(0);
    probe->SetY(0);
    probe->SetDepth(Length);
    probe->SetCasingLength(Length);
    probe->SetRB(0.1);
    probe->SetLoadProfilIndex(0);
    m.SetDefLambda(Lambda);
    m.SetDefRhoCP(RhoC / 1e6);
    m.SetDefThickness(Length);
    m.SetDefQEarth(0);
    m.SetDefAlphaSurface(0);
    m.SetGridInnerArea(0.1);
    m.SetGridOuterArea(2);
    m.SetGridDeltaBorder(20);
    m.GridGenerate(nullptr, false);
    ASSERT_GT(m.FieldModel()->ElementCount(), 0);

    TGWGrid& gw = *m.GW();
    gw.SetDirection(std::numbers::pi / 2);
    gw.SetGradient(0.01);
    gw.SetKF(Darcy / 0.01);
    gw.SetPorosity(0.15);
    gw.SetThickness(Length);
    gw.SetTimeForGrid(10 * 86400.0);
    m.MainLoop()->SetUseGW(true);

    TTimeEngine& e = m.MainLoop()->TimeEngine();
    e.SetRealStartTime(EncodeDate(2027, 1, 1));
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetTimeStep(86400);
    e.SetEndtime(Year);
    m.FieldModel()->SetDeltaTime(86400);
    m.MainLoop()->SetFieldMultiplier(1);
    m.MainLoop()->SetAdvekCounter(0);
    m.InitModel();
    ASSERT_FALSE(gw.StabilityRefusal(m.DefFA(), 86400).Refused());
    m.MainLoop()->Run();
    ASSERT_TRUE(e.Finished());
    ASSERT_EQ(m.MainLoop()->GWlog().size(), 36);

    // The heat moves with the water's heat capacity share of the ground's.
    const double u = Darcy * VolumetricHeatCapacity(flWasser, m.DefFA()) / RhoC;
    const auto change = [&](double X, double Y) {
        double f = 0;
        EXPECT_TRUE(m.FieldModel()->GetFValueAt(X, Y, false, f));
        return f - m.DefFA();
    };
    for (double d : {2.0, 4.0, 6.0, 10.0}) {
        SCOPED_TRACE(d);
        for (const auto& [x, y] : {std::pair{d, 0.0}, std::pair{0.0, d}}) {
            const double expected = MovingLineSource(-PerMetre, Lambda, RhoC, u, x, y, Year);
            EXPECT_NEAR(change(x, y), expected, 0.1 * std::abs(expected)) << x << ", " << y;
        }
        // Upstream the water brings undisturbed heat: less cooled than without flow.
        const double still = MovingLineSource(-PerMetre, Lambda, RhoC, 0, -d, 0, Year);
        EXPECT_GT(change(-d, 0), still);
    }
}

// A faster flow, Darcy flux 1e-6 m/s, over the mesh as the program makes it
// (outer elements up to 50 m², a border of 50 m), moved every 5 days: the
// sufficient limits ask for 13 days there, the period measured on the mesh
// does not grow. A year with 3 kW taken out stays bounded, the ground loses
// less heat than the probe took (the water brings some), and downstream the
// cooled plume has the depth the moving line source gives to within the
// figures the cells of 2,9 m allow (about half of it 2 m from the probe, a
// quarter short 6 to 10 m away).
TEST_F(GWLineSourceTest, AFasterFlowBelowTheLimitsRunsBounded)
{
    constexpr double Length = 100, PerMetre = 30, Lambda = 2, RhoC = 2e6, Darcy = 1e-6, Year = 365 * 86400.0;
    TThermModel m;
    TMVObjectList profiles;
    auto* load = profiles.Add(std::make_unique<TLoadObj>());
    load->SetLoadType(ltConstant);
    load->SetConstantLoad(PerMetre * Length / 1000);
    m.MainLoop()->SetLoadProfils(&profiles);
    m.MainLoop()->SetLoadProfile(load);
    TBHE* probe = m.AddBHE();
    TBHETypelist types;
    types.CreateDummy();
    probe->AssignType(*types.Items(0));
    probe->SetName(QStringLiteral("S"));
    probe->SetX(0);
    probe->SetY(0);
    probe->SetDepth(Length);
    probe->SetCasingLength(Length);
    probe->SetRB(0.1);
    probe->SetLoadProfilIndex(0);
    m.SetDefLambda(Lambda);
    m.SetDefRhoCP(RhoC / 1e6);
    m.SetDefThickness(Length);
    m.SetDefQEarth(0);
    m.SetDefAlphaSurface(0);
    m.GridGenerate(nullptr, false);
    TGWGrid& gw = *m.GW();
    gw.SetDirection(std::numbers::pi / 2);
    gw.SetGradient(0.01);
    gw.SetKF(Darcy / 0.01);
    gw.SetPorosity(0.15);
    gw.SetThickness(Length);
    gw.SetTimeForGrid(5 * 86400.0);
    m.MainLoop()->SetUseGW(true);
    TTimeEngine& e = m.MainLoop()->TimeEngine();
    e.SetRealStartTime(EncodeDate(2027, 1, 1));
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetTimeStep(86400);
    e.SetEndtime(Year);
    m.FieldModel()->SetDeltaTime(86400);
    m.MainLoop()->SetFieldMultiplier(1);
    m.MainLoop()->SetAdvekCounter(0);
    m.InitModel();
    const T2DTriangleTransient& fe = *m.FieldModel();
    ASSERT_GT(GWStabilityLimits(gw.Settings(m.DefFA()), fe, 86400).MinTimeForGrid, 12 * 86400.0);
    ASSERT_LE(GWGrowthFactor(gw.Settings(m.DefFA()), fe, 86400), 1.0);
    ASSERT_FALSE(gw.StabilityRefusal(m.DefFA(), 86400).Refused());
    // Two days shorter the period grows on this mesh.
    TGWSettings shorter = gw.Settings(m.DefFA());
    shorter.TimeForGrid = 3 * 86400.0;
    EXPECT_GT(GWGrowthFactor(shorter, fe, 86400), 1 + GWGrowthTolerance);
    m.MainLoop()->Run();
    ASSERT_TRUE(e.Finished());

    const double t0 = m.DefFA();
    double deficit = 0;
    // Nothing warmer than the start but for the few hundredths of a kelvin
    // by which the solver's steps overshoot where the water hands heat over.
    for (int k = 0; k < fe.NodeCount(); ++k) {
        EXPECT_LT(fe.GetNodes(k)->F(), t0 + 0.05) << k;
        EXPECT_GT(fe.GetNodes(k)->F(), t0 - 10) << k;
    }
    for (int i = 0; i < fe.ElementCount(); ++i)
        deficit += fe.Elements(i)->Area() * fe.Elements(i)->Storage() * (t0 - fe.Elements(i)->MeanF());
    const double taken = PerMetre * Length * Year;
    EXPECT_GT(deficit, 0.2 * taken);
    EXPECT_LT(deficit, taken);

    const double u = Darcy * VolumetricHeatCapacity(flWasser, t0) / RhoC;
    const auto change = [&](double X, double Y) {
        double f = 0;
        EXPECT_TRUE(fe.GetFValueAt(X, Y, false, f));
        return f - t0;
    };
    // The share of the line source's depth missing downstream, as measured.
    const struct {
        double Distance, Short;
    } downstream[] = {{2, 0.51}, {4, 0.33}, {6, 0.25}, {10, 0.24}};
    for (const auto& c : downstream) {
        SCOPED_TRACE(c.Distance);
        const double expected = MovingLineSource(-PerMetre, Lambda, RhoC, u, c.Distance, 0, Year);
        EXPECT_NEAR(change(c.Distance, 0), expected * (1 - c.Short), 0.03 * std::abs(expected));
    }
    // Sideways the cells spread the plume: 2 m beside it 0,3 K colder than
    // the line source's 0,24 K.
    EXPECT_NEAR(change(0, 2), MovingLineSource(-PerMetre, Lambda, RhoC, u, 0, 2, Year), 0.4);
}

// Nine probes 10 m apart, meshed by our generator, under cells of 24,192 m
// to the east: a cell corner falls on the diagonal edge of a small element by
// the probes. Every element is still cut into its own pieces only (the
// general polygon intersection once returned that whole cell for it, and the
// run rose to 300 000 °C within two days).
TEST_F(GWLineSourceTest, EveryElementIsCutIntoItsOwnPieces)
{
    TThermModel m;
    TBHETypelist types;
    types.CreateDummy();
    for (int i = 0; i < 9; ++i) {
        TBHE* b = m.AddBHE();
        b->SetName(QStringLiteral("EWS %1").arg(i + 1));
        b->SetX(i / 3 * 10.0);
        b->SetY(i % 3 * 10.0);
        b->AssignType(*types.Items(0));
    }
    m.GridGenerate(nullptr, false);
    const T2DTriangleTransient& fe = *m.FieldModel();
    TGWGrid& gw = *m.GW();
    gw.SetDirection(std::numbers::pi / 2);
    gw.SetKF(1e-2);
    gw.SetGradient(0.01);
    gw.SetPorosity(0.15);
    gw.SetTimeForGrid(0.42 * 86400);
    ASSERT_TRUE(gw.GenerateOverMesh(10));
    std::map<const TElement*, double> pieces;
    for (int i = 0; i < gw.Count(); ++i) {
        const TGWElement* cell = gw.Cells(i);
        EXPECT_LE(cell->Area(), gw.GridSize() * gw.GridSize() * (1 + 1e-9)) << i;
        for (int a = 0; a < cell->Count(); ++a) pieces[cell->Areas(a)->Element()] += cell->Areas(a)->Area();
    }
    ASSERT_EQ(static_cast<int>(pieces.size()), fe.ElementCount());
    for (const auto& [element, area] : pieces) EXPECT_NEAR(area, element->Area(), 1e-9 * element->Area());
}

#endif
