#pragma once

#include <QPointF>

#include "gfx/GeometryTypes.h"

#include <vector>

// Boolean combination of two regions bounded by straight-line rings, exact in the
// cases that matter for meshes and grids: a vertex on the other's edge, edges that
// run along each other, corners that touch, one region inside the other.
//
// The rings of both regions are cut at every point where they meet, so that two
// pieces of boundary either coincide or meet only at their ends. For every piece the
// winding number of each region is taken on one side of it (a ray from its
// midpoint), and on the other side from the piece's net multiplicity; a piece is a
// boundary of the result where the mode puts one side in and the other out. Points closer than a
// tolerance (a few units in the 1e-10th of the regions' extent) are one point.
namespace PolygonBoolean {

using TRing = std::vector<QPointF>;

struct TRegion {
    std::vector<TRing> Rings; // closed implicitly; the start point need not be repeated
    bool Winding = false;     // fill rule: non-zero winding, else even-odd
};

// The result's rings: interior on the left of each (outer rings counter-clockwise and
// holes clockwise with y up), without repeated or straight-through vertices.
std::vector<TRing> Combine(const TRegion& a, const TRegion& b, TCombineMode mode);

// The area a region fills under its fill rule (overlaps counted once, holes left out).
double Area(const TRegion& region);

// The areas of a, of b and of their intersection, from one cutting of both.
struct TAreas {
    double A = 0, B = 0, Common = 0;
};
TAreas Areas(const TRegion& a, const TRegion& b);

} // namespace PolygonBoolean
