// Groundwater over meshes of our generator: one probe in a slow flow against
// the moving infinite line source (the field the coupled grid and
// finite-element model give after a year, downstream and beside the probe),
// a faster flow at the shortest steps the mesh allows, and the cells'
// overlaps with a probe field's elements.

#include <QTemporaryDir>

#include "GWTestRun.h"
#include "TestLocale.h"
#include "model/base/NumberText.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/settings/KPSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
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

// One probe of 100 m at the origin taking 30 W/m out of ground of
// 2 W/(m·K) and 2 MJ/(m³·K), the aquifer as thick as the probe is long.
constexpr double Length = 100, PerMetre = 30, Lambda = 2, RhoC = 2e6, Year = 365 * 86400.0;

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
    void TearDown() override
    {
        Model.reset();
        ResetProgramSettings();
    }

    // The probe and its ground; the mesh settings are the caller's, before
    // GridGenerate.
    TThermModel& OneProbe()
    {
        Model = std::make_unique<TThermModel>();
        TThermModel& m = *Model;
        auto* load = Profiles.Add(std::make_unique<TLoadObj>());
        load->SetLoadType(ltConstant);
        load->SetConstantLoad(PerMetre * Length / 1000);
        m.MainLoop()->SetLoadProfils(&Profiles);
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
        return m;
    }

    // A Darcy flux to the east over the meshed probe, moved every Days, and
    // a year of daily solves ready to run.
    TGWGrid& FlowEast(double Darcy, double Days)
    {
        TThermModel& m = *Model;
        TGWGrid& gw = *m.GW();
        gw.SetDirection(std::numbers::pi / 2);
        gw.SetGradient(0.01);
        gw.SetKF(Darcy / 0.01);
        gw.SetPorosity(0.15);
        gw.SetThickness(Length);
        gw.SetTimeForGrid(Days * 86400.0);
        // Cells as long as the water moves in that step, laid anew by InitModel.
        gw.DropCells();
        PrepareGWRun(m, 86400, Year);
        return gw;
    }

    // After a run: nothing warmer than the start but for the few hundredths
    // of a kelvin by which the solver's steps overshoot where the water hands
    // heat over, and the ground has lost less heat than the probe took (the
    // water brings some).
    void ExpectBounded() const
    {
        const T2DTriangleTransient& fe = *Model->FieldModel();
        const double t0 = Model->DefFA();
        for (int k = 0; k < fe.NodeCount(); ++k) {
            EXPECT_LT(fe.GetNodes(k)->F(), t0 + 0.05) << k;
            EXPECT_GT(fe.GetNodes(k)->F(), t0 - 10) << k;
        }
        double deficit = 0;
        for (int i = 0; i < fe.ElementCount(); ++i)
            deficit += fe.Elements(i)->Area() * fe.Elements(i)->Storage() * (t0 - fe.Elements(i)->MeanF());
        const double taken = PerMetre * Length * Year;
        EXPECT_GT(deficit, 0.2 * taken);
        EXPECT_LT(deficit, taken);
    }

    // The temperature change at (X, Y).
    double Change(double X, double Y) const
    {
        double f = 0;
        EXPECT_TRUE(Model->FieldModel()->GetFValueAt(X, Y, false, f));
        return f - Model->DefFA();
    }

    QTemporaryDir Work;
    TMVObjectList Profiles;
    std::unique_ptr<TThermModel> Model;
};

} // namespace

TEST_F(GWLineSourceTest, OneYearBesideAndDownstreamWithinTenPercent)
{
    // Darcy flux 1e-7 m/s, moved every ten days. A border of 20 m is as good
    // as 150 m here: after a year the probe has cooled the ground there by
    // about 0,01 K.
    constexpr double Darcy = 1e-7;
    TThermModel& m = OneProbe();
    m.SetGridInnerArea(0.1);
    m.SetGridOuterArea(2);
    m.SetGridDeltaBorder(20);
    m.GridGenerate(nullptr, false);
    ASSERT_GT(m.FieldModel()->ElementCount(), 0);
    TGWGrid& gw = FlowEast(Darcy, 10);
    ASSERT_FALSE(gw.StabilityRefusal(m.DefFA(), 86400).Refused());
    m.MainLoop()->Run();
    ASSERT_TRUE(m.MainLoop()->TimeEngine().Finished());
    ASSERT_EQ(m.MainLoop()->GWlog().size(), 36);

    // The heat moves with the water's heat capacity share of the ground's.
    const double u = Darcy * VolumetricHeatCapacity(flWasser, m.DefFA()) / RhoC;
    for (double d : {2.0, 4.0, 6.0, 10.0}) {
        SCOPED_TRACE(d);
        for (const auto& [x, y] : {std::pair{d, 0.0}, std::pair{0.0, d}}) {
            const double expected = MovingLineSource(-PerMetre, Lambda, RhoC, u, x, y, Year);
            EXPECT_NEAR(Change(x, y), expected, 0.1 * std::abs(expected)) << x << ", " << y;
        }
        // Upstream the water brings undisturbed heat: less cooled than without flow.
        const double still = MovingLineSource(-PerMetre, Lambda, RhoC, 0, -d, 0, Year);
        EXPECT_GT(Change(-d, 0), still);
    }
}

// A faster flow, Darcy flux 1e-6 m/s, over the mesh as the program makes it
// (outer elements up to 50 m², a border of 50 m) with daily solves: the
// steps accepted are one range from the step a refusal names, also the
// steps round it where the measured factor came and went (4,1 d accepted,
// 4,2 d refused, 4,25 d accepted). That step lies far below the sufficient
// 13 days; a clearly shorter one grows.
TEST_F(GWLineSourceTest, AFasterFlowAcceptsOneRangeOfSteps)
{
    TLocaleScope german(QLocale::German);
    TThermModel& m = OneProbe();
    m.GridGenerate(nullptr, false);
    TGWGrid& gw = FlowEast(1e-6, 1);
    const T2DTriangleTransient& fe = *m.FieldModel();
    const double named = GWShortestTransportStep(gw.Settings(m.DefFA()), fe, 86400).Days;
    // The README and the year's run below say it; a model that allows a
    // shorter step does no harm.
    EXPECT_LE(named, 4.5);
    ASSERT_GT(GWStabilityLimits(gw.Settings(m.DefFA()), fe, 86400).MinTimeForGrid, 2 * named * 86400);
    for (const double days : {1.0, 3.0, 3.95, 4.0, 4.1, 4.15, 4.2, 4.25, 4.3, 4.35, 4.4, 4.45, 4.5, 4.55, 5.0, 6.5,
                              10.0, 13.0, 30.0}) {
        SCOPED_TRACE(days);
        gw.SetTimeForGrid(days * 86400);
        const TGWRefusal r = gw.StabilityRefusal(m.DefFA(), 86400);
        EXPECT_EQ(r.Refused(), days < named);
        if (r.Refused())
            EXPECT_TRUE(r.Message.contains(QStringLiteral("mindestens %1 d").arg(FloatToStr(named))))
                << r.Message.toStdString();
    }
    TGWSettings s = gw.Settings(m.DefFA());
    s.TimeForGrid = 0.7 * named * 86400;
    EXPECT_GT(GWGrowthFactor(s, fe, 86400), 1 + GWGrowthTolerance);
}

// The same flow for a year at the shortest step named (4,5 d), 3 kW taken
// out: bounded, and the cooled plume has the depth the moving line source
// gives to within the figures the cells of 2,6 m allow. The cells hand what
// they exchange to their whole length, upstream of the probe too: 2 m
// upstream, where the line source has cooled the ground by 0,03 K, it is
// 0,28 K colder than that; 2 m beside it 0,2 K. The errors measured are
// bounds the model must not exceed, and it may come closer.
TEST_F(GWLineSourceTest, AFasterFlowRunsAYearAtTheShortestStepNamed)
{
    constexpr double Darcy = 1e-6;
    TThermModel& m = OneProbe();
    m.GridGenerate(nullptr, false);
    // The step the refusals above name (searching it again would double the
    // test's time).
    FlowEast(Darcy, 4.5);
    m.MainLoop()->Run();
    ASSERT_TRUE(m.MainLoop()->TimeEngine().Finished());
    ExpectBounded();

    const double u = Darcy * VolumetricHeatCapacity(flWasser, m.DefFA()) / RhoC;
    const auto mls = [u](double X, double Y) { return MovingLineSource(-PerMetre, Lambda, RhoC, u, X, Y, Year); };
    // The share of the line source's depth missing downstream, as measured.
    const struct {
        double Distance, Short;
    } downstream[] = {{2, 0.30}, {4, 0.17}, {6, 0.20}, {10, 0.21}};
    for (const auto& c : downstream) {
        SCOPED_TRACE(c.Distance);
        const double expected = mls(c.Distance, 0);
        EXPECT_NEAR(Change(c.Distance, 0), expected, (c.Short + 0.03) * std::abs(expected));
    }
    EXPECT_NEAR(mls(-2, 0), -0.030, 0.001);
    EXPECT_NEAR(Change(-2, 0), mls(-2, 0), 0.30);
    EXPECT_NEAR(Change(0, 2), mls(0, 2), 0.22);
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
