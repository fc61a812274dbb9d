// The gauge window's values from the run's last state. Every step notes what
// the run's own profile did (numbers only); the texts are made here, at every
// step while the window is visible and once whenever the run halts, so that
// the window shows where a run ended, paused or failed even when it was closed.

#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunTexts.h"

#include <limits>

namespace {

constexpr TRunColor HeatingColor = 0x0000CE;
constexpr TRunColor CoolingColor = 0x7D491F;
constexpr TRunColor OffColor = 0xC0C0C0;

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

void TMainLoop::RecordPowerStep(const TLoadObj& P, double Power, int Probes)
{
    if (&P != OwnProfile()) return;
    FOwnStep.ProfilePower = Power;
    FOwnStep.ProfileProbes = Probes;
    FYearPowerEnergy.Add(-Power * FTimeEngine->TimeStep() / 3600);
}

void TMainLoop::WriteGauges()
{
    const TTimeEngine& e = *FTimeEngine;
    FGauges.LblDateTime = GaugeDateText(e.RealCurrentTime());
    FGauges.LblDuration = TimeSpanText(e.CurrentTime());
    const TLoadObj* own = OwnProfile();
    if (!own)
        FGauges = BlankGaugeValues(FGauges.LblDateTime, FGauges.LblDuration);
    else if (own->LoadType() == ltYearProfile)
        WriteHeatpumpGauges();
    else
        WritePowerGauges();
}

void TMainLoop::FinishGauges()
{
    WriteGauges();
    ModelUI<TRunDisplay>().ShowGauges(FGauges);
}

void TMainLoop::WriteHeatpumpGauges()
{
    TOwnStep& r = FOwnStep;
    TGaugeValues& g = FGauges;
    switch (r.Mode) {
    case TOwnStep::TMode::None:
        // No step of the heat pump yet in this run: nothing to show.
        return;
    case TOwnStep::TMode::Heating:
        g.StatusHeatpump = QStringLiteral("Heating");
        g.StatusHeatpumpColor = HeatingColor;
        break;
    case TOwnStep::TMode::Cooling:
        g.StatusHeatpump = QStringLiteral("Cooling");
        g.StatusHeatpumpColor = CoolingColor;
        break;
    case TOwnStep::TMode::Off:
        g.StatusHeatpump = QStringLiteral("Off");
        g.StatusHeatpumpColor = OffColor;
        break;
    }
    g.GaugeHeatpumpPower = r.Power;
    g.GaugeElectricity = r.Electric;
    // Off keeps the figures of the last step the heat pump ran.
    g.GaugeCOP = r.HasRun ? r.COP : NoValue;
    g.LblHeatpumpSpecs = r.HasRun ? Format(QStringLiteral("T = %.1f °C"), {r.WaterTemperature}) : QString();
    // The flow's text asks the project; a run that is ending must not fail here.
    if (OnGetFlux && OnGetFluid)
        g.LblFluidFlux = Format(QStringLiteral("Flux (%s): %.1f m³/h"), {FluidName(Fluid()), Flux() * 3600});
    g.GaugeHeatpumpIn = r.TemperatureIn;
    g.GaugeHeatpumpOut = r.TemperatureOut;
    if (r.ProbesChanged) {
        FillBestWorst(g, r.Temperatures, r.Powers);
        r.ProbesChanged = false;
    }
    FillLEDTexts(g, FCircuit, *FYearOutputEnergy, *FYearGeothermalEnergy, *FYearElectricEnergy);
}

void TMainLoop::WritePowerGauges()
{
    // No heat pump serves a constant load, a time series or a month profile,
    // and no probe outlet is computed for them: those gauges and displays stay
    // empty. The probes share the profile's power; the ground's energy of the
    // year is counted.
    TGaugeValues g = BlankGaugeValues(FGauges.LblDateTime, FGauges.LblDuration);
    const TOwnStep& r = FOwnStep;
    if (r.ProfileProbes > 0) g.GaugeBHEAverageP = r.ProfilePower / r.ProfileProbes;
    g.LEDDisplayGeothermalAnnualHeating = Format(QStringLiteral("%.0f kWh"), {-FYearPowerEnergy.Heat()});
    g.LEDDisplayGeothermalAnnualCooling = Format(QStringLiteral("%.0f kWh"), {FYearPowerEnergy.Cool()});
    FGauges = g;
}
