/*
 * Turns figure lists, each a start point followed by line or cubic segments with closed and filled
 * flags, into QPainterPaths for filling and stroking. It also maps them through transforms and
 * replays them into simplified geometry sinks, either as-is or with curves cut into lines. The
 * FigureOps functions run boolean combine, containment tests and area on QPainterPaths. They
 * flatten curves, shift everything so the first point sits at zero, and hand the rings to
 * PolygonBoolean. Combined rings are shifted back and rebuilt as closed, filled, line-only
 * figures.
 */
#include "gfx/FigureList.h"

#include <QPolygonF>

#include "gfx/PolygonBoolean.h"

#include <algorithm>
#include <cmath>

namespace {

Qt::FillRule FillRuleOf(TD2FillMode mode)
{
    return mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill;
}

// The path's fill rule is set by the caller; this only adds one subpath starting with moveTo, so
// figures never join each other.
void AppendFigure(QPainterPath& path, const TPathFigure& figure, bool close)
{
    path.moveTo(figure.Start);
    for (const TPathSegment& s : figure.Segments) {
        if (s.Bezier)
            path.cubicTo(s.P1, s.P2, s.P3);
        else
            path.lineTo(s.P1);
    }
    if (close) path.closeSubpath();
}

TPointD ToPointD(const QPointF& p)
{
    return TPointD{p.x(), p.y()};
}

// Curves are cut into this many straight pieces: a quarter circle then stays within
// about 0.03 % of its radius, far finer than any flattening tolerance the callers pass.
constexpr int BezierSteps = 32;

// Bernstein form of a cubic: t = 0 gives p0 and t = 1 gives p3 exactly.
QPointF CubicAt(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

// Appends 32 points per curve: 31 interior samples at t = i/32, then the exact end point, so the
// end carries no rounding. The start is left out because it is already the current point.
void AppendCubic(std::vector<QPointF>& out, const QPointF& from, const QPointF& c1, const QPointF& c2,
                 const QPointF& to)
{
    for (int i = 1; i < BezierSteps; ++i)
        out.push_back(CubicAt(from, c1, c2, to, static_cast<double>(i) / BezierSteps));
    out.push_back(to);
}

// The figure's start is not emitted here, since BeginFigure already gave it. A figure without
// segments makes no AddLines call.
void EmitFlattened(const TPathFigure& figure, ISimplifiedGeometrySink& sink)
{
    std::vector<QPointF> points;
    QPointF current = figure.Start;
    for (const TPathSegment& s : figure.Segments) {
        if (s.Bezier) {
            AppendCubic(points, current, s.P1, s.P2, s.P3);
            current = s.P3;
        } else {
            points.push_back(s.P1);
            current = s.P1;
        }
    }
    std::vector<TPointD> out;
    out.reserve(points.size());
    for (const QPointF& p : points) out.push_back(ToPointD(p));
    if (!out.empty()) sink.AddLines(out.data(), static_cast<unsigned>(out.size()));
}

// The same region with every curve replaced by straight pieces.
QPainterPath Flattened(const QPainterPath& path)
{
    bool hasCurves = false;
    // A path without curves is returned unchanged, skipping the rebuild.
    for (int i = 0; i < path.elementCount() && !hasCurves; ++i) hasCurves = path.elementAt(i).isCurveTo();
    if (!hasCurves) return path;
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            flat.moveTo(e);
        } else if (e.isLineTo()) {
            flat.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            points.clear();
            AppendCubic(points, flat.currentPosition(), e, path.elementAt(i + 1), path.elementAt(i + 2));
            for (const QPointF& p : points) flat.lineTo(p);
            // Skips the two data elements just consumed.
            i += 2;
        }
    }
    return flat;
}

// Consecutive segments of one kind go out in a single call. Switching kind flushes the other
// buffer first, so the original order is kept; beziers go out as three points each.
void EmitSegments(const TPathFigure& figure, ISimplifiedGeometrySink& sink)
{
    std::vector<TPointD> lines;
    std::vector<TPointD> beziers;
    auto flushLines = [&] {
        if (!lines.empty()) sink.AddLines(lines.data(), static_cast<unsigned>(lines.size()));
        lines.clear();
    };
    auto flushBeziers = [&] {
        if (!beziers.empty()) sink.AddBeziers(beziers.data(), static_cast<unsigned>(beziers.size()));
        beziers.clear();
    };
    for (const TPathSegment& s : figure.Segments) {
        if (s.Bezier) {
            flushLines();
            beziers.insert(beziers.end(), {ToPointD(s.P1), ToPointD(s.P2), ToPointD(s.P3)});
        } else {
            flushBeziers();
            lines.push_back(ToPointD(s.P1));
        }
    }
    flushLines();
    flushBeziers();
}

// The region of a fill path as rings for the boolean operations: closing points
// dropped, fill rule kept.
PolygonBoolean::TRegion RegionOf(const QPainterPath& path)
{
    PolygonBoolean::TRegion region;
    region.Winding = path.fillRule() == Qt::WindingFill;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        PolygonBoolean::TRing ring(polygon.begin(), polygon.end());
        // A closed subpath repeats its first point at the end; a triangle gives 4 points, which
        // becomes 3 here. Rings under 3 points enclose no area and are left out.
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        if (ring.size() >= 3) region.Rings.push_back(std::move(ring));
    }
    return region;
}

// The offset undoes the shift applied before the boolean operation, putting the result back in the
// callers' coordinates.
TFigureList FiguresFromRings(const std::vector<PolygonBoolean::TRing>& rings, const QPointF& offset)
{
    TFigureList result;
    for (const PolygonBoolean::TRing& ring : rings) {
        TPathFigure figure;
        figure.Start = ring.front() + offset;
        figure.Closed = true;
        figure.Filled = true;
        for (size_t i = 1; i < ring.size(); ++i)
            figure.Segments.push_back(TPathSegment{false, ring[i] + offset, {}, {}});
        result.Figures.push_back(std::move(figure));
    }
    return result;
}

// The shared origin comes from a, else from b, else is (0, 0). Both inputs get the same shift, so
// their relative position is kept.
QPointF FirstPoint(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() > 0) return QPointF(a.elementAt(0).x, a.elementAt(0).y);
    if (b.elementCount() > 0) return QPointF(b.elementAt(0).x, b.elementAt(0).y);
    return QPointF();
}

} // namespace

unsigned TFigureList::SegmentCount() const
{
    size_t count = 0;
    for (const TPathFigure& f : Figures) count += f.Segments.size();
    // The sum is counted in size_t and narrowed to unsigned only at the end.
    return static_cast<unsigned>(count);
}

// Only filled figures count, and each is closed whatever its Closed flag, since a fill always
// encloses an area.
QPainterPath TFigureList::FillPath() const
{
    QPainterPath path;
    path.setFillRule(FillRuleOf(FillMode));
    for (const TPathFigure& f : Figures)
        if (f.Filled) AppendFigure(path, f, true);
    return path;
}

// Every figure is stroked, filled or not, and closed only when its Closed flag says so.
QPainterPath TFigureList::StrokePath() const
{
    QPainterPath path;
    path.setFillRule(FillRuleOf(FillMode));
    for (const TPathFigure& f : Figures) AppendFigure(path, f, f.Closed);
    return path;
}

TFigureList TFigureList::Transformed(const QTransform& t) const
{
    TFigureList result = *this;
    for (TPathFigure& f : result.Figures) {
        // All three points of every segment are mapped, including the unused ones of line
        // segments, so copies stay consistent.
        f.Start = t.map(f.Start);
        for (TPathSegment& s : f.Segments) {
            s.P1 = t.map(s.P1);
            s.P2 = t.map(s.P2);
            s.P3 = t.map(s.P3);
        }
    }
    return result;
}

// Filled goes to BeginFigure and Closed to EndFigure. With linesOnly set, curves reach the sink as
// their 32-piece flattening.
void TFigureList::EmitTo(ISimplifiedGeometrySink& sink, bool linesOnly) const
{
    for (const TPathFigure& f : Figures) {
        sink.BeginFigure(ToPointD(f.Start), f.Filled);
        if (linesOnly)
            EmitFlattened(f, sink);
        else
            EmitSegments(f, sink);
        sink.EndFigure(f.Closed);
    }
}

TFigureList FigureListFromPolygon(const std::vector<QPointF>& points, bool closed, bool filled)
{
    TFigureList list;
    // No points give an empty list. One point gives a figure with a start and no segments.
    if (points.empty()) return list;
    TPathFigure figure;
    figure.Start = points.front();
    figure.Closed = closed;
    figure.Filled = filled;
    for (size_t i = 1; i < points.size(); ++i)
        figure.Segments.push_back(TPathSegment{false, points[i], {}, {}});
    list.Figures.push_back(std::move(figure));
    return list;
}

namespace FigureOps {

TFigureList Combine(const QPainterPath& a, const QPainterPath& b, TCombineMode mode)
{
    const QPointF origin = FirstPoint(a, b);
    const PolygonBoolean::TRegion la = RegionOf(Flattened(a).translated(-origin));
    const PolygonBoolean::TRegion lb = RegionOf(Flattened(b).translated(-origin));
    return FiguresFromRings(PolygonBoolean::Combine(la, lb, mode), origin);
}

TGeometryRelation Compare(const QPainterPath& a, const QPainterPath& b)
{
    const QRectF boxA = a.boundingRect(), boxB = b.boundingRect();
    // The bounding-box test returns early before any flattening. Empty inputs count as disjoint.
    if (a.isEmpty() || b.isEmpty() || !boxA.intersects(boxB)) return TGeometryRelation::Disjoint;
    const QPointF origin = FirstPoint(a, b);
    const PolygonBoolean::TRegion la = RegionOf(Flattened(a).translated(-origin));
    const PolygonBoolean::TRegion lb = RegionOf(Flattened(b).translated(-origin));
    const PolygonBoolean::TAreas areas = PolygonBoolean::Areas(la, lb);
    const double areaA = areas.A, areaB = areas.B, common = areas.Common;
    // The tolerance scales with the larger area. Example: areas 100 and 400 sharing 100 give eps
    // 4e-7, and 100 - 100 is within it, so the result is IsContained, meaning a lies inside b.
    const double eps = 1e-9 * std::max(areaA, areaB);
    if (common <= eps) return TGeometryRelation::Disjoint;
    // IsContained is tested before Contains, so two equal regions report IsContained.
    if (areaA - common <= eps) return TGeometryRelation::IsContained;
    if (areaB - common <= eps) return TGeometryRelation::Contains;
    return TGeometryRelation::Overlap;
}

double FillArea(const QPainterPath& fill)
{
    // An empty path has no first element to shift by, so it returns 0 before indexing.
    if (fill.isEmpty()) return 0;
    const QPointF origin(fill.elementAt(0).x, fill.elementAt(0).y);
    return PolygonBoolean::Area(RegionOf(Flattened(fill).translated(-origin)));
}

} // namespace FigureOps
