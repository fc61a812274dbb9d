// The contour line: segments joined into a polyline, its path on the plan,
// its printed form and its labels.

#include "model/contours/MVContourObj.h"

#include "gfx/RotatedText.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/contours/ContourLabels.h"
#include "model/contours/SegmentJoiner.h"

TContourSegment::TContourSegment(double AX, double AY, double AX2, double AY2) : FP1(AX, AY), FP2(AX2, AY2) {}

TContourSegment::TContourSegment(const TDblPoint& Pt1, const TDblPoint& Pt2)
    : FP1(Pt1.X(), Pt1.Y()), FP2(Pt2.X(), Pt2.Y())
{
}

// Labels start with an 8-point Verdana font until the map's settings are transferred onto the
// line.
TContourLine::TContourLine(TConvertFunction TheConvertFunction) : FConvertFunction(std::move(TheConvertFunction))
{
    FFont.SetName(QStringLiteral("Verdana"));
    FFont.SetSize(8);
}

TContourLine::~TContourLine() = default;

QString TContourLine::LabelText() const
{
    // The level is multiplied by FLabelFactor and then formatted with FLabelMask. An empty result
    // means D2LabelBoxes gives no boxes.
    return FormatFloat(FLabelMask, FZLevel * FLabelFactor);
}

void TContourLine::AddSegment(double AX, double AY, double AX2, double AY2)
{
    Add(std::make_unique<TContourSegment>(AX, AY, AX2, AY2));
}

void TContourLine::AddSegment(const TDblPoint& Pt1, const TDblPoint& Pt2)
{
    Add(std::make_unique<TContourSegment>(Pt1, Pt2));
}

// Splits this line's segments into one joined polyline, which becomes this line's points, and a
// new line holding the segments the joiner left over. The result is null when every segment was
// used. The segments move into a local vector before the list is emptied, so the used ones are
// freed on return and the leftovers are released into the new line.
std::unique_ptr<TContourLine> TContourLine::MakePolyline()
{
    // Take the segments out of the list; the used ones are freed below, the
    // rest moves into the new line.
    std::vector<std::unique_ptr<TContourSegment>> segments;
    std::vector<TSegmentJoiner::TSegment> ends;
    segments.reserve(static_cast<size_t>(Count()));
    ends.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        segments.emplace_back(Segments(i));
        const TContourSegment& s = *segments.back();
        ends.push_back(TSegmentJoiner::TSegment{s.P1().X(), s.P1().Y(), s.P2().X(), s.P2().Y()});
    }
    // Ownership is switched off only for the Clear and then restored, so the list does not free
    // the segments the vector now holds.
    const bool owns = OwnsObjects();
    SetOwnsObjects(false);
    Clear();
    SetOwnsObjects(owns);

    TSegmentJoiner joiner(std::move(ends));
    const std::vector<TDblPoint> points = joiner.Next();
    std::unique_ptr<TContourLine> rest;
    if (!joiner.Empty()) {
        rest = std::make_unique<TContourLine>(FConvertFunction);
        // Leftover indices are positions in ends. These match positions in segments, because both
        // vectors were filled in the same loop.
        for (int i : joiner.Leftover()) rest->Add(segments[static_cast<size_t>(i)].release());
    }
    SetWorldPoints(points);
    return rest;
}

void TContourLine::SetWorldPoints(const std::vector<TDblPoint>& Points)
{
    DPIPoints.clear();
    PtArray.clear();
    DPIPoints.reserve(Points.size());
    PtArray.reserve(Points.size());
    for (const TDblPoint& p : Points) {
        const QPointF world(p.X(), p.Y());
        // When FConvertFunction is set, each point is mapped through it to plan coordinates;
        // otherwise the point is kept as it is. PtArray holds the same points rounded for GDI.
        DPIPoints.push_back(FromQPointF(FConvertFunction ? FConvertFunction(world) : world));
        PtArray.push_back(RoundD2Point(DPIPoints.back()));
    }
    // Points set this way always give an open figure.
    CreatePathFromPoints(true);
}

void TContourLine::SetPlanPoints(TD2Pointslist Points, bool IsOpenLine)
{
    // These points are already plan coordinates, so no conversion is applied.
    DPIPoints = std::move(Points);
    PtArray.clear();
    PtArray.reserve(DPIPoints.size());
    for (const D2D_POINT_2F& p : DPIPoints) PtArray.push_back(RoundD2Point(p));
    CreatePathFromPoints(IsOpenLine);
}

void TContourLine::CreatePathFromPoints(bool IsOpenLine)
{
    // Fewer than two points make no drawable path, so the path is dropped and D2DrawLine then
    // draws nothing.
    if (DPIPoints.size() < 2) {
        D2Path.reset();
        return;
    }
    TD2PathGeometryPtr path = TD2PathGeometry::Create();
    TD2GeometrySink& sink = path->Open();
    sink.BeginFigure(DPIPoints.front(), false);
    for (size_t i = 1; i < DPIPoints.size(); ++i) sink.AddLine(DPIPoints[i]);
    // The figure is closed only when IsOpenLine is false.
    sink.EndFigure(!IsOpenLine);
    sink.Close();
    D2Path = std::move(path);
}

void TContourLine::Draw(TCustomCanvas& ACanvas)
{
    ACanvas.Pen().SetWidth(RoundEven(FWidth));
    ACanvas.Pen().SetColor(FColor);
    ACanvas.Polyline(PtArray);
    if (FShowLabels) DrawLabels(ACanvas);
}

void TContourLine::DrawLabels(TCustomCanvas& ACanvas)
{
    ACanvas.Font().Assign(FFont);
    // Opaque labels on white, as on the plan: the canvas's brush is whatever
    // was drawn before (the project's mesh leaves a black one).
    ACanvas.Brush().SetColor(clWhite);
    ACanvas.Brush().SetStyle(FDeleteBackground ? bsSolid : bsClear);
    // Each returned index i places a label along the segment from PtArray[i] to PtArray[i+1].
    const std::vector<int> places = LayoutGDILabels(PtArray, FLabelDistance);
    if (places.empty()) return;
    const QString text = LabelText();
    for (int i : places)
        TextAlongLine(ACanvas, PtArray[static_cast<size_t>(i)], PtArray[static_cast<size_t>(i) + 1], ACanvas.Font(),
                      text, false);
}

std::vector<TD2LabelBox> TContourLine::D2LabelBoxes(TDirect2DCanvas& ACanvas) const
{
    const QString text = LabelText();
    // An empty label text gives no boxes, so the line is drawn unbroken.
    if (text.isEmpty()) return {};
    TD2RenderTarget& target = ACanvas.RenderTarget();
    float dpiX = 96, dpiY = 96;
    target.GetDpi(dpiX, dpiY);
    // FLabelDistance is divided by 254 and scaled by the horizontal DPI. For example, 500 at 96
    // dpi gives about 189.
    const float dist = static_cast<float>(FLabelDistance / 254.0 * dpiX);
    ACanvas.Font().Assign(FFont);
    // The text's extent is measured once around the origin and then shifted to each place's
    // centre. This gives a box in the label's unrotated frame, and the angle is kept for
    // D2DrawLabels.
    const D2D_RECT_F size = TextAlignedRect(ACanvas, D2D_POINT_2F{0, 0}, text, 2, 2);
    std::vector<TD2LabelBox> boxes;
    for (const TD2LabelPlace& place : LayoutD2Labels(DPIPoints, dist, size.right - size.left)) {
        const D2D_RECT_F r{place.Center.x + size.left, place.Center.y + size.top, place.Center.x + size.right,
                           place.Center.y + size.bottom};
        boxes.push_back(TD2LabelBox{place.Center, place.Angle, r});
    }
    return boxes;
}

void TContourLine::D2DrawLine(TDirect2DCanvas& ACanvas, std::span<const TD2LabelBox> Boxes) const
{
    if (!D2Path) return;
    TD2RenderTarget& target = ACanvas.RenderTarget();
    const TD2BrushPtr brush = ACanvas.CreateBrush(FColor);
    if (Boxes.empty()) {
        target.DrawGeometry(D2Path, brush, FWidth);
        return;
    }
    // A little room between the text and the line's ends, and the pen's
    // half width, so that the line's caps stay clear of the text too.
    const float margin = 1.5f + FWidth / 2;
    // Each piece of the line that lies outside the boxes is drawn as its own open path.
    for (const std::vector<D2D_POINT_2F>& piece : LineOutsideLabels(DPIPoints, Boxes, margin)) {
        TD2PathGeometryPtr path = TD2PathGeometry::Create();
        TD2GeometrySink& sink = path->Open();
        sink.BeginFigure(piece.front(), false);
        for (size_t i = 1; i < piece.size(); ++i) sink.AddLine(piece[i]);
        sink.EndFigure(false);
        sink.Close();
        target.DrawGeometry(path, brush, FWidth);
    }
}

void TContourLine::D2DrawLabels(TDirect2DCanvas& ACanvas)
{
    D2DrawLabels(ACanvas, D2LabelBoxes(ACanvas));
}

void TContourLine::D2DrawLabels(TDirect2DCanvas& ACanvas, std::span<const TD2LabelBox> Boxes) const
{
    if (Boxes.empty()) return;
    const QString text = LabelText();
    TD2RenderTarget& target = ACanvas.RenderTarget();
    // Without the plan's shared brushes the background still gets its white.
    const TD2BrushPtr white = D2WhiteBrush ? D2WhiteBrush : ACanvas.CreateBrush(clWhite);
    for (const TD2LabelBox& box : Boxes) {
        ACanvas.Font().Assign(FFont);
        const D2D_MATRIX_3X2_F saved = target.GetTransform();
        // The rotation about the box centre is applied before the canvas's existing transform.
        // That transform is restored after each label, so the next label starts unrotated.
        target.SetTransform(D2D_MATRIX_3X2_F::Rotation(box.Angle, box.Center) * saved);
        // The white fill uses the unrotated box inside the rotated frame, so the fill turns with
        // the text.
        if (FDeleteBackground) target.FillRectangle(box.Rect, white);
        DrawTextAligned(ACanvas, box.Center, text, 2, 2);
        target.SetTransform(saved);
    }
}

// ---------------------------------------------------------------------------

TMVContourLineStyle::TMVContourLineStyle() : FZValue(1), FWidth(5.0f), FColor(0) {}

TMVContourLineStyle::TMVContourLineStyle(double AZ, TColor AColor, float AWidth)
    : FZValue(AZ), FWidth(AWidth), FColor(AColor)
{
}

void TMVContourLineStyle::Read(TStream& S)
{
    // All three values are read, in the order Write uses, before any member changes.
    const double z = S.ReadDouble();
    const std::int32_t color = S.ReadInt32();
    const float width = S.ReadSingle();
    FZValue = z;
    FColor = static_cast<TColor>(color);
    FWidth = width;
}

void TMVContourLineStyle::Write(TStream& S)
{
    S.WriteDouble(FZValue);
    S.WriteInt32(static_cast<std::int32_t>(FColor));
    S.WriteSingle(FWidth);
}
