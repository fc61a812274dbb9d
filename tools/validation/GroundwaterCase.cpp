// One probe in ground water flowing through the whole layer: the program's
// groundwater grid, which moves the water one cell per transport step and
// lets it exchange heat with the ground below it, against the moving line
// source.

#include "tools/validation/LineSources.h"
#include "tools/validation/ValidationCases.h"
#include "tools/validation/ValidationField.h"
#include "tools/validation/ValidationOutput.h"

#include "model/groundwater/GWGrid.h"
#include "model/probes/BHEObj.h"
#include "model/probes/ThermUtil.h"
#include "model/run/MainLoopObj.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace validation {
namespace {

constexpr double Hour = 3600;
constexpr double Day = 86400;
constexpr double PerMetre = -30;
// Permeability, gradient and porosity give a Darcy velocity of 5e-7 m/s
// (16 m a year) and a pore velocity of 0.22 m a day.
constexpr double KF = 5e-5;  // m/s
constexpr double Gradient = 0.01;
constexpr double Porosity = 0.2;
constexpr double Period = 10 * Day;  // transport step: cells of 2.2 m

struct TPoint {
    const char* Name;
    double Along, Across;  // m, along the flow and across it
};
const TPoint Points[] = {{"2 m downstream", 2, 0}, {"5 m downstream", 5, 0}, {"10 m downstream", 10, 0},
                         {"2 m upstream", -2, 0}, {"5 m aside", 0, 5}};

}  // namespace

void Groundwater(const TOptions& O)
{
    const TGround g;
    TFieldRun f({{0, 0}}, g);
    TThermModel& m = f.Model();
    TGWGrid& gw = *m.GW();
    gw.SetKF(KF);
    gw.SetGradient(Gradient);
    gw.SetPorosity(Porosity);
    gw.SetThickness(g.Thickness);
    gw.SetTimeForGrid(Period);
    gw.SetDirection(0);
    gw.SetFluid(flWasser);
    m.MainLoop()->SetUseGW(true);
    f.SetExtraction(-PerMetre);
    // Water's heat capacity from the program's fluid table: an input here.
    const double rhoCWater = VolumetricHeatCapacity(flWasser, g.T0);
    const double darcy = KF * Gradient;
    const auto mls = [&](double along, double across, double t) {
        return MovingLineSource(PerMetre, g.Lambda, g.RhoC, darcy, rhoCWater, along, across, t);
    };
    const auto mlsWall = [&](double t) {
        double sum = 0;
        for (int k = 0; k < 36; ++k) {
            const double a = 2 * std::numbers::pi * (k + 0.5) / 36;
            sum += mls(g.BoreRadius * std::cos(a), g.BoreRadius * std::sin(a), t);
        }
        return sum / 36;
    };

    // The flow's direction in the world, from the grid's first row to its last.
    QPointF along, across;
    const auto world = [&](double a, double c) { return along * a + across * c; };
    const auto delta = [&](double a, double c) {
        const QPointF p = world(a, c);
        return f.FieldAt(p.x(), p.y()) - g.T0;
    };

    QStringList columns{"days", "mls_wall", "program_wall"};
    for (const TPoint& p : Points) columns << QStringLiteral("mls %1").arg(QString::fromUtf8(p.Name))
                                           << QStringLiteral("program %1").arg(QString::fromUtf8(p.Name));
    TTsv tsv(O.Dir, QStringLiteral("groundwater"), columns);
    std::vector<std::vector<double>> rows;
    const double days = 365;
    f.Run(Hour, days, [&](double t) {
        if (along.isNull()) {
            const double gs = gw.GridSize(), x = gw.ExtensionX() / 2;
            const TPointD a = gw.GridToWorld(x, gs / 2), b = gw.GridToWorld(x, (gw.NumRows() - 0.5) * gs);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            along = QPointF((b.x - a.x) / len, (b.y - a.y) / len);
            across = QPointF(-along.y(), along.x());
        }
        if (std::fmod(t, Day) != 0) return;
        std::vector<double> row{t / Day, mlsWall(t - Hour), f.Wall(0) - g.T0};
        for (const TPoint& p : Points) row.insert(row.end(), {mls(p.Along, p.Across, t), delta(p.Along, p.Across)});
        rows.push_back(row);
        tsv.Row(row);
    });
    tsv.Save();

    // Along the flow through the probe at the end of the year.
    TTsv profile(O.Dir, QStringLiteral("groundwater_profile"), {"along", "mls", "program", "ils"});
    for (double s = -15; s <= 30.01; s += 0.25) {
        if (std::fabs(s) < 0.3) continue;
        profile.Row({s, mls(s, 0, days * Day), delta(s, 0),
                     InfiniteLineSource(PerMetre, g.Lambda, g.RhoC, std::fabs(s), days * Day)});
    }
    profile.Save();

    TTable table(O.Dir, QStringLiteral("groundwater"), {"place", "time", "moving line source", "program", "difference"});
    for (double day : {30.0, 365.0})
        for (const std::vector<double>& r : rows) {
            if (r[0] != day) continue;
            table.Row({QStringLiteral("wall"), QStringLiteral("%1 d").arg(day), Fixed(r[1], 2) + QStringLiteral(" K"),
                       Fixed(r[2], 2) + QStringLiteral(" K"), Fixed(r[2] - r[1], 2) + QStringLiteral(" K")});
            for (size_t k = 0; k < std::size(Points); ++k) {
                const double a = r[3 + 2 * k], b = r[4 + 2 * k];
                table.Row({QString::fromUtf8(Points[k].Name), QStringLiteral("%1 d").arg(day),
                           Fixed(a, 3) + QStringLiteral(" K"), Fixed(b, 3) + QStringLiteral(" K"),
                           Fixed(b - a, 3) + QStringLiteral(" K")});
            }
        }
    table.Save();
}

}  // namespace validation
