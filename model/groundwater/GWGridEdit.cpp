#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"

#include <cmath>
#include <numbers>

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
    if (FModel && FModel->ElementCount() > 0)
        data.Check = [model = FModel, heatCapacity = VolumetricHeatCapacity(FFluid, waterTemperature),
                      solveStep](TGWSettings S, const TGWProgress& Progress) {
            S.WaterHeatCapacity = heatCapacity;
            return GWStabilityRefusal(S, *model, solveStep, Progress);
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
        if (const TGWRefusal refusal = GWStabilityRefusal(s, *FModel, solveStep); refusal.Refused())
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
