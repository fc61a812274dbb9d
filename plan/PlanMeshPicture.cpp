/*
 * Keeps a mesh as plan points and index lists and paints it through a cached device-pixel image.
 * SetMesh stores the mesh, works out its plan bounds and an edge list with each edge once, and
 * drops any picture. Prepare checks the picture against the target's current plan-to-device
 * transform and calls Render when it is missing, has another style, or, once the view is still,
 * does not cover the visible mesh. PaintPrepared then lays the picture onto the target. Paint
 * calls the two in that order, and Draw is the direct painting both Render and other callers use.
 */
#include "plan/PlanMeshPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "gfx/D2DTools.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A line WidthDip wide at Scale device pixels per DIP. Thinner than a pixel it
// becomes a one-pixel line whose colour covers as much as the thin line would:
// the same look, through the rasterizer's fast path for such lines.
QPen LinePen(QColor Color, double WidthDip, double Scale)
{
    // The width in device pixels. For example, 1 DIP at 0.25 pixels per DIP gives 0.25, so the
    // line becomes a cosmetic hairline at a quarter of its alpha.
    const double px = WidthDip * Scale;
    if (px >= 1) return QPen(Color, WidthDip);
    // A negative or zero width makes the line fully transparent rather than giving it a negative
    // alpha.
    Color.setAlphaF(float(Color.alphaF() * std::max(px, 0.0)));
    QPen pen(Color, 0);
    pen.setCosmetic(true);
    return pen;
}

double Area(const QRect& R)
{
    // Works in double so that a very large device rectangle cannot overflow int, and counts an
    // empty rectangle as zero.
    return R.isEmpty() ? 0.0 : double(R.width()) * double(R.height());
}

bool Near(double A, double B)
{
    // The tolerance is relative, 1e-9 of the larger magnitude, and never below 1e-9 absolute. For
    // example, 1000 and 1000.0000005 differ by 5e-7, which is within 1e-6, so they count as near.
    return std::abs(A - B) <= 1e-9 * std::max({1.0, std::abs(A), std::abs(B)});
}

}  // namespace

void TPlanMeshPicture::SetMesh(std::vector<QPointF> Points, std::vector<int> Polygons, std::vector<int> Starts)
{
    FPoints = std::move(Points);
    FPolygons = std::move(Polygons);
    FStarts = std::move(Starts);
    // The old picture shows the old mesh, and the generation bump tells observers that a new one
    // will follow.
    FPicture = QImage();
    ++FGeneration;
    FBounds = QRectF();
    FEdges.clear();
    // An empty mesh keeps null bounds and no edges, so Empty() makes Prepare and PaintPrepared do
    // nothing.
    if (FPoints.empty()) return;
    double x0 = FPoints.front().x(), x1 = x0, y0 = FPoints.front().y(), y1 = y0;
    for (const QPointF& p : FPoints) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    FBounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    // Every edge once, although two elements share it.
    std::vector<std::pair<int, int>> edges;
    edges.reserve(FPolygons.size());
    for (size_t e = 0; e < FStarts.size(); ++e) {
        // Element e runs from its own start up to the next element's start; the last element runs
        // to the end of FPolygons.
        const int begin = FStarts[e], end = e + 1 < FStarts.size() ? FStarts[e + 1] : int(FPolygons.size());
        for (int i = begin; i < end; ++i) {
            // The last index pairs with the first to close the polygon. For example, the triangle
            // 4, 7, 2 gives the pairs (4,7), (2,7) and (2,4).
            const int a = FPolygons[size_t(i)], b = FPolygons[size_t(i + 1 < end ? i + 1 : begin)];
            // Storing the smaller index first makes an edge read the same from both elements that
            // share it, so the duplicates can be found.
            edges.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(edges.begin(), edges.end());
    // unique only drops adjacent repeats, so the sort before it is what brings the duplicates
    // together.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    FEdges.reserve(edges.size());
    for (const auto& [a, b] : edges) FEdges.emplace_back(FPoints[size_t(a)], FPoints[size_t(b)]);
}

void TPlanMeshPicture::Clear()
{
    SetMesh({}, {}, {});
}

void TPlanMeshPicture::Draw(QPainter& Painter, const QTransform& PlanToDevice, const TStyle& Style) const
{
    Painter.save();
    Painter.setTransform(PlanToDevice);
    Painter.setRenderHint(QPainter::Antialiasing);
    // Fills without antialiasing: neighbouring elements tile without seams, and the
    // antialiased edges are drawn over every border.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Style.Fill);
    QPolygonF polygon;
    for (size_t e = 0; e < FStarts.size(); ++e) {
        const int begin = FStarts[e], end = e + 1 < FStarts.size() ? FStarts[e + 1] : int(FPolygons.size());
        polygon.clear();
        for (int i = begin; i < end; ++i) polygon << FPoints[size_t(FPolygons[size_t(i)])];
        Painter.drawPolygon(polygon);
    }
    Painter.setRenderHint(QPainter::Antialiasing);
    // Device pixels per DIP for a uniform scale, with or without rotation. For example, a scale of
    // 2 has determinant 4, whose square root is 2.
    const double scale = std::sqrt(std::abs(PlanToDevice.determinant()));
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(LinePen(Style.Line, Style.LineWidth, scale));
    Painter.drawLines(FEdges.data(), int(FEdges.size()));
    if (Style.Nodes && Style.NodeRadius > 0) {
        Painter.setPen(LinePen(Style.Line, 0.5 * Style.LineWidth, scale));
        for (const QPointF& p : FPoints) Painter.drawEllipse(p, Style.NodeRadius, Style.NodeRadius);
    }
    Painter.restore();
}

bool TPlanMeshPicture::Aligned(const QTransform& PlanToDevice, QPoint& Offset) const
{
    const QTransform& a = FPlanToDevice;
    const QTransform& b = PlanToDevice;
    // Only the linear parts have to match; the translation is checked separately below.
    if (!Near(a.m11(), b.m11()) || !Near(a.m12(), b.m12()) || !Near(a.m21(), b.m21()) || !Near(a.m22(), b.m22()))
        return false;
    const double dx = b.dx() - a.dx(), dy = b.dy() - a.dy();
    // The shift has to be whole pixels, within 1e-6, to keep the picture on its pixel grid. For
    // example, dx 12.0000001 gives an offset of 12, while dx 12.5 is not aligned.
    if (std::abs(dx - std::round(dx)) > 1e-6 || std::abs(dy - std::round(dy)) > 1e-6) return false;
    Offset = QPoint(int(std::round(dx)), int(std::round(dy)));
    return true;
}

bool TPlanMeshPicture::Covers(const QTransform& PlanToDevice, const QRect& Needed) const
{
    QPoint offset;
    return Aligned(PlanToDevice, offset) && FRect.translated(offset).contains(Needed);
}

void TPlanMeshPicture::Render(const QTransform& PlanToDevice, QSize DevicePixels, const TStyle& Style)
{
    // The margin is in plan DIPs before mapping: the node circles' radius plus one DIP for the
    // lines.
    const double pad = Style.NodeRadius + 1;
    const QRect mesh = PlanToDevice.mapRect(FBounds.adjusted(-pad, -pad, pad, pad)).toAlignedRect();
    QRect rect = mesh;
    // MaxPixels is about 8.4 million. A 1920x1080 device gives margins of 240 by 135, so the clip
    // is at most 2400x1350, about 3.2 million pixels.
    if (Area(rect) > MaxPixels) {
        // Too large as a whole: the visible part and a margin for panning.
        const QRect device(QPoint(0, 0), DevicePixels);
        const int mx = DevicePixels.width() / 8, my = DevicePixels.height() / 8;
        rect = mesh & device.adjusted(-mx, -my, mx, my);
        // If even the margin is too big, the picture falls back to the visible part alone.
        if (Area(rect) > MaxPixels) rect = mesh & device;
    }
    // These are kept even when nothing is drawn, because Aligned and Covers compare later views
    // against them.
    FPlanToDevice = PlanToDevice;
    FRect = rect;
    FStyle = Style;
    FPicture = QImage();
    if (rect.isEmpty()) return;
    FPicture = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    // A failed allocation leaves a null image, so HasPicture() stays false and the next Prepare
    // tries again.
    if (FPicture.isNull()) return;
    FPicture.fill(Qt::transparent);
    QPainter painter(&FPicture);
    // The translation puts device point rect.topLeft() at image pixel (0, 0).
    Draw(painter, PlanToDevice * QTransform::fromTranslate(-rect.x(), -rect.y()), Style);
}

void TPlanMeshPicture::Paint(TD2RenderTarget& Target, const TStyle& Style, float Opacity, bool Moving)
{
    Prepare(Target, Style, Moving);
    PaintPrepared(Target, Opacity);
}

void TPlanMeshPicture::Prepare(const TD2RenderTarget& Target, const TStyle& Style, bool Moving)
{
    // Cleared first, so that LastPaintRendered reports only this call.
    FRendered = false;
    if (Empty()) return;
    const QSize pixels = Target.DeviceLayerInfo().Pixels;
    // The target's transform goes from plan DIPs to DIPs, and DipToDevice goes on from DIPs to
    // device pixels.
    const QTransform planToDevice = ToQTransform(Target.GetTransform()) * Target.DipToDevice();
    const double pad = Style.NodeRadius + 1;
    const QRect needed =
        planToDevice.mapRect(FBounds.adjusted(-pad, -pad, pad, pad)).toAlignedRect() & QRect(QPoint(0, 0), pixels);
    if (needed.isEmpty()) return;
    const bool usable = HasPicture() && Style == FStyle;
    // While Moving, a picture of the same style is reused even when it is misaligned or does not
    // cover the view. Once the view is still, a view it does not cover also triggers a new
    // picture.
    if (!usable || (!Moving && !Covers(planToDevice, needed))) {
        Render(planToDevice, pixels, Style);
        FRendered = true;
        ++FGeneration;
    }
}

void TPlanMeshPicture::PaintPrepared(TD2RenderTarget& Target, float Opacity) const
{
    if (Empty() || !HasPicture()) return;
    // In the pixel grid it was made for: a copy. Otherwise moved and scaled through
    // the plan, as a stand-in until the view settles.
    const QTransform planToDevice = ToQTransform(Target.GetTransform()) * Target.DipToDevice();
    QTransform toDevice;
    QPoint offset;
    // The picture's top-left corner lands on FRect moved by whole pixels, so its pixels are copied
    // one to one.
    if (Aligned(planToDevice, offset))
        toDevice = QTransform::fromTranslate(FRect.x() + offset.x(), FRect.y() + offset.y());
    else
        toDevice = QTransform::fromTranslate(FRect.x(), FRect.y()) * FPlanToDevice.inverted() * planToDevice;
    Target.DrawDevicePicture(FPicture, toDevice, Opacity, false);
}
