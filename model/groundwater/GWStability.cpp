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

// What one element asks of the settings: its γ and the shortest period
// either branch of the limits allows it.
struct TElementNeed {
    double Gamma = 0;
    double Period = 0;
};

class TNeeds
{
public:
    explicit TNeeds(const TGWSettings& S)
        : FHeatCapacity(S.WaterHeatCapacity * S.Porosity * S.Thickness), FVelocity(S.KF * S.Gradient / S.Porosity),
          FSx(std::sin(S.Direction)), FSy(std::cos(S.Direction))
    {
    }

    // False for elements the transport does not reach (no nodes, no storage).
    bool Of(const TElement* E, TElementNeed& Need) const
    {
        if (!E || !HasNodes(*E) || !(E->Storage() > 0)) return false;
        Need.Gamma = FHeatCapacity / E->Storage();
        const double h = LengthAlongFlow(*E, FSx, FSy);
        // Either branch is a lower bound on the period; the element needs the
        // smaller one.
        Need.Period = FVelocity > 0 ? GWCellsPerElement * h / FVelocity : std::numeric_limits<double>::infinity();
        if (const auto* gw = dynamic_cast<const TGWTriElement*>(E); gw && gw->T() > 0) {
            const double a = gw->T() / E->Storage();
            Need.Period = std::min(Need.Period, GWDiffusionMargin * Need.Gamma * h * h / a);
        }
        return true;
    }

private:
    double FHeatCapacity, FVelocity, FSx, FSy;
};

// The one rule the refusal and the search for the shortest step share, so
// that the step named is what the check then allows: within the sufficient
// limits, or measured not to grow. Growth is NaN where it was not measured
// or could not be.
bool Bounded(const TGWSettings& S, const TNumModel& Model, double SolveStep, const TGWStabilityLimits& Limits,
             double& Growth)
{
    Growth = std::numeric_limits<double>::quiet_NaN();
    if (S.TimeForGrid < SolveStep) return false;
    if (Limits.Courant <= 1 && S.TimeForGrid >= Limits.MinTimeForGrid) return true;
    Growth = GWGrowthFactor(S, Model, SolveStep);
    return Growth <= 1 + GWGrowthTolerance;
}

// The steps a user types between a step refused and the sufficient limit:
// whole multiples of a unit of 1, 2 or 5 times a power of ten of a day, the
// finest that cuts the range into at most GWStepSearchSteps. Step k of a
// fraction of a day is an integer divided by a power of ten, the very double
// that reading its text ("0,16") gives, so that the step measured is the
// step typed.
class TTypedDays
{
public:
    explicit TTypedDays(double Range)
    {
        for (FPower = static_cast<int>(std::floor(std::log10(Range / GWStepSearchSteps))) - 1;; ++FPower)
            for (const int m : {1, 2, 5}) {
                FMultiple = m;
                if (Unit() * GWStepSearchSteps >= Range) return;
            }
    }
    double Unit() const { return Days(1); }
    double Days(long long K) const
    {
        const double k = static_cast<double>(K * FMultiple);
        return FPower < 0 ? k / std::pow(10.0, -FPower) : k * std::pow(10.0, FPower);
    }
    double Seconds(long long K) const { return Days(K) * 86400; }
    // The last step at or below Days.
    long long Below(double Days) const { return static_cast<long long>(std::floor(Days / Unit())); }

private:
    int FMultiple = 1;
    int FPower = 0;
};

// What to type: the step found, and where it lies below the sufficient
// limit, that it was measured and from where on every step is sure.
QString StepAdvice(const TGWShortestStep& Step)
{
    if (Step.Days >= Step.Sure)
        return QStringLiteral("einen Transportschritt von mindestens %1 d").arg(FloatToStr(Step.Days));
    return QStringLiteral("einen Transportschritt von %1 d (auf diesem Netz gemessen; jeder ab %2 d ist sicher)")
        .arg(FloatToStr(Step.Days), FloatToStr(Step.Sure));
}

} // namespace

TGWStabilityLimits GWStabilityLimits(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    TGWStabilityLimits limits;
    limits.MaxThickness = std::numeric_limits<double>::infinity();
    limits.MinTimeForGrid = std::max(0.0, SolveStep);
    const TNeeds needs(S);
    TElementNeed need;
    for (int e = 0; e < Model.ElementCount(); ++e) {
        if (!needs.Of(Model.Elements(e), need)) continue;
        limits.Courant = std::max(limits.Courant, need.Gamma);
        limits.MaxThickness = std::min(limits.MaxThickness, S.Thickness / need.Gamma);
        limits.MinTimeForGrid = std::max(limits.MinTimeForGrid, need.Period);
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
    const double area = 0.09 * length * length;
    // Elements of other shapes (the rings round the probes) stay what they
    // are on a finer mesh: where one of that area does not keep the limits,
    // no area is a sure remedy.
    const TNeeds needs(S);
    TElementNeed need;
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.Elements(e);
        if (needs.Of(element, need) && element->Area() <= area && need.Period > S.TimeForGrid) return 0;
    }
    return area;
}

double GWGrowthFactor(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    const TGWPeriodOperator period(S, Model, SolveStep);
    if (!period.Valid()) return std::numeric_limits<double>::quiet_NaN();
    return period.GrowthFactor();
}

TGWShortestStep GWShortestTransportStep(const TGWSettings& Settings, const TNumModel& Model, double SolveStep)
{
    const TGWStabilityLimits limits = GWStabilityLimits(Settings, Model, SolveStep);
    const double sufficient = limits.MinTimeForGrid / 86400;
    if (!(sufficient > 0) || !std::isfinite(sufficient)) return {sufficient, 0, sufficient};
    const double refusedBelow = std::max(Settings.TimeForGrid, SolveStep) / 86400;
    const TTypedDays typed(std::max(sufficient - refusedBelow, sufficient / 100));
    // hi: the first step the sufficient limits allow; lo: the last one known
    // to be refused (the step asked about, or one below the solver's step).
    long long hi = typed.Below(sufficient);
    while (typed.Seconds(hi) < limits.MinTimeForGrid) ++hi;
    const double sure = typed.Days(hi);
    const auto refused = [&](long long K) {
        return K <= 0 || typed.Seconds(K) <= Settings.TimeForGrid || typed.Seconds(K) < SolveStep;
    };
    long long lo = std::clamp(typed.Below(refusedBelow), 0LL, hi - 1);
    while (lo > 0 && !refused(lo)) --lo;
    while (lo + 1 < hi && refused(lo + 1)) ++lo;
    TGWSettings trial = Settings;
    double growth = 0;
    for (int measures = 0; hi - lo > 1 && measures < GWStepSearchMeasures; ++measures) {
        const long long mid = lo + (hi - lo) / 2;
        trial.TimeForGrid = typed.Seconds(mid);
        if (Bounded(trial, Model, SolveStep, limits, growth))
            hi = mid;
        else
            lo = mid;
    }
    return {typed.Days(hi), typed.Unit(), sure};
}

TGWRefusal GWStabilityRefusal(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    if (Model.ElementCount() == 0) return {};
    const auto thickness = [](const QString& M) { return TGWRefusal{TGWRefusal::Thickness, M}; };
    const auto period = [](const QString& M) { return TGWRefusal{TGWRefusal::TimeForGrid, M}; };
    if (!(S.KF * S.Gradient / S.Porosity > 0))
        return period(
            QStringLiteral("Ohne Fließgeschwindigkeit kann das Grundwasser keine Wärme transportieren."));
    if (S.TimeForGrid < SolveStep)
        return period(QStringLiteral("Der Transportschritt (%1 d) ist kürzer als der Zeitschritt des "
                                     "Untergrundmodells (%2 min); jede Grundwasserperiode muss eine Berechnung "
                                     "des Untergrunds erreichen. Bitte %3 eingeben.")
                          .arg(FloatToStr(S.TimeForGrid / 86400), FloatToStr(SolveStep / 60),
                               StepAdvice(GWShortestTransportStep(S, Model, SolveStep))));
    const TGWStabilityLimits limits = GWStabilityLimits(S, Model, SolveStep);
    double growth = 0;
    // Outside the sufficient limits the mesh itself decides.
    if (Bounded(S, Model, SolveStep, limits, growth)) return {};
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
    // The area is a sure one, not the largest that would do: that would need
    // the finer mesh itself.
    const double area = GWMaxElementArea(S, Model);
    const QString finer =
        area > 0 ? QStringLiteral(" oder das Netz feiner erzeugen: mit einer max. Elementfläche von höchstens "
                                  "%1 m² im inneren und äußeren Bereich ist der eingegebene Schritt sicher "
                                  "möglich (gröbere Elemente können auch genügen)")
                       .arg(AreaDown(area))
                 : QString();
    return period(QStringLiteral("Mit einem Transportschritt von %1 d sind die Grundwasserzellen (%2 m) für die "
                                 "Elemente des Netzes zu klein; die Temperaturen würden sich aufschaukeln%3. "
                                 "Bitte %4 eingeben%5.")
                      .arg(FloatToStr(S.TimeForGrid / 86400),
                           FormatFloat(QStringLiteral("0.##"), S.KF * S.Gradient / S.Porosity * S.TimeForGrid),
                           factor, StepAdvice(GWShortestTransportStep(S, Model, SolveStep)), finer));
}
