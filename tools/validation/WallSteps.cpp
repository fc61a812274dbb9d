/*
 * Runs one probe over a load time series, records the wall's change after every load step, and
 * holds it to the infinite line source superposed over each change of load. RunProbeWalls gives
 * the steps. LineSourceWalls builds the reference from those same steps, so both share the index
 * n. WallMiss and AddPlotColumns read Reference[n] for every step and need it at least as long as
 * Steps. Switching and Jumping make load series for RunProbeWalls, and DurationText and StepText
 * write times and step settings for the tables.
 */
#include "tools/validation/WallSteps.h"

#include "model/fe/LineSource.h"
#include "tools/validation/ValidationOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace validation {

std::vector<TWallStep> RunProbeWalls(const TGround& G, double Ring, TStepSetting Before, double Duration,
                                     const std::function<double(double)>& PerMetre, double Fine,
                                     int PauseAfter, TStepSetting After, bool* Damped)
{
    TFieldRun f({{0, 0}}, G, Ring);
    f.SetLoadSeries(PerMetre, Fine, Duration);
    const TTimeEngine& e = f.Model().MainLoop()->TimeEngine();
    std::vector<TWallStep> steps;
    // The run's length is handed over in days: Duration in seconds divided by 86400.
    f.Run(
        Before, Duration / 86400,
        [&](double T) {
            // The callback gets the end time T of each step, and the engine's current step gives
            // its start. Load(0) over the ground's thickness gives W/m, and Wall(0) minus T0 gives
            // the change from the undisturbed ground.
            steps.push_back({T - e.TimeStep(), e.TimeStep(), f.Load(0) / G.Thickness, f.Wall(0) - G.T0});
        },
        PauseAfter, After);
    if (Damped) *Damped = f.Damped();
    return steps;
}

std::vector<double> LineSourceWalls(const TGround& G, const std::vector<TWallStep>& Steps)
{
    // The changes of load, each from the start of the load step that took it.
    struct TChange {
        double Start, PerMetre;
    };
    std::vector<TChange> changes;
    double before = 0;
    for (const TWallStep& s : Steps) {
        // A change is recorded only where the load differs exactly from the step before, counted
        // from 0. Loads 30, 30, 0 give +30 at the start of step 0 and −30 at the start of step 2.
        if (s.Load != before) changes.push_back({s.Start, s.Load - before});
        before = s.Load;
    }
    std::vector<double> walls;
    walls.reserve(Steps.size());
    for (const TWallStep& s : Steps) {
        double change = 0;
        for (const TChange& c : changes) {
            // The changes come in the order of the steps, so the loop stops at the first one that
            // begins later. A change beginning with this very step is included, with 0 s elapsed.
            if (c.Start > s.Start) break;
            // Taken out: the ground cools.
            change -= InfiniteLineSourceMean(c.PerMetre, G.Lambda, G.RhoC, G.BoreRadius, s.Start - c.Start,
                                             s.Length);
        }
        walls.push_back(change);
    }
    return walls;
}

TWallMiss WallMiss(const std::vector<TWallStep>& Steps, const std::vector<double>& Reference, size_t First)
{
    TWallMiss miss;
    // This stays −∞ when no step qualifies, and WarmerText then shows "–".
    miss.Warmest = -std::numeric_limits<double>::infinity();
    bool extracted = false, injected = false;
    for (size_t n = 0; n < Steps.size(); ++n) {
        const TWallStep& s = Steps[n];
        extracted = extracted || s.Load > 0;
        injected = injected || s.Load < 0;
        // Both flags stay set once raised. Steps before the first extraction never count, and
        // after any injection no later step counts, even where extraction resumes. First does not
        // limit this.
        if (extracted && !injected) miss.Warmest = std::max(miss.Warmest, s.Wall);
        if (n < First) continue;
        const double d = std::abs(s.Wall - Reference[n]);
        if (d > miss.Largest) {
            miss.Largest = d;
            miss.At = s.Start + s.Length;
        }
    }
    return miss;
}

void AddPlotColumns(std::vector<std::vector<double>>& Plot, const std::vector<TWallStep>& Steps,
                    const std::vector<double>& Reference, double From, double To)
{
    size_t row = 0;
    for (size_t n = 0; n < Steps.size(); ++n) {
        const double hours = (Steps[n].Start + Steps[n].Length) / 3600;
        if (hours < From || hours > To) continue;
        // The first run added makes the rows with their hour column. Later runs append to the rows
        // by the same index, so two columns are added per run.
        if (Plot.size() <= row) Plot.push_back({hours});
        Plot[row].push_back(Reference[n]);
        Plot[row].push_back(Steps[n].Wall);
        ++row;
    }
}

QString WarmerText(const TWallMiss& M)
{
    if (!std::isfinite(M.Warmest)) return QStringLiteral("–");
    // Zero and negative values both give "no".
    if (!(M.Warmest > 0)) return QStringLiteral("no");
    // However little: a wall warmer than the ground while only cooling it
    // is a fault, not a rounding.
    return QStringLiteral("yes: +") + QString::number(M.Warmest, 'g', 2) + QStringLiteral(" K");
}

std::function<double(double)> Switching(double On, double Off)
{
    // Example with On 3600 and Off 7200: T 5000 falls in the off part and gives 0. T 12000 gives
    // fmod 1200, which is below 3600, so the load is 30.
    return [=](double T) { return std::fmod(T, On + Off) < On ? WallPerMetre : 0.0; };
}

std::function<double(double)> Jumping(double Period)
{
    return [=](double T) {
        // The seed depends only on the index of the period. Every T within one period, and every
        // run, draws the same load.
        std::mt19937 draw(static_cast<unsigned>(std::floor(T / Period)) + 11);
        return std::uniform_real_distribution<double>(-WallPerMetre, WallPerMetre)(draw);
    };
}

QString DurationText(double Seconds)
{
    constexpr double Minute = 60, Hour = 3600, Day = 86400;
    const auto number = [](double X) { return QString::number(std::round(X * 10) / 10); };
    const double rest = std::fmod(Seconds, Hour);
    // Examples: 1200 s gives "20 min", 5400 s gives "1 h 30 min", and 18000 s gives "5 h".
    if (Seconds < Hour) return number(Seconds / Minute) + QStringLiteral(" min");
    if (Seconds < 2 * Day && rest != 0)
        return QStringLiteral("%1 h %2 min").arg(std::floor(Seconds / Hour)).arg(std::lround(rest / Minute));
    if (Seconds < 2 * Day) return QStringLiteral("%1 h").arg(std::lround(Seconds / Hour));
    const double hours = std::round(std::fmod(Seconds, Day) / Hour);
    // Near whole days the hours round to 24. For 2 d 23 h 45 min this gives lround(2.99), so "3
    // d".
    if (hours == 0 || hours == 24) return QStringLiteral("%1 d").arg(std::lround(Seconds / Day));
    return QStringLiteral("%1 d %2 h").arg(std::floor(Seconds / Day)).arg(hours);
}

QString StepText(TStepSetting S)
{
    // The values are in seconds. Dividing by 6, rounding, then dividing by 10 gives minutes with
    // one decimal. Step 1200 with Multiplier 3 gives 3600 / 6 = 600, so "60 min × 3".
    const double solve = S.Step * S.Multiplier;
    const QString dt = solve < 2 * 86400
                           ? QString::number(std::round(solve / 6) / 10) + QStringLiteral(" min")
                           : QString::number(std::round(solve / 8640) / 10) + QStringLiteral(" d");
    return dt + QStringLiteral(" × ") + QString::number(S.Multiplier);
}

} // namespace validation
