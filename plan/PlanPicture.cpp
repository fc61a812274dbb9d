/*
 * Builds the frame of a plan picture, meaning its pixel size, its scale in metres per DIP and its
 * world origin, and paints the project's layers onto a QImage through a canvas that wraps a
 * QPainter. PlanPictureFrame picks the scale from the picture size, the window's scale and the
 * probe spacing. PaintPlanPicture sets the frame's plan-to-pixel transform and draws the map, a
 * freshly built mesh, the isotherms and freshly built probe items, setting the transform again
 * after the layers that draw otherwise. SetMeshOfModel and PaintProbeItems turn the model into
 * mesh index lists and draw probe symbols and names.
 */
#include "plan/PlanPicture.h"

#include <QPainter>

#include "gfx/D2DTools.h"
#include "gfx/Direct2DCanvas.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/map/BackgroundObject.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// How much of the isotherms shows through the ground of a probe's name.
constexpr float LabelGroundOpacity = 0.75f;

int PixelSide(double Length, double PxPerMetre)
{
    // Rounds up. For example, 250.2 m at 4 px/m is 1000.8, which becomes 1001 pixels; a NaN,
    // infinite or sub-pixel side becomes 1.
    const double side = std::ceil(Length * PxPerMetre);
    return side >= 1 && std::isfinite(side) ? static_cast<int>(side) : 1;
}

// The probes of Model as items of the picture's frame.
std::vector<std::unique_ptr<TD2BHE>> ProbeItems(TThermModel& Model, const TConvertFunction& Convert)
{
    std::vector<std::unique_ptr<TD2BHE>> items;
    for (int i = 0; i < Model.BHEs().Count(); ++i) {
        // Each item converts world points through Convert, so it lies in the picture's plan DIPs
        // and not the window's.
        auto item = std::make_unique<TD2BHE>(Convert);
        item->SetBHE(Model.BHE(i));
        item->BuildGeometry(BHESize);
        items.push_back(std::move(item));
    }
    return items;
}

// The mesh as the window draws it (its picture laid over the ground at the grid
// opacity), its lines and node circles as thick relative to the field as there.
void PaintMesh(TPlanView& View, TD2RenderTarget& Target, const TPlanPictureFrame& Frame, QSize Pixels)
{
    // A local mesh, so the window's cached mesh picture stays untouched.
    TPlanMeshPicture mesh;
    SetMeshOfModel(mesh, *View.Model()->FieldModel(), Frame.WorldToPlan());
    if (mesh.Empty()) return;
    View.CreateGridBrushes();
    TPlanMeshPicture::TStyle style = View.MeshStyle();
    // The style's widths are window DIPs, and one picture DIP holds WindowDipsPerDip of them. With
    // 5, a 1-DIP edge becomes 0.2 picture DIP, which is the same width in metres.
    const double thickness = 1 / Frame.WindowDipsPerDip;
    style.LineWidth = static_cast<float>(style.LineWidth * thickness);
    style.NodeRadius = static_cast<float>(style.NodeRadius * thickness);
    // The mesh is drawn opaque into its own layer, and the layer is then laid on once at
    // GridOpacity, matching the window's cached picture.
    QImage layer(Pixels, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        mesh.Draw(painter, Frame.Mapping.Transform(), style);
    }
    // The identity transform, because the layer's pixels already are the picture's pixels.
    Target.DrawDevicePicture(layer, QTransform(), GridOpacity, false);
}

} // namespace

TConvertFunction TPlanPictureFrame::WorldToPlan() const
{
    // The lambda captures a copy of the mapping, so the function stays valid after the frame is
    // gone.
    return [mapping = Mapping](QPointF P) { return mapping.WorldToPlan(P); };
}

TPlanPictureFrame PlanPictureFrame(double MinX, double MaxX, double MinY, double MaxY, double PxPerMetre,
                                   double WindowScale, double ProbeSpacing)
{
    TPlanPictureFrame frame;
    frame.Pixels = QSize(PixelSide(MaxX - MinX, PxPerMetre), PixelSide(MaxY - MinY, PxPerMetre));
    const bool usable =
        PxPerMetre > 0 && std::isfinite(PxPerMetre) && WindowScale > 0 && std::isfinite(WindowScale);
    // Metres per picture DIP: the longer side is PictureViewDips, unless the
    // probes stand too close for their names; never finer than the window.
    double metresPerDip =
        std::max(frame.Pixels.width(), frame.Pixels.height()) / PictureViewDips / PxPerMetre;
    // For example, a side of 4000 px at 4 px/m gives 1000/1000 = 1 m per DIP. Probes 30 m apart
    // give 30/60 = 0.5, which with a WindowScale of 0.1 stays 0.5, so the scale becomes 0.5.
    if (ProbeSpacing > 0 && std::isfinite(ProbeSpacing))
        metresPerDip = std::min(metresPerDip, std::max(WindowScale, ProbeSpacing / ProbeSpacingDips));
    // Unusable inputs fall back to the window's scale, or to 0.1 when that is unusable too.
    if (!usable || !(metresPerDip > 0) || !std::isfinite(metresPerDip))
        metresPerDip = usable ? WindowScale : 0.1;
    // Continuing the example, 0.5 m per DIP at 4 px/m gives 2 pixels per DIP.
    const double pxPerDip = usable ? metresPerDip * PxPerMetre : 1;
    frame.Mapping.SetScaleFactorMap(metresPerDip);
    // The top-left corner is the least x and greatest y, because plan y runs down while world y
    // runs up.
    frame.Mapping.SetWorldOrg(QPointF(MinX, MaxY));
    frame.Mapping.SetTransform(QTransform::fromScale(pxPerDip, pxPerDip));
    // With 0.5 m per picture DIP and 0.1 m per window DIP, one picture DIP holds 5 window DIPs.
    frame.WindowDipsPerDip = usable ? metresPerDip / WindowScale : 1;
    return frame;
}

double LeastProbeSpacing(const TThermModel& Model)
{
    double least = std::numeric_limits<double>::infinity();
    const int n = Model.BHEs().Count();
    // Every pair is compared once, so the cost grows with the square of the probe count.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const TBHE* a = Model.BHE(i);
            const TBHE* b = Model.BHE(j);
            const double d = std::hypot(a->X() - b->X(), a->Y() - b->Y());
            // Probes on one spot (or without a place) leave no room to make.
            if (d > 0) least = std::min(least, d);
        }
    return least;
}

void PaintPlanPicture(TPlanView& View, QImage& Picture, const TPlanPictureFrame& Frame,
                      TMVContourMap* Isotherms)
{
    TProject* project = View.Project();
    TThermModel* model = View.Model();
    if (!project || !model || Picture.isNull()) return;
    QPainter painter(&Picture);
    TDirect2DCanvas canvas;
    // The names in the window's font, at its size in DIPs.
    if (TMVPaintBoxD2D* box = View.PaintBox()) canvas.Font().Assign(box->Font());
    canvas.BeginDraw(painter);
    // Brushes are colours here, not bound to a device: the window's serve as well.
    if (!D2BlackBrush || !D2WhiteBrush) CreateD2Brushes(canvas);
    TD2RenderTarget& target = canvas.RenderTarget();
    target.SetAntialiasMode(TD2AntialiasMode::PerPrimitive);
    const D2D_MATRIX_3X2_F toPixels = FromQTransform(Frame.Mapping.Transform());
    // Set again after the mesh and isotherms, so each later layer draws in the frame's plan DIPs
    // whatever transform those leave.
    target.SetTransform(toPixels);
    const TConvertFunction convert = Frame.WorldToPlan();
    TBackgroundPict* map = project->MapImage.get();
    if (View.Layer(plMap) && map && map->HasPicture())
        map->Draw(canvas, map->PlanRect(convert), View.D2MapOpacity());
    if (View.Layer(plGrid) && model->FieldModel()->ElementCount() > 0) {
        PaintMesh(View, target, Frame, Picture.size());
        target.SetTransform(toPixels);
    }
    if (View.Layer(plContours) && Isotherms) {
        // The isotherms are drawn whatever the map's ShowContours says: the layer decides.
        Isotherms->D2Draw(canvas);
        target.SetTransform(toPixels);
    }
    if (View.Layer(plBHEs)) {
        std::vector<TD2BitmapPtr> bullets;
        for (const QImage& image : View.Bullets())
            bullets.push_back(std::make_shared<TD2Bitmap>(image, 96.0f, 96.0f));
        // Names get their pale ground only when the isotherms layer is on.
        PaintProbeItems(canvas, ProbeItems(*model, convert), bullets, View.Layer(plContours));
    }
    canvas.EndDraw();
}

void SetMeshOfModel(TPlanMeshPicture& Mesh, const T2DTriangleTransient& Model,
                    const TConvertFunction& Convert)
{
    std::vector<QPointF> points;
    points.reserve(static_cast<size_t>(Model.NodeCount()));
    // Maps each node to its position in points; null nodes are skipped, so the indices stay dense.
    std::unordered_map<const TNode*, int> index;
    index.reserve(static_cast<size_t>(Model.NodeCount()));
    for (int k = 0; k < Model.NodeCount(); ++k) {
        const TNode* node = Model.GetNodes(k);
        if (!node) continue;
        index.emplace(node, static_cast<int>(points.size()));
        const QPointF world(node->X(), node->Y());
        // Without Convert, points stay in world metres.
        points.push_back(Convert ? Convert(world) : world);
    }
    std::vector<int> polygons, starts;
    polygons.reserve(static_cast<size_t>(Model.ElementCount()) * 3);
    starts.reserve(static_cast<size_t>(Model.ElementCount()));
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.GetElement(e);
        // An element with fewer than three nodes has no area to fill.
        if (!element || element->NodeCount() < 3) continue;
        const size_t start = polygons.size();
        for (int i = 0; i < element->NodeCount(); ++i) {
            const auto it = index.find(element->GetNodes(i));
            // An element with a missing node has no shape to draw.
            if (it == index.end()) break;
            polygons.push_back(it->second);
        }
        // Only complete elements are kept. For example, a triangle whose second node is missing
        // has pushed one index, which the resize takes back.
        if (polygons.size() - start == static_cast<size_t>(element->NodeCount()))
            starts.push_back(static_cast<int>(start));
        else
            polygons.resize(start);
    }
    Mesh.SetMesh(std::move(points), std::move(polygons), std::move(starts));
}

void PaintProbeItems(TDirect2DCanvas& Canvas, const std::vector<std::unique_ptr<TD2BHE>>& Items,
                     const std::vector<TD2BitmapPtr>& Bullets, bool PaleGround)
{
    // Plain rectangles without antialiasing: hundreds of them cost next to nothing.
    if (PaleGround && !Items.empty()) {
        TD2RenderTarget& target = Canvas.RenderTarget();
        const TD2BrushPtr ground = CreateSolidColorBrush(D2D1ColorF(clWhite), LabelGroundOpacity);
        // The caller's antialias mode is restored after the grounds.
        const TD2AntialiasMode mode = target.GetAntialiasMode();
        target.SetAntialiasMode(TD2AntialiasMode::Aliased);
        for (const auto& item : Items) {
            if (!item->BHE() || !item->Geometry()) continue;
            const D2D_RECT_F& image = item->ImageDest;
            // The name's rectangle is placed about a point at the symbol's horizontal centre, 2
            // DIPs above its bottom edge.
            const D2D_RECT_F r =
                TextAlignedRect(Canvas, D2D1PointF((image.left + image.right) / 2, image.bottom - 2),
                                item->BHE()->Name(), 2, 0);
            // An empty rectangle, as from an empty name, gets no ground; otherwise the ground
            // reaches 1 DIP past the text on each side.
            if (r.right > r.left)
                target.FillRectangle(D2D1RectF(r.left - 1, r.top, r.right + 1, r.bottom), ground);
        }
        target.SetAntialiasMode(mode);
    }
    for (const auto& item : Items) {
        const TBHE* bhe = item->BHE();
        // A probe without an image index, or with one outside Bullets, gets a null bullet.
        const int image = bhe ? bhe->ImageIndex() : -1;
        item->SetBullet(image >= 0 && image < static_cast<int>(Bullets.size())
                            ? Bullets[static_cast<size_t>(image)]
                            : nullptr);
        item->Draw(Canvas);
    }
}
