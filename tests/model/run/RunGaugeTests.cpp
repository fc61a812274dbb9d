// The status window (gauges and LED displays) when a run halts: a pause, an
// error and the end each write it once from the run's last state, whether or
// not it was open; a window opened afterwards shows the loop's values.

#include "RunFixture.h"
#include "model/base/KPError.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace runtest;

namespace {

// A heat pump that runs in every step (a demand it never meets) at 10 kW with
// COP 4: per hour 10 kWh delivered, 7,5 kWh from the ground, 2,5 kWh electric.
void RunningHeatpump(TRunFixture& F, double Hours)
{
    F.SetTimes(EncodeDate(2021, 1, 1), 3600, Hours * 3600.0, 1);
    F.AddYearProfile(1e9);
    F.StaticHeatpump(10, 4, 20, 3);
    F.InitRun();
}

// What the window shows of that heat pump after Hours hours of the first day.
void ExpectRunningHeatpumpAt(const TGaugeValues& G, int Hours)
{
    EXPECT_EQ(G.LblDateTime, QStringLiteral("01.01.2021 %1:00:00").arg(Hours, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(G.LblDuration, QStringLiteral("Time Span: 0 days %1 hours").arg(Hours));
    EXPECT_EQ(G.StatusHeatpump, QStringLiteral("Heating"));
    EXPECT_EQ(G.GaugeHeatpumpPower, 10);
    EXPECT_EQ(G.GaugeElectricity, 2.5);
    EXPECT_EQ(G.GaugeCOP, 4);
    EXPECT_EQ(G.LblHeatpumpSpecs, QStringLiteral("T = 35,0 °C"));
    EXPECT_EQ(G.LblFluidFlux, QStringLiteral("Flux (Wasser): 3,6 m³/h"));
    EXPECT_TRUE(std::isfinite(G.GaugeHeatpumpIn) && std::isfinite(G.GaugeHeatpumpOut));
    EXPECT_LT(G.GaugeHeatpumpOut, G.GaugeHeatpumpIn) << "heating cools the fluid";
    EXPECT_GT(G.GaugeBHEAverageP, 0);
    EXPECT_EQ(G.LEDDisplayEnergy, QStringLiteral("%1,0 kWh").arg(10 * Hours));
    EXPECT_EQ(G.LEDDisplayDuration, QStringLiteral("%1 h 00 min").arg(Hours, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(G.LEDDisplayAnnualOpTime, QStringLiteral("%1 h").arg(Hours));
    EXPECT_EQ(G.LEDDisplayAnnualHeating, QStringLiteral("%1 kWh").arg(10 * Hours));
    EXPECT_EQ(G.LEDDisplayGeothermalAnnualHeating, QStringLiteral("%1 kWh").arg(7.5 * Hours));
    EXPECT_EQ(G.LEDDisplayEnergyYear, QStringLiteral("%1 kWh").arg(2.5 * Hours));
}

} // namespace

// The window is open for the first two steps and closed after; the run is
// paused after step 4, continued and paused after step 8, then runs to its
// end. Each halt shows its own moment, not the last step the window saw.
TEST(RunGauges, APauseShowsThePausedMomentThoughTheWindowWasClosed)
{
    TGermanLocale german;
    TRunFixture f;
    RunningHeatpump(f, 12);
    TFakeDisplay display;
    display.Loop = &f.Loop;
    display.Visible = true;
    display.OnProcess = [&](int Step) {
        if (Step == 2) display.Visible = false;
        if (Step == 4 || Step == 8) f.Loop.TimeEngine().SetAborted(true);
    };
    TModelUIScope<TRunDisplay> scope(&display);
    TTimeEngine& e = f.Loop.TimeEngine();

    f.Loop.Run();
    ASSERT_TRUE(e.Aborted() && !e.Finished());
    ASSERT_EQ(e.NumTimeStep(), 4);
    ASSERT_EQ(display.Gauges.size(), 3u) << "two open steps and the pause";
    ExpectRunningHeatpumpAt(display.Gauges.back(), 4);
    ExpectRunningHeatpumpAt(f.Loop.GaugeValues(), 4); // what the window shows when opened now

    e.Cont();
    ASSERT_EQ(e.NumTimeStep(), 8);
    ASSERT_EQ(display.Gauges.size(), 4u);
    ExpectRunningHeatpumpAt(f.Loop.GaugeValues(), 8);

    e.Cont();
    ASSERT_TRUE(e.Finished());
    ASSERT_EQ(display.Gauges.size(), 5u);
    ExpectRunningHeatpumpAt(f.Loop.GaugeValues(), 12);
}

// An error in step 4 ends the run; the window shows that step's state.
TEST(RunGauges, AnErrorEndingTheRunShowsWhereItStopped)
{
    TGermanLocale german;
    TRunFixture f;
    RunningHeatpump(f, 12);
    TFakeDisplay display;
    display.Loop = &f.Loop;
    display.OnProcess = [](int Step) {
        if (Step == 4) throw EKPError(QStringLiteral("Fehler im Schritt"));
    };
    TModelUIScope<TRunDisplay> scope(&display);
    EXPECT_THROW(f.Loop.Run(), EKPError);
    ASSERT_TRUE(f.Loop.TimeEngine().Finished());
    ASSERT_EQ(display.Gauges.size(), 1u);
    ExpectRunningHeatpumpAt(f.Loop.GaugeValues(), 4);
}

// Loads that are not served by a heat pump: the probes' mean power and the
// ground's energy of the year are shown; the heat pump's gauges and displays,
// and the probes' outlet temperatures, have no value and stay empty. The same
// whether the window was open at every step or only shown afterwards.
TEST(RunGauges, LoadsWithoutHeatPumpShowTheProbesAndTheGroundNotZeros)
{
    TGermanLocale german;
    const struct {
        const char* Name;
        TLoadType Type;
        TDateTime Start;
        int Hours;
        QString Date, Span, GroundHeating;
    } cases[] = {
        {"constant load", ltConstant, EncodeDate(2021, 1, 1), 6, "01.01.2021 06:00:00",
         "Time Span: 0 days 6 hours", "72 kWh"},
        {"time series", ltFile, EncodeDate(2021, 1, 1), 6, "01.01.2021 06:00:00", "Time Span: 0 days 6 hours",
         "72 kWh"},
        {"month profile", ltMonthProfile, EncodeDate(2021, 1, 1), 6, "01.01.2021 06:00:00",
         "Time Span: 0 days 6 hours", "72 kWh"},
        // The year's energy starts again on New Year's midnight.
        {"constant load over New Year", ltConstant, EncodeDate(2020, 12, 31) + 20.0 / 24, 8,
         "01.01.2021 04:00:00", "Time Span: 0 days 8 hours", "48 kWh"},
    };
    for (const auto& c : cases) {
        for (bool open : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Name << (open ? ", window open" : ", window closed"));
            TRunFixture f;
            f.SetTimes(c.Start, 3600, c.Hours * 3600.0, 1);
            // 12 kW of heating shared by the four probes.
            TLoadObj* p = f.AddProfile(c.Type);
            if (c.Type == ltConstant) p->SetConstantLoad(12);
            if (c.Type == ltFile) {
                p->AddPoint(c.Start, 12);
                p->AddPoint(c.Start + 10, 12);
                p->Resort();
            }
            if (c.Type == ltMonthProfile)
                for (int m = 1; m <= 12; ++m) {
                    p->MonthEntry(m)->SetHeatLoad(12 * 24 * DaysInAMonth(2021, m));
                    p->MonthEntry(m)->SetCoolingLoad(0);
                }
            f.InitRun();
            TFakeDisplay display;
            display.Loop = &f.Loop;
            display.Visible = open;
            TModelUIScope<TRunDisplay> scope(&display);
            f.Loop.Run();
            ASSERT_TRUE(f.Loop.TimeEngine().Finished());
            ASSERT_EQ(display.Gauges.size(), open ? size_t(c.Hours) + 1 : 1u);

            const TGaugeValues& g = f.Loop.GaugeValues();
            EXPECT_EQ(g.LblDateTime, c.Date);
            EXPECT_EQ(g.LblDuration, c.Span);
            EXPECT_EQ(g.GaugeBHEAverageP, 3);
            EXPECT_EQ(g.LEDDisplayGeothermalAnnualHeating, c.GroundHeating);
            EXPECT_EQ(g.LEDDisplayGeothermalAnnualCooling, QStringLiteral("0 kWh"));
            for (double v :
                 {g.GaugeHeatpumpPower, g.GaugeElectricity, g.GaugeCOP, g.GaugeHeatpumpIn, g.GaugeHeatpumpOut,
                  g.GaugeBHEBestT, g.GaugeBHEBestP, g.GaugeBHEWorstT, g.GaugeBHEWorstP})
                EXPECT_TRUE(std::isnan(v)) << v;
            for (const QString& t :
                 {g.StatusHeatpump, g.LblHeatpumpSpecs, g.LblFluidFlux, g.LblBest, g.LblWorst,
                  g.LEDDisplayEnergy, g.LEDDisplayDuration, g.LEDDisplayAnnualOpTime, g.LEDDisplayElectricity,
                  g.LEDDisplayEnergyYear, g.LEDDisplayAnnualEnergy, g.LEDDisplayAnnualHeating,
                  g.LEDDisplayAnnualCooling})
                EXPECT_TRUE(t.isEmpty()) << t.toStdString();
            EXPECT_EQ(g.StatusHeatpumpColor, 0xC0C0C0u);
            if (open) {
                EXPECT_EQ(display.Gauges[0].LEDDisplayGeothermalAnnualHeating, QStringLiteral("12 kWh"));
            }
        }
    }
}

// A fresh run shows nothing of the run before it until its own steps do.
TEST(RunGauges, AFreshRunStartsFromAnEmptyWindow)
{
    TGermanLocale german;
    TRunFixture f;
    RunningHeatpump(f, 3);
    TFakeDisplay display;
    display.Loop = &f.Loop;
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    ASSERT_EQ(f.Loop.GaugeValues().StatusHeatpump, QStringLiteral("Heating"));
    display.OnProcess = [&](int) { f.Loop.TimeEngine().SetAborted(true); };
    f.InitRun();
    f.Loop.SetLoadProfile(f.AddProfile(ltConstant)); // a run without heat pump
    f.Loop.LoadProfile()->SetConstantLoad(4);
    for (int i = 0; i < 4; ++i) f.Probe(i)->SetLoadProfilIndex(1);
    f.Loop.Run();
    const TGaugeValues& g = f.Loop.GaugeValues();
    EXPECT_EQ(g.LblDateTime, QStringLiteral("01.01.2021 01:00:00"));
    EXPECT_TRUE(g.StatusHeatpump.isEmpty());
    EXPECT_TRUE(std::isnan(g.GaugeHeatpumpPower));
    EXPECT_EQ(g.GaugeBHEAverageP, 1);
}
