// A heat pump serving a daily heating demand from four probes for a year:
// the probes' outlet temperature against the exponential relation of a probe
// with borehole resistance RB, and the energy balance of the heat pump and
// the ground.

#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include "model/fe/NumModel.h"
#include "model/probes/BHEObj.h"
#include "model/run/MainLoopObj.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace validation {
namespace {

constexpr double Hour = 3600;
constexpr double Day = 86400;
constexpr double DailyDemand = 150;  // kWh of heat a day
// Two cubic metres an hour, shared by the four probes of the 2 × 2 field.
constexpr double Flow = 2 / Hour;    // m³/s through the four probes

}  // namespace

void Heatpump(const TOptions& O)
{
    const TGround g;
    TFieldRun f(SquareField(2, 6), g);
    TThermModel& m = f.Model();
    m.SetFluid(flPE25);
    m.SetFluxFluid(Flow);
    f.SetDailyHeating(DailyDemand);
    const TMainLoop& loop = *m.MainLoop();
    const double days = 365;

    TTsv outlet(O.Dir, QStringLiteral("outlet"), {"hours", "inlet", "wall", "outlet_program", "outlet_relation"});
    TTsv balance(O.Dir, QStringLiteral("balance"),
                 {"days", "demand", "output", "ground_heatpump", "electric", "ground_probes", "field_heat"});
    // The run starts from the ground at T0 everywhere, as here.
    m.FieldModel()->InitNodeParams(g.T0, g.T0);
    // Heat content of the field after initialisation; the daily rows subtract the current content
    // from it, and dividing by 3.6e6 turns joules into kWh.
    const double quantity0 = m.FieldModel()->Quantity();
    double lastOutput = 0, worst = 0;
    long runningSteps = 0;
    std::vector<double> last;
    f.Run(Hour, days, [&](double t) {
        // The year's output only grows in a step where the heat pump ran, so comparing it with the
        // previous step tells whether the pump is running; before the first step the previous
        // value is 0.
        const double output = -loop.YearOutputEnergy().Balance();
        const bool running = output > lastOutput;
        lastOutput = output;
        if (running) {
            ++runningSteps;
            // Only the first probe is checked against the relation.
            const TBHEDataWrapper* w = m.BHEDataList().ItemAs<TBHEDataWrapper>(0);
            const TBHE* b = w->BHE();
            // Tout = Tw + (Tin − Tw)·exp(−L / (RB·C·V̇)), C·V̇ the probe's heat capacity flow.
            const double relation = w->TempWall() + (w->TempIn() - w->TempWall()) *
                                                        std::exp(-b->CasingLength() / (b->RB() * w->RhoCP() * w->Flux()));
            // Only steps with the pump running count toward the largest deviation.
            worst = std::max(worst, std::fabs(w->TempOut() - relation));
            // Hourly rows cover only the first week; steps without the pump write NaN so the
            // plotted curves show gaps there.
            if (t <= 7 * Day) outlet.Row({t / Hour, w->TempIn(), w->TempWall(), w->TempOut(), relation});
        } else if (t <= 7 * Day) {
            outlet.Row({t / Hour, NAN, NAN, NAN, NAN});
        }
        // A row is written only at whole days; `last` keeps the latest one, and the table below
        // reads the year's totals from it.
        if (std::fmod(t, Day) == 0) {
            const double field = (quantity0 - m.FieldModel()->Quantity()) / 3.6e6;
            // The demand column accumulates 150 kWh for each day so far, e.g. 54750 kWh after 365
            // days; the last entry is this step's heat from the probes alone, not the year's
            // total.
            last = {t / Day, DailyDemand * t / Day, output, -loop.YearGeothermalEnergy().Balance(),
                    loop.YearElectricEnergy().Balance(), -loop.GeothermalEnergy().Balance(), field};
            balance.Row(last);
        }
    });
    outlet.Save();
    balance.Save();

    // These indices follow the order of the balance row above.
    const double demand = last[1], output = last[2], ground = last[3], electric = last[4], probes = last[5],
                 field = last[6];
    TTable table(O.Dir, QStringLiteral("balance"), {"quantity over the year", "kWh", "check", "difference"});
    const auto kwh = [](double X) { return Fixed(X, 0); };
    const auto diff = [](double A, double B) {
        // Shows A − B signed, with the percentage formatted from A and B.
        return Signed(A - B, 1) + QStringLiteral(" kWh (") + Percent(A, B) + QStringLiteral(")");
    };
    table.Row({QStringLiteral("heating demand (%1 kWh a day)").arg(DailyDemand), kwh(demand), QString(), QString()});
    table.Row({QStringLiteral("heat pump output"), kwh(output), QStringLiteral("output − demand"), diff(output, demand)});
    table.Row({QStringLiteral("heat pump: from the ground"), kwh(ground), QString(), QString()});
    table.Row({QStringLiteral("heat pump: electricity"), kwh(electric), QStringLiteral("output − (ground + electricity)"),
               diff(output, ground + electric)});
    table.Row({QStringLiteral("probes: taken from their nodes"), kwh(probes), QStringLiteral("probes − heat pump's ground share"),
               diff(probes, ground)});
    table.Row({QStringLiteral("field: heat content lost"), kwh(field), QStringLiteral("field − probes"), diff(field, probes)});
    table.Save();

    TTable relation(O.Dir, QStringLiteral("outlet"), {"steps with the heat pump running", "largest |outlet − relation|"});
    relation.Row({QString::number(runningSteps), Fixed(worst, 6) + QStringLiteral(" K")});
    relation.Save();
}

}  // namespace validation
