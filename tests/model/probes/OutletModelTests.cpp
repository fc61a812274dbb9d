#include <QLocale>

#include "TestLocale.h"
#include "model/base/KPError.h"
#include "model/base/Stream.h"
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHEObj.h"
#include "model/probes/ThermUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// RB as given: -0.0 stays -0.0, NaN stays NaN.
bool SameBitsOrBothNaN(double A, double B)
{
    return std::isnan(A) ? std::isnan(B) : std::signbit(A) == std::signbit(B) && A == B;
}

TBHE Probe(double L, double RB)
{
    TBHE p;
    p.SetName(QStringLiteral("S 1"));
    p.SetCasingLength(L);
    p.SetRB(RB);
    p.SetFillConduc(2);
    return p;
}

struct TGrid : TBHEDebugGrid {
    int Cols = 0, Rows = 0, Clears = 0, Extra = -1;
    std::map<std::pair<int, int>, QString> Cells;
    void Clear() override { ++Clears, Cells.clear(); }
    void SetSize(int C, int R) override { Cols = C, Rows = R; }
    void SetCell(int C, int R, const QString& T) override { Cells[{C, R}] = T; }
    void AutoSizeColumns(int E) override { Extra = E; }
    QString At(int C, int R) const
    {
        auto it = Cells.find({C, R});
        return it == Cells.end() ? QString() : it->second;
    }
};

}  // namespace

TEST(ExponentialModel, KnownCasesAndLimits)
{
    // RB in m·K/W acts as itself: Tout = Tw + (Tin − Tw)·exp(−L / (RB·C·V̇)).
    const double ex = std::exp(-150 / (0.08 * 4e6 * 1e-3));  // 0.46875
    struct Case {
        const char* What;
        double Tin, Tw, L, RB, C, V;
        double Tout, Power;
    } cases[] = {
        {"exponent -0.5", 10, 12, 100, 0.1, 4e6, 5e-4, 12 - 2 * std::exp(-0.5),
         2000 * 2 * (1 - std::exp(-0.5))},
        {"no flow", 10, 12, 100, 0.1, 4e6, 0, 12, 0},
        {"injection", 4, 1, 150, 0.08, 4e6, 1e-3, 1 + 3 * ex, 4e3 * (-3) * (1 - ex)},
    };
    for (const Case& c : cases) {
        double q = NaN;
        const double tout = Probe(c.L, c.RB).TemperatureOutAnalytic(c.Tin, c.Tw, c.V, c.C, q);
        EXPECT_NEAR(tout, c.Tout, 1e-12) << c.What;
        EXPECT_NEAR(q, c.Power, 1e-8) << c.What;
    }
    // The worked example by hand: 12 − 2·e^−0.5 and 2000 W/K × 0.787 K.
    double q;
    EXPECT_NEAR(Probe(100, 0.1).TemperatureOutAnalytic(10, 12, 5e-4, 4e6, q), 10.7869, 5e-5);
    EXPECT_NEAR(q, 1574, 0.5);
    EXPECT_TRUE(std::isnan(Probe(100, 0.1).TemperatureOutAnalytic(NaN, 12, 5e-4, 4e6, q)));
    EXPECT_TRUE(std::isnan(q));
    EXPECT_TRUE(std::isnan(Probe(100, 0.1).TemperatureOutAnalytic(10, NaN, 5e-4, 4e6, q)));
    EXPECT_TRUE(std::isnan(q));
}

// RB 0 stands for the usual 0.1 m·K/W, as stored projects expect, and so
// does an RB no run accepts; the probe keeps the RB it was given. Both the
// outlet and the conductance the heat pump's circuit is solved with follow.
TEST(ExponentialModel, RBZeroOrNoneComputesWithTheUsualRB)
{
    TBHE usual = Probe(100, TBHE::DefaultRB);
    double qUsual = NaN;
    const double toutUsual = usual.TemperatureOutAnalytic(10, 12, 5e-4, 4e6, qUsual);
    TBHEDataWrapper u(&usual);
    u.SetFlux(5e-4), u.SetRhoCP(4e6);
    const double gUsual = u.Conductance(12, true);
    for (const double rb : {0.0, -0.0, -0.1, NaN}) {
        SCOPED_TRACE(rb);
        TBHE p = Probe(100, rb);
        double q = NaN;
        EXPECT_EQ(p.TemperatureOutAnalytic(10, 12, 5e-4, 4e6, q), toutUsual);
        EXPECT_EQ(q, qUsual);
        EXPECT_EQ(p.EffectiveRB(), TBHE::DefaultRB);
        EXPECT_TRUE(SameBitsOrBothNaN(p.RB(), rb));
        TBHEDataWrapper w(&p);
        w.SetFlux(5e-4), w.SetRhoCP(4e6);
        EXPECT_EQ(w.Conductance(12, true), gUsual);
    }
    // Any RB above 0 is the probe's own.
    for (const double rb : {1e-6, 0.05, 5.0}) EXPECT_EQ(Probe(100, rb).EffectiveRB(), rb);
}

// A probe of 100 m in water at 10 °C with the wall at 10 °C, carrying ±3 kW.
// The standard relation of a fluid passing a wall of uniform temperature,
// Q = C·V̇·(Tw − Tin)·(1 − exp(−L / (RB·C·V̇))), solved for the inlet that
// carries the power; the model must give back the outlet and the power.
TEST(ExponentialModel, AgreesWithTheStandardRelation)
{
    const double rhoC = VolumetricHeatCapacity(flWasser, 10);
    ASSERT_NEAR(rhoC, 4.1907e6, 0.0005e6);
    const double L = 100, Tw = 10;
    for (double RB : {0.08, 0.1})
        for (double flow : {0.5, 1.0, 2.0})
            for (double power : {3000.0, -3000.0}) {
                SCOPED_TRACE(testing::Message() << "RB " << RB << ", " << flow << " m³/h, " << power << " W");
                const double V = flow / 3600, C = rhoC * V;
                const double effectiveness = 1 - std::exp(-L / (RB * C));
                const double tin = Tw - power / (C * effectiveness);
                const double expectedOut = tin + power / C;
                double q = NaN;
                EXPECT_NEAR(Probe(L, RB).TemperatureOutAnalytic(tin, Tw, V, rhoC, q), expectedOut, 1e-9);
                EXPECT_NEAR(q, power, 1e-6);
            }
    // By hand for RB 0.1, 1 m³/h and 3 kW taken from the ground: inlet 5.53 °C,
    // outlet 8.11 °C (a single-U pipe model of the same resistance gives 5.52 / 8.10).
    const double V = 1.0 / 3600;
    double q;
    EXPECT_NEAR(Probe(L, 0.1).TemperatureOutAnalytic(5.53, Tw, V, rhoC, q), 8.11, 0.02);
    EXPECT_NEAR(q, 3000, 0.02 * rhoC * V);
}

// Both legs of a U-tube exchange S·λ W/(m·K) with the wall and nothing with each
// other: per metre of probe 2·S·λ, so RB = 1 / (2·S·λ) stands for the same probe.
TEST(OutletModels, ExponentialAndSegmentModelAgreeForOneResistance)
{
    struct Case {
        double RB, Fill, Tin, Tw, V, L;
    } cases[] = {
        {0.1, 2, 5.53, 10, 1.0 / 3600, 100},
        {0.08, 2, 14, 10, 0.5 / 3600, 100},
        {0.12, 2.5, 2, 8, 2.0 / 3600, 150},
        {0.06, 1.5, 25, 12, 0.8 / 3600, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RB " << c.RB << ", Tin " << c.Tin << ", Tw " << c.Tw);
        TBHE p = Probe(c.L, c.RB);
        const double s = 1 / (2 * c.RB * c.Fill);
        p.SetFillConduc(c.Fill);
        p.SetS10A(0), p.SetS10B(s), p.SetS20A(0), p.SetS20B(s);
        const double rhoC = 4.19e6;
        double qa, qs, tin;
        const double ta = p.TemperatureOutAnalytic(c.Tin, c.Tw, c.V, rhoC, qa);
        const double ts = p.TemperatureOut(c.Tin, c.Tw, c.V, rhoC, 0, qs, tin);
        EXPECT_NEAR(ts, ta, TBHE::SegmentTolerance);
        EXPECT_NEAR(qs, qa, TBHE::SegmentTolerance * rhoC * c.V);
        // Far apart from the fault of a resistance taken 2π times smaller.
        const double sixth = c.Tw + (c.Tin - c.Tw) * std::exp(-2 * M_PI * c.L / (c.RB * rhoC * c.V));
        EXPECT_GT(std::fabs(ts - sixth), 5 * TBHE::SegmentTolerance);
    }
}

TEST(OutletModels, EnergyBalanceAndBounds)
{
    struct Case {
        double Tin, Tw, V;
    } cases[] = {{10, 12, 5e-4}, {4, -1, 2e-4}, {0, 15, 1e-3}, {20, 8, 3e-4}};
    for (const Case& c : cases) {
        TBHE p = Probe(120, 0.09);
        p.SetS10A(0.05), p.SetS10B(0.4), p.SetS20A(0.05), p.SetS20B(0.4);
        const double C = 4.1e6;
        double q, tin;
        const double ta = p.TemperatureOutAnalytic(c.Tin, c.Tw, c.V, C, q);
        EXPECT_DOUBLE_EQ(q, C * c.V * (ta - c.Tin));
        EXPECT_TRUE((ta - c.Tin) * (c.Tw - ta) >= 0) << ta;
        const double ts = p.TemperatureOut(c.Tin, c.Tw, c.V, C, 0, q, tin);
        EXPECT_DOUBLE_EQ(q, C * c.V * (ts - c.Tin));
        EXPECT_TRUE((ts - c.Tin) * (c.Tw - ts) >= 0) << ts;
        EXPECT_LT(std::fabs(tin - c.Tin), 0.05);
    }
}

TEST(SegmentModel, SegmentCountFollowsTheRoundedLength)
{
    struct Case {
        double L;
        int SegmentCount;
        int Expected;
    } cases[] = {{99.6, 0, 100}, {100.5, 0, 100}, {101.5, -3, 102}, {100, 7, 7}};
    for (const Case& c : cases) {
        TGrid g;
        double q, tin;
        Probe(c.L, 0.1).TemperatureOut(10, 12, 5e-4, 4e6, c.SegmentCount, q, tin, &g);
        EXPECT_EQ(g.Cols, 6);
        EXPECT_EQ(g.Rows, c.Expected + 2) << c.L;
        EXPECT_EQ(g.At(0, c.Expected), QString::number(c.Expected));
        EXPECT_EQ(g.At(0, c.Expected + 1), QStringLiteral("top"));
    }
}

TEST(SegmentModel, WithoutExchangeTheBottomApproachesTheInlet)
{
    const QLocale old;
    QLocale::setDefault(QLocale::c());
    TGrid g;
    double q, tin;
    const double tout = Probe(100, 0.1).TemperatureOut(10, 12, 5e-4, 4e6, 0, q, tin, &g);
    const double expected = 10 + std::pow(2.0 / 3.0, 8);  // the ninth pass stops
    EXPECT_NEAR(tout, expected, 1e-12);
    EXPECT_NEAR(tin, expected, 1e-12);
    EXPECT_NEAR(q, 2000 * (expected - 10), 1e-9);
    EXPECT_EQ(g.Clears, 1);
    EXPECT_EQ(g.At(1, 0), QString::fromUtf8("T Vorlauf [°C]"));
    EXPECT_EQ(g.At(2, 0), QString::fromUtf8("T Rücklauf [°C]"));
    EXPECT_EQ(g.At(3, 0), QStringLiteral("Q Vorlauf [W]"));
    EXPECT_EQ(g.At(4, 0), QString::fromUtf8("Q Rücklauf [W]"));
    EXPECT_EQ(g.At(5, 0), QStringLiteral("Theta"));
    EXPECT_EQ(g.At(1, 1), QStringLiteral("10.039"));
    EXPECT_EQ(g.At(3, 50), QStringLiteral("0.000"));
    EXPECT_EQ(g.At(5, 100), QStringLiteral("1.000"));
    EXPECT_EQ(g.At(2, 101), QStringLiteral("10.039"));
    EXPECT_EQ(g.Extra, 4);
    QLocale::setDefault(old);
}

TEST(SegmentModel, InletAtWallTemperatureTerminates)
{
    TBHE p = Probe(100, 0.1);
    p.SetS10A(0.3), p.SetS10B(0.2), p.SetS20A(0.3), p.SetS20B(0.2);
    double q = NaN, tin = NaN;
    EXPECT_EQ(p.TemperatureOut(12, 12, 5e-4, 4e6, 0, q, tin), 12);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(tin, 12);
}

TEST(SegmentModel, NonConvergingSetsRaise)
{
    struct Case {
        const char* What;
        double S10A, S10B, Tw, Fill;
        const char* Passes;
    } cases[] = {
        // The downward leg jumps to the wall temperature in the first segment
        // whatever the bottom temperature: the error stays finite and constant.
        {"stalled", 0, -1000, 12, 2, "nach 1000 Durchläufen"},
        {"overflowing", 0, 1e6, 12, 2, "Durchläufen"},
        {"wall NaN", 0, 0, NaN, 2, "nach 1 Durchläufen"},
    };
    for (const Case& c : cases) {
        TBHE p = Probe(100, 0.1);
        p.SetS10A(c.S10A), p.SetS10B(c.S10B), p.SetFillConduc(c.Fill);
        double q, tin;
        try {
            p.TemperatureOut(10, c.Tw, 5e-4, 4e6, 0, q, tin);
            ADD_FAILURE() << c.What;
        } catch (const EKPError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("konvergiert nicht"))) << c.What;
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"S 1\""))) << c.What;
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Passes))) << c.What << e.what();
        }
    }
}

TEST(SegmentModel, InputsItCannotUseAreNamed)
{
    const TLocaleScope german(QLocale::German);
    struct Case {
        const char* What;
        double Length, Fill;
        const char* Message;
    } cases[] = {
        {"0.3 m: no segment", 0.3, 2,
         "Die Sonde \"S 1\" ist mit 0,3 m zu kurz für das Segmentmodell: es braucht mindestens einen Abschnitt "
         "(Länge ab 0,5 m)."},
        {"0.5 m rounds to no segment", 0.5, 2,
         "Die Sonde \"S 1\" ist mit 0,5 m zu kurz für das Segmentmodell: es braucht mindestens einen Abschnitt "
         "(Länge ab 0,5 m)."},
        {"filling not set", 100, NaN, "Für die Sonde \"S 1\" ist keine Wärmeleitfähigkeit der Verfüllung angegeben."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TBHE p = Probe(c.Length, 0.1);
        p.SetS10A(0.1), p.SetS10B(0.1), p.SetFillConduc(c.Fill);
        double q = 0, tin = 0;
        try {
            p.TemperatureOut(10, 12, 5e-4, 4e6, 0, q, tin);
            ADD_FAILURE() << "no error";
        } catch (const EKPError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
}

TEST(BHEDataWrapper, DailyExtremesAndModels)
{
    TBHE p = Probe(100, 0.1);
    TBHEDataWrapper w(&p);
    EXPECT_EQ(w.DailyEnergyCounter(), 0);
    EXPECT_EQ(w.DailyMinTemp(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(w.DailyMaxTemp(), -std::numeric_limits<double>::infinity());
    w.SetTempIn(5), w.SetFlux(0), w.SetRhoCP(4e6);
    for (double wall : {8.0, 6.0}) {
        w.SetTempWall(wall);
        EXPECT_EQ(w.CalculateTemperatureOut(true), wall);
        EXPECT_EQ(w.Power(), 0);
    }
    EXPECT_EQ(w.DailyMinTemp(), 6);
    EXPECT_EQ(w.DailyMaxTemp(), 8);

    w.SetTempIn(10), w.SetTempWall(12), w.SetFlux(5e-4);
    const double tout = 12 - 2 * std::exp(-0.5);
    EXPECT_NEAR(w.CalculateTemperatureOut(true), tout, 1e-12);
    EXPECT_NEAR(w.Power(), 4e6 * 5e-4 * (tout - 10), 1e-8);
    const double ts = w.CalculateTemperatureOut(false);
    EXPECT_NEAR(ts, 10 + std::pow(2.0 / 3.0, 8), 1e-12);
    EXPECT_EQ(w.ModelTempIn(), ts);
    EXPECT_NEAR(w.DailyMaxTemp(), tout, 1e-12);
    EXPECT_EQ(w.DailyMinTemp(), 6);
}

// The node stands for a radius beyond the borehole wall. The ground between
// them (R, K/W) and RB in series: the fluid takes up P = G·(Tn − Tin) / (1 + R·G)
// with G = C·V̇·(1 − exp(−L / (RB·C·V̇))), and the wall lies at Tn − R·P.
TEST(BHEDataWrapper, TheWallLiesBetweenNodeAndFluid)
{
    // Legs of 2.5·λ each with λ = 2: the segment model of RB 0.1.
    TBHE p = Probe(100, 0.1);
    p.SetS10A(0), p.SetS10B(2.5), p.SetS20A(0), p.SetS20B(2.5);
    TBHEDataWrapper w(&p);
    w.SetFlux(2.5e-4), w.SetRhoCP(4.19e6);
    const double C = 4.19e6 * 2.5e-4, G = C * (1 - std::exp(-100 / (0.1 * C)));
    struct Case {
        double R, Tn, Tin;
    } cases[] = {{0, 10, 4}, {5.8e-4, 10, 4}, {2.6e-3, 8, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        w.SetWallResistance(c.R);
        w.SetTempIn(c.Tin);
        const double P = G * (c.Tn - c.Tin) / (1 + c.R * G);
        EXPECT_NEAR(w.CalculateTemperatureOutAtNode(c.Tn, true), c.Tin + P / C, 1e-12);
        EXPECT_NEAR(w.Power(), P, 1e-9 * std::fabs(P));
        EXPECT_NEAR(w.TempWall(), c.Tn - c.R * P, 1e-12);
        EXPECT_NEAR(w.CalculateTemperatureOutAtNode(c.Tn, false), c.Tin + P / C, TBHE::SegmentTolerance);
        EXPECT_NEAR(w.TempWall(), c.Tn - c.R * P, TBHE::SegmentTolerance * (1 + c.R * C));
    }
    // The inlet at the node's temperature: no power, the wall at the node.
    w.SetWallResistance(1e-3);
    w.SetTempIn(10);
    EXPECT_EQ(w.CalculateTemperatureOutAtNode(10, true), 10);
    EXPECT_EQ(w.Power(), 0);
    EXPECT_EQ(w.TempWall(), 10);
    EXPECT_TRUE(std::isnan(w.CalculateTemperatureOutAtNode(NaN, true)));
    EXPECT_TRUE(std::isnan(w.TempWall()));
    EXPECT_TRUE(std::isnan(w.Power()));
}

// The heat pump's circuit is solved with each probe's conductance from node
// to inlet: G / (1 + R·G) of the relation above, whatever the wrapper's own
// inlet is, and the same for the segment model within its tolerance.
TEST(BHEDataWrapper, ConductanceFromNodeToInlet)
{
    TBHE p = Probe(100, 0.1);
    p.SetS10A(0), p.SetS10B(2.5), p.SetS20A(0), p.SetS20B(2.5);
    TBHEDataWrapper w(&p);
    w.SetFlux(2.5e-4), w.SetRhoCP(4.19e6);
    const double C = 4.19e6 * 2.5e-4, G = C * (1 - std::exp(-100 / (0.1 * C)));
    for (double R : {0.0, 5.8e-4, 2.6e-3}) {
        SCOPED_TRACE(R);
        w.SetWallResistance(R);
        w.SetTempIn(10);  // at the node: the conductance does not depend on it
        const double g = G / (1 + R * G);
        EXPECT_NEAR(w.Conductance(10, true), g, 1e-12 * g);
        // 0.05 K on a difference of 10 K.
        EXPECT_NEAR(w.Conductance(10, false), g, 0.005 * g);
        EXPECT_EQ(w.TempIn(), 10);
        // What the probe then gives at an inlet 3 K below the node.
        w.SetTempIn(7);
        w.CalculateTemperatureOutAtNode(10, true);
        EXPECT_NEAR(w.Power(), w.Conductance(10, true) * 3, 1e-9);
    }
    // No flow: nothing passes. No number: no number.
    w.SetFlux(0);
    EXPECT_EQ(w.Conductance(10, true), 0);
    w.SetFlux(2.5e-4);
    EXPECT_TRUE(std::isnan(w.Conductance(NaN, true)));
    // RB 0 is computed with the usual RB: the conductance of RB 0.1.
    p.SetRB(0);
    w.SetWallResistance(0);
    EXPECT_NEAR(w.Conductance(10, true), G, 1e-12 * G);
}

TEST(BHEDataWrapper, RecordIsTheNodeIndexAlone)
{
    TBHE p;
    TBHEDataWrapper w(&p);
    w.SetNodeIndex(-1);
    w.SetTempIn(3);
    TMemoryStream s;
    w.Write(s);
    EXPECT_EQ(s.Data(), QByteArray("\xFF\xFF\xFF\xFF", 4));
    TBHEDataWrapper r(Blank);
    TMemoryStream in(s.Data());
    r.Read(in);
    EXPECT_EQ(r.NodeIndex(), -1);
    EXPECT_EQ(r.BHE(), nullptr);
    EXPECT_THROW(r.CalculateTemperatureOut(true), EKPError);
}
