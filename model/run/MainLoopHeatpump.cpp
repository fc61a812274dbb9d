// The year-profile step: a heat pump serves the day's demand at full power,
// for as much of the step as the demand still needs; its outlet feeds the
// probes of the profile, their outlets mix into the heat pump's inlet of the
// next step.

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/fe/LineSource.h"
#include "model/fe/NumModel.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunProfile.h"
#include "model/run/RunTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

enum class THeatpumpMode { Heating, Cooling, Off };

}  // namespace

TLoadObj* TMainLoop::OwnProfile() const
{
    TLoadObj* own = FRunProfile ? FRunProfile : FLoadProfile;
    // A profile deleted from the project is no longer the run's.
    if (FLoadProfils && FLoadProfils->IndexOf(own) < 0) return nullptr;
    return own;
}

void TMainLoop::ChooseRunProfile()
{
    std::vector<int> probes;
    for (int i = 0; i < EntryCount(); ++i)
        if (const TBHEDataWrapper* w = Entry(i); w && w->BHE()) probes.push_back(w->BHE()->LoadProfilIndex());
    FRunProfile = ReportedProfile(FLoadProfils, FLoadProfile, probes);
}

void TMainLoop::PruneCircuits()
{
    std::erase_if(FOtherCircuits, [this](const auto& c) {
        return !FLoadProfils || FLoadProfils->IndexOf(c.first) < 0 || c.first == OwnProfile();
    });
}

THeatpumpCircuit& TMainLoop::CircuitOf(const TLoadObj& P)
{
    if (&P == OwnProfile()) return FCircuit;
    for (auto& [p, c] : FOtherCircuits)
        if (p == &P) return c;
    // Another year profile runs its own circuit, starting where the run's
    // circuit started, with the demand of the current day.
    THeatpumpCircuit c;
    c.TemperatureIn = FCircuit.TemperatureIn;
    c.TemperatureOut = FCircuit.TemperatureOut;
    c.RequestedLoad = P.GetLoad(FTimeEngine->RealCurrentTime());
    FOtherCircuits.emplace_back(&P, c);
    return FOtherCircuits.back().second;
}

void TMainLoop::RunWallsFor(const TEntries& Entries, double Span)
{
    // The probes run at full power for Span and stand still for the rest of
    // the step: the fluid meets the wall's answer over the time it runs. The
    // ground still takes the step's mean load.
    for (TBHEDataWrapper* w : Entries) RunWallFor(*w, Span);
}

void TMainLoop::RunWallFor(TBHEDataWrapper& W, double Span)
{
    // The line source's mean over Span in place of the whole step's.
    const TWallKernel& line = W.Wall().Kernel();
    if (!(line.Transmissivity > 0) || !(line.StepLength > 0) || !(Span > 0)) return;
    const double whole = InfiniteLineSourceMean(1, line.Transmissivity, line.Storage, line.Radius, 0, line.StepLength);
    const double part = InfiniteLineSourceMean(1, line.Transmissivity, line.Storage, line.Radius, 0, Span);
    W.SetRunningWallResistance(W.WallResistance() - whole + part);
}

double TMainLoop::CircuitOutlet(const TEntries& Entries, double G, double Tin, double CircuitFlux) const
{
    // The fluid passes the loop in minutes, a step lasts about an hour: within
    // the step the probes together give what the heat pump takes. Each gives
    // g·(Tn − Tout) at the common inlet Tout, which fixes Tout.
    double conductance = 0;
    double weighted = 0;
    for (const TBHEDataWrapper* w : Entries) {
        const double tn = WallNodeTemperature(*w);
        const double g = w->Conductance(tn, FUseBHEAnalytic);
        conductance += g;
        weighted += g * tn;
    }
    if (conductance > 0 && std::isfinite(conductance) && std::isfinite(weighted))
        return (weighted - 1000 * G) / conductance;
    // No flow or no finite probe model: the heat pump's own balance over the
    // flow, and whatever the probes make of it shows in their evaluation.
    return Tin - G * 1000 / CircuitFlux / VolumetricHeatCapacity(Fluid(), Tin);
}

void TMainLoop::CoupleHeatpump(const TEntries& Entries, THeatpumpCircuit& C)
{
    if (!FHeatPump || !FHeatPump->COP() || !FHeatPump->HeatPower() || !FHeatPump->CoolCOP() || !FHeatPump->CoolPower())
        throw EKPError(QStringLiteral("Für das Jahreslastprofil ist keine vollständige Wärmepumpe festgelegt."));
    const THeatpump& hp = *FHeatPump;
    const double dt = FTimeEngine->TimeStep();
    const double n = static_cast<double>(Entries.size());
    const double tin = C.TemperatureIn;

    THeatpumpMode mode = THeatpumpMode::Off;
    if (C.RequestedLoad < 0 && C.DailyHeatPower > C.RequestedLoad)
        mode = THeatpumpMode::Cooling;
    else if (C.RequestedLoad > 0 && C.RequestedLoad > C.DailyHeatPower)
        mode = THeatpumpMode::Heating;

    double G = 0;     // kW taken from the ground (negative: put into it)
    double L = 0;     // kW delivered
    double shown = 0; // kW the power gauge shows
    double electric = 0;
    double cop = 0;
    if (mode == THeatpumpMode::Heating) {
        cop = hp.COP()->Value(tin);
        const double power = hp.HeatPower()->Value(tin);
        CheckHeatpumpValue(cop, THeatpumpLine::COP, tin);
        CheckHeatpumpValue(power, THeatpumpLine::HeatPower, tin);
        G = power * (cop - 1) / cop;
        electric = power - G;
        L = power;
        shown = power;
    } else if (mode == THeatpumpMode::Cooling) {
        cop = hp.CoolCOP()->Value(tin);
        const double cpower = hp.CoolPower()->Value(tin);
        CheckHeatpumpValue(cop, THeatpumpLine::CoolCOP, tin);
        CheckHeatpumpValue(cpower, THeatpumpLine::CoolPower, tin);
        L = -cpower;
        G = L * (1 / cop + 1);
        electric = L - G;
        shown = cpower;
    } else {
        // Off: no load, and the inlet takes the mean temperature of the probe nodes.
        double sum = 0;
        for (TBHEDataWrapper* w : Entries) {
            AddNodeLoad(*w, 0);
            sum += NodeOf(*w)->F();
        }
        C.TemperatureIn = sum / n;
    }
    // The step that meets the day's demand runs only for the part of it that
    // the demand still needs: the building gets its demand whatever the step
    // length, and the ground gives only what that part takes.
    // Heating: demand left and step energy both positive; cooling: both
    // negative. A line that gives no power in the demand's direction never
    // meets it and runs on.
    double running = 1;
    bool meets = false;
    if (mode != THeatpumpMode::Off) {
        const double share = (C.RequestedLoad - C.DailyHeatPower) / (L * dt / 3600);
        // A whole step that meets the demand but for a rounding meets it too.
        meets = share > 0 && share <= 1 + 1e-12;
        if (meets) running = std::min(share, 1.0);
    }
    const double span = running * dt; // s the heat pump runs in this step
    const bool own = &C == &FCircuit;
    // The gauge window shows the heat pump's inlet as it was before the probes
    // changed it.
    const double shownIn = C.TemperatureIn;
    double shownOut = C.TemperatureIn;
    // The heat pump's figures are noted for the gauge window once the step
    // has gone through, and also when the fluid check refuses it: the window
    // then shows the step that stopped the run (its inlet, and the outlet
    // the fluid could not carry) instead of blank gauges. A step failing in
    // any other way leaves the last complete one.
    auto note = [&] {
        TOwnStep& r = FOwnStep;
        r.Mode = mode == THeatpumpMode::Heating   ? TOwnStep::TMode::Heating
                 : mode == THeatpumpMode::Cooling ? TOwnStep::TMode::Cooling
                                                  : TOwnStep::TMode::Off;
        r.Power = shown;
        r.Electric = electric;
        r.TemperatureIn = shownIn;
        r.TemperatureOut = shownOut;
        if (mode != THeatpumpMode::Off) {
            r.COP = cop;
            r.WaterTemperature =
                mode == THeatpumpMode::Heating ? hp.WaterTemperature() : hp.CoolWaterTemperature();
            r.HasRun = true;
        }
    };

    if (mode != THeatpumpMode::Off) {
        // The circuit carries the flow of its own probes.
        const int all = EntryCount();
        const double flux = Entries.size() == static_cast<size_t>(all) ? Flux() : Flux() * n / all;
        if (running < 1) RunWallsFor(Entries, span);
        const double tout = CircuitOutlet(Entries, G, tin, flux);
        // A step the fluid cannot carry counts nothing.
        try {
            CheckCircuitFluid(tout);
        } catch (...) {
            shownOut = tout;
            if (own) note();
            throw;
        }
        FYearOutputEnergy->Add(-L * span / 3600);
        FYearGeothermalEnergy->Add(-G * span / 3600);
        FYearElectricEnergy->Add(electric * span / 3600);
        // The run's sums: what the building got, and the electricity in the
        // column of the mode it served (heating negative, as the heat).
        FTotalEnergy->Add(-L * span / 3600);
        FElectricEnergy->Add((mode == THeatpumpMode::Heating ? -electric : electric) * span / 3600);
        C.TemperatureOut = tout;
        shownOut = tout;

        double tinSum = 0;
        double powerSum = 0;
        // The run's own probes are noted for the gauge window; the lists keep
        // their room from step to step.
        std::vector<double>& temperatures = FStepTemperatures;
        std::vector<double>& powers = FStepPowers;
        temperatures.clear();
        powers.clear();
        // The probes run at their power for the heat pump's part of the step;
        // their nodes get the mean over the whole step, which the solve takes.
        for (TBHEDataWrapper* w : Entries) {
            w->SetTempIn(tout);
            w->CalculateTemperatureOutAtNode(WallNodeTemperature(*w), FUseBHEAnalytic);
            AddNodeLoad(*w, -w->Power() * running);
            powerSum += w->Power();
            tinSum += w->TempOut();
            temperatures.push_back(w->TempOut());
            powers.push_back(w->Power() / 1000);
            w->SetDailyEnergyCounter(w->DailyEnergyCounter() + w->Power() / 1000 * span / 3600);
        }
        C.TemperatureIn = tinSum / n;
        C.DailyFieldEnergy += powerSum / 1000 * span / 3600;
        // The step that meets the demand ends the day's running: no rounding
        // leaves a sliver for another step.
        C.DailyHeatPower = meets ? C.RequestedLoad : C.DailyHeatPower + L * dt / 3600;
        FGeothermalEnergy->Add(-powerSum / 1000 * span / 3600);
        C.DailyTimeCounter += RoundEven64(span * TCounterTable::TicksPerSecond);
        C.YearOpsTime += span;
        if (own) {
            std::swap(FOwnStep.Temperatures, temperatures);
            std::swap(FOwnStep.Powers, powers);
            FOwnStep.ProbesChanged = true;
        }
    }

    if (own) {
        note();
        ModelUI<TRunDisplay>().AddRequestedLoadPoint(FTimeEngine->CurrentTime(), -C.RequestedLoad);
    }
}
