// A paused run that goes on with another step, as the program does it when
// the user types another Δt or multiplier while paused: the loads since the
// last solve solved over their time, the new steps set, the walls fitted
// anew for them with the loads so far carried over. Both ways, paused at a
// solve or inside one, on the default mesh and on a ring of 0.2 m; the wall
// after every load step against the line source superposed over every
// change of load.

#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationOutput.h"
#include "tools/validation/WallSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace validation {
namespace {

constexpr double Minute = 60, Hour = 3600, Day = 86400;
constexpr double DefaultRing = 1.0, FineRing = 0.2;

struct TPausedCase {
    TStepSetting Before, After;
    int PauseAfter;  // load steps before the pause
    double Duration; // s
    double Fine;     // s, the time series' step
    const char* Load;
    std::function<double(double)> PerMetre;
};

// "at a solve, after 10 d", "20 min into a solve (1 load step), after
// 24 h 20 min", "21 h 36 min into the first solve (3 load steps)".
QString PauseText(const TPausedCase& C)
{
    const double at = C.PauseAfter * C.Before.Step;
    const int steps = C.PauseAfter % C.Before.Multiplier;
    const QString when = QStringLiteral("after ") + DurationText(at);
    if (steps == 0) return QStringLiteral("at a solve, ") + when;
    const QString into =
        DurationText(steps * C.Before.Step) +
        (C.PauseAfter < C.Before.Multiplier ? QStringLiteral(" into the first solve (")
                                            : QStringLiteral(" into a solve (")) +
        (steps == 1 ? QStringLiteral("1 load step)") : QStringLiteral("%1 load steps)").arg(steps));
    return C.PauseAfter < C.Before.Multiplier ? into : into + QStringLiteral(", ") + when;
}

// What the plot of the first case shows, hours.
constexpr double PlotFrom = 12, PlotTo = 72;

} // namespace

void PausedStepChanges(const TOptions& O)
{
    const auto constant = [](double) { return WallPerMetre; };
    const std::vector<TPausedCase> cases = {
        {{20 * Minute, 3},
         {Hour, 24},
         73,
         8 * Day,
         20 * Minute,
         "12 h on, 12 h off",
         Switching(12 * Hour, 12 * Hour)},
        {{Hour, 24},
         {20 * Minute, 3},
         245,
         14 * Day,
         20 * Minute,
         "12 h on, 12 h off",
         Switching(12 * Hour, 12 * Hour)},
        {{Hour, 1}, {7.2 * Hour, 100}, 240, 50 * Day, 12 * Minute, "constant", constant},
        {{Hour, 1},
         {7.2 * Hour, 100},
         240,
         50 * Day,
         12 * Minute,
         "5 h on, 3 h off",
         Switching(5 * Hour, 3 * Hour)},
        {{7.2 * Hour, 100}, {Hour, 1}, 3, 12 * Day, 12 * Minute, "constant", constant},
        {{7.2 * Hour, 100},
         {Hour, 1},
         3,
         12 * Day,
         12 * Minute,
         "5 h on, 3 h off",
         Switching(5 * Hour, 3 * Hour)},
        {{Hour, 1}, {Hour, 24}, 240, 20 * Day, Hour, "random hourly in [−30, 30] W/m", Jumping(Hour)},
        {{Hour, 24}, {Hour, 1}, 245, 20 * Day, Hour, "random hourly in [−30, 30] W/m", Jumping(Hour)},
        {{30 * Minute, 48},
         {5 * Minute, 12},
         7,
         4 * Day,
         5 * Minute,
         "12 h on, 12 h off",
         Switching(12 * Hour, 12 * Hour)},
        {{5 * Minute, 12},
         {30 * Minute, 48},
         290,
         6 * Day,
         5 * Minute,
         "12 h on, 12 h off",
         Switching(12 * Hour, 12 * Hour)},
    };
    TTable table(O.Dir, QStringLiteral("paused"),
                 {"before", "after", "paused", "load", "mesh", "load steps after",
                  "largest miss before the change", "largest miss after the change (when)",
                  "wall warmer than the ground while heat only taken out"});
    std::vector<std::vector<double>> plot; // hours, then line source and wall for each mesh
    for (size_t i = 0; i < cases.size(); ++i) {
        const TPausedCase& c = cases[i];
        for (const double ring : {DefaultRing, FineRing}) {
            const TGround g;
            const std::vector<TWallStep> steps =
                RunProbeWalls(g, ring, c.Before, c.Duration, c.PerMetre, c.Fine, c.PauseAfter, c.After);
            const std::vector<double> reference = LineSourceWalls(g, steps);
            const size_t pause = static_cast<size_t>(c.PauseAfter);
            const TWallMiss before =
                WallMiss({steps.begin(), steps.begin() + static_cast<long>(pause)},
                         {reference.begin(), reference.begin() + static_cast<long>(pause)});
            const TWallMiss after = WallMiss(steps, reference, pause);
            table.Row(
                {StepText(c.Before), StepText(c.After), PauseText(c), QString::fromUtf8(c.Load),
                 ring == DefaultRing ? QStringLiteral("default (ring 1 m)") : QStringLiteral("ring 0.2 m"),
                 QString::number(steps.size() - pause), Fixed(before.Largest, 3) + QStringLiteral(" K"),
                 Fixed(after.Largest, 3) + QStringLiteral(" K (") + DurationText(after.At) +
                     QStringLiteral(")"),
                 WarmerText(after)});
            if (i == 0) AddPlotColumns(plot, steps, reference, PlotFrom, PlotTo);
        }
    }
    table.Save();
    TTsv tsv(O.Dir, QStringLiteral("paused_switch"),
             {"hours", "ls_default", "wall_default", "ls_fine", "wall_fine"});
    for (const std::vector<double>& r : plot) tsv.Row(r);
    tsv.Save();
}

} // namespace validation
