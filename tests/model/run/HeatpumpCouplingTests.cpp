// Year profiles: the heat pump serves the daily demand at full power and
// closes the fluid circuit through the probes of its profile.

#include "RunFixture.h"

#include "model/fe/LineSource.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

using namespace runtest;

namespace {

// Hourly steps from 1 January 00:00 with the solve in every step.
void Hourly(TRunFixture& F, int Hours) { F.SetTimes(EncodeDate(2021, 1, 1), 3600, Hours * 3600.0, 1); }

}  // namespace

TEST(HeatpumpCoupling, ServesTheDailyDemandAtFullPower)
{
    // The step that meets the demand runs for the part of it still needed:
    // 100 kWh at 15 kW take 6 h 40 min, 50 kWh of cooling at 20 kW 2 h 30 min.
    struct TCase {
        double Demand, HeatKW, CoolKW;
        int RunningSteps;
        double Hours;
    } cases[] = {{100, 10, 20, 10, 10}, {100, 15, 20, 7, 100 / 15.0}, {-50, 10, 20, 3, 2.5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Demand);
        TRunFixture f;
        Hourly(f, 24);
        f.AddYearProfile(c.Demand);
        f.StaticHeatpump(c.HeatKW, 4, c.CoolKW, 3);
        f.InitRun();
        TFakeDisplay display;
        display.Loop = &f.Loop;
        std::vector<int> running;
        double last = 0;
        display.OnProcess = [&](int Step) {
            if (f.Loop.DailyHeatPower() != last) running.push_back(Step);
            last = f.Loop.DailyHeatPower();
        };
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        std::vector<int> expected;
        for (int s = 1; s <= c.RunningSteps; ++s) expected.push_back(s);
        // Step 24 ends at midnight but lies in the first day, whose demand is met.
        EXPECT_EQ(running, expected);
        const TCounterTable& t = f.Loop.CounterTable();
        EXPECT_DOUBLE_EQ(t.CellValue(1, 4), c.Demand);
        EXPECT_NEAR(t.CellValue(1, 2), c.Hours, 1e-6);
    }
}

TEST(HeatpumpCoupling, HeatingStepEnergiesAndTemperatures)
{
    TRunFixture f;
    Hourly(f, 1);
    f.AddYearProfile(100);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    f.Loop.Run();
    // G = 10 × 3 / 4 = 7.5 kW from the ground, E = 2.5 kW electric.
    EXPECT_DOUBLE_EQ(f.Loop.YearOutputEnergy().Heat(), -10);
    EXPECT_DOUBLE_EQ(f.Loop.YearGeothermalEnergy().Heat(), -7.5);
    EXPECT_DOUBLE_EQ(f.Loop.YearElectricEnergy().Cool(), 2.5);
    // Four probes in ground at 10 °C, each with a quarter of the flow, give
    // 1875 W each: g·(10 − Tout) with the exponential model's conductance.
    const double rhoC = VolumetricHeatCapacity(flWasser, 10);
    const double C = rhoC * 0.001 / 4;
    const double g = C * (1 - std::exp(-100 / (0.1 * C)));
    const double tout = 10 - 7500 / (4 * g);
    EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), tout, 1e-12);
    double power = 0, tin = 0;
    for (int i = 0; i < 4; ++i) {
        const TBHEDataWrapper* w = f.Wrapper(i);
        EXPECT_EQ(w->TempIn(), f.Loop.CurrentTemperatureOut());
        EXPECT_NEAR(w->Power(), 1875, 1e-9);
        EXPECT_EQ(f.NodeOfProbe(i)->Q(), -w->Power());
        EXPECT_DOUBLE_EQ(w->DailyEnergyCounter(), w->Power() / 1000);
        power += w->Power();
        tin += w->TempOut();
    }
    EXPECT_DOUBLE_EQ(f.Loop.CurrentTemperatureIn(), tin / 4);
    // The fluid warms by the heat pump's balance over the flow:
    // 7.5 kW / (0.001 m³/s × 4.18e6 J/(m³·K)) = 1.794 K.
    EXPECT_NEAR(f.Loop.CurrentTemperatureIn() - f.Loop.CurrentTemperatureOut(), 7500 / 0.001 / rhoC, 1e-9);
    EXPECT_NEAR(7500 / 0.001 / rhoC, 1.794, 0.01);
    EXPECT_DOUBLE_EQ(f.Loop.DailyFieldEnergy(), power / 1000);
    EXPECT_NEAR(f.Loop.DailyFieldEnergy(), 7.5, 1e-12);
    EXPECT_DOUBLE_EQ(f.Loop.GeothermalEnergy().Balance(), -power / 1000);
    EXPECT_EQ(f.Loop.DailyTimeCounter(), 3600 * TCounterTable::TicksPerSecond);
}

// With borehole walls the fluid meets the wall, and the wall lies behind the
// ground around the probe's node: RB and that ground in series, with the
// power the fluid takes up being the power the node loses. In the first step
// the node has not moved yet: the wall stands at the line source's mean over
// that hour at the borehole radius (the fixture's ground: T = 200 W/K and
// 2.5e8 J/(m²·K)), far less than the steady resistance between the radius
// of 2 m the node stands for and the wall, which builds up over days.
TEST(HeatpumpCoupling, TheFluidMeetsTheWallBehindTheGroundAroundTheNode)
{
    TRunFixture f;
    Hourly(f, 1);
    f.AddYearProfile(100);
    f.StaticHeatpump(10, 4, 20, 3);
    for (int i = 0; i < 4; ++i) f.Probe(i)->SetBoringRadius(0.075);
    f.InitRun();
    f.Loop.Run();
    const double rhoC = VolumetricHeatCapacity(flWasser, 10);
    const double C = rhoC * 0.001 / 4;  // W/K through each probe
    const double G = C * (1 - std::exp(-100 / (0.1 * C)));
    const double R = InfiniteLineSourceMean(1, 200, Storage, 0.075, 0, 3600);
    // The fixture's 10 m squares put each probe node at 0.208 × 10 m.
    EXPECT_LT(R, 0.05 * std::log(10 * std::exp(-M_PI / 2) / 0.075) / (2 * M_PI * 200));
    // Each probe gives a quarter of the 7.5 kW the heat pump takes, through
    // RB and the ground ring in series from the node at 10 °C.
    const double power = 1875;
    const double tin = 10 - power * (1 + R * G) / G;
    EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), tin, 1e-9);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TBHEDataWrapper* w = f.Wrapper(i);
        EXPECT_NEAR(w->WallResistance(), R, 1e-12);
        EXPECT_NEAR(w->Power(), power, 1e-9 * power);
        EXPECT_NEAR(w->TempWall(), 10 - R * power, 1e-9);
        EXPECT_NEAR(w->TempOut(), tin + power / C, 1e-9);
        EXPECT_EQ(f.NodeOfProbe(i)->Q(), -w->Power());
    }
}

TEST(HeatpumpCoupling, OffTakesTheMeanNodeTemperatureAndKeepsTheGauges)
{
    TGermanLocale german;
    TRunFixture f;
    Hourly(f, 2);
    f.AddYearProfile(12);  // one hour of 12 kW, then off
    f.StaticHeatpump(12, 4, 20, 3);
    f.InitRun();
    TFakeDisplay display;
    display.Loop = &f.Loop;
    display.Visible = true;
    std::vector<double> probeNodeF;
    display.OnProcess = [&](int Step) {
        if (Step != 1) return;
        probeNodeF.clear();
        for (int i = 0; i < 4; ++i) probeNodeF.push_back(f.NodeOfProbe(i)->F());
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    // Both steps, and the run's last state once more at its end.
    ASSERT_EQ(display.Gauges.size(), 3u);
    const TGaugeValues& on = display.Gauges[0];
    EXPECT_EQ(on.StatusHeatpump, QStringLiteral("Heating"));
    EXPECT_EQ(on.StatusHeatpumpColor, 0x0000CEu);
    EXPECT_EQ(on.GaugeHeatpumpPower, 12);
    EXPECT_EQ(on.GaugeElectricity, 3);
    EXPECT_EQ(on.GaugeCOP, 4);
    EXPECT_EQ(on.GaugeHeatpumpIn, 10);
    EXPECT_EQ(on.LblHeatpumpSpecs, QStringLiteral("T = 35,0 °C"));
    EXPECT_EQ(on.LblFluidFlux, QStringLiteral("Flux (Wasser): 3,6 m³/h"));
    EXPECT_EQ(on.LblDateTime, QStringLiteral("01.01.2021 01:00:00"));
    EXPECT_EQ(on.LblDuration, QStringLiteral("Time Span: 0 days 1 hours"));
    EXPECT_EQ(on.LEDDisplayEnergy, QStringLiteral("12,0 kWh"));
    EXPECT_EQ(on.LEDDisplayDuration, QStringLiteral("01 h 00 min"));
    EXPECT_EQ(on.LEDDisplayAnnualOpTime, QStringLiteral("1 h"));
    EXPECT_EQ(on.LEDDisplayAnnualHeating, QStringLiteral("12 kWh"));
    EXPECT_EQ(on.LEDDisplayAnnualEnergy, QStringLiteral("12 kWh"));
    EXPECT_EQ(on.LEDDisplayGeothermalAnnualHeating, QStringLiteral("9 kWh"));
    EXPECT_EQ(on.LEDDisplayEnergyYear, QStringLiteral("3 kWh"));

    const TGaugeValues& off = display.Gauges[1];
    EXPECT_EQ(off.StatusHeatpump, QStringLiteral("Off"));
    EXPECT_EQ(off.StatusHeatpumpColor, 0xC0C0C0u);
    EXPECT_EQ(off.GaugeHeatpumpPower, 0);
    EXPECT_EQ(off.GaugeElectricity, 0);
    EXPECT_EQ(off.GaugeCOP, 4) << "kept from the last running step";
    EXPECT_EQ(off.LblHeatpumpSpecs, QStringLiteral("T = 35,0 °C"));
    double mean = 0;
    for (double t : probeNodeF) mean += t / 4;
    EXPECT_DOUBLE_EQ(f.Loop.CurrentTemperatureIn(), mean);
    EXPECT_EQ(off.GaugeHeatpumpIn, mean);
    EXPECT_EQ(off.GaugeHeatpumpOut, mean);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.NodeOfProbe(i)->Q(), 0);
}

TEST(HeatpumpCoupling, AWholeDayOfRunningReads24Hours)
{
    TRunFixture f;
    Hourly(f, 48);
    f.AddYearProfile(1e6);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    TFakeDisplay display;
    display.Loop = &f.Loop;
    display.Visible = true;
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    // Day 1 is steps 1 to 24, day 2 steps 25 to 48; the run ends with day 2,
    // whose row and running time stand at the end.
    ASSERT_EQ(display.Gauges.size(), 49u);
    EXPECT_EQ(display.Gauges[23].LEDDisplayDuration, QStringLiteral("24 h 00 min"));
    EXPECT_EQ(display.Gauges[24].LEDDisplayDuration, QStringLiteral("01 h 00 min"));
    EXPECT_EQ(display.Gauges[48].LEDDisplayDuration, QStringLiteral("24 h 00 min"));
    EXPECT_EQ(f.Loop.CounterTable().CellText(1, 2), QStringLiteral("24 h 0 min"));
    EXPECT_EQ(f.Loop.CounterTable().CellText(2, 2), QStringLiteral("24 h 0 min"));
}

TEST(HeatpumpCoupling, ActsOnTheProbesOfItsOwnProfile)
{
    // Probes 0 and 1 on the year profile, 2 and 3 on a constant 6 kW.
    TRunFixture f;
    Hourly(f, 1);
    f.AddYearProfile(100);
    f.AddConstant(6);
    f.Probe(2)->SetLoadProfilIndex(1);
    f.Probe(3)->SetLoadProfilIndex(1);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    f.Loop.Run();
    EXPECT_EQ(f.NodeOfProbe(2)->Q(), -3000);
    EXPECT_EQ(f.NodeOfProbe(3)->Q(), -3000);
    EXPECT_EQ(f.Wrapper(2)->DailyEnergyCounter(), 0);
    EXPECT_EQ(f.Wrapper(2)->TempIn(), 10);
    // The circuit carries half the field's flow: a quarter through each of
    // its two probes, which give 3.75 kW each from ground at 10 °C.
    const double rhoC = VolumetricHeatCapacity(flWasser, 10);
    const double C = rhoC * 0.001 / 4;
    const double g = C * (1 - std::exp(-100 / (0.1 * C)));
    EXPECT_NEAR(f.Loop.CurrentTemperatureOut(), 10 - 7500 / (2 * g), 1e-9);
    EXPECT_NEAR(f.Loop.CurrentTemperatureIn() - f.Loop.CurrentTemperatureOut(), 7500 / 0.0005 / rhoC, 1e-9);
    EXPECT_NEAR(f.Wrapper(0)->Power(), 3750, 1e-9);
    EXPECT_NEAR(f.Wrapper(1)->Power(), 3750, 1e-9);
    EXPECT_EQ(f.NodeOfProbe(0)->Q(), -f.Wrapper(0)->Power());
    EXPECT_NEAR(f.Loop.GeothermalEnergy().Balance(), -6 - 7.5, 1e-12);
    EXPECT_NEAR(f.Loop.DailyFieldEnergy(), 7.5, 1e-12);
}

TEST(HeatpumpCoupling, EachYearProfileRunsItsOwnCircuit)
{
    // The run's profile asks nothing; the second one heats its two probes.
    TRunFixture f;
    Hourly(f, 3);
    f.AddYearProfile(0);
    f.AddYearProfile(1000);
    f.Probe(2)->SetLoadProfilIndex(1);
    f.Probe(3)->SetLoadProfilIndex(1);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    f.Loop.Run();
    EXPECT_EQ(f.NodeOfProbe(0)->Q(), 0);
    EXPECT_EQ(f.NodeOfProbe(1)->Q(), 0);
    EXPECT_LT(f.NodeOfProbe(2)->Q(), 0);
    EXPECT_LT(f.NodeOfProbe(3)->Q(), 0);
    EXPECT_EQ(f.Loop.DailyHeatPower(), 0) << "the run's own circuit stayed off";
    EXPECT_EQ(f.Loop.DailyTimeCounter(), 0);
    EXPECT_DOUBLE_EQ(f.Loop.YearOutputEnergy().Heat(), -30);
}
