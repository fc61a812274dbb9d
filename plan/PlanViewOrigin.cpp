// The plan's world origin: at the background map's corner, or amid probes and
// mesh that lie far from it, and moved with the screen kept where it was.

#include "plan/PlanView.h"

#include "model/fe/NumModel.h"
#include "model/map/BackgroundObject.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "plan/BHEField.h"

#include <algorithm>
#include <cmath>

std::optional<QRectF> TPlanView::ContentExtent() const
{
    if (!Model()) return std::nullopt;
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto take = [&](double X, double Y) {
        // New probes have no place yet.
        if (!std::isfinite(X) || !std::isfinite(Y)) return;
        x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
    };
    for (int i = 0; i < Model()->BHEs().Count(); ++i) take(Model()->BHE(i)->X(), Model()->BHE(i)->Y());
    double mx0, mx1, my0, my1;
    if (Model()->FieldModel()->GetModelExtend(mx0, mx1, my0, my1)) {
        take(mx0, my0);
        take(mx1, my1);
    }
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QPointF TPlanView::FittingWorldOrg() const
{
    if (!FProject) return D2WorldOrg();
    return FMapping.FittingWorldOrg(QPointF(FProject->MapImage->X1(), FProject->MapImage->Y1()),
                                    ContentExtent());
}

bool TPlanView::FollowContent()
{
    const QPointF origin = FittingWorldOrg();
    if (origin == D2WorldOrg()) return false;
    MoveWorldOrg(origin, true);
    return true;
}

void TPlanView::MoveWorldOrg(QPointF Origin, bool KeepScreen)
{
    if (Origin == D2WorldOrg()) return;
    AdoptWorldOrg(Origin, KeepScreen);
    // Made anew rather than moved: the lists always match the model this way.
    BuildElementItems();
    BuildNodeItems();
    MakeBHEItems();
    BuildGWGridItems();
    RenderGridBitmaps();
    Repaint();
}

void TPlanView::AdoptWorldOrg(QPointF Origin, bool KeepScreen)
{
    if (Origin == D2WorldOrg()) return;
    if (KeepScreen) {
        const QPointF shift = FMapping.MoveWorldOrgKeepingScreen(Origin);
        // What lives in plan coordinates goes with the plan: the placer and a
        // selection rectangle being drawn.
        if (FBHEField) {
            FBHEField->Transform = FBHEField->Transform * QTransform::fromTranslate(-shift.x(), -shift.y());
            FBHEField->LastHitPoint -= shift;
        }
        FP1 -= shift;
        FP2 -= shift;
    } else {
        FMapping.SetWorldOrg(Origin);
    }
    // The isotherm lines are plan points of the old origin: hidden until made again.
    FContourLayer.Clear();
    FContoursStale = true;
}
