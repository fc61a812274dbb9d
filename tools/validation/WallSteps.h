#pragma once

// One probe's wall after every load step of a run whose load follows a
// time series, and the reference it is held to: the infinite line source at
// the borehole radius superposed over every change of load, its mean over
// each load step, also where the run changed its step while paused.

#include <QString>

#include "tools/validation/ValidationField.h"

#include <functional>
#include <vector>

namespace validation {

// A load step: its start and length (s), the load (W/m taken out) and the
// wall's change from the undisturbed ground (K).
struct TWallStep {
    double Start, Length, Load, Wall;
};

// One probe of G.BoreRadius on the mesh with its node ring at Ring (m),
// PerMetre(t) W/m taken out read from a time series in steps of Fine (a
// divisor of every load step), run over Duration (s) in the steps Before;
// where PauseAfter > 0 paused after that many load steps and gone on with
// After (see TFieldRun::Run). Damped, where given, tells whether the run
// ended solving in implicit half steps.
std::vector<TWallStep> RunProbeWalls(const TGround& G, double Ring, TStepSetting Before, double Duration,
                                     const std::function<double(double)>& PerMetre, double Fine,
                                     int PauseAfter = 0, TStepSetting After = {}, bool* Damped = nullptr);

// The line source's change at the wall over every load step (K), each
// change of the loads before it superposed.
std::vector<double> LineSourceWalls(const TGround& G, const std::vector<TWallStep>& Steps);

// How far a run's walls are from their reference, from load step First on.
struct TWallMiss {
    double Largest = 0; // K, the largest |wall − line source|
    double At = 0;      // s, the end of the load step where it is
    // K: the warmest wall from the first load step taking heat out until
    // one puts heat in (−∞ where there is none); above 0 the wall is
    // warmer than the undisturbed ground while heat has only been taken out.
    double Warmest = 0;
};
TWallMiss WallMiss(const std::vector<TWallStep>& Steps, const std::vector<double>& Reference,
                   size_t First = 0);
// Whether the wall was warmer than the undisturbed ground while heat had
// only been taken out: "no", "yes: +0.32 K", or "–" where no heat was
// taken out before any was put in.
QString WarmerText(const TWallMiss& M);

// Adds a run's line source and wall as two columns to Plot, whose rows
// are the load steps ending From to To hours (the first column the hours);
// the runs so added must have the same load steps there.
void AddPlotColumns(std::vector<std::vector<double>>& Plot, const std::vector<TWallStep>& Steps,
                    const std::vector<double>& Reference, double From, double To);

// 30 W/m taken out, or the loads the cases switch between.
inline constexpr double WallPerMetre = 30;
// Switched on for On seconds, off for Off, over and over from the start.
std::function<double(double)> Switching(double On, double Off);
// A new load drawn in [−30, 30] W/m every Period seconds, the same at every
// run.
std::function<double(double)> Jumping(double Period);

// A time as people say it: "20 min", "5 h", "1 d 5 h", "30 d".
QString DurationText(double Seconds);
// A step setting: "60 min × 3", "0.1 min × 1".
QString StepText(TStepSetting S);

} // namespace validation
