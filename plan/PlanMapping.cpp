#include "plan/PlanMapping.h"

#include <algorithm>
#include <cmath>

void TPlanMapping::SetScaleFactorMap(double V)
{
    // A scale of zero or below would turn every conversion into infinities.
    if (V > 0) FScaleFactorMap = V;
}

QPointF TPlanMapping::WorldToPlan(QPointF P) const
{
    return QPointF((P.x() - FWorldOrg.x()) / FScaleFactorMap, -(P.y() - FWorldOrg.y()) / FScaleFactorMap);
}

QPointF TPlanMapping::PlanToWorld(QPointF P) const
{
    return QPointF(P.x() * FScaleFactorMap + FWorldOrg.x(), -P.y() * FScaleFactorMap + FWorldOrg.y());
}

QPointF TPlanMapping::WorldVectorToPlan(QPointF V) const
{
    return QPointF(V.x() / FScaleFactorMap, -(V.y() / FScaleFactorMap));
}

QPointF TPlanMapping::ScreenToPlan(QPointF P) const
{
    bool invertible = false;
    const QTransform inverse = FTransform.inverted(&invertible);
    return invertible ? inverse.map(P) : P;
}

void TPlanMapping::ZoomAt(double Factor, QPointF Center)
{
    if (!(Factor > 0)) return;
    const QTransform about = QTransform::fromTranslate(-Center.x(), -Center.y()) *
                             QTransform::fromScale(Factor, Factor) *
                             QTransform::fromTranslate(Center.x(), Center.y());
    FTransform = FTransform * about;
}

void TPlanMapping::Pan(QPointF Delta)
{
    FTransform = FTransform * QTransform::fromTranslate(Delta.x(), Delta.y());
}

void TPlanMapping::SetExport(double ScaleFactor, QPointF WorldOrg)
{
    if (ScaleFactor > 0) FExportScaleFactor = ScaleFactor;
    FExportWorldOrg = WorldOrg;
}

QPointF TPlanMapping::WorldToExport(QPointF P) const
{
    return QPointF((P.x() - FExportWorldOrg.x()) / FExportScaleFactor,
                   -(P.y() - FExportWorldOrg.y()) / FExportScaleFactor);
}

bool TPlanMapping::Holds(QPointF Origin, const QRectF& World) const
{
    const double reach =
        std::max({std::abs(World.left() - Origin.x()), std::abs(World.right() - Origin.x()),
                  std::abs(World.top() - Origin.y()), std::abs(World.bottom() - Origin.y())});
    return reach / FScaleFactorMap <= PreciseRange;
}

QPointF TPlanMapping::FittingWorldOrg(QPointF Preferred, const std::optional<QRectF>& World) const
{
    // A map corner read as no number from a damaged file must not make every
    // plan point one.
    if (!std::isfinite(Preferred.x()) || !std::isfinite(Preferred.y())) Preferred = QPointF();
    if (!World || Holds(Preferred, *World)) return Preferred;
    if (Holds(FWorldOrg, *World)) return FWorldOrg;
    // A content wider than the precise range is best seen from its middle.
    const QPointF centre = World->center();
    return QPointF(std::round(centre.x() / OriginStep) * OriginStep,
                   std::round(centre.y() / OriginStep) * OriginStep);
}

QPointF TPlanMapping::MoveWorldOrgKeepingScreen(QPointF Origin)
{
    const QPointF shift = WorldVectorToPlan(Origin - FWorldOrg);
    FWorldOrg = Origin;
    // The plan moves by -shift under the view, so the view first moves it back.
    FTransform = QTransform::fromTranslate(shift.x(), shift.y()) * FTransform;
    return shift;
}
