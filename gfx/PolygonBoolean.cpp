#include "gfx/PolygonBoolean.h"

#include "gfx/PolygonArrangement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace PolygonBoolean {

namespace {

// Whether a point of the arrangement lies in the result, from whether it lies in a and in b.
using TRule = std::function<bool(bool inA, bool inB)>;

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
