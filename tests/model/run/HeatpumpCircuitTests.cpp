// The heat pump's circuit is closed within each step: what the heat pump
// takes from the ground is what the probes take from their nodes, also in the
// first steps after the heat pump stood still.

#include "RunFixture.h"
#include "model/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace runtest;

namespace {

constexpr double Hour = 3600;

// Exponential probe model of the fixture's probes (L 100 m, RB 0.1 m·K/W):
// W/K between the fluid's inlet and the wall at heat capacity flow C.
double ProbeConductance(double C)
{
    return C * (1 - std::exp(-100 / (0.1 * C)));
}

}  // namespace

// A month of days on which the heat pump runs a few hours and then stands
// still: every start after a still stand must take from the ground what the
// heat pump counts, and the daily share of ground energy is the heat pump's.
TEST(HeatpumpCircuit, TheGroundGivesWhatTheHeatPumpTakes)
{
    struct TCase {
        const char* Name;
        std::vector<QPointF> Probes;
        double Demand; // kWh per day
        double Share;  // expected "Erdwärmeanteil" in %, NaN: lines depend on the temperature
        bool Walls;
        std::function<void(TRunFixture&)> Pump;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        // 15 kW from one probe of 100 m would take the fluid below −10 °C.
        {"example heat pump, one probe of 200 m",
         {{40, 40}},
         72,
         nan,
         false,
         [](TRunFixture& f) { f.Probe(0)->SetCasingLength(200); }},
        {"COP 4, one probe",
         {{40, 40}},
         72,
         75,
         false,
         [](TRunFixture& f) { f.StaticHeatpump(14, 4, 20, 3); }},
        {"COP 4, three probes with walls",
         {{30, 30}, {50, 30}, {40, 50}},
         72,
         75,
         true,
         [](TRunFixture& f) { f.StaticHeatpump(14, 4, 20, 3); }},
        // Cooling: the ground receives the cooling power and the electric power.
        {"cooling, CCOP 3, two probes",
         {{30, 40}, {50, 40}},
         -60,
         100 * (1 + 1.0 / 3),
         false,
         [](TRunFixture& f) { f.StaticHeatpump(14, 4, 20, 3); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f(c.Probes);
        f.FluxFluid = 1 / Hour; // 1 m³/h
        f.Fluid = flPE25;
        const int days = 30;
        f.SetTimes(EncodeDate(2021, 1, 1), Hour, days * 24 * Hour, 1);
        f.AddYearProfile(c.Demand);
        c.Pump(f);
        if (c.Walls)
            for (int i = 0; i < f.Data.Count(); ++i) f.Probe(i)->SetBoringRadius(0.075);
        f.InitRun();
        const double h0 = f.Model->Quantity();
        f.Loop.Run();
        ASSERT_EQ(f.Loop.TimeEngine().NumTimeStep(), days * 24);

        const double pump = f.Loop.YearGeothermalEnergy().Balance(); // kWh, negative in heating
        const double ground = f.Loop.GeothermalEnergy().Balance();
        const double stored = (f.Model->Quantity() - h0) / 3.6e6;
        EXPECT_GT(std::abs(pump), 500);
        EXPECT_NEAR(ground, pump, 1e-6 * std::abs(pump));
        EXPECT_NEAR(stored, pump, 1e-6 * std::abs(pump));

        const TCounterTable& t = f.Loop.CounterTable();
        double fieldDays = 0;
        int offDays = 0;
        for (int d = 1; d <= days; ++d) {
            SCOPED_TRACE(d);
            fieldDays += t.CellValue(d, 3);
            // A day ends with the heat pump standing still.
            if (t.CellValue(d, 2) < 24) ++offDays;
            if (!std::isnan(c.Share)) {
                EXPECT_NEAR(t.CellValue(d, 5), c.Share, 1e-9);
            }
        }
        EXPECT_EQ(offDays, days);
        EXPECT_NEAR(fieldDays, -pump, 1e-6 * std::abs(pump));
    }
}

// One step by hand: a probe at 15 °C, 10 kW heating at COP 4 (7.5 kW from
// the ground), 1 m³/h of water through it.
TEST(HeatpumpCircuit, OneStepByHand)
{
    TRunFixture f({{40, 40}});
    f.FluxFluid = 1 / Hour;
    f.SetTimes(EncodeDate(2021, 1, 1), Hour, Hour, 1);
    f.AddYearProfile(100);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    // Ground at 10 °C would take the water below 0 °C.
    f.NodeOfProbe(0)->SetF(15);
    f.NodeOfProbe(0)->SetFA(15);
    f.Loop.Run();
    const TBHEDataWrapper* w = f.Wrapper(0);
    ASSERT_NEAR(w->WallResistance(), 0, 1e-15) << "the borehole as wide as the node stands for: in the first "
                                                 "step its wall is the node";
    const double C = VolumetricHeatCapacity(flWasser, 10) / Hour; // about 1164 W/K
    const double g = ProbeConductance(C);                         // about 671 W/K
    EXPECT_NEAR(g, 671, 1);
    const double tout = 15 - 7500 / g; // about 3.82 °C
    EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), tout, 1e-9);
    EXPECT_NEAR(w->TempIn(), tout, 1e-9);
    // The outlet approaches the wall by the exponential share.
    const double outlet = 15 - (15 - tout) * std::exp(-100 / (0.1 * C));
    EXPECT_NEAR(w->TempOut(), outlet, 1e-9);
    EXPECT_NEAR(w->Power(), 7500, 1e-6);
    EXPECT_NEAR(f.NodeOfProbe(0)->Q(), -7500, 1e-6);
    EXPECT_NEAR(f.Loop.CurrentTemperatureIn(), outlet, 1e-9);
    EXPECT_NEAR(f.Loop.DailyFieldEnergy(), 7.5, 1e-9);
}

// Probes in ground of different temperature share one inlet, and each gives
// in proportion to its distance from it; heating and cooling alike.
TEST(HeatpumpCircuit, ProbesAtDifferentTemperaturesShareTheInlet)
{
    struct TCase {
        const char* Name;
        std::vector<double> NodeTemperatures;
        double Demand;
        double G; // W from the ground
    } cases[] = {
        {"two probes heating", {8, 12}, 100, 7500},
        {"three probes heating", {6, 10, 13}, 100, 7500},
        {"three probes cooling", {6, 10, 13}, -100, -20000 * (1 + 1.0 / 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<QPointF> at;
        for (size_t i = 0; i < c.NodeTemperatures.size(); ++i) at.emplace_back(20 + 20 * i, 40);
        TRunFixture f(at);
        const int n = static_cast<int>(at.size());
        f.FluxFluid = n / Hour; // 1 m³/h through each probe
        f.SetTimes(EncodeDate(2021, 1, 1), Hour, Hour, 1);
        f.AddYearProfile(c.Demand);
        f.StaticHeatpump(10, 4, 20, 3);
        f.InitRun();
        for (int i = 0; i < n; ++i) {
            f.NodeOfProbe(i)->SetF(c.NodeTemperatures[i]);
            f.NodeOfProbe(i)->SetFA(c.NodeTemperatures[i]);
        }
        f.Loop.Run();
        const double g = ProbeConductance(VolumetricHeatCapacity(flWasser, 10) / Hour);
        double sumT = 0;
        for (double t : c.NodeTemperatures) sumT += t;
        // Σ g·(Tn − Tout) = G with one g for all probes.
        const double tout = (g * sumT - c.G) / (g * n);
        EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), tout, 1e-9);
        double power = 0;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const TBHEDataWrapper* w = f.Wrapper(i);
            EXPECT_EQ(w->TempIn(), f.Loop.CurrentTemperatureOut());
            EXPECT_NEAR(w->Power(), g * (c.NodeTemperatures[i] - tout), 1e-6);
            power += w->Power();
        }
        EXPECT_NEAR(power, c.G, 1e-6);
        EXPECT_NEAR(f.Loop.GeothermalEnergy().Balance(), -c.G / 1000, 1e-9);
    }
}

// The balanced circuit sends the fluid as cold (or warm) into the probes as
// the field demands. A fluid that would freeze, or leave the range of its
// properties, stops the run at that step with what to change; nothing of the
// step is counted. A glycol carries the field that water cannot.
TEST(HeatpumpCircuit, AFluidOutOfItsRangeStopsTheRun)
{
    struct TCase {
        const char* Name;
        TFluid Fluid;
        double Demand;   // kWh per day
        double HeatKW;   // at COP 4
        double CoolKW;   // at CCOP 3
        double G;        // W from the ground
        const char* Say; // part of the message; nullptr: the step runs
    };
    const TCase cases[] = {
        // One probe at 10 °C, g ≈ 671 W/K: 7.5 kW need 10 − 11.2 = −1.2 °C.
        {"water below 0 °C", flWasser, 100, 10, 20, 7500, "gefrieren"},
        {"propylene glycol at −1.2 °C", flPE25, 100, 10, 20, 7500, nullptr},
        {"water at 2.5 °C", flWasser, 100, 7, 20, 5250, nullptr},
        // 15 kW from the ground need about 10 − 22.4 °C.
        {"propylene glycol below −10 °C", flPE25, 100, 20, 20, 15000, "unter -10 °C"},
        {"ethylene glycol below −10 °C", flEE33, 100, 20, 20, 15000, "Ethylenglykol 33 %"},
        // 80 kW into the ground need about 10 + 119 °C.
        {"cooling above 100 °C", flEE25, -100, 10, 60, -80000, "über 100 °C"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f({{40, 40}});
        f.FluxFluid = 1 / Hour;
        f.Loop.OnGetFluid = [&c] { return c.Fluid; };
        f.SetTimes(EncodeDate(2021, 1, 1), Hour, Hour, 1);
        f.AddYearProfile(c.Demand);
        f.StaticHeatpump(c.HeatKW, 4, c.CoolKW, 3);
        f.InitRun();
        const double rhoCP = VolumetricHeatCapacity(c.Fluid, 10);
        f.Wrapper(0)->SetRhoCP(rhoCP);
        const double g = ProbeConductance(rhoCP / Hour);
        const double tout = 10 - c.G / g;
        if (!c.Say) {
            ASSERT_NO_THROW(f.Loop.Run());
            EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), tout, 1e-9);
            EXPECT_NEAR(f.Wrapper(0)->Power(), c.G, 1e-6);
            continue;
        }
        QString message;
        try {
            f.Loop.Run();
        } catch (const EKPError& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Say))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("01.01.2021 01:00"))) << message.toStdString();
        EXPECT_TRUE(message.contains(Format(QStringLiteral("%.1f °C"), {tout}))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("ändern das"))) << message.toStdString();
        // The refused step counted nothing and loaded no node.
        EXPECT_EQ(f.Loop.YearGeothermalEnergy().Balance(), 0);
        EXPECT_EQ(f.Loop.YearElectricEnergy().Balance(), 0);
        EXPECT_EQ(f.Loop.YearOutputEnergy().Balance(), 0);
        EXPECT_EQ(f.Loop.GeothermalEnergy().Balance(), 0);
        EXPECT_EQ(f.NodeOfProbe(0)->Q(), 0);
        // The status window shows the step that stopped the run: the inlet
        // it had (the fluid's start temperature), the outlet it refused.
        const TGaugeValues& shown = f.Loop.GaugeValues();
        EXPECT_DOUBLE_EQ(shown.GaugeHeatpumpIn, 10);
        EXPECT_NEAR(shown.GaugeHeatpumpOut, tout, 1e-9);
        EXPECT_DOUBLE_EQ(shown.GaugeCOP, c.Demand > 0 ? 4 : 3);
    }
}

// Two year profiles on separate probes: each circuit gives its own probes
// one inlet, at which they take what its heat pump counts, heating and
// cooling side by side.
TEST(HeatpumpCircuit, EachProfilesCircuitBalancesOnItsOwn)
{
    struct TCase {
        const char* Name;
        double Demand[2]; // kWh per day of the run's profile and the other one
        double G[2];      // W from the ground, by hand
    };
    const double cool = -20000 * (1 + 1.0 / 3);
    const TCase cases[] = {
        {"heating beside cooling", {100, -100}, {7500, cool}},
        {"cooling beside heating", {-100, 100}, {cool, 7500}},
        {"both heating", {100, 100}, {7500, 7500}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Runs of one to three hours: every step, also those fed by the
        // circuit's own last outlet.
        for (int steps = 1; steps <= 3; ++steps) {
            SCOPED_TRACE(steps);
            TRunFixture f;
            f.SetTimes(EncodeDate(2021, 1, 1), Hour, steps * Hour, 1);
            f.AddYearProfile(c.Demand[0]);
            f.AddYearProfile(c.Demand[1]);
            f.Probe(2)->SetLoadProfilIndex(1);
            f.Probe(3)->SetLoadProfilIndex(1);
            f.StaticHeatpump(10, 4, 20, 3);
            f.InitRun();
            f.Loop.Run();
            for (int circuit = 0; circuit < 2; ++circuit) {
                const TBHEDataWrapper* a = f.Wrapper(2 * circuit);
                const TBHEDataWrapper* b = f.Wrapper(2 * circuit + 1);
                EXPECT_EQ(a->TempIn(), b->TempIn());
                EXPECT_NEAR(a->Power() + b->Power(), c.G[circuit], 1e-6 * std::abs(c.G[circuit]));
            }
            if (c.Demand[0] != c.Demand[1]) EXPECT_NE(f.Wrapper(0)->TempIn(), f.Wrapper(2)->TempIn());
            const double counted = steps * (c.G[0] + c.G[1]) / 1000;
            EXPECT_NEAR(f.Loop.GeothermalEnergy().Balance(), -counted, 1e-9 * std::abs(counted));
            // The run's own circuit fills the day's figures; its probes carry
            // half the field's flow.
            EXPECT_NEAR(f.Loop.DailyFieldEnergy(), steps * c.G[0] / 1000, 1e-9);
            EXPECT_NEAR(f.Loop.CurrentTemperatureIn() - f.Loop.CurrentTemperatureOut(),
                        c.G[0] / (f.FluxFluid / 2 * VolumetricHeatCapacity(flWasser, 10)), 1e-9);
        }
    }
}
