#include "model/groundwater/GWStability.h"

#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWLimitCache.h"
#include "model/groundwater/GWPeriodOperator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// Measured not to grow at the step S names. Growth is NaN where it was not
// measured or could not be.
bool MeasuredBounded(const TGWSettings& S, const TNumModel& Model, double SolveStep, const TGWProgress& Progress,
                     double& Growth)
{
    Growth = GWGrowthFactor(S, Model, SolveStep, Progress);
    return Growth <= 1 + GWGrowthTolerance;
}

// The steps a user types between the solver's step and the sufficient limit:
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

QString StepAdvice(const TGWShortestStep& Step)
{
    return QStringLiteral("einen Transportschritt von mindestens %1 d").arg(FloatToStr(Step.Days));
}

TGWRefusal CancelledRefusal()
{
    return {TGWRefusal::Cancelled, QStringLiteral("Die Prüfung der Grundwasserwerte wurde abgebrochen.")};
}

// A progress that remembers whether it was told to end.
class TWatchedProgress
{
public:
    explicit TWatchedProgress(const TGWProgress& Progress) : FProgress(Progress) {}
    // The part from Start to Start + Share of the whole.
    TGWProgress Part(double Start, double Share)
    {
        if (!FProgress) return {};
        return [this, Start, Share](double Fraction) {
            return Report(Start + Share * std::clamp(Fraction, 0.0, 1.0));
        };
    }
    bool Report(double Fraction)
    {
        if (FProgress && !FCancelled) FCancelled = !FProgress(Fraction);
        return !FCancelled;
    }
    bool Cancelled() const { return FCancelled; }

private:
    const TGWProgress& FProgress;
    bool FCancelled = false;
};

// The steps searched: lo refused (below the solver's step, or no step at
// all), hi the first on the sufficient limit.
struct TSearchRange {
    TTypedDays Typed;
    long long Lo = 0;
    long long Hi = 0;
};

std::optional<TSearchRange> SearchRange(const TGWStabilityLimits& Limits, double SolveStep)
{
    const double sufficient = Limits.MinTimeForGrid / 86400;
    if (!(sufficient > 0) || !std::isfinite(sufficient)) return std::nullopt;
    TSearchRange r{TTypedDays(std::max(sufficient - std::max(0.0, SolveStep) / 86400, sufficient / 100))};
    r.Hi = r.Typed.Below(sufficient);
    while (r.Typed.Seconds(r.Hi) < Limits.MinTimeForGrid) ++r.Hi;
    while (r.Lo + 1 < r.Hi && r.Typed.Seconds(r.Lo + 1) < SolveStep) ++r.Lo;
    return r;
}

// The search's bounds without a measure: Days is the sure step.
TGWShortestStep SureStep(const TGWStabilityLimits& Limits, double SolveStep)
{
    const auto range = SearchRange(Limits, SolveStep);
    if (!range) return {Limits.MinTimeForGrid / 86400, 0, Limits.MinTimeForGrid / 86400};
    const double sure = range->Typed.Days(range->Hi);
    return {sure, range->Typed.Unit(), sure};
}

TGWShortestStep SearchShortestStep(const TGWSettings& Settings, const TNumModel& Model, double SolveStep,
                                   const TGWProgress& Progress)
{
    const TGWStabilityLimits limits = GWStabilityLimits(Settings, Model, SolveStep);
    TGWShortestStep found = SureStep(limits, SolveStep);
    const auto range = SearchRange(limits, SolveStep);
    // With the water holding more heat than the ground no step is sure.
    if (!range || limits.Courant > 1) return found;
    long long lo = range->Lo, hi = range->Hi;
    TWatchedProgress watched(Progress);
    TGWSettings trial = Settings;
    double growth = 0;
    for (int measure = 0; hi - lo > 1 && measure < GWStepSearchMeasures; ++measure) {
        const long long mid = lo + (hi - lo) / 2;
        trial.TimeForGrid = range->Typed.Seconds(mid);
        const double share = 1.0 / GWStepSearchMeasures;
        const bool bounded = MeasuredBounded(trial, Model, SolveStep, watched.Part(measure * share, share), growth);
        if (!watched.Report((measure + 1) * share)) {
            found.Cancelled = true;
            return found;
        }
        (bounded ? hi : lo) = mid;
    }
    found.Days = range->Typed.Days(hi);
    return found;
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

double GWGrowthFactor(const TGWSettings& S, const TNumModel& Model, double SolveStep, const TGWProgress& Progress)
{
    const TGWPeriodOperator period(S, Model, SolveStep);
    if (!period.Valid()) return std::numeric_limits<double>::quiet_NaN();
    return period.GrowthFactor(TGWPeriodOperator::DefaultPeriods, Progress);
}

TGWShortestStep GWShortestTransportStep(const TGWSettings& Settings, const TNumModel& Model, double SolveStep,
                                        const TGWProgress& Progress)
{
    const TGWLimitKey key = GWLimitKey(Settings, Model, SolveStep);
    if (const auto known = GWCachedLimit(key)) return *known;
    const TGWShortestStep step = SearchShortestStep(Settings, Model, SolveStep, Progress);
    if (!step.Cancelled) GWCacheLimit(key, step);
    return step;
}

TGWRefusal GWStabilityRefusal(const TGWSettings& S, const TNumModel& Model, double SolveStep,
                              const TGWProgress& Progress)
{
    if (Model.ElementCount() == 0) return {};
    const auto thickness = [](const QString& M) { return TGWRefusal{TGWRefusal::Thickness, M}; };
    const auto period = [](const QString& M) { return TGWRefusal{TGWRefusal::TimeForGrid, M}; };
    if (!(S.KF * S.Gradient / S.Porosity > 0))
        return period(
            QStringLiteral("Ohne Fließgeschwindigkeit kann das Grundwasser keine Wärme transportieren."));
    const TGWStabilityLimits limits = GWStabilityLimits(S, Model, SolveStep);
    if (limits.Courant > 1) {
        // No step is sure: the mesh decides at the step typed.
        double growth = 0;
        TWatchedProgress watched(Progress);
        if (!MeasuredBounded(S, Model, SolveStep, watched.Part(0, 1), growth)) {
            if (watched.Cancelled()) return CancelledRefusal();
            const QString factor = std::isnan(growth) ? QString()
                                                      : QStringLiteral(" (Wachstum je Transportschritt: %1)")
                                                            .arg(FormatFloat(QStringLiteral("0.####"), growth));
            return thickness(
                QStringLiteral(
                    "Mit einer wasserdurchströmten Mächtigkeit von %1 m nimmt das Grundwasser mehr "
                    "Wärme auf, als der Untergrund darunter speichert (Verhältnis %2); die Temperaturen "
                    "würden sich aufschaukeln%4. Bitte höchstens %3 m eingeben.")
                    .arg(FloatToStr(S.Thickness), FormatFloat(QStringLiteral("0.##"), limits.Courant),
                         MetresDown(limits.MaxThickness), factor));
        }
        if (S.TimeForGrid >= SolveStep) return {};
    }
    TGWShortestStep shortest;
    if (limits.Courant <= 1) {
        // A step on or beyond the sufficient limit's whole units needs no search.
        shortest = SureStep(limits, SolveStep);
        if (S.TimeForGrid >= shortest.Sure * 86400) return {};
        shortest = GWShortestTransportStep(S, Model, SolveStep, Progress);
        if (shortest.Cancelled) return CancelledRefusal();
        if (S.TimeForGrid >= shortest.Days * 86400) return {};
    } else {
        shortest = {SolveStep / 86400, 0, SolveStep / 86400};
    }
    if (S.TimeForGrid < SolveStep)
        return period(QStringLiteral("Der Transportschritt (%1 d) ist kürzer als der Zeitschritt des "
                                     "Untergrundmodells (%2 min); jede Grundwasserperiode muss eine Berechnung "
                                     "des Untergrunds erreichen. Bitte %3 eingeben.")
                          .arg(FloatToStr(S.TimeForGrid / 86400), FloatToStr(SolveStep / 60), StepAdvice(shortest)));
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
                                 "Elemente des Netzes zu klein; die Temperaturen können sich aufschaukeln. "
                                 "Bitte %3 eingeben%4.")
                      .arg(FloatToStr(S.TimeForGrid / 86400),
                           FormatFloat(QStringLiteral("0.##"), S.KF * S.Gradient / S.Porosity * S.TimeForGrid),
                           StepAdvice(shortest), finer));
}
