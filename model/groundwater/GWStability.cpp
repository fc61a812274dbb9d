#include "model/groundwater/GWStability.h"

#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWPeriodOperator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The element's length along the flow: the spread of its nodes projected on
// the flow direction.
double LengthAlongFlow(const TElement& E, double Sx, double Sy)
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const double x0 = E.Nodes(0)->X(), y0 = E.Nodes(0)->Y();
    for (int i = 0; i < E.NodeCount(); ++i) {
        const TNode* n = E.Nodes(i);
        const double s = (n->X() - x0) * Sx + (n->Y() - y0) * Sy;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return hi - lo;
}

bool HasNodes(const TElement& E)
{
    if (E.NodeCount() < 3) return false;
    for (int i = 0; i < E.NodeCount(); ++i)
        if (!E.Nodes(i)) return false;
    return true;
}

// Days with up to three significant decimals, rounded up so that the value
// shown is itself allowed.
QString DaysUp(double Seconds)
{
    const double days = Seconds / 86400;
    const double scale = days >= 1 ? 100 : days >= 0.1 ? 1000 : 10000;
    return FloatToStr(std::ceil(days * scale - 1e-9) / scale);
}

// Two significant digits, rounded down so that the value shown is itself allowed.
QString AreaDown(double SquareMetres)
{
    if (!(SquareMetres > 0) || !std::isfinite(SquareMetres)) return FloatToStr(0);
    const double scale = std::pow(10.0, 1 - std::floor(std::log10(SquareMetres)));
    return FloatToStr(std::floor(SquareMetres * scale + 1e-9) / scale);
}

QString MetresDown(double Metres)
{
    return FloatToStr(std::floor(Metres * 10 + 1e-9) / 10);
}

} // namespace

TGWStabilityLimits GWStabilityLimits(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    TGWStabilityLimits limits;
    limits.MaxThickness = std::numeric_limits<double>::infinity();
    limits.MinTimeForGrid = std::max(0.0, SolveStep);
    const double hc = S.WaterHeatCapacity * S.Porosity * S.Thickness;
    const double v = S.KF * S.Gradient / S.Porosity;
    const double sx = std::sin(S.Direction), sy = std::cos(S.Direction);
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.Elements(e);
        if (!element || !HasNodes(*element) || !(element->Storage() > 0)) continue;
        const double gamma = hc / element->Storage();
        limits.Courant = std::max(limits.Courant, gamma);
        limits.MaxThickness = std::min(limits.MaxThickness, S.Thickness / gamma);
        const double h = LengthAlongFlow(*element, sx, sy);
        // Either branch is a lower bound on the period; the element needs the
        // smaller one.
        double need = v > 0 ? GWCellsPerElement * h / v : std::numeric_limits<double>::infinity();
        if (const auto* gw = dynamic_cast<const TGWTriElement*>(element); gw && gw->T() > 0) {
            const double a = gw->T() / element->Storage();
            need = std::min(need, GWDiffusionMargin * gamma * h * h / a);
        }
        limits.MinTimeForGrid = std::max(limits.MinTimeForGrid, need);
    }
    return limits;
}

double GWMaxElementArea(const TGWSettings& S, const TNumModel& Model)
{
    const double hc = S.WaterHeatCapacity * S.Porosity * S.Thickness;
    const double v = S.KF * S.Gradient / S.Porosity;
    double length = std::numeric_limits<double>::infinity();
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.Elements(e);
        if (!element || !HasNodes(*element) || !(element->Storage() > 0)) continue;
        // The longest length along the flow either branch of the limits allows.
        double h = v > 0 ? v * S.TimeForGrid / GWCellsPerElement : 0;
        if (const auto* gw = dynamic_cast<const TGWTriElement*>(element); gw && gw->T() > 0 && hc > 0) {
            const double gamma = hc / element->Storage();
            const double a = gw->T() / element->Storage();
            h = std::max(h, std::sqrt(a * S.TimeForGrid / (GWDiffusionMargin * gamma)));
        }
        length = std::min(length, h);
    }
    // The generator's triangles have no angle below 20°: the longest side of
    // such a triangle of area F is at most √(F / 0,09), and its length along
    // any direction no more than that.
    return 0.09 * length * length;
}

double GWGrowthFactor(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    const TGWPeriodOperator period(S, Model, SolveStep);
    if (!period.Valid()) return std::numeric_limits<double>::quiet_NaN();
    return period.GrowthFactor();
}

TGWRefusal GWStabilityRefusal(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    if (Model.ElementCount() == 0) return {};
    const auto thickness = [](const QString& M) { return TGWRefusal{TGWRefusal::Thickness, M}; };
    const auto period = [](const QString& M) { return TGWRefusal{TGWRefusal::TimeForGrid, M}; };
    const TGWStabilityLimits limits = GWStabilityLimits(S, Model, SolveStep);
    if (!(S.KF * S.Gradient / S.Porosity > 0))
        return period(
            QStringLiteral("Ohne Fließgeschwindigkeit kann das Grundwasser keine Wärme transportieren."));
    if (S.TimeForGrid < SolveStep)
        return period(
            QStringLiteral(
                "Der Transportschritt (%1 d) ist kürzer als der Zeitschritt des Untergrundmodells "
                "(%2 min); jede Grundwasserperiode muss eine Berechnung des Untergrunds erreichen. "
                "Bitte einen Transportschritt von mindestens %3 d eingeben.")
                .arg(FloatToStr(S.TimeForGrid / 86400), FloatToStr(SolveStep / 60), DaysUp(SolveStep)));
    if (limits.Courant <= 1 && S.TimeForGrid >= limits.MinTimeForGrid) return {};
    // Outside the sufficient limits the mesh itself decides.
    const double growth = GWGrowthFactor(S, Model, SolveStep);
    if (growth <= 1 + GWGrowthTolerance) return {};
    const QString factor = std::isnan(growth) ? QString()
                                              : QStringLiteral(" (Wachstum je Transportschritt: %1)")
                                                    .arg(FormatFloat(QStringLiteral("0.####"), growth));
    if (limits.Courant > 1)
        return thickness(
            QStringLiteral(
                "Mit einer wasserdurchströmten Mächtigkeit von %1 m nimmt das Grundwasser mehr "
                "Wärme auf, als der Untergrund darunter speichert (Verhältnis %2); die Temperaturen "
                "würden sich aufschaukeln%4. Bitte höchstens %3 m eingeben.")
                .arg(FloatToStr(S.Thickness), FormatFloat(QStringLiteral("0.##"), limits.Courant),
                     MetresDown(limits.MaxThickness), factor));
    return period(
        QStringLiteral("Mit einem Transportschritt von %1 d sind die Grundwasserzellen (%2 m) für die "
                       "Elemente des Netzes zu klein; die Temperaturen würden sich aufschaukeln%5. "
                       "Bitte einen Transportschritt von mindestens %3 d eingeben oder das Netz feiner "
                       "erzeugen (max. Elementfläche im äußeren Bereich höchstens %4 m²).")
            .arg(FloatToStr(S.TimeForGrid / 86400),
                 FormatFloat(QStringLiteral("0.##"), S.KF * S.Gradient / S.Porosity * S.TimeForGrid),
                 DaysUp(limits.MinTimeForGrid), AreaDown(GWMaxElementArea(S, Model)), factor));
}
