// The plan's paint, bottom up: map, mesh (from its picture) and isotherms as one
// still picture, then hovered and selected items, boundary conditions, probes,
// origin, scale bar, observed nodes, selection rectangle, placer and groundwater
// cells. The isotherms lie under every item, so that their wide lines never hide a
// probe or its label (print and export draw them in this order too). Nothing here
// changes the model.

#include "plan/PlanView.h"

#include <QHashFunctions>
#include <QPainter>

#include "gfx/D2DTools.h"
#include "gfx/Direct2DCanvas.h"
#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/groundwater/GWGrid.h"
#include "model/map/BackgroundObject.h"
#include "model/model/MainModelObj.h"
#include "model/monitoring/Monitoring.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"
#include "plan/BHEField.h"
#include "plan/PlanIcons.h"
#include "plan/PlanPicture.h"

#include <algorithm>
#include <cmath>

namespace {

// Edges are narrowed from double to float one by one, so a very large plan coordinate loses
// precision here.
D2D_RECT_F ToD2Rect(const QRectF& R)
{
    return D2D1RectF(float(R.left()), float(R.top()), float(R.right()), float(R.bottom()));
}

// Builds one closed, filled path in plan coordinates from world points; with fewer than three
// points there is no area, and the result is null.
TD2GeometryPtr WorldPolygon(const std::vector<TPointD>& Points, const TPlanMapping& Mapping)
{
    if (Points.size() < 3) return nullptr;
    auto path = TD2PathGeometry::Create();
    TD2GeometrySink& sink = path->Open();
    // Every point is mapped from world to plan before the path is opened, so the figure takes the
    // mapping's current origin.
    std::vector<TPointD> plan;
    for (const TPointD& p : Points) {
        const QPointF q = Mapping.WorldToPlan(QPointF(p.x, p.y));
        plan.push_back(TPointD{q.x(), q.y()});
    }
    // The first point starts the figure, the rest follow as lines, and ending with true closes it
    // back to the start.
    sink.BeginFigure(plan.front(), true);
    sink.AddLines(plan.data() + 1, static_cast<unsigned>(plan.size() - 1));
    sink.EndFigure(true);
    sink.Close();
    return path;
}

}  // namespace

// Makes the groundwater arrow bitmap at 96 DPI and the brushes the painters use; the paint calls
// it again whenever one of them is still missing.
void TPlanView::MVPaintBoxD2AfterD2CanvasCreate(TDirect2DCanvas& Canvas)
{
    FGWArrow = std::make_shared<TD2Bitmap>(PlanIcon(QStringLiteral("ArrowGW")), 96.0f, 96.0f);
    CreateD2Brushes(Canvas);
    CreateGridBrushes();
}

void TPlanView::MVPaintBoxD2Paint(TDirect2DCanvas& Canvas)
{
    // A missing brush or arrow bitmap means the canvas set-up has not run yet, so it is run here
    // before anything is drawn.
    if (!D2BlackBrush || !FElementBrush || !FGWArrow) MVPaintBoxD2AfterD2CanvasCreate(Canvas);
    TD2RenderTarget& target = Canvas.RenderTarget();
    target.SetAntialiasMode(TD2AntialiasMode::PerPrimitive);
    // From here on the target draws in plan coordinates; painters that need screen units set their
    // own transform and put this one back.
    const D2D_MATRIX_3X2_F view = FromQTransform(FMapping.Transform());
    target.SetTransform(view);
    PaintBackdrop(Canvas);
    if (!FProject) return;
    // While a probe is dragged the mesh's hover and selection are left out, just as the backdrop
    // leaves out the mesh itself.
    if (Layer(plGrid) && !FDragBHE) PaintGridLayer(Canvas);
    if (Layer(plBC)) PaintBoundaryConditions(Canvas);
    if (Layer(plBHEs)) PaintBHEs(Canvas);
    if (Layer(plOrigin)) PaintOrigin(Canvas);
    PaintScaleBar(Canvas);
    if (Layer(plObsNodes)) PaintObservedNodes(Canvas);
    // FP1 and FP2 are plan points, and a move of the origin shifts them with the plan, so the
    // rectangle stays under the mouse.
    if ((FSelecting || FSelectingNodes) && FHasFirstPoint)
        target.DrawRectangle(ToD2Rect(QRectF(FP1, FP2)), D2BlackBrush, 2.0f);
    if (FBHEField) FBHEField->Draw(Canvas);
    if (Layer(plGW)) PaintGWGrid(Canvas);
    // Set again so that the target ends the paint with the view transform, whatever a painter left
    // behind.
    target.SetTransform(view);
    FRepaintAll = false;
    FRepaintRect = QRectF();
}

// Map, mesh and isotherms are drawn into one cached picture, keyed by the target and a hash of
// everything they show; the picture is made again only when that key changes.
void TPlanView::PaintBackdrop(TDirect2DCanvas& Canvas)
{
    TD2RenderTarget& target = Canvas.RenderTarget();
    // The map counts only with a project, its layer on and a picture loaded.
    TBackgroundPict* mapImage = FProject && Layer(plMap) && FProject->MapImage->HasPicture()
                                    ? FProject->MapImage.get()
                                    : nullptr;
    const bool mesh = FProject && Layer(plGrid) && !FDragBHE;
    bool contours = Model() && Layer(plContours);
    if (mesh) PrepareGridLayer(target);
    // Isotherms made at another origin turn the contour part off for this paint.
    if (contours) contours = PrepareContours(Canvas);
    TPlanBackdrop::TKey key = TPlanBackdrop::KeyOf(target);
    const D2D_RECT_F mapRect = mapImage ? mapImage->PlanRect(WorldToPlanFunction()) : D2D_RECT_F{};
    // The hash takes the map's identity, bitmap, plan rectangle and opacity, then the mesh and
    // contour generations and the grid opacity. Absent parts hash as zero, so switching a layer on
    // or off changes the key.
    key.Content = qHashMulti(0, quintptr(mapImage), mapImage ? mapImage->Bitmap->cacheKey() : 0, mapRect.left,
                             mapRect.top, mapRect.right, mapRect.bottom, mapImage ? FMapOpacity : 0.0f);
    key.Content = qHashMulti(key.Content, mesh, mesh ? FMesh.Generation() : 0, GridOpacity, contours,
                             contours ? FContourLayer.Generation() : 0);
    FBackdrop.ResetComposed();
    // While the view is moving, a picture that can be shifted is reused rather than made again,
    // which keeps panning cheap.
    if (!FBackdrop.Holds(key) && !(FMoving && FBackdrop.CanMove(key)))
        FBackdrop.Compose(Canvas, key, [&](TDirect2DCanvas& Ground) {
            if (mapImage) mapImage->Draw(Ground, mapRect, FMapOpacity);
            if (mesh) FMesh.PaintPrepared(Ground.RenderTarget(), GridOpacity);
            if (contours) FContourLayer.Draw(Ground.RenderTarget());
        });
    FBackdrop.Paint(target);
}

// ---- mesh picture

void TPlanView::RenderGridBitmaps()
{
    // The mesh picture is cleared first, so without a model it stays empty; otherwise it is
    // rebuilt from the field model through the current world-to-plan mapping.
    FMesh.Clear();
    if (!Model()) return;
    SetMeshOfModel(FMesh, *Model()->FieldModel(), WorldToPlanFunction());
}

QRectF TPlanView::GridDest() const
{
    // The padding leaves room for node dots on the mesh's edge: a NodeSize of 4 pads 5 on each
    // side, and a negative one pads 1.
    if (FMesh.Empty()) return QRectF();
    const double pad = std::max(0.0f, NodeSize) + 1;
    return FMesh.Bounds().adjusted(-pad, -pad, pad, pad);
}

TPlanMeshPicture::TStyle TPlanView::MeshStyle() const
{
    TPlanMeshPicture::TStyle style;
    // Gray and black stand in until the brushes exist, so a style can be made before the first
    // canvas.
    style.Fill = FElementBrush ? FElementBrush->EffectiveColor() : QColor(Qt::gray);
    style.Line = D2BlackBrush ? D2BlackBrush->EffectiveColor() : QColor(Qt::black);
    style.NodeRadius = std::max(0.0f, NodeSize);
    style.Nodes = Layer(plNodes);
    return style;
}

// ---- layers

void TPlanView::PrepareGridLayer(const TD2RenderTarget& Target)
{
    // Items, mesh picture and brushes are made only where they are missing and the model has
    // something to show; then the mesh is prepared for this target with the current style.
    if (FElements.empty() && Model() && Model()->FieldModel()->ElementCount() > 0) BuildElementItems();
    if (FNodes.empty() && Model() && Model()->FieldModel()->NodeCount() > 0) BuildNodeItems();
    if (FMesh.Empty()) RenderGridBitmaps();
    if (!FElementBrush) CreateGridBrushes();
    FMesh.Prepare(Target, MeshStyle(), FMoving);
}

// The mesh itself lies in the backdrop; here the hovered and selected items.
void TPlanView::PaintGridLayer(TDirect2DCanvas& Canvas)
{
    TD2RenderTarget& target = Canvas.RenderTarget();
    // The hovered item may be an element or a node, and each cast matches only one of them.
    if (auto* e = dynamic_cast<TD2Element*>(FHovered)) target.FillGeometry(e->Geometry(), FHoverBrush);
    if (auto* n = dynamic_cast<TD2Node*>(FHovered)) target.FillGeometry(n->Geometry(), FHoverBrush);
    // Selected items are filled after the hover, so their half-transparent blue lies over it.
    for (TD2Element* e : FSelectedElements) target.FillGeometry(e->Geometry(), D2DodgerBlueHalfBrush);
    for (TD2Node* n : FSelectedNodes) target.FillGeometry(n->Geometry(), D2DodgerBlueHalfBrush);
}

void TPlanView::PaintBoundaryConditions(TDirect2DCanvas& Canvas)
{
    TD2RenderTarget& target = Canvas.RenderTarget();
    for (const auto& item : FNodes) {
        const TNode* node = item->Node();
        if (!node) continue;
        // Nodes with a fixed temperature are red, those with a fixed flow blue; nodes with any
        // other condition are not marked.
        if (node->BorderCondition() == bc1FixedValue)
            target.FillGeometry(item->Geometry(), D2CrimsonBrush);
        else if (node->BorderCondition() == bc2FixedFlow)
            target.FillGeometry(item->Geometry(), D2DodgerBlueBrush);
    }
    // The legend is drawn in screen units: dots at x 20 and y 20 and 35, their text from x 30. The
    // view transform is put back afterwards.
    const D2D_MATRIX_3X2_F saved = target.GetTransform();
    target.SetTransform(D2D_MATRIX_3X2_F::Identity());
    const struct {
        float y;
        const TD2BrushPtr& brush;
        const char* text;
    } legend[] = {{20, D2CrimsonBrush, "Temperatur"}, {35, D2DodgerBlueBrush, "Wärmestrom"}};
    for (const auto& entry : legend) {
        const D2D1_ELLIPSE dot = D2D1Ellipse(D2D1PointF(20, entry.y), 3, 3);
        target.FillEllipse(dot, entry.brush);
        target.DrawEllipse(dot, D2BlackBrush, 0.5f);
        DrawTextAligned(Canvas, D2D1PointF(30, entry.y), QString::fromUtf8(entry.text), 0, 2);
    }
    target.SetTransform(saved);
}

void TPlanView::PaintBHEs(TDirect2DCanvas& Canvas)
{
    // Made here at the origin as it is: a paint never moves the view under itself.
    if (FBHEs.empty() && Model() && Model()->BHEs().Count() > 0) MakeBHEItems();
    // The isotherms' wide lines run under the probes: their names get a pale ground.
    PaintProbeItems(Canvas, FBHEs, FBulletsBMP, Layer(plContours));
}

void TPlanView::PaintOrigin(TDirect2DCanvas& Canvas)
{
    // The origin the user knows: the map's corner (world (0, 0) without a map), not
    // the plan's own, which only keeps the drawing precise near far-off probes.
    const QPointF o(FProject->MapImage->X1(), FProject->MapImage->Y1());
    // An L with arms 20 world units long, up along y and along x from the corner, each point
    // mapped to plan.
    const D2D_POINT_2F points[] = {FromQPointF(WorldToPlan(o + QPointF(0, 20))), FromQPointF(WorldToPlan(o)),
                                   FromQPointF(WorldToPlan(o + QPointF(20, 0)))};
    CreatePathGeometry(Canvas.RenderTarget(), points, 1.0f, D2BlackBrush, nullptr);
}

void TPlanView::PaintScaleBar(TDirect2DCanvas& Canvas)
{
    TD2RenderTarget& target = Canvas.RenderTarget();
    // seg is the plan length of 10 m, so three segments span 30 m at any zoom.
    const float seg = static_cast<float>(WorldLengthToPlan(10.0));
    const float height = target.GetSize().height;
    // The anchor is 20 DIPs from the left and 40 above the bottom of the target, turned into plan
    // coordinates so that the bar keeps its place on screen.
    const QPointF anchor = FMapping.ScreenToPlan(QPointF(20, height - 40));
    const D2D_MATRIX_3X2_F saved = target.GetTransform();
    const D2D_MATRIX_3X2_F bar = D2D_MATRIX_3X2_F::Translation(float(anchor.x()), float(anchor.y())) * saved;
    target.SetTransform(bar);
    // The segments run 0 to seg, seg to 2·seg and 2·seg to 3·seg, and only the second one is
    // filled, which gives the alternating bar.
    for (int i = 1; i <= 3; ++i) {
        const D2D_RECT_F r = D2D1RectF((i - 1) * seg, 0, i * seg, 7);
        target.DrawRectangle(r, D2BlackBrush, 1.0f);
        if (i % 2 == 0) target.FillRectangle(r, D2BlackBrush);
    }
    // The labels keep their size at any zoom: they hang 2 DIPs below the bar's
    // bottom edge in screen units.
    target.SetTransform(D2D_MATRIX_3X2_F::Identity());
    for (int i = 0; i <= 3; ++i) {
        const D2D_POINT_2F p = bar.TransformPoint(D2D1PointF(i * seg, 7));
        // The labels read 0, 10, 20 and 30 m, one at each segment boundary.
        const QString text = i == 0 ? QStringLiteral("0 m") : FloatToStr(i * 10.0) + QStringLiteral(" m");
        DrawTextAligned(Canvas, D2D1PointF(p.x, p.y + 2), text, 2, 0);
    }
    target.SetTransform(saved);
}

void TPlanView::PaintObservedNodes(TDirect2DCanvas& Canvas)
{
    // Without a model or a monitoring list no nodes are marked.
    if (!Model() || !Model()->MonitoringList()) return;
    TD2RenderTarget& target = Canvas.RenderTarget();
    const TMonitoringList& list = *Model()->MonitoringList();
    for (int i = 0; i < list.Count(); ++i) {
        const TMonitoringItem* item = list.Item(i);
        // Only node monitoring items whose watched item is a TNode are drawn; any other kind is
        // skipped.
        const TNode* node = item && dynamic_cast<const TNodeMonitoringItem*>(item)
                                ? dynamic_cast<const TNode*>(item->Item())
                                : nullptr;
        if (!node) continue;
        const D2D_POINT_2F p = FromQPointF(WorldToPlan(QPointF(node->X(), node->Y())));
        // The square is BHESize wide, with its top-left corner on the node rather than centred on
        // it.
        const D2D1_ROUNDED_RECT r = D2D1RoundedRect(D2D1RectF(p.x, p.y, p.x + BHESize, p.y + BHESize), 2, 2);
        target.FillRoundedRectangle(r, D2GoldBrush);
        target.DrawRoundedRectangle(r, D2BlackBrush, 0.4f);
    }
}

void TPlanView::PaintGWGrid(TDirect2DCanvas& Canvas)
{
    TGWGrid* grid = GW();
    // Cell items that do not match the grid's cell count are out of date, and then nothing of the
    // grid is drawn.
    if (!grid || grid->Count() == 0 || static_cast<int>(FGWCells.size()) != grid->Count()) return;
    TD2RenderTarget& target = Canvas.RenderTarget();
    for (const auto& cell : FGWCells) target.DrawGeometry(cell->Geometry(), D2BlackBrush, 1.0f);
    // The arrows stand in the grid's own frame (DIPs, turned with the grid) at its
    // upstream edge, pointing downstream.
    const double s = ScaleFactorMap();
    const auto gridToPlan = [&](double X, double Y) {
        const TPointD w = grid->GridToWorld(X, Y);
        return WorldToPlan(QPointF(w.x, w.y));
    };
    // o is the grid's corner in plan, and ex and ey are the plan vectors of one grid unit along
    // each axis, scaled by s. The frame maps the grid's own coordinates into plan.
    const QPointF o = gridToPlan(0, 0), ex = (gridToPlan(1, 0) - o) * s, ey = (gridToPlan(0, 1) - o) * s;
    const QTransform frame(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y());
    const D2D_MATRIX_3X2_F saved = target.GetTransform();
    target.SetTransform(FromQTransform(frame) * saved);
    // sp is a sixth of the grid's x extension in frame units (divided by s because the frame is
    // scaled by s). The arrows, 128 DIPs square, are centred at 1/6, 3/6 and 5/6 of the width.
    const float sp = static_cast<float>(grid->ExtensionX() / 6 / s);
    for (int k = 1; k <= 5; k += 2) {
        const D2D_RECT_F dest = D2D1RectF(k * sp - 64, 0, k * sp + 64, 128);
        target.DrawBitmap(FGWArrow, &dest, GridOpacity, TD2InterpolationMode::Linear);
    }
    target.SetTransform(saved);
    auto* hovered = dynamic_cast<TD2GWElement*>(FHovered);
    // A hovered item outside the grid's index range is not highlighted.
    if (!hovered || hovered->Index() < 0 || hovered->Index() >= grid->Count()) return;
    target.FillGeometry(hovered->Geometry(), FHoverBrush);
    const TGWElement* cell = grid->Cells(hovered->Index());
    // Every intersection figure of every area of the hovered cell is filled in half-transparent
    // blue.
    for (int a = 0; a < cell->Count(); ++a)
        for (const TGWFigure& figure : cell->Areas(a)->Intersection())
            target.FillGeometry(WorldPolygon(figure, FMapping), D2DodgerBlueHalfBrush);
}

bool TPlanView::PrepareContours(TDirect2DCanvas& Canvas)
{
    // Stale lines are recomputed when the origin has moved or the main loop is dirty.
    if (FContoursStale || Model()->MainLoop()->IsDirty()) RecomputeContours();
    // Lines made at another origin would show beside their places.
    if (!ContoursInPlace()) return false;
    // The layer is updated from the model's contour map, with FMoving passed on for the view's
    // motion.
    FContourLayer.Update(Canvas, *Model()->ContourMap(), FMoving);
    return true;
}
