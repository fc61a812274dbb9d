// One probe's wall against the infinite line source off the hourly steps of
// section 1: the step settings of a new project (the ground solved every
// 60 min, the loads taken every 20 min: multiplier 3), one solve a day, and
// a load switched off and on again, on the default mesh and on a fine one
// (the node ring at 0.2 m, where the probe node's own time constant is
// short against the steps).

#include "tools/validation/LineSources.h"
#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"
#include "tools/validation/WallSteps.h"

#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "model/project/ProjectObj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace validation {
namespace {

constexpr double Minute = 60;
constexpr double Hour = 3600;
constexpr double Day = 86400;
constexpr double PerMetre = -30;  // taken out, W/m
constexpr double DefaultRing = 1.0, FineRing = 0.2;

// Extraction from the start (the switch on), switched off at Off (s, at a
// step's start; 0: never).
struct TSwitches {
    double Off = 0;
};

struct TStepCase {
    const char* Name;  // file and table name
    const char* Title;
    double Step;       // s, the loads' step
    int Multiplier;    // load steps per solve
    double Days;
    TSwitches Switches;
};

// The line source's mean over the load step that ends at T, with the load
// switched as S says.
double LineSourceWall(const TGround& G, double T, double Step, TSwitches S)
{
    const double begin = T - Step;
    auto source = [&](double Since) {
        return Since < 0 ? 0 : InfiniteLineSourceMean(PerMetre, G.Lambda, G.RhoC, G.BoreRadius, Since, Step);
    };
    return source(begin) - (S.Off > 0 ? source(begin - S.Off) : 0);
}

// The wall's change after every load step, by the time at its end.
std::map<long, double> RunWall(const TGround& G, double Ring, const TStepCase& S)
{
    TFieldRun f({{0, 0}}, G, Ring);
    f.SetExtraction(-PerMetre);
    // The profile's end half a step past the switch's step start.
    TLoadObj* p = f.Project().LoadProfile();
    const TDateTime start = EncodeDate(2021, 1, 1);
    if (S.Switches.Off > 0) {
        p->SetUseEndDate(true);
        p->SetEndDate(start + (S.Switches.Off + S.Step / 2) / Day);
    }
    std::map<long, double> walls;
    f.Run(S.Step, S.Days, [&](double t) { walls[std::lround(t)] = f.Wall(0) - G.T0; }, S.Multiplier);
    return walls;
}


}  // namespace

void StepSettings(const TOptions& O)
{
    const TGround g;
    // The load switched off after 12 h: the switch on is the run's start.
    const std::vector<TStepCase> settings = {
        {"steps_default", "60 min × 3", 20 * Minute, 3, 3, {}},
        {"steps_daily", "1 d × 1", Day, 1, 30, {}},
        {"steps_switch", "60 min × 3, off after 12 h", 20 * Minute, 3, 2, {12 * Hour}},
    };
    // The times the table shows for each.
    const std::map<QString, std::vector<double>> shown = {
        {"steps_default", {20 * Minute, 40 * Minute, Hour, 2 * Hour, 6 * Hour, Day, 3 * Day}},
        {"steps_daily", {Day, 2 * Day, 3 * Day, 4 * Day, 7 * Day, 10 * Day, 30 * Day}},
        {"steps_switch", {11 * Hour, 12 * Hour + 20 * Minute, 12 * Hour + 40 * Minute, 13 * Hour, 14 * Hour,
                          18 * Hour, 2 * Day}},
    };
    TTable table(O.Dir, QStringLiteral("steps"),
                 {"steps (solve × multiplier)", "time", "line source", "default mesh (ring 1 m)",
                  "fine mesh (ring 0.2 m)"});
    for (const TStepCase& s : settings) {
        const std::map<long, double> d = RunWall(g, DefaultRing, s);
        const std::map<long, double> f = RunWall(g, FineRing, s);
        TTsv tsv(O.Dir, QString::fromUtf8(s.Name), {"hours", "line_source", "default", "fine"});
        double worstDefault = 0, worstFine = 0, warmestDefault = -1e9, warmestFine = -1e9;
        for (const auto& [t, wall] : d) {
            const auto fine = f.find(t);
            if (fine == f.end()) continue;
            const double ref = LineSourceWall(g, t, s.Step, s.Switches);
            tsv.Row({t / Hour, ref, wall, fine->second});
            worstDefault = std::max(worstDefault, std::abs(wall - ref));
            worstFine = std::max(worstFine, std::abs(fine->second - ref));
            const bool extracting = s.Switches.Off == 0 || t <= s.Switches.Off + s.Step / 2;
            if (!extracting) continue;
            warmestDefault = std::max(warmestDefault, wall);
            warmestFine = std::max(warmestFine, fine->second);
        }
        tsv.Save();
        const QString title = QString::fromUtf8(s.Title);
        for (const double t : shown.at(QString::fromUtf8(s.Name))) {
            const auto a = d.find(std::lround(t));
            const auto b = f.find(std::lround(t));
            if (a == d.end() || b == f.end()) continue;
            const double ref = LineSourceWall(g, t, s.Step, s.Switches);
            table.Row({title, DurationText(t), Signed(ref, 2) + QStringLiteral(" K"),
                       Signed(a->second, 2) + QStringLiteral(" (") + Signed(a->second - ref, 2) + QStringLiteral(")"),
                       Signed(b->second, 2) + QStringLiteral(" (") + Signed(b->second - ref, 2) + QStringLiteral(")")});
        }
        table.Row({title, QStringLiteral("largest difference, every step"), QString(),
                   Fixed(worstDefault, 2) + QStringLiteral(" K"), Fixed(worstFine, 2) + QStringLiteral(" K")});
        table.Row({title, QStringLiteral("warmest wall while extracting"), QString(),
                   Signed(warmestDefault, 2) + QStringLiteral(" K"), Signed(warmestFine, 2) + QStringLiteral(" K")});
    }
    table.Save();
}

}  // namespace validation
