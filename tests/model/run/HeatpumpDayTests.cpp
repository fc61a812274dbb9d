// The heat pump stops when the day's demand is met: the step that reaches it
// runs for the part of the step the demand still needs, so that the building
// gets its demand whatever the step length, and the ground, the electricity
// and the field's heat content follow that part.

#include "RunFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace runtest;

namespace {

constexpr double Hour = 3600;

// What a day's demand costs by hand, at fixed lines: heating at COP takes
// (COP − 1)/COP of the heat from the ground and 1/COP from the grid; cooling
// at CCOP puts the cooling and its electricity (1/CCOP of it) into the ground.
struct TDayByHand {
    double Delivered; // kWh, heating positive
    double Ground;    // kWh taken from the ground (negative: put into it)
    double Electric;  // kWh, positive
    double Hours;     // running time
};

TDayByHand ByHand(double Demand, double HeatKW, double COP, double CoolKW, double CCOP)
{
    if (Demand > 0) return {Demand, Demand * (COP - 1) / COP, Demand / COP, Demand / HeatKW};
    return {Demand, Demand * (1 + 1 / CCOP), -Demand / CCOP, -Demand / CoolKW};
}

}  // namespace

// Two days of a demand that no whole number of steps meets: each day delivers
// its demand, heating and cooling, in hours and in ten minutes, with the solve
// spanning several steps, and beside a second heat pump's profile. The energy
// balance closes: delivered heat = ground + electricity (cooling: ground =
// cooling + electricity), and the field's heat content changes by the ground's
// energy.
TEST(HeatpumpDay, DeliversTheDemandAndTheBalanceCloses)
{
    // 15 kW at COP 4 heating, 20 kW at CCOP 3 cooling.
    const double heatKW = 15, cop = 4, coolKW = 20, ccop = 3;
    struct TCase {
        const char* Name;
        double Step; // s
        int Multiplier;
        double Demand;      // kWh per day of the run's profile
        double OtherDemand; // of a second profile on probes 3 and 4; 0: none
        int RunningSteps;   // of the run's profile per day
    };
    const TCase cases[] = {
        // 100 kWh at 15 kW: 6 h 40 min, the seventh hour cut at 2/3.
        {"heating, hourly", Hour, 1, 100, 0, 7},
        {"heating, hourly, solve every 3 steps", Hour, 3, 100, 0, 7},
        // 101 kWh at 2.5 kWh a step: 40 ten-minute steps and a 41st cut at 0.4.
        {"heating, 10 min", 600, 1, 101, 0, 41},
        // 50 kWh of cooling at 20 kW: 2 h 30 min.
        {"cooling, hourly", Hour, 1, -50, 0, 3},
        // 65 kWh: 3 h 15 min, 19 ten-minute steps and a 20th cut at 1/2.
        {"cooling, 10 min, solve every 4 steps", 600, 4, -65, 0, 20},
        // 100 kWh: exactly 40 whole steps, and not a 41st for a rounding.
        {"heating beside a cooling heat pump, 10 min", 600, 1, 100, -65, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f;
        f.Fluid = flPE25;
        const int days = 2;
        f.SetTimes(EncodeDate(2021, 1, 1), c.Step, days * 24 * Hour, c.Multiplier);
        f.AddYearProfile(c.Demand);
        if (c.OtherDemand != 0) {
            f.AddYearProfile(c.OtherDemand);
            f.Probe(2)->SetLoadProfilIndex(1);
            f.Probe(3)->SetLoadProfilIndex(1);
        }
        f.StaticHeatpump(heatKW, cop, coolKW, ccop);
        f.InitRun();
        const double h0 = f.Model->Quantity();
        std::vector<int> running(days + 1, 0); // steps the run's heat pump ran, by day
        TFakeDisplay display;
        display.Loop = &f.Loop;
        double before = 0;
        display.OnProcess = [&](int Step) {
            const int day = 1 + static_cast<int>((Step - 1) * c.Step / (24 * Hour));
            if (f.Loop.DailyHeatPower() != before && day <= days) ++running[day];
            before = f.Loop.DailyHeatPower();
        };
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        ASSERT_TRUE(f.Loop.TimeEngine().Finished());

        const TDayByHand own = ByHand(c.Demand, heatKW, cop, coolKW, ccop);
        const TDayByHand other = c.OtherDemand != 0 ? ByHand(c.OtherDemand, heatKW, cop, coolKW, ccop)
                                                    : TDayByHand{0, 0, 0, 0};
        const TCounterTable& t = f.Loop.CounterTable();
        for (int d = 1; d <= days; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(running[d], c.RunningSteps);
            EXPECT_DOUBLE_EQ(t.CellValue(d, 4), c.Demand);
            EXPECT_NEAR(t.CellValue(d, 3), own.Ground, 1e-9 * std::abs(own.Ground));
            EXPECT_NEAR(t.CellValue(d, 2), own.Hours, 1e-6);
            EXPECT_NEAR(t.CellValue(d, 5), 100 * own.Ground / own.Delivered, 1e-9);
        }
        EXPECT_NEAR(f.Loop.YearOpsTime(), days * own.Hours * Hour, 1e-6);

        // The run's sums over both heat pumps, heating negative.
        auto heatOf = [](const TDayByHand& D, double V) { return D.Delivered > 0 ? V : 0.0; };
        auto coolOf = [](const TDayByHand& D, double V) { return D.Delivered < 0 ? V : 0.0; };
        const double tol = 1e-9 * days * 200;
        const TEnergyCounter& total = f.Loop.TotalEnergy();
        EXPECT_NEAR(total.Heat(), -days * (heatOf(own, own.Delivered) + heatOf(other, other.Delivered)), tol);
        EXPECT_NEAR(total.Cool(), -days * (coolOf(own, own.Delivered) + coolOf(other, other.Delivered)), tol);
        const TEnergyCounter& electric = f.Loop.ElectricEnergy();
        EXPECT_NEAR(electric.Heat(), -days * (heatOf(own, own.Electric) + heatOf(other, other.Electric)), tol);
        EXPECT_NEAR(electric.Cool(), days * (coolOf(own, own.Electric) + coolOf(other, other.Electric)), tol);
        const TEnergyCounter& ground = f.Loop.GeothermalEnergy();
        EXPECT_NEAR(ground.Balance(), -days * (own.Ground + other.Ground), tol);
        // Heating: what the building got came from the ground and the grid;
        // cooling: what the ground got came from the building and the grid.
        EXPECT_NEAR(-total.Heat(), -ground.Heat() - electric.Heat(), tol);
        EXPECT_NEAR(ground.Cool(), total.Cool() + electric.Cool(), tol);
        EXPECT_NEAR(f.Loop.YearGeothermalEnergy().Balance(), ground.Balance(), tol);
        // The field holds what the probes took or gave.
        const double stored = (f.Model->Quantity() - h0) / 3.6e6;
        EXPECT_NEAR(stored, ground.Balance(), 1e-9 * std::abs(ground.Balance()));
    }
}
