#include "gfx/PolygonBoolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace PolygonBoolean {

namespace {

double Cross(const QPointF& u, const QPointF& v)
{
    return u.x() * v.y() - u.y() * v.x();
}
double Dot(const QPointF& u, const QPointF& v)
{
    return u.x() * v.x() + u.y() * v.y();
}
double Length(const QPointF& u)
{
    return std::hypot(u.x(), u.y());
}

// Whether a point of the arrangement lies in the result, from whether it lies in a and in b.
using TRule = std::function<bool(bool inA, bool inB)>;

// Points of the arrangement. A point within the tolerance of a known one is that
// one, so that a crossing computed twice, or a corner a rounding error off an edge,
// becomes one vertex that both boundaries pass through.
class TVertexSet
{
public:
    explicit TVertexSet(double tolerance) : FTolerance(tolerance) {}

    int Add(const QPointF& p)
    {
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
        FPoints.push_back(p);
        const int index = static_cast<int>(FPoints.size()) - 1;
        FCells[{cx, cy}].push_back(index);
        return index;
    }
    const QPointF& operator[](int i) const { return FPoints[static_cast<size_t>(i)]; }

private:
    std::int64_t Cell(double v) const { return static_cast<std::int64_t>(std::floor(v / FTolerance)); }

    double FTolerance;
    std::vector<QPointF> FPoints;
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<int>> FCells;
};

struct TEdge {
    int From, To;
    int Operand; // 0: region a, 1: region b
};

// Both regions' boundaries cut wherever they meet: afterwards two edges either join
// the same two vertices or meet at most at a shared end.
class TArrangement
{
public:
    TArrangement(const TRegion& a, const TRegion& b, double tolerance)
        : FTolerance(tolerance), FVertices(tolerance)
    {
        AddRegion(a, 0);
        AddRegion(b, 1);
        // A cut point may land a rounding error off the line it was cut from and so
        // meet another edge anew; a few rounds settle that.
        for (int round = 0; round < 8 && SplitOnce(); ++round) {
        }
    }

    const TVertexSet& Vertices() const { return FVertices; }
    const std::vector<TEdge>& Edges() const { return FEdges; }

private:
    void AddRegion(const TRegion& region, int operand)
    {
        for (const TRing& ring : region.Rings) {
            std::vector<int> ids;
            for (const QPointF& p : ring) {
                const int id = FVertices.Add(p);
                if (ids.empty() || ids.back() != id) ids.push_back(id);
            }
            while (ids.size() > 1 && ids.back() == ids.front()) ids.pop_back();
            if (ids.size() < 2) continue;
            for (size_t i = 0; i < ids.size(); ++i)
                FEdges.push_back({ids[i], ids[(i + 1) % ids.size()], operand});
        }
    }

    // Whether vertex w lies inside edge e (not at its ends), within the tolerance.
    bool LiesInside(int w, const TEdge& e) const
    {
        if (w == e.From || w == e.To) return false;
        const QPointF a = FVertices[e.From], b = FVertices[e.To], p = FVertices[w];
        const QPointF d = b - a;
        const double length2 = Dot(d, d);
        const double t = Dot(p - a, d) / length2;
        if (!(t > 0 && t < 1)) return false;
        return std::abs(Cross(d, p - a)) <= FTolerance * std::sqrt(length2) && Length(p - a) > FTolerance &&
               Length(p - b) > FTolerance;
    }

    // The vertex where edges e and f cross in both their insides, or -1.
    int Crossing(const TEdge& e, const TEdge& f)
    {
        const QPointF a = FVertices[e.From], b = FVertices[e.To], c = FVertices[f.From], d = FVertices[f.To];
        const double lab = Length(b - a), lcd = Length(d - c);
        const double sc = Cross(b - a, c - a) / lab, sd = Cross(b - a, d - a) / lab;
        const double sa = Cross(d - c, a - c) / lcd, sb = Cross(d - c, b - c) / lcd;
        const auto apart = [this](double s1, double s2) {
            return (s1 > FTolerance && s2 < -FTolerance) || (s1 < -FTolerance && s2 > FTolerance);
        };
        if (!apart(sc, sd) || !apart(sa, sb)) return -1;
        return FVertices.Add(c + (d - c) * (sc / (sc - sd)));
    }

    struct TBox {
        double Left, Right, Bottom, Top;
    };
    TBox BoxOf(const TEdge& e) const
    {
        const QPointF a = FVertices[e.From], b = FVertices[e.To];
        return {std::min(a.x(), b.x()) - FTolerance, std::max(a.x(), b.x()) + FTolerance,
                std::min(a.y(), b.y()) - FTolerance, std::max(a.y(), b.y()) + FTolerance};
    }

    // Finds every vertex that lies inside an edge and every crossing, and cuts the
    // edges there. Returns whether any edge was cut.
    bool SplitOnce()
    {
        const size_t n = FEdges.size();
        std::vector<TBox> boxes(n);
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) {
            boxes[i] = BoxOf(FEdges[i]);
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&](size_t x, size_t y) { return boxes[x].Left < boxes[y].Left; });
        std::vector<std::vector<int>> cuts(n);
        bool any = false;
        for (size_t oi = 0; oi < n; ++oi) {
            const size_t i = order[oi];
            for (size_t oj = oi + 1; oj < n && boxes[order[oj]].Left <= boxes[i].Right; ++oj) {
                const size_t j = order[oj];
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
        for (size_t i = 0; i < n; ++i) Cut(FEdges[i], cuts[i], cut);
        FEdges = std::move(cut);
        return true;
    }

    // Appends edge e cut at the given vertices, in their order along it.
    void Cut(const TEdge& e, std::vector<int>& at, std::vector<TEdge>& out) const
    {
        const QPointF a = FVertices[e.From], d = FVertices[e.To] - a;
        std::sort(at.begin(), at.end(),
                  [&](int x, int y) { return Dot(FVertices[x] - a, d) < Dot(FVertices[y] - a, d); });
        int from = e.From;
        for (int v : at) {
            if (v == from || v == e.To) continue;
            out.push_back({from, v, e.Operand});
            from = v;
        }
        if (from != e.To) out.push_back({from, e.To, e.Operand});
    }

    double FTolerance;
    TVertexSet FVertices;
    std::vector<TEdge> FEdges;
};

// An undirected piece of boundary from vertex U to V (U < V), how often each
// region's boundary runs along it from U to V less how often from V to U, and
// whether each region fills the side left and right of U→V.
struct TPiece {
    int U, V;
    int Multiplicity[2] = {0, 0};
    bool Left[2] = {false, false};
    bool Right[2] = {false, false};
};

// The edges of one region in slabs along one axis, so that a ray parallel to
// the other axis is tested only against the edges whose span holds its start.
class TEdgeSlabs
{
public:
    TEdgeSlabs(const std::vector<TEdge>& edges, const TVertexSet& points, bool byX)
        : FEdges(edges), FPoints(points), FByX(byX)
    {
        if (edges.empty()) return;
        FLow = FHigh = Coordinate(points[edges.front().From]);
        for (const TEdge& e : edges)
            for (int i : {e.From, e.To}) {
                FLow = std::min(FLow, Coordinate(points[i]));
                FHigh = std::max(FHigh, Coordinate(points[i]));
            }
        FSlabs.resize(std::clamp<size_t>(edges.size(), 1, 256));
        for (size_t k = 0; k < edges.size(); ++k) {
            const double a = Coordinate(points[edges[k].From]), b = Coordinate(points[edges[k].To]);
            const size_t first = SlabOf(std::min(a, b)), last = SlabOf(std::max(a, b));
            for (size_t i = first; i <= last; ++i) FSlabs[i].push_back(static_cast<int>(k));
        }
    }

    // Signed crossings of the region's boundary with the ray from m towards +x
    // (by y slabs) or towards +y (by x slabs), leaving out the edges along the
    // piece the ray starts on. The +y ray is counted as the +x ray in the frame
    // turned by a right angle, (x, y) → (y, −x), which is exact. Crossings are
    // counted with half-open ends, so a vertex on the ray counts once.
    int Crossings(const QPointF& m, const TPiece& piece) const
    {
        const double c = Coordinate(m);
        if (FSlabs.empty() || c < FLow || c > FHigh) return 0;
        const auto frame = [this](const QPointF& p) { return FByX ? QPointF(p.y(), -p.x()) : p; };
        const QPointF o = frame(m);
        int winding = 0;
        for (int k : FSlabs[SlabOf(c)]) {
            const TEdge& e = FEdges[static_cast<size_t>(k)];
            if ((e.From == piece.U && e.To == piece.V) || (e.From == piece.V && e.To == piece.U)) continue;
            const QPointF a = frame(FPoints[e.From]), b = frame(FPoints[e.To]);
            if (a.y() <= o.y()) {
                if (b.y() > o.y() && Cross(b - a, o - a) > 0) ++winding; // upwards, right of o
            } else if (b.y() <= o.y() && Cross(b - a, o - a) < 0) {
                --winding; // downwards, right of o
            }
        }
        return winding;
    }

private:
    double Coordinate(const QPointF& p) const { return FByX ? p.x() : p.y(); }
    size_t SlabOf(double c) const
    {
        if (!(FHigh > FLow)) return 0;
        const double f = (c - FLow) / (FHigh - FLow) * static_cast<double>(FSlabs.size());
        return std::min(FSlabs.size() - 1, static_cast<size_t>(std::max(0.0, f)));
    }

    const std::vector<TEdge>& FEdges;
    const TVertexSet& FPoints;
    bool FByX;
    double FLow = 0, FHigh = 0;
    std::vector<std::vector<int>> FSlabs;
};

bool Inside(int winding, bool nonZero)
{
    return nonZero ? winding != 0 : (winding & 1) != 0;
}

double SignedArea(const TRing& ring)
{
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) twice += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return twice / 2;
}

// Joins the result's directed edges into rings. Where several leave one vertex
// (regions touching at a corner) the ring takes the sharpest turn to the left, so
// touching pieces come out as rings of their own.
std::vector<std::vector<int>> LinkRings(const std::vector<std::pair<int, int>>& edges,
                                        const TVertexSet& points)
{
    std::unordered_map<int, std::vector<size_t>> leaving;
    for (size_t i = 0; i < edges.size(); ++i) leaving[edges[i].first].push_back(i);
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<int>> rings;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) continue;
        std::vector<int> ring;
        size_t e = start;
        bool closed = false;
        while (true) {
            used[e] = true;
            ring.push_back(edges[e].first);
            const int at = edges[e].second;
            if (at == edges[start].first) {
                closed = true;
                break;
            }
            const QPointF back = points[edges[e].first] - points[at];
            double bestTurn = 10;
            size_t next = edges.size();
            for (size_t candidate : leaving[at]) {
                if (used[candidate]) continue;
                const QPointF out = points[edges[candidate].second] - points[at];
                double clockwise = -std::atan2(Cross(back, out), Dot(back, out));
                if (clockwise <= 0) clockwise += 2 * std::numbers::pi;
                if (clockwise < bestTurn) {
                    bestTurn = clockwise;
                    next = candidate;
                }
            }
            if (next == edges.size()) break;
            e = next;
        }
        if (closed) rings.push_back(std::move(ring));
    }
    return rings;
}

// Drops vertices that lie on the straight line through their neighbours (cut points
// of pieces that did not become corners of the result).
TRing Straightened(TRing ring, double tolerance)
{
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const QPointF& prev = ring[(i + ring.size() - 1) % ring.size()];
            const QPointF& next = ring[(i + 1) % ring.size()];
            const QPointF chord = next - prev;
            const double length = Length(chord);
            const bool between = Dot(ring[i] - prev, chord) > 0 && Dot(next - ring[i], chord) > 0;
            if (between && std::abs(Cross(chord, ring[i] - prev)) <= tolerance * length) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return ring;
}

// Tolerance for both regions together: far below any size the program draws or
// meshes, far above the rounding of coordinates of that extent.
double ToleranceFor(const TRegion& a, const TRegion& b)
{
    double extent = 0;
    for (const TRegion* r : {&a, &b})
        for (const TRing& ring : r->Rings)
            for (const QPointF& p : ring) extent = std::max({extent, std::abs(p.x()), std::abs(p.y())});
    return 1e-10 * extent;
}

// Keeps only finite points: a region with a point not set has no such corner.
TRegion Finite(const TRegion& region)
{
    TRegion out;
    out.Winding = region.Winding;
    for (const TRing& ring : region.Rings) {
        TRing kept;
        for (const QPointF& p : ring)
            if (std::isfinite(p.x()) && std::isfinite(p.y())) kept.push_back(p);
        if (kept.size() >= 3) out.Rings.push_back(std::move(kept));
    }
    return out;
}

// Both regions cut into pieces, each piece knowing which region fills which of
// its sides. The winding number of a region on one side of a piece is counted
// along an axis-parallel ray from the piece's midpoint that leaves the piece at
// 45° or more; the other side differs by the piece's multiplicity.
class TOverlay
{
public:
    TOverlay(const TRegion& rawA, const TRegion& rawB)
    {
        const TRegion a = Finite(rawA), b = Finite(rawB);
        FTolerance = ToleranceFor(a, b);
        if (!(FTolerance > 0)) return;
        FArrangement = std::make_unique<TArrangement>(a, b, FTolerance);
        const TVertexSet& points = FArrangement->Vertices();
        std::unordered_map<std::uint64_t, size_t> pieceOf;
        std::vector<TEdge> edgesOf[2];
        for (const TEdge& e : FArrangement->Edges()) {
            edgesOf[e.Operand].push_back(e);
            const int u = std::min(e.From, e.To), v = std::max(e.From, e.To);
            const std::uint64_t key = (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint32_t>(v);
            const auto [it, added] = pieceOf.try_emplace(key, FPieces.size());
            if (added) FPieces.push_back(TPiece{u, v});
            FPieces[it->second].Multiplicity[e.Operand] += e.From == u ? 1 : -1;
        }
        std::erase_if(FPieces,
                      [](const TPiece& p) { return p.Multiplicity[0] == 0 && p.Multiplicity[1] == 0; });
        const bool nonZero[2] = {a.Winding, b.Winding};
        for (int k = 0; k < 2; ++k) {
            const TEdgeSlabs byY(edgesOf[k], points, false), byX(edgesOf[k], points, true);
            for (TPiece& piece : FPieces) {
                const QPointF u = points[piece.U], v = points[piece.V], m = (u + v) / 2, d = v - u;
                // Towards +x the ray runs left of U→V when the piece goes down,
                // towards +y when it goes right.
                const bool steep = std::abs(d.y()) >= std::abs(d.x());
                const int count = steep ? byY.Crossings(m, piece) : byX.Crossings(m, piece);
                const bool rayLeft = steep ? d.y() < 0 : d.x() > 0;
                const int left = rayLeft ? count : count + piece.Multiplicity[k];
                piece.Left[k] = Inside(left, nonZero[k]);
                piece.Right[k] = Inside(left - piece.Multiplicity[k], nonZero[k]);
            }
        }
    }

    // The rings bounding the points that the rule keeps.
    std::vector<TRing> Rings(const TRule& rule) const
    {
        if (!FArrangement) return {};
        const TVertexSet& points = FArrangement->Vertices();
        std::vector<std::pair<int, int>> boundary;
        for (const TPiece& piece : FPieces) {
            const bool inLeft = rule(piece.Left[0], piece.Left[1]),
                       inRight = rule(piece.Right[0], piece.Right[1]);
            if (inLeft && !inRight) boundary.emplace_back(piece.U, piece.V);
            if (inRight && !inLeft) boundary.emplace_back(piece.V, piece.U);
        }
        std::vector<TRing> result;
        for (const std::vector<int>& ids : LinkRings(boundary, points)) {
            TRing ring;
            for (int id : ids) ring.push_back(points[id]);
            ring = Straightened(std::move(ring), FTolerance);
            if (ring.size() >= 3 && std::abs(SignedArea(ring)) > FTolerance * FTolerance)
                result.push_back(std::move(ring));
        }
        return result;
    }

    // The area of the points that the rule keeps, summed over the boundary
    // pieces (Green's theorem) without joining them into rings.
    double Area(const TRule& rule) const
    {
        if (!FArrangement) return 0;
        const TVertexSet& points = FArrangement->Vertices();
        double twice = 0;
        for (const TPiece& piece : FPieces) {
            const bool inLeft = rule(piece.Left[0], piece.Left[1]),
                       inRight = rule(piece.Right[0], piece.Right[1]);
            if (inLeft == inRight) continue;
            const double c = Cross(points[piece.U], points[piece.V]);
            twice += inLeft ? c : -c;
        }
        return std::max(0.0, twice / 2);
    }

private:
    double FTolerance = 0;
    std::unique_ptr<TArrangement> FArrangement;
    std::vector<TPiece> FPieces;
};

bool KeepsA(bool inA, bool)
{
    return inA;
}
bool KeepsB(bool, bool inB)
{
    return inB;
}
bool KeepsBoth(bool inA, bool inB)
{
    return inA && inB;
}

TRule RuleOf(TCombineMode mode)
{
    switch (mode) {
    case TCombineMode::Union:
        return [](bool inA, bool inB) { return inA || inB; };
    case TCombineMode::Intersect:
        return KeepsBoth;
    case TCombineMode::Exclude:
        return [](bool inA, bool inB) { return inA && !inB; };
    case TCombineMode::Xor:
        return [](bool inA, bool inB) { return inA != inB; };
    }
    return [](bool, bool) { return false; };
}

} // namespace

std::vector<TRing> Combine(const TRegion& a, const TRegion& b, TCombineMode mode)
{
    return TOverlay(a, b).Rings(RuleOf(mode));
}

double Area(const TRegion& region)
{
    return TOverlay(region, TRegion{}).Area(KeepsA);
}

TAreas Areas(const TRegion& a, const TRegion& b)
{
    const TOverlay overlay(a, b);
    return {overlay.Area(KeepsA), overlay.Area(KeepsB), overlay.Area(KeepsBoth)};
}

} // namespace PolygonBoolean
