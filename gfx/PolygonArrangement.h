#pragma once

#include <QPointF>

#include "gfx/PolygonBoolean.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The cutting of two regions' boundaries that the boolean operations work on.
namespace PolygonBoolean {

inline double Cross(const QPointF& u, const QPointF& v)
{
    return u.x() * v.y() - u.y() * v.x();
}
inline double Dot(const QPointF& u, const QPointF& v)
{
    return u.x() * v.x() + u.y() * v.y();
}
inline double Length(const QPointF& u)
{
    return std::hypot(u.x(), u.y());
}

// Points of the arrangement. A point within the tolerance of a known one is that
// one, so that a crossing computed twice, or a corner a rounding error off an edge,
// becomes one vertex that both boundaries pass through.
class TVertexSet
{
public:
    explicit TVertexSet(double tolerance) : FTolerance(tolerance) {}

    // The index of the point, or of the known point within the tolerance.
    int Add(const QPointF& p);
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
    TArrangement(const TRegion& a, const TRegion& b, double tolerance);

    const TVertexSet& Vertices() const { return FVertices; }
    const std::vector<TEdge>& Edges() const { return FEdges; }

private:
    struct TBox {
        double Left, Right, Bottom, Top;
    };

    void AddRegion(const TRegion& region, int operand);
    // Whether vertex w lies inside edge e (not at its ends), within the tolerance.
    bool LiesInside(int w, const TEdge& e) const;
    // The vertex where edges e and f cross in both their insides, or -1.
    int Crossing(const TEdge& e, const TEdge& f);
    TBox BoxOf(const TEdge& e) const;
    // Finds every vertex that lies inside an edge and every crossing, and cuts the
    // edges there. Returns whether any edge was cut.
    bool SplitOnce();
    // Appends edge e cut at the given vertices, in their order along it.
    void Cut(const TEdge& e, std::vector<int>& at, std::vector<TEdge>& out) const;

    double FTolerance;
    TVertexSet FVertices;
    std::vector<TEdge> FEdges;
};

} // namespace PolygonBoolean
