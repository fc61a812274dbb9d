// One probe at the shortest load steps, where the line source at the wall
// answers a change only after about r_b²/(4α) (some 23 min at 0.075 m): a
// load reversed from taking heat out to putting it in, a load switched on
// from rest, and loads jumping at random, at load steps of 6 s and 5 min,
// boreholes of 0.06, 0.075 and 0.1 m on the default mesh.

#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationOutput.h"
#include "tools/validation/WallSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace validation {
namespace {

constexpr double Minute = 60, Hour = 3600, Day = 86400;
constexpr double DefaultRing = 1.0;
const double Radii[] = {0.06, 0.075, 0.1};

struct TShortCase {
    const char* Steps;
    const char* Load;
    TStepSetting Setting;
    double Duration; // s
    std::function<double(double)> PerMetre;
    bool Plot; // the reversal the plot shows
};

// What the plot of the reversal shows, hours.
constexpr double PlotFrom = 11, PlotTo = 17;

QString MissText(const TWallMiss& M)
{
    return Fixed(M.Largest, 3) + QStringLiteral(" K (") + DurationText(M.At) + QStringLiteral(")");
}

} // namespace

void ShortLoadSteps(const TOptions& O)
{
    const auto reversed = [](double After) {
        return [=](double T) { return T < After ? WallPerMetre : -WallPerMetre; };
    };
    const auto switchedOn = [](double After) {
        return [=](double T) { return T < After ? 0.0 : WallPerMetre; };
    };
    const std::vector<TShortCase> cases = {
        {"10 min × 100 (6-s load steps)",
         "30 W/m taken out, reversed to 30 W/m put in after 12 h",
         {6, 100},
         18 * Hour,
         reversed(12 * Hour),
         true},
        {"10 min × 100 (6-s load steps)",
         "switched on after 1 h at rest",
         {6, 100},
         3 * Hour,
         switchedOn(Hour),
         false},
        {"0.1 min × 1 (6-s load steps)", "switched on at the start", {6, 1}, 2 * Hour, switchedOn(0), false},
        {"60 min × 12 (5-min load steps)",
         "30 W/m taken out, reversed to 30 W/m put in after 12 h",
         {5 * Minute, 12},
         Day,
         reversed(12 * Hour),
         false},
        {"60 min × 12 (5-min load steps)",
         "jumping at random in [−30, 30] W/m every 5 min",
         {5 * Minute, 12},
         2 * Day,
         Jumping(5 * Minute),
         false},
    };
    TTable table(O.Dir, QStringLiteral("short_steps"),
                 {"steps (solve × multiplier)", "load", "largest miss (when), r_b 0.06 m", "r_b 0.075 m",
                  "r_b 0.1 m", "wall warmer than the ground while heat only taken out"});
    std::vector<std::vector<double>> plot; // hours, then line source and wall for each radius
    for (const TShortCase& c : cases) {
        QStringList row = {QString::fromUtf8(c.Steps), QString::fromUtf8(c.Load)};
        QStringList warmest;
        for (const double radius : Radii) {
            TGround g;
            g.BoreRadius = radius;
            const std::vector<TWallStep> steps =
                RunProbeWalls(g, DefaultRing, c.Setting, c.Duration, c.PerMetre, c.Setting.Step);
            const std::vector<double> reference = LineSourceWalls(g, steps);
            const TWallMiss miss = WallMiss(steps, reference);
            row << MissText(miss);
            if (!warmest.contains(WarmerText(miss))) warmest << WarmerText(miss);
            if (c.Plot) AddPlotColumns(plot, steps, reference, PlotFrom, PlotTo);
        }
        row << warmest.join(QStringLiteral(", "));
        table.Row(row);
    }
    table.Save();
    TTsv tsv(O.Dir, QStringLiteral("short_reversal"),
             {"hours", "ls_006", "wall_006", "ls_0075", "wall_0075", "ls_010", "wall_010"});
    for (const std::vector<double>& r : plot) tsv.Row(r);
    tsv.Save();
}

} // namespace validation
