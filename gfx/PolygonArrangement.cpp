/*
 * Cuts the boundaries of two regions so they meet only at shared vertices. TVertexSet merges any
 * point within the tolerance of a known one, finding candidates through a grid of tolerance-sized
 * cells. TArrangement turns each ring of both regions into directed edges tagged with their
 * operand. It then calls SplitOnce in rounds until no edge is cut or eight rounds pass. Each round
 * collects, per edge, the vertices lying inside it and the crossings with other edges, and Cut
 * splits the edge at them in order.
 */
#include "gfx/PolygonArrangement.h"

#include <algorithm>

namespace PolygonBoolean {

int TVertexSet::Add(const QPointF& p)
{
    // Cells are as wide as the tolerance, so any point within it lies in the same or a
    // neighbouring cell. For example, with tolerance 1, p = (2.5, 0.3) is in cell (2, 0) and cells
    // 1..3 by −1..1 are searched. The nearest match wins.
    const std::int64_t cx = Cell(p.x()), cy = Cell(p.y());
    int best = -1;
    double bestDistance = FTolerance;
    for (std::int64_t ix = cx - 1; ix <= cx + 1; ++ix)
        for (std::int64_t iy = cy - 1; iy <= cy + 1; ++iy) {
            const auto it = FCells.find({ix, iy});
            if (it == FCells.end()) continue;
            for (int i : it->second) {
                const double distance = Length(FPoints[static_cast<size_t>(i)] - p);
                if (distance <= bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
        }
    if (best >= 0) return best;
    // A new point is filed only under its own cell.
    FPoints.push_back(p);
    const int index = static_cast<int>(FPoints.size()) - 1;
    FCells[{cx, cy}].push_back(index);
    return index;
}

TArrangement::TArrangement(const TRegion& a, const TRegion& b, double tolerance)
    : FTolerance(tolerance), FVertices(tolerance)
{
    AddRegion(a, 0);
    AddRegion(b, 1);
    // A cut point may land a rounding error off the line it was cut from and so
    // meet another edge anew; a few rounds settle that.
    for (int round = 0; round < 8 && SplitOnce(); ++round) {
    }
}

void TArrangement::AddRegion(const TRegion& region, int operand)
{
    for (const TRing& ring : region.Rings) {
        std::vector<int> ids;
        for (const QPointF& p : ring) {
            const int id = FVertices.Add(p);
            // Corners merged with their neighbour would give zero-length edges, so repeats in a
            // row are dropped.
            if (ids.empty() || ids.back() != id) ids.push_back(id);
        }
        while (ids.size() > 1 && ids.back() == ids.front()) ids.pop_back();
        if (ids.size() < 2) continue;
        for (size_t i = 0; i < ids.size(); ++i)
            FEdges.push_back({ids[i], ids[(i + 1) % ids.size()], operand});
    }
}

bool TArrangement::LiesInside(int w, const TEdge& e) const
{
    if (w == e.From || w == e.To) return false;
    const QPointF a = FVertices[e.From], b = FVertices[e.To], p = FVertices[w];
    const QPointF d = b - a;
    const double length2 = Dot(d, d);
    // t is the projection of w onto the edge, 0 at From and 1 at To; only the open interval
    // counts.
    const double t = Dot(p - a, d) / length2;
    if (!(t > 0 && t < 1)) return false;
    // |Cross| divided by the edge length is w's distance from the line; w must also be more than
    // the tolerance from both ends.
    return std::abs(Cross(d, p - a)) <= FTolerance * std::sqrt(length2) && Length(p - a) > FTolerance &&
           Length(p - b) > FTolerance;
}

int TArrangement::Crossing(const TEdge& e, const TEdge& f)
{
    const QPointF a = FVertices[e.From], b = FVertices[e.To], c = FVertices[f.From], d = FVertices[f.To];
    const double lab = Length(b - a), lcd = Length(d - c);
    // Signed distances of c and d from line ab, and of a and b from line cd.
    const double sc = Cross(b - a, c - a) / lab, sd = Cross(b - a, d - a) / lab;
    const double sa = Cross(d - c, a - c) / lcd, sb = Cross(d - c, b - c) / lcd;
    const auto apart = [this](double s1, double s2) {
        return (s1 > FTolerance && s2 < -FTolerance) || (s1 < -FTolerance && s2 > FTolerance);
    };
    // Touching or collinear edges are not crossings here; LiesInside cuts those.
    if (!apart(sc, sd) || !apart(sa, sb)) return -1;
    // For sc = 2 and sd = −1 the crossing lies 2/3 of the way from c to d. Add may return an
    // existing vertex, even an end of e or f.
    return FVertices.Add(c + (d - c) * (sc / (sc - sd)));
}

TArrangement::TBox TArrangement::BoxOf(const TEdge& e) const
{
    const QPointF a = FVertices[e.From], b = FVertices[e.To];
    return {std::min(a.x(), b.x()) - FTolerance, std::max(a.x(), b.x()) + FTolerance,
            std::min(a.y(), b.y()) - FTolerance, std::max(a.y(), b.y()) + FTolerance};
}

bool TArrangement::SplitOnce()
{
    const size_t n = FEdges.size();
    std::vector<TBox> boxes(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i] = BoxOf(FEdges[i]);
        order[i] = i;
    }
    // Sorted by left side, so the inner loop can stop at the first box starting right of edge i.
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return boxes[x].Left < boxes[y].Left; });
    std::vector<std::vector<int>> cuts(n);
    bool any = false;
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        for (size_t oj = oi + 1; oj < n && boxes[order[oj]].Left <= boxes[i].Right; ++oj) {
            const size_t j = order[oj];
            // Boxes must also overlap vertically.
            if (boxes[j].Bottom > boxes[i].Top || boxes[j].Top < boxes[i].Bottom) continue;
            const TEdge &e = FEdges[i], &f = FEdges[j];
            for (int w : {f.From, f.To})
                if (LiesInside(w, e)) cuts[i].push_back(w);
            for (int w : {e.From, e.To})
                if (LiesInside(w, f)) cuts[j].push_back(w);
            const int x = Crossing(e, f);
            if (x >= 0) {
                if (x != e.From && x != e.To) cuts[i].push_back(x);
                if (x != f.From && x != f.To) cuts[j].push_back(x);
            }
            any = any || !cuts[i].empty() || !cuts[j].empty();
        }
    }
    if (!any) return false;
    std::vector<TEdge> cut;
    cut.reserve(n * 2);
    // An edge without cuts is copied as it is.
    for (size_t i = 0; i < n; ++i) Cut(FEdges[i], cuts[i], cut);
    FEdges = std::move(cut);
    return true;
}

void TArrangement::Cut(const TEdge& e, std::vector<int>& at, std::vector<TEdge>& out) const
{
    const QPointF a = FVertices[e.From], d = FVertices[e.To] - a;
    // Cut vertices are ordered by their projection along the edge.
    std::sort(at.begin(), at.end(),
              [&](int x, int y) { return Dot(FVertices[x] - a, d) < Dot(FVertices[y] - a, d); });
    int from = e.From;
    for (int v : at) {
        // The same vertex can be reported by several edges; repeats and the far end are skipped so
        // no zero-length edge appears.
        if (v == from || v == e.To) continue;
        out.push_back({from, v, e.Operand});
        from = v;
    }
    if (from != e.To) out.push_back({from, e.To, e.Operand});
}

} // namespace PolygonBoolean
