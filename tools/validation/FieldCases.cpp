// Fields over decades: the program's two-dimensional layer against the
// finite line source, which lets heat in through the ground's surface and
// from below the probes' ends. Daily steps (a constant load: over years no
// figure here depends on the step, which a run of the 5 × 5 field in steps
// of five days shows).

#include "tools/validation/LineSources.h"
#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace validation {
namespace {

constexpr double Day = 86400;
constexpr double Year = 365 * Day;
constexpr double PerMetre = -30;
constexpr double Spacing = 6;
// Surface transfer of the variant runs, W/(m²·K): the conductance of half
// the layer, λ / (H/2), which is how strongly the ground's surface holds the
// layer's mean temperature when it conducts vertically.
constexpr double SurfaceAlpha = 0.04;

// Mean over the probes of the sum of every probe's effect at each wall
// (itself at the borehole radius): Source(r, t).
double FieldMean(int N, double BoreRadius, double T, const std::function<double(double, double)>& Source)
{
    std::map<int, int> pairs;  // di² + dj² → number of ordered pairs
    for (int a = 0; a < N * N; ++a)
        for (int b = 0; b < N * N; ++b) {
            const int di = a % N - b % N, dj = a / N - b / N;
            ++pairs[di * di + dj * dj];
        }
    double sum = 0;
    for (const auto& [k, count] : pairs)
        sum += count * Source(k == 0 ? BoreRadius : Spacing * std::sqrt(double(k)), T);
    return sum / (N * N);
}

struct TSeries {
    std::map<long, double> Program;  // day → mean wall change, K
    double Step = Day;
    int Nodes = 0;
    double Seconds = 0;
};

// Samples every fifth of a year, a multiple of every step used.
constexpr long SampleDays = 73;

TSeries RunField(int N, const TGround& G, double Days, double Step)
{
    QElapsedTimer timer;
    timer.start();
    TFieldRun f(SquareField(N, Spacing), G);
    f.SetExtraction(-PerMetre);
    TSeries s;
    s.Step = Step;
    s.Nodes = f.NodeCount();
    f.Run(Step, Days, [&](double t) {
        const long d = std::lround(t / Day);
        if (d % SampleDays == 0) s.Program[d] = f.MeanWall() - G.T0;
    });
    s.Seconds = timer.elapsed() / 1000.0;
    std::printf("  %d x %d probes, alpha %g, step %g d: %d nodes, %.1f s\n", N, N, G.Alpha, Step / Day, s.Nodes,
                s.Seconds);
    std::fflush(stdout);
    return s;
}

}  // namespace

void FieldDecades(const TOptions& O)
{
    const TGround g;
    TGround surface = g;
    surface.Alpha = SurfaceAlpha;
    const double years = O.Quick ? 2 : 20;
    const double days = years * 365;
    const int sizes[] = {3, 5, 20};
    const auto ils = [&](double r, double t) { return InfiniteLineSource(PerMetre, g.Lambda, g.RhoC, r, t); };
    const auto fls = [&](double r, double t) {
        return FiniteLineSourceMean(PerMetre, g.Lambda, g.RhoC, g.Thickness, r, t);
    };

    std::vector<TSeries> plain, transfer;
    for (int n : sizes) plain.push_back(RunField(n, g, days, Day));
    for (int n : sizes) transfer.push_back(RunField(n, surface, days, Day));
    // The 5 × 5 field in steps of five days as well.
    const TSeries coarse = RunField(5, g, days, 5 * Day);

    TTsv tsv(O.Dir, QStringLiteral("decades"),
             {"years", "program_3", "ils_3", "fls_3", "alpha_3", "program_5", "ils_5", "fls_5", "alpha_5",
              "program_20", "ils_20", "fls_20", "alpha_20"});
    std::map<long, std::vector<double>> atDay;  // references, for the table
    for (const auto& [day, unused] : plain[0].Program) {
        (void)unused;
        const double t = day * Day;
        std::vector<double> row{t / Year};
        for (size_t k = 0; k < std::size(sizes); ++k) {
            const double tw = t - plain[k].Step;
            const double refIls = FieldMean(sizes[k], g.BoreRadius, tw, ils);
            const double refFls = FieldMean(sizes[k], g.BoreRadius, tw, fls);
            row.insert(row.end(), {plain[k].Program.at(day), refIls, refFls, transfer[k].Program.at(day)});
        }
        atDay[std::lround(t / Day)] = row;
        tsv.Row(row);
    }
    tsv.Save();

    TTable table(O.Dir, QStringLiteral("decades"),
                 {"probes", "time", "finite line source", "superposed infinite line sources", "program",
                  "program vs finite line source",
                  QStringLiteral("program with surface transfer %1 W/(m²·K) vs finite line source").arg(SurfaceAlpha)});
    for (size_t k = 0; k < std::size(sizes); ++k)
        for (double y : {1.0, 10.0, 20.0}) {
            const auto it = atDay.find(std::lround(y * 365));
            if (it == atDay.end()) continue;
            const std::vector<double>& r = it->second;
            const double program = r[1 + 4 * k], refIls = r[2 + 4 * k], refFls = r[3 + 4 * k], alpha = r[4 + 4 * k];
            table.Row({QStringLiteral("%1 × %1").arg(sizes[k]), QStringLiteral("%1 a").arg(y),
                       Fixed(refFls, 2) + QStringLiteral(" K"),
                       Fixed(refIls, 2) + QStringLiteral(" K (") + Percent(refIls, refFls) + QStringLiteral(")"),
                       Fixed(program, 2) + QStringLiteral(" K"), Percent(program, refFls), Percent(alpha, refFls)});
        }
    table.Save();

    // The finite line source must meet the infinite one where the probe's
    // ends are still far: near the wall and in the first days.
    TTable check(O.Dir, QStringLiteral("fls_check"),
                 {"radius", "time", "infinite line source", "finite line source, H = 100 m", "difference"});
    for (double r : {g.BoreRadius, 6.0})
        for (double t : {3600.0, Day, 10 * Day, Year, 20 * Year}) {
            const double a = ils(r, t), b = fls(r, t);
            check.Row({Fixed(r, 3) + QStringLiteral(" m"),
                       t < Day ? QStringLiteral("1 h") : t < Year ? QStringLiteral("%1 d").arg(t / Day) : QStringLiteral("%1 a").arg(t / Year),
                       Fixed(a, 4) + QStringLiteral(" K"), Fixed(b, 4) + QStringLiteral(" K"), Fixed(b - a, 4) + QStringLiteral(" K")});
        }
    check.Save();

    TTable runs(O.Dir, QStringLiteral("decades_runs"),
                {"probes", "mesh nodes", "time step", "run time, no transfer / transfer", "mean wall at the end"});
    for (size_t k = 0; k < std::size(sizes); ++k)
        runs.Row({QStringLiteral("%1 × %1").arg(sizes[k]), QString::number(plain[k].Nodes),
                  Fixed(plain[k].Step / Day, 0) + QStringLiteral(" d"),
                  Fixed(plain[k].Seconds, 0) + QStringLiteral(" s / ") + Fixed(transfer[k].Seconds, 0) + QStringLiteral(" s"),
                  Fixed(plain[k].Program.rbegin()->second, 3) + QStringLiteral(" K")});
    runs.Row({QStringLiteral("5 × 5"), QString::number(coarse.Nodes), QStringLiteral("5 d"),
              Fixed(coarse.Seconds, 0) + QStringLiteral(" s"), Fixed(coarse.Program.rbegin()->second, 3) + QStringLiteral(" K")});
    runs.Save();
}

}  // namespace validation
