// One probe, and fields of nine probes, in their first year: the program's
// wall and field temperatures against the infinite line source, superposed
// for a field. Hourly steps, as a planner runs a year.

#include "tools/validation/LineSources.h"
#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include <cmath>
#include <vector>

namespace validation {
namespace {

constexpr double Hour = 3600;
constexpr double Day = 86400;
// Taken out of the ground, W/m.
constexpr double PerMetre = -30;

// The program's wall is the one of the step just done, its mean over the
// step: the reference is the line source's mean over that step.
double WallTime(double T, double Step) { return T - Step; }
double WallLineSource(const TGround& G, double T)
{
    return InfiniteLineSourceMean(PerMetre, G.Lambda, G.RhoC, G.BoreRadius, WallTime(T, Hour), Hour);
}

// Samples at a few hours of the first day, then at the end of every day.
bool Sampled(double T)
{
    const double h = std::round(T / Hour);
    return h == 2 || h == 4 || h == 8 || h == 12 || std::fmod(h, 24) == 0;
}

struct TSingleSample {
    double Time, Wall, At1, At5;
};

std::vector<TSingleSample> RunSingle(const TGround& G, double Ring, double Days, int& Nodes)
{
    TFieldRun f({{0, 0}}, G, Ring);
    Nodes = f.NodeCount();
    f.SetExtraction(-PerMetre);
    std::vector<TSingleSample> samples;
    f.Run(Hour, Days, [&](double t) {
        if (!Sampled(t)) return;
        samples.push_back({t, f.Wall(0) - G.T0, f.CircleMean({0, 0}, 1) - G.T0, f.CircleMean({0, 0}, 5) - G.T0});
    });
    return samples;
}

}  // namespace

void SingleProbe(const TOptions& O)
{
    const TGround g;
    const double days = 365;
    int nodesDefault = 0, nodesFine = 0;
    const std::vector<TSingleSample> d = RunSingle(g, 1.0, days, nodesDefault);
    const std::vector<TSingleSample> f = RunSingle(g, 0.2, days, nodesFine);
    const auto ils = [&](double r, double t) { return InfiniteLineSource(PerMetre, g.Lambda, g.RhoC, r, t); };

    TTsv tsv(O.Dir, QStringLiteral("single"),
             {"days", "ils_wall", "default_wall", "fine_wall", "ils_1m", "default_1m", "fine_1m", "ils_5m",
              "default_5m", "fine_5m"});
    for (size_t i = 0; i < d.size() && i < f.size(); ++i) {
        const double t = d[i].Time;
        tsv.Row({t / Day, WallLineSource(g, t), d[i].Wall, f[i].Wall, ils(1, t), d[i].At1, f[i].At1,
                 ils(5, t), d[i].At5, f[i].At5});
    }
    tsv.Save();

    // The ground's change is given in K: a few metres out in the first days
    // it is a few thousandths of a kelvin, where a ratio says nothing.
    TTable table(O.Dir, QStringLiteral("single"),
                 {"time", "wall: line source", "default mesh", "fine mesh", "1 m: line source", "default mesh",
                  "fine mesh", "5 m: line source", "default mesh", "fine mesh"});
    const auto withDiff = [](double P, double R, int Digits) {
        return Fixed(P, Digits) + QStringLiteral(" (") + Signed(P - R, Digits) + QStringLiteral(")");
    };
    for (double day : {1.0, 10.0, 30.0, 100.0, 365.0})
        for (size_t i = 0; i < d.size() && i < f.size(); ++i) {
            const double t = d[i].Time;
            if (std::fabs(t - day * Day) > 1) continue;
            const double w = WallLineSource(g, t), r1 = ils(1, t), r5 = ils(5, t);
            table.Row({QStringLiteral("%1 d").arg(day), Fixed(w, 2), withDiff(d[i].Wall, w, 2), withDiff(f[i].Wall, w, 2),
                       Fixed(r1, 3), withDiff(d[i].At1, r1, 3), withDiff(f[i].At1, r1, 3), Fixed(r5, 3),
                       withDiff(d[i].At5, r5, 3), withDiff(f[i].At5, r5, 3)});
        }
    table.Row({QStringLiteral("mesh nodes"), QString(), QString::number(nodesDefault), QString::number(nodesFine),
               QString(), QString(), QString(), QString(), QString(), QString()});
    table.Save();
}

void InnerElements(const TOptions& O)
{
    const TGround g;
    constexpr double InnerArea = 0.1;
    TTable table(O.Dir, QStringLiteral("inner_area"),
                 {"mesh", "mesh nodes", "1 d", "7 d", "30 d", "365 d"});
    for (const double ring : {0.2, 0.3, 0.5}) {
        TFieldRun f({{0, 0}}, g, ring, InnerArea);
        f.SetExtraction(-PerMetre);
        QStringList row = {QStringLiteral("ring %1 m, inner elements %2 m²").arg(ring).arg(InnerArea),
                           QString::number(f.NodeCount())};
        f.Run(Hour, 365, [&](double t) {
            const double day = std::round(t / Day);
            if (std::fabs(t - day * Day) > 1 || (day != 1 && day != 7 && day != 30 && day != 365)) return;
            row.push_back(Signed(f.Wall(0) - g.T0 - WallLineSource(g, t), 2) + QStringLiteral(" K"));
        });
        table.Row(row);
    }
    table.Save();
}

void FieldWalls(const TOptions& O)
{
    const TGround g;
    TTable table(O.Dir, QStringLiteral("walls"),
                 {"spacing", "time", "mean wall, superposed line sources", "mean wall, program", "difference",
                  "corner / centre probe, difference"});
    TTsv tsv(O.Dir, QStringLiteral("walls"),
             {"days", "ils_6m", "program_6m", "ils_2m", "program_2m"});
    std::vector<std::vector<double>> columns;
    for (double spacing : {6.0, 2.0}) {
        const std::vector<QPointF> probes = SquareField(3, spacing);
        TFieldRun f(probes, g);
        f.SetExtraction(-PerMetre);
        // Superposed line sources at probe I's wall: its own over the step
        // just done, the others' (metres away) at the step's start.
        const auto superposed = [&](size_t I, double t) {
            double sum = InfiniteLineSourceMean(PerMetre, g.Lambda, g.RhoC, g.BoreRadius, t, Hour);
            for (size_t j = 0; j < probes.size(); ++j)
                if (j != I) {
                    const QPointF d = probes[I] - probes[j];
                    sum += InfiniteLineSource(PerMetre, g.Lambda, g.RhoC, std::hypot(d.x(), d.y()), t);
                }
            return sum;
        };
        std::vector<double> times, reference, program;
        f.Run(Hour, 365, [&](double t) {
            if (!Sampled(t)) return;
            const double tw = WallTime(t, Hour);
            double ref = 0;
            for (size_t i = 0; i < probes.size(); ++i) ref += superposed(i, tw);
            times.push_back(t);
            reference.push_back(ref / probes.size());
            program.push_back(f.MeanWall() - g.T0);
            const double day = std::round(t / Day);
            if (std::fabs(t - day * Day) < 1 && (day == 30 || day == 365)) {
                const double corner = f.Wall(0) - g.T0 - superposed(0, tw);
                const double centre = f.Wall(4) - g.T0 - superposed(4, tw);
                table.Row({Fixed(spacing, 0) + QStringLiteral(" m"), QStringLiteral("%1 d").arg(day),
                           Fixed(reference.back(), 2) + QStringLiteral(" K"), Fixed(program.back(), 2) + QStringLiteral(" K"),
                           Fixed(program.back() - reference.back(), 2) + QStringLiteral(" K"),
                           Fixed(corner, 2) + QStringLiteral(" / ") + Fixed(centre, 2) + QStringLiteral(" K")});
            }
        });
        if (columns.empty()) columns.push_back(times);
        columns.push_back(reference);
        columns.push_back(program);
    }
    for (size_t i = 0; i < columns[0].size(); ++i)
        tsv.Row({columns[0][i] / Day, columns[1][i], columns[2][i], columns[3][i], columns[4][i]});
    tsv.Save();
    table.Save();
}

}  // namespace validation
