// What the status window and the counter grid show of a heat pump's run,
// against figures worked out by hand: a heat pump whose lines do not depend
// on the temperature makes every energy a multiple of its powers.

#include <QTest>

#include "RunTestSupport.h"
#include "model/base/NumberText.h"
#include "model/loads/HeatpumpObj.h"
#include "model/probes/ThermUtil.h"
#include "model/run/CounterTable.h"
#include "ui/common/DateEdit.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/LEDDisplay.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SmoothGauge.h"

#include <cmath>

using HeatpumpRunFigures = RunFixture;

namespace {

constexpr double Hour = 3600;

void MakeStatic(THeatpump& H, double HeatKW, double COP, double CoolKW, double CoolCOP)
{
    const std::pair<TCharline*, double> lines[] = {
        {H.HeatPower(), HeatKW}, {H.COP(), COP}, {H.CoolPower(), CoolKW}, {H.CoolCOP(), CoolCOP}};
    for (const auto& [line, value] : lines) {
        line->SetIsStatic(true);
        line->SetB(value);
    }
}

QString KWh(const char* Pattern, double V)
{
    return Format(QString::fromUtf8(Pattern), {V});
}

} // namespace

// Two days of hourly steps, paused on the second day while the heat pump
// runs: the heat pump's figures, the day's and the year's energies and the
// first day's row, for heating and cooling, one and five probes, water and
// a glycol.
TEST_F(HeatpumpRunFigures, TheStatusWindowAndTheGridAgreeWithTheHandCalculation)
{
    struct TCase {
        const char* Name;
        int Probes;
        TFluid Fluid;
        double Demand; // kWh per day
        int PauseAt;   // step of the second day, the heat pump running
    };
    const TCase cases[] = {
        {"heating, one probe, propylene glycol", 1, flPE25, 100, 30},
        {"heating, five probes, water", 5, flWasser, 100, 30},
        {"cooling, one probe, ethylene glycol", 1, flEE25, -100, 28},
        {"cooling, five probes, water", 5, flWasser, -100, 28},
    };
    // 10 kW at COP 4 heating, 20 kW at CCOP 3 cooling.
    const double heatKW = 10, cop = 4, coolKW = 20, ccop = 3;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Window().Control().SetIsChanged(false);
        if (!MakeMeshedProject(c.Probes, ltYearProfile, QStringLiteral("2")))
            GTEST_SKIP() << "no mesh generator";
        TProjectControl& control = Window().Control();
        TThermModel& m = *control.Model();
        control.Project()->LoadProfile()->AddPoint(1, 1, c.Demand);
        // Long enough and a flow strong enough for the fluid to stay liquid
        // at 7.5 kW, with the ground between node and borehole wall. The
        // layer of 100 m round one probe gives 75 W per metre of it: by the
        // second day its wall is below 0 °C, and water would freeze.
        for (int i = 0; i < c.Probes; ++i) m.BHE(i)->SetCasingLength(400);
        m.SetFluid(c.Fluid);
        m.SetFluxFluid(3.0 * c.Probes / Hour); // 3 m³/h through each probe
        m.SetInitalFluidTemperature(10);
        MakeStatic(*m.HeatPump(), heatKW, cop, coolKW, ccop);
        Card().RzDateTimeEditStart->setDate(QDate(2027, 1, 1));
        TFormConceptAndValues& status = *Run().ResultWindows().FormConceptAndValues();
        Run().ActionShowDashboardExecute();
        ASSERT_TRUE(status.isVisible());
        AtStep(c.PauseAt, [&] { Card().BtnPause->click(); });
        Card().BtnRun->click();
        ASSERT_EQ(control.RunState(), TRunState::Paused)
            << ScriptedPrompter().Messages().join(u'\n').toStdString();
        ASSERT_EQ(Step(), c.PauseAt);

        const bool heating = c.Demand > 0;
        // Per running hour: L delivered, G from the ground, E electric (kW, kWh).
        const double L = heating ? heatKW : -coolKW;
        const double G = heating ? heatKW * (cop - 1) / cop : -coolKW * (1 / ccop + 1);
        const double E = L - G;
        const int perDay = static_cast<int>(std::ceil(std::abs(c.Demand / L)));
        const int today = c.PauseAt - 24;
        const int year = perDay + today;
        EXPECT_NEAR(status.GaugeHeatpumpPower->Value(), std::abs(L), 1e-12);
        EXPECT_NEAR(status.GaugeCOP->Value(), heating ? cop : ccop, 1e-12);
        EXPECT_NEAR(status.GaugeElectricity->Value(), E, 1e-12);
        EXPECT_EQ(status.LEDDisplayEnergy->Text(), KWh("%.1f kWh", today * L));
        EXPECT_EQ(status.LEDDisplayElectricity->Text(), KWh("%.1f kWh", today * E));
        EXPECT_EQ(status.LEDDisplayDuration->Text(),
                  Format(QStringLiteral("%.2d h 00 min"), {std::int64_t{today}}));
        EXPECT_EQ(status.LEDDisplayAnnualOpTime->Text(),
                  Format(QStringLiteral("%d h"), {std::int64_t{year}}));
        EXPECT_EQ(status.LEDDisplayEnergyYear->Text(), KWh("%.0f kWh", year * E));
        EXPECT_EQ(status.LEDDisplayAnnualEnergy->Text(), KWh("%.0f kWh", year * std::abs(L)));
        EXPECT_EQ(status.LEDDisplayAnnualHeating->Text(), KWh("%.0f kWh", heating ? year * L : 0.0));
        EXPECT_EQ(status.LEDDisplayAnnualCooling->Text(), KWh("%.0f kWh", heating ? 0.0 : -year * L));
        EXPECT_EQ(status.LEDDisplayGeothermalAnnualHeating->Text(),
                  KWh("%.0f kWh", heating ? year * G : 0.0));
        EXPECT_EQ(status.LEDDisplayGeothermalAnnualCooling->Text(),
                  KWh("%.0f kWh", heating ? 0.0 : -year * G));

        // The fluid carries G between the heat pump's two sides: the probes'
        // mixed outlet after this step lies G / (V·ρc) from their common inlet.
        const TMainLoop& loop = *m.MainLoop();
        const double rhoC = VolumetricHeatCapacity(c.Fluid, 10);
        const double spread = G * 1000 / (m.FluxFluid() * rhoC);
        EXPECT_NEAR(loop.CurrentTemperatureIn() - status.GaugeHeatpumpOut->Value(), spread,
                    1e-6 * std::abs(spread));
        // The window's inlet is the last step's outlet: within the drift of
        // the wall over an hour, which in the first hours of running follows
        // the line source at the borehole radius, fast (a fifth to two
        // fifths of the spread here).
        EXPECT_NEAR(status.GaugeHeatpumpIn->Value() - status.GaugeHeatpumpOut->Value(), spread,
                    0.4 * std::abs(spread));

        // The first day's row of the grid.
        const TCounterTable& t = loop.CounterTable();
        EXPECT_EQ(t.CellValue(1, 2), perDay); // hours
        EXPECT_NEAR(t.CellValue(1, 3), perDay * G, 1e-9);
        EXPECT_NEAR(t.CellValue(1, 4), perDay * L, 1e-9);
        EXPECT_NEAR(t.CellValue(1, 5), 100 * (heating ? (cop - 1) / cop : (ccop + 1) / ccop), 1e-9);
        control.Stop();
        status.close();
    }
}

// The balanced circuit sends water below 0 °C into the probes where the
// field is too small: the run stops at that step with what to change, and a
// glycol carries the same field.
TEST_F(HeatpumpRunFigures, WaterThatWouldFreezeStopsTheRunAGlycolRuns)
{
    struct TCase {
        const char* Name;
        TFluid Fluid;
        bool Stops;
    };
    const TCase cases[] = {{"water", flWasser, true}, {"propylene glycol 33 %", flPE33, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Window().Control().SetIsChanged(false);
        if (!MakeMeshedProject(1, ltYearProfile, QStringLiteral("2"))) GTEST_SKIP() << "no mesh generator";
        TProjectControl& control = Window().Control();
        TThermModel& m = *control.Model();
        control.Project()->LoadProfile()->AddPoint(1, 1, 1e6);
        m.BHE(0)->SetCasingLength(250);
        // 7.5 kW from 250 m: the inlet falls several degrees below 0 °C.
        MakeStatic(*m.HeatPump(), 10, 4, 20, 3);
        m.SetFluid(c.Fluid);
        m.SetFluxFluid(1 / Hour);
        m.SetInitalFluidTemperature(10);
        const int before = static_cast<int>(ScriptedPrompter().Messages().size());
        Card().BtnRun->click();
        EXPECT_EQ(control.RunState(), TRunState::Idle);
        const QStringList messages = ScriptedPrompter().Messages().mid(before);
        if (!c.Stops) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(Engine().Finished());
            EXPECT_LT(m.MainLoop()->CurrentTemperatureOut(), 0);
            EXPECT_GT(m.MainLoop()->CurrentTemperatureOut(), -10);
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Der Wärmeträger Wasser würde am 01.01.2027")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("Wasser-Glykol-Gemisch")))
            << messages[0].toStdString();
        EXPECT_LT(Step(), Engine().TotalNumberOfTimeSteps());
    }
}
