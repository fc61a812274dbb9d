// One probe with a constant load from the start, at solve steps from 0.1 min
// to 30 days: the wall's largest miss against the line source over every
// load step of the run, with the load taken once a solve (multiplier 1) and
// hour by hour (hourly loads, where the step is whole hours), on the default
// mesh and on meshes whose node ring lies 0.5, 0.3 and 0.2 m round the probe
// (the probe node's own time constant from some 86 h down to 3.5 h), and on
// the default mesh with boreholes of 0.06 and 0.1 m.

#include <QElapsedTimer>

#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationOutput.h"
#include "tools/validation/WallSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace validation {
namespace {

constexpr double Minute = 60, Hour = 3600, Day = 86400;
constexpr double Limit = 0.15; // K, what the wall is held to

// Solve steps in minutes, about evenly spaced on a log scale, whole hours
// from an hour on, so that each of those also takes hourly loads.
const double ScanMinutes[] = {0.1,  0.2,  0.3,  0.5,  1,    1.5,   2,     3,     5,     7,    10,
                              15,   20,   30,   45,   60,   120,   180,   300,   480,   720,  1080,
                              1440, 2880, 4320, 5760, 7200, 10080, 14400, 21600, 28800, 43200};

struct TScanMesh {
    const char* Name; // the plot's file and the table's row
    const char* Text;
    double Ring;
    double Radius;
    bool Plot;
};

const TScanMesh Meshes[] = {
    {"scan_default", "default mesh (ring 1 m), r_b 0.075 m", 1.0, 0.075, true},
    {"scan_ring05", "ring 0.5 m, r_b 0.075 m", 0.5, 0.075, true},
    {"scan_ring03", "ring 0.3 m, r_b 0.075 m", 0.3, 0.075, true},
    {"scan_ring02", "ring 0.2 m, r_b 0.075 m", 0.2, 0.075, true},
    {"scan_rb006", "default mesh (ring 1 m), r_b 0.06 m", 1.0, 0.06, false},
    {"scan_rb010", "default mesh (ring 1 m), r_b 0.1 m", 1.0, 0.1, false},
};

// How the loads are taken: once a solve; hourly (multiplier Δt / 1 h,
// beyond the run page's 100 where Δt exceeds 100 h); and 100 load steps a
// solve where hourly loads would need more, the run page's largest
// multiplier.
enum class TLoads { EverySolve, Hourly, Hundred };

std::optional<TStepSetting> Setting(double Dt, TLoads L)
{
    switch (L) {
    case TLoads::EverySolve:
        return TStepSetting{Dt, 1};
    case TLoads::Hourly:
        if (Dt < Hour || std::fmod(Dt, Hour) != 0) return std::nullopt;
        return TStepSetting{Hour, static_cast<int>(Dt / Hour)};
    case TLoads::Hundred:
        if (Dt <= 100 * Hour) return std::nullopt;
        return TStepSetting{Dt / 100, 100};
    }
    return std::nullopt;
}

// Past the line source's delay at the wall and a dozen solves: max(12·Δt,
// 2 h, min(300 load steps, 10 d)), in whole solves.
double Duration(TStepSetting S)
{
    const double dt = S.Step * S.Multiplier;
    const double d = std::max({12 * dt, 2 * Hour, std::min(300 * S.Step, 10 * Day)});
    return std::ceil(d / dt - 1e-9) * dt;
}

struct TScanPoint {
    double Miss = NAN, At = NAN;
    bool Damped = false;
};

TScanPoint ScanOne(const TGround& G, double Ring, TStepSetting S)
{
    const auto constant = [](double) { return WallPerMetre; };
    TScanPoint p;
    const std::vector<TWallStep> steps =
        RunProbeWalls(G, Ring, S, Duration(S), constant, S.Step, 0, {}, &p.Damped);
    const TWallMiss miss = WallMiss(steps, LineSourceWalls(G, steps));
    p.Miss = miss.Largest;
    p.At = miss.At;
    return p;
}

struct TWorst {
    double Miss = 0, Dt = 0;
    int Over = 0; // steps above the limit
    void Take(double M, double D)
    {
        if (!std::isfinite(M)) return;
        if (M > Limit) ++Over;
        if (M > Miss) {
            Miss = M;
            Dt = D;
        }
    }
    QString Text() const
    {
        if (Dt == 0) return QStringLiteral("–");
        return Fixed(Miss, 3) + QStringLiteral(" K (") + DurationText(Dt) + QStringLiteral(")");
    }
};

// The solve steps of the scan in Steps as runs of neighbours: "5 h – 30 d".
QString Ranges(const std::vector<double>& Steps)
{
    QStringList runs;
    const size_t n = std::size(ScanMinutes);
    for (size_t i = 0; i < n;) {
        const auto in = [&](size_t k) {
            return k < n && std::find(Steps.begin(), Steps.end(), ScanMinutes[k] * Minute) != Steps.end();
        };
        if (!in(i)) {
            ++i;
            continue;
        }
        size_t last = i;
        while (in(last + 1)) ++last;
        const QString first = DurationText(ScanMinutes[i] * Minute);
        runs << (last == i ? first
                           : first + QStringLiteral(" – ") + DurationText(ScanMinutes[last] * Minute));
        i = last + 1;
    }
    return runs.isEmpty() ? QStringLiteral("none") : runs.join(QStringLiteral(", "));
}

} // namespace

void WallStepScan(const TOptions& O)
{
    TTable table(O.Dir, QStringLiteral("scan"),
                 {"mesh, borehole", "multiplier 1: largest miss (at Δt)", "multiplier 1: Δt above 0.15 K",
                  "hourly loads: largest miss (at Δt)", "hourly loads: Δt above 0.15 K",
                  "100 load steps a solve, Δt > 100 h: largest miss (at Δt)", "implicit half steps at Δt"});
    for (const TScanMesh& mesh : Meshes) {
        QElapsedTimer timer;
        timer.start();
        TGround g;
        g.BoreRadius = mesh.Radius;
        TTsv tsv(O.Dir, QString::fromUtf8(mesh.Name),
                 {"minutes", "every_solve", "hourly", "hundred", "every_solve_at_h", "hourly_at_h",
                  "hundred_at_h", "damped"});
        TWorst every, hourly, hundred;
        int hourlyCount = 0;
        std::vector<double> damped;
        for (const double minutes : ScanMinutes) {
            const double dt = minutes * Minute;
            std::vector<double> row = {minutes};
            std::vector<double> at;
            for (const TLoads l : {TLoads::EverySolve, TLoads::Hourly, TLoads::Hundred}) {
                const std::optional<TStepSetting> s = Setting(dt, l);
                const TScanPoint p = s ? ScanOne(g, mesh.Ring, *s) : TScanPoint{};
                row.push_back(p.Miss);
                at.push_back(p.At / Hour);
                (l == TLoads::EverySolve ? every : l == TLoads::Hourly ? hourly : hundred).Take(p.Miss, dt);
                if (l == TLoads::Hourly && s) ++hourlyCount;
                if (l == TLoads::EverySolve && p.Damped) damped.push_back(dt);
            }
            row.insert(row.end(), at.begin(), at.end());
            row.push_back(damped.empty() || damped.back() != dt ? 0 : 1);
            tsv.Row(row);
        }
        tsv.Save();
        const int total = static_cast<int>(std::size(ScanMinutes));
        table.Row({QString::fromUtf8(mesh.Text), every.Text(),
                   QStringLiteral("%1 of %2").arg(every.Over).arg(total), hourly.Text(),
                   QStringLiteral("%1 of %2").arg(hourly.Over).arg(hourlyCount), hundred.Text(),
                   Ranges(damped)});
        std::printf("  %s: %.1f s\n", mesh.Name, timer.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    table.Save();
}

} // namespace validation
