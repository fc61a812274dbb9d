#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The value of a field after the dialog: the shown text came back unchanged,
// so the stored value stays exactly as it was (the texts are rounded, Kf to
// two decimals of its mantissa); otherwise the new text, converted.
double Taken(const QString& Shown, const QString& Returned, double Stored, double Scale = 1)
{
    return Returned == Shown ? Stored : StrToFloat(Returned) * Scale;
}

// The water's heat capacity is taken at the cells' temperature (the model's
// start temperature once the grid lies over the mesh).
double ReferenceTemperature(const TGWGrid& G)
{
    const double t = G.Count() > 0 ? G.Cells(0)->Temperature() : 10;
    return std::isfinite(t) && t >= 0 && t <= 100 ? t : 10;
}

// The values a dialog's check got, with the stored ones for those equal to
// their shown text.
TGWSettings AsTaken(TGWSettings S, const TGWSettings& Shown, const TGWSettings& Stored)
{
    for (double TGWSettings::*f :
         {&TGWSettings::Direction, &TGWSettings::KF, &TGWSettings::Gradient, &TGWSettings::Porosity,
          &TGWSettings::Thickness, &TGWSettings::TimeForGrid})
        if (S.*f == Shown.*f) S.*f = Stored.*f;
    S.WaterHeatCapacity = Stored.WaterHeatCapacity;
    return S;
}

// What the dialog's checks answered (from its worker threads).
class TGWAnswers
{
public:
    void Add(const TGWSettings& S, const TGWRefusal& R)
    {
        const std::lock_guard lock(FMutex);
        FAnswers.emplace_back(S, R);
    }
    std::optional<TGWRefusal> Of(const TGWSettings& S) const
    {
        const std::lock_guard lock(FMutex);
        for (const auto& [settings, refusal] : FAnswers)
            if (settings == S) return refusal;
        return std::nullopt;
    }

private:
    mutable std::mutex FMutex;
    std::vector<std::pair<TGWSettings, TGWRefusal>> FAnswers;
};

double SolveStepOf(const TNumModel* M)
{
    const auto* transient = dynamic_cast<const T2DTriangleTransient*>(M);
    return transient ? transient->DeltaTime() : 0;
}

} // namespace

bool TGWGrid::Edit()
{
    constexpr double Degree = std::numbers::pi / 180.0;
    TGWEditData shown;
    shown.Direction = FloatToStr(FDirection / Degree);
    shown.Gradient = FloatToStr(FGradient);
    shown.Porosity = FloatToStr(FPorosity);
    shown.Thickness = FloatToStr(FThickness);
    shown.Kf = FormatFloat(QStringLiteral("0.##E+0"), FKF);
    shown.GridTime = FloatToStr(FTimeForGrid / 86400.0);
    TGWEditData data = shown;
    const double waterTemperature = ReferenceTemperature(*this);
    const double solveStep = SolveStepOf(FModel);
    // The dialog's answers, so that the values it checked are not measured
    // again on the window's thread once it closed. It checks the values as
    // they will be taken: a field shown and returned as it was keeps its
    // stored value, which its text only rounds.
    const auto answers = std::make_shared<TGWAnswers>();
    const TGWSettings stored = Settings(waterTemperature);
    const auto number = [](const QString& T, double Scale = 1) { return StrToFloatDef(T, NAN) * Scale; };
    const TGWSettings asShown{number(shown.Direction, Degree), number(shown.Kf),
                              number(shown.Gradient),          number(shown.Porosity),
                              number(shown.Thickness),         number(shown.GridTime, 86400.0)};
    if (FModel && FModel->ElementCount() > 0)
        data.Check = [model = FModel, stored, asShown, answers, solveStep](TGWSettings S,
                                                                           const TGWProgress& Progress) {
            S = AsTaken(S, asShown, stored);
            const TGWRefusal r = GWStabilityRefusal(S, *model, solveStep, Progress);
            if (r.Field != TGWRefusal::Cancelled) answers->Add(S, r);
            return r;
        };
    if (!ModelUI<TGWGridDialogs>().EditGWGrid(data)) return false;
    // All six texts are converted before anything is assigned, so a text the
    // dialog let through that is no number changes nothing.
    const double direction = Taken(shown.Direction, data.Direction, FDirection, Degree);
    const double gradient = Taken(shown.Gradient, data.Gradient, FGradient);
    const double porosity = Taken(shown.Porosity, data.Porosity, FPorosity);
    const double kf = Taken(shown.Kf, data.Kf, FKF);
    const double thickness = Taken(shown.Thickness, data.Thickness, FThickness);
    const double gridTime = Taken(shown.GridTime, data.GridTime, FTimeForGrid, 86400.0);
    // The cell size is the pore velocity times the transport step: values
    // that give no finite velocity (porosity 0) or no positive step leave
    // the grid without usable cells.
    const double pore = kf * gradient / porosity;
    if (!std::isfinite(direction) || !std::isfinite(thickness) || !std::isfinite(pore) ||
        !std::isfinite(pore * gridTime))
        throw EKPError(QStringLiteral("Aus diesen Grundwasserwerten ergeben sich keine endlichen "
                                      "Geschwindigkeiten; die Porosität darf nicht 0 sein."));
    if (!(gridTime > 0)) throw EKPError(QStringLiteral("Der Transportschritt muss größer als 0 sein."));
    // Settings whose transport would grow without bound are not taken, also
    // when no dialog refused them.
    if (FModel) {
        TGWSettings s{direction,
                      kf,
                      gradient,
                      porosity,
                      thickness,
                      gridTime,
                      VolumetricHeatCapacity(FFluid, waterTemperature)};
        const std::optional<TGWRefusal> answered = answers->Of(s);
        if (const TGWRefusal refusal = answered ? *answered : GWStabilityRefusal(s, *FModel, solveStep);
            refusal.Refused())
            throw EKPError(refusal.Message);
    }
    FDirection = direction;
    FGradient = gradient;
    FPorosity = porosity;
    FKF = kf;
    FThickness = thickness;
    FTimeForGrid = gridTime;
    return true;
}

TGWSettings TGWGrid::Settings(double Temperature) const
{
    return TGWSettings{FDirection,
                       FKF,
                       FGradient,
                       FPorosity,
                       FThickness,
                       FTimeForGrid,
                       VolumetricHeatCapacity(FFluid, Temperature)};
}

TGWRefusal TGWGrid::StabilityRefusal(double Temperature, double SolveStep, const TGWProgress& Progress) const
{
    if (!FModel) return {};
    return GWStabilityRefusal(Settings(Temperature), *FModel, SolveStep, Progress);
}
