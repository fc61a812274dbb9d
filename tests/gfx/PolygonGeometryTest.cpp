/*
 * Checks the polygon geometry, which works on vertex lists in double precision. It combines
 * squares, rectangles and triangles and reads the rings it writes into a recording sink. Areas are
 * read back either through ComputeArea on the written vertices or through ResultArea, a signed sum
 * taken relative to a nearby origin. CombinedArea uses ResultArea in the table of touching cases.
 * That table runs each pair both ways round and checks every combine mode, the upper bound on the
 * intersection, and the relation, all against areas worked out by hand.
 */
#include "gfx/PolygonGeometry.h"

#include "GridCellShapes.h"
#include "RecordingSink.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Lists the corners in the order (x0, y0), (x0 + side, y0), (x0 + side, y0 + side), (x0, y0 +
// side). That is counter-clockwise when y points up.
TPolygonGeometry Square(double x0, double y0, double side)
{
    return TPolygonGeometry({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

TEST(TPolygonGeometry, OverlappingSquaresGiveTheOverlapSquareWithItsFourCorners)
{
    TRecordingSink sink;
    // This geometry's combine takes no transform or tolerance and writes straight into the sink.
    Square(0, 0, 10).CombineWithGeometry(Square(5, 5, 10), TCombineMode::Intersect, sink);
    ASSERT_EQ(sink.Figures.size(), 1u);
    const TRecordingSink::TFigure& f = sink.Figures[0];
    EXPECT_TRUE(f.Filled);
    EXPECT_TRUE(f.Ended);
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(f.AddLinesCalls, 1);
    const std::vector<TPointD> v = f.Vertices();
    ASSERT_EQ(v.size(), 4u); // the start point is not repeated at the end
    for (TPointD corner : {TPointD{5, 5}, TPointD{10, 5}, TPointD{10, 10}, TPointD{5, 10}})
        EXPECT_TRUE(HasVertex(v, corner, 1e-12)) << corner.x << ", " << corner.y;
    // The combination ends each figure but leaves closing the sink to the caller.
    EXPECT_FALSE(sink.Closed);

    TPolygonGeometry overlap(v);
    EXPECT_NEAR(overlap.ComputeArea(), 25, 1e-12);
}

TEST(TPolygonGeometry, DisjointOrTouchingOutlinesGiveNoFigure)
{
    TRecordingSink apart, touching;
    Square(0, 0, 10).CombineWithGeometry(Square(20, 0, 10), TCombineMode::Intersect, apart);
    // Squares that share only the edge x = 10 have an overlap of zero area, and no figure is
    // written at all.
    Square(0, 0, 10).CombineWithGeometry(Square(10, 0, 10), TCombineMode::Intersect, touching);
    EXPECT_TRUE(apart.Figures.empty());
    EXPECT_TRUE(touching.Figures.empty());
    EXPECT_EQ(Square(0, 0, 10).CompareWithGeometry(Square(20, 0, 10)), TGeometryRelation::Disjoint);
}

// A cell and a mesh triangle in georeferenced coordinates: the intersection must keep
// far better than centimetres although the coordinates are in the millions.
TEST(TPolygonGeometry, GeoreferencedIntersectionKeepsItsPrecision)
{
    const double ox = 3500000.123, oy = 5600000.456;
    const TPolygonGeometry cell = Square(ox, oy, 10);
    // The cell spans ox..ox+10 and oy..oy+10. The triangle sticks out below, left and above, so
    // six crossings bound the result.
    const TPolygonGeometry triangle({{ox + 3, oy - 5}, {ox + 8, oy + 12}, {ox - 2, oy + 7}});
    TRecordingSink sink;
    cell.CombineWithGeometry(triangle, TCombineMode::Intersect, sink);
    ASSERT_EQ(sink.Figures.size(), 1u);
    const std::vector<TPointD> v = sink.Figures[0].Vertices();
    // Where the triangle's edges cross the cell's, worked out by hand in local metres.
    const TPointD expected[] = {{3 + 5.0 * 5 / 17, 0}, {3 + 5.0 * 15 / 17, 10}, {4, 10}, {0, 8},
                                {0, 7 - 2 * 12.0 / 5}, {3 - 5 * 5.0 / 12, 0}};
    ASSERT_EQ(v.size(), std::size(expected));
    for (TPointD e : expected)
        EXPECT_TRUE(HasVertex(v, TPointD{ox + e.x, oy + e.y}, 1e-6)) << e.x << ", " << e.y;

    // The same ring in local metres: 7 - 2 * 12 / 5 = 2.2 and 3 - 5 * 5 / 12 = 3 - 25 / 12. Its
    // area away from the large offsets is the reference.
    TPolygonGeometry local(
        {{3 + 5.0 * 5 / 17, 0}, {3 + 5.0 * 15 / 17, 10}, {4, 10}, {0, 8}, {0, 2.2}, {3 - 25.0 / 12, 0}});
    EXPECT_NEAR(TPolygonGeometry(v).ComputeArea(), local.ComputeArea(), 1e-6);
}

TEST(TPolygonGeometry, OtherModesAndAreas)
{
    TRecordingSink unite, hole, xorSink;
    Square(0, 0, 10).CombineWithGeometry(Square(5, 0, 10), TCombineMode::Union, unite);
    ASSERT_EQ(unite.Figures.size(), 1u);
    // Two squares overlapping by half make a 15 × 10 rectangle. Collinear points where the
    // squares' edges met must not remain as vertices.
    EXPECT_EQ(unite.Figures[0].Vertices().size(), 4u); // a 15 x 10 rectangle, no stray vertices
    EXPECT_NEAR(TPolygonGeometry(unite.Figures[0].Vertices()).ComputeArea(), 150, 1e-9);

    Square(0, 0, 10).CombineWithGeometry(Square(2, 2, 2), TCombineMode::Exclude, hole);
    // A square that lies wholly inside leaves a hole, and the hole is written as a second figure.
    EXPECT_EQ(hole.Figures.size(), 2u); // outline and hole

    Square(0, 0, 10).CombineWithGeometry(Square(5, 5, 10), TCombineMode::Xor, xorSink);
    double area = 0;
    for (const auto& f : xorSink.Figures) area += TPolygonGeometry(f.Vertices()).ComputeArea();
    // Xor keeps 100 + 100 - 2 × 25 = 150, summed over all the figures it writes.
    EXPECT_NEAR(area, 150, 1e-9);
}

TEST(TPolygonGeometry, AreaAndContainment)
{
    const TPolygonGeometry clockwise({{0, 0}, {0, 4}, {3, 4}, {3, 0}});
    // Clockwise vertices still give the positive area 3 × 4 = 12.
    EXPECT_NEAR(clockwise.ComputeArea(), 12, 1e-12);
    const TPolygonGeometry bowTie({{0, 0}, {2, 2}, {2, 0}, {0, 2}}); // crosses itself: two triangles
    // The crossing outline is counted as two triangles of area 1 each, so the total is 2, not 0.
    EXPECT_NEAR(bowTie.ComputeArea(), 2, 1e-12);
    EXPECT_DOUBLE_EQ(TPolygonGeometry().ComputeArea(), 0);

    const TPolygonGeometry far = Square(3500000, 5600000, 1);
    EXPECT_TRUE(far.FillContainsPoint({3500000.5, 5600000.5}));
    // Containment is still exact for a unit square at coordinates in the millions: 0.01 past the
    // right edge is outside.
    EXPECT_FALSE(far.FillContainsPoint({3500001.01, 5600000.5}));
    EXPECT_FALSE(TPolygonGeometry().FillContainsPoint({0, 0}));
}

TEST(TPolygonGeometry, CompareTellsContainment)
{
    EXPECT_EQ(Square(2, 2, 1).CompareWithGeometry(Square(0, 0, 10)), TGeometryRelation::IsContained);
    EXPECT_EQ(Square(0, 0, 10).CompareWithGeometry(Square(2, 2, 1)), TGeometryRelation::Contains);
    EXPECT_EQ(Square(0, 0, 10).CompareWithGeometry(Square(5, 5, 10)), TGeometryRelation::Overlap);
}

// Signed area of what a combination wrote, taken near origin: the result's rings
// keep their inside on the left, so holes take their area off.
double ResultArea(const TRecordingSink& sink, TPointD origin)
{
    // Each vertex is taken relative to the origin before the cross products, so large coordinates
    // are not multiplied together.
    double twice = 0;
    for (const TRecordingSink::TFigure& f : sink.Figures) {
        const std::vector<TPointD> v = f.Vertices();
        for (size_t i = 0; i < v.size(); ++i) {
            const TPointD p{v[i].x - origin.x, v[i].y - origin.y};
            const TPointD q{v[(i + 1) % v.size()].x - origin.x, v[(i + 1) % v.size()].y - origin.y};
            twice += p.x * q.y - p.y * q.x;
        }
    }
    return twice / 2;
}

// The first vertex of a serves as the origin, which keeps the summed terms small for georeferenced
// shapes.
double CombinedArea(const std::vector<TPointD>& a, const std::vector<TPointD>& b, TCombineMode mode)
{
    TRecordingSink sink;
    TPolygonGeometry(a).CombineWithGeometry(TPolygonGeometry(b), mode, sink);
    return ResultArea(sink, a.front());
}

std::vector<TPointD> Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Cases where outlines meet other than by crossing: a corner on an edge, edges along
// each other, corners on corners, one inside the other. Areas by hand; the
// intersection never exceeds the smaller region.
TEST(TPolygonGeometry, CombinationsWhereOutlinesTouchOrRunAlongEachOther)
{
    // Expected areas for one pair: the intersection, the union, each region without the other, and
    // A's relation to B.
    struct TCase {
        const char* Name;
        std::vector<TPointD> A, B;
        double Intersect, Union, AWithoutB, BWithoutA;
        TGeometryRelation Relation; // of A to B
    };
    // The cell area is 24.192 squared, because each side of GridCell spans -2.096 - (-26.288).
    const double cell = 24.192 * 24.192, triangle = 1.7979642419587236, overlap = GridCellOverlap();
    const TCase cases[] = {
        {"cell corner on the triangle's diagonal",
         Rect(0, 0, 10, 10),
         {{-3, -3}, {1, -3}, {1, 1}},
         0.5,
         107.5,
         99.5,
         7.5,
         TGeometryRelation::Overlap},
        {"grid cell corner on a mesh triangle's diagonal", GridCell, MeshTriangle, overlap,
         cell + triangle - overlap, cell - overlap, triangle - overlap, TGeometryRelation::Overlap},
        {"diagonal through a corner, crossing",
         Rect(0, 0, 2, 2),
         {{1, 1}, {3, 1}, {3, 3}},
         0.5,
         5.5,
         3.5,
         1.5,
         TGeometryRelation::Overlap},
        {"triangle corner on an edge from outside",
         Rect(0, 0, 2, 2),
         {{1, 2}, {2, 4}, {0, 4}},
         0,
         6,
         4,
         2,
         TGeometryRelation::Disjoint},
        {"corner on corner", Rect(0, 0, 2, 2), Rect(2, 2, 4, 4), 0, 8, 4, 4, TGeometryRelation::Disjoint},
        {"whole edge shared", Rect(0, 0, 2, 2), Rect(2, 0, 4, 2), 0, 8, 4, 4, TGeometryRelation::Disjoint},
        {"part of an edge shared", Rect(0, 0, 4, 2), Rect(2, -2, 6, 0), 0, 16, 8, 8,
         TGeometryRelation::Disjoint},
        {"edges along each other, overlapping", Rect(0, 0, 4, 2), Rect(2, 0, 6, 2), 4, 12, 4, 4,
         TGeometryRelation::Overlap},
        {"inside along two edges",
         Rect(0, 0, 10, 10),
         {{0, 0}, {4, 0}, {0, 4}},
         8,
         100,
         92,
         0,
         TGeometryRelation::Contains},
        {"inside, touching nowhere",
         Rect(0, 0, 10, 10),
         {{2, 2}, {6, 2}, {2, 6}},
         8,
         100,
         92,
         0,
         TGeometryRelation::Contains},
        {"equal, wound the other way",
         Rect(0, 0, 3, 3),
         {{0, 3}, {3, 3}, {3, 0}, {0, 0}},
         9,
         9,
         0,
         0,
         TGeometryRelation::IsContained},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The tolerance scales with the union, so large and small cases are held to the same
        // relative error.
        const double tol = 1e-9 * c.Union;
        const double smaller =
            std::min(TPolygonGeometry(c.A).ComputeArea(), TPolygonGeometry(c.B).ComputeArea());
        // Each pair also runs with A and B swapped. Intersect, union and xor must not change;
        // exclude then expects B without A.
        for (bool swapped : {false, true}) {
            const std::vector<TPointD>& a = swapped ? c.B : c.A;
            const std::vector<TPointD>& b = swapped ? c.A : c.B;
            const double intersect = CombinedArea(a, b, TCombineMode::Intersect);
            EXPECT_NEAR(intersect, c.Intersect, tol) << swapped;
            // The intersection may never exceed the smaller region. This catches the whole-cell
            // result as well as an overlap that is slightly off.
            EXPECT_LE(intersect, smaller + tol) << swapped;
            EXPECT_NEAR(CombinedArea(a, b, TCombineMode::Union), c.Union, tol) << swapped;
            EXPECT_NEAR(CombinedArea(a, b, TCombineMode::Xor), c.AWithoutB + c.BWithoutA, tol) << swapped;
            EXPECT_NEAR(CombinedArea(a, b, TCombineMode::Exclude), swapped ? c.BWithoutA : c.AWithoutB, tol)
                << swapped;
        }
        // The relation is checked only as A to B. Equal regions wound the opposite way report
        // IsContained.
        EXPECT_EQ(TPolygonGeometry(c.A).CompareWithGeometry(TPolygonGeometry(c.B)), c.Relation);
    }
}

} // namespace
