/*
 * Checks the path, ellipse, rectangle, rounded-rectangle and transformed geometries against
 * points, areas, bounds and relations worked out by hand. Each path is built through the sink its
 * Open returns: BeginFigure, lines, EndFigure, then Close, whose result tells whether the calls
 * came in that order. Combination and simplification write into another path's sink or into a
 * recording sink, and the tests read the result back as area, vertices or recorded calls. The grid
 * cell and mesh triangle from GridCellShapes.h test a combination where the outlines touch only
 * but for rounding.
 */
#include "gfx/D2DGeometry.h"

#include "GridCellShapes.h"
#include "RecordingSink.h"
#include "gfx/D2DResources.h"
#include "gfx/GfxError.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Begins the figure at the first point and adds every later point as a line, so the list must not
// be empty. The Close result is checked here, so any sink misuse fails the calling test. Closed
// and filled go to EndFigure and BeginFigure; the defaults give a filled, closed polygon.
TD2PathGeometryPtr Polygon(std::initializer_list<D2D_POINT_2F> points, bool closed = true, bool filled = true)
{
    auto path = TD2PathGeometry::Create();
    TD2GeometrySink& sink = path->Open();
    sink.BeginFigure(*points.begin(), filled);
    for (auto it = points.begin() + 1; it != points.end(); ++it) sink.AddLine(*it);
    sink.EndFigure(closed);
    EXPECT_TRUE(sink.Close());
    return path;
}

TEST(D2DPathGeometry, FillContainsPointInsideATriangleOnly)
{
    const auto triangle = Polygon({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_TRUE(triangle->FillContainsPoint({2, 2}));
    // (8, 8) lies beyond the hypotenuse x + y = 10, so it is outside even though it is inside the
    // bounding box.
    EXPECT_FALSE(triangle->FillContainsPoint({8, 8}));
    EXPECT_FALSE(triangle->FillContainsPoint({-1, 2}));
    EXPECT_EQ(triangle->GetFigureCount(), 1u);
    // Three points give two added lines, and the count is 2: the edge that closes the figure is
    // not counted as a segment.
    EXPECT_EQ(triangle->GetSegmentCount(), 2u);
}

TEST(D2DPathGeometry, FillContainsPointUnderAWorldTransform)
{
    const auto square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The point is translated first and then scaled, so (x, y) maps to ((x + 100) * 2, y * 2); for
    // example (2.5, 2.5) becomes (205, 5).
    const auto shift = D2D_MATRIX_3X2_F::Translation(100, 0) * D2D_MATRIX_3X2_F::Scale(2, 2);
    EXPECT_TRUE(square->FillContainsPoint({205, 5}, shift)); // (2.5, 2.5) before the transform
    EXPECT_FALSE(square->FillContainsPoint({5, 5}, shift));
    // A zero scale has no inverse, so no point can be mapped back into the square, and the test
    // expects false.
    EXPECT_FALSE(square->FillContainsPoint({5, 5}, D2D_MATRIX_3X2_F::Scale(0, 0))); // not invertible
}

TEST(D2DPathGeometry, StrokeContainsPointNearTheLineOnly)
{
    const auto line = Polygon({{0, 0}, {100, 0}}, false, false);
    // A stroke width of 4 reaches 2 on each side of the line, so 1.5 is inside and 2.5 is outside.
    EXPECT_TRUE(line->StrokeContainsPoint({50, 1.5f}, 4));
    EXPECT_FALSE(line->StrokeContainsPoint({50, 2.5f}, 4));
    EXPECT_FALSE(line->StrokeContainsPoint({101, 0}, 4)); // flat caps end at the point
    const auto round = CreateStrokeStyle(TD2StrokeStyleProperties{TD2CapStyle::Round, TD2CapStyle::Round});
    // Round caps reach past the end by half the width (2), so a point 1 unit beyond the end at x =
    // 100 is now hit.
    EXPECT_TRUE(line->StrokeContainsPoint({101, 0}, 4, round.get()));
    // The stroke is widened before the transform: twice the scale, twice the width.
    EXPECT_TRUE(line->StrokeContainsPoint({100, 3.5f}, 4, nullptr, D2D_MATRIX_3X2_F::Scale(2, 2)));
}

TEST(D2DPathGeometry, HollowFiguresDoNotFillButOpenFilledOnesDo)
{
    // Closed but not filled: the outline can be hit, but the inside cannot.
    const auto hollow = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, false);
    EXPECT_FALSE(hollow->FillContainsPoint({5, 5}));
    EXPECT_TRUE(hollow->StrokeContainsPoint({5, 0}, 1));
    const auto open = Polygon({{0, 0}, {10, 0}, {10, 10}}, false, true);
    EXPECT_TRUE(open->FillContainsPoint({8, 2}));
    EXPECT_FALSE(open->StrokeContainsPoint({5, 5}, 1)); // the closing edge is not stroked
}

TEST(D2DPathGeometry, BoundsFollowTheTransformAndAreEmptyWithoutFigures)
{
    const auto square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto m = D2D_MATRIX_3X2_F::Translation(5, 7);
    // Translating by (5, 7) moves both corners of the bounds: (0, 0)-(10, 10) becomes (5, 7)-(15,
    // 17).
    EXPECT_EQ(square->GetBounds(&m), D2D1RectF(5, 7, 15, 17));
    auto empty = TD2PathGeometry::Create();
    empty->Open().Close();
    const D2D_RECT_F b = empty->GetBounds();
    // A path with no figures gives inverted bounds, with left greater than right, not a zero-sized
    // rectangle at the origin. Code that reads these bounds has to test for that.
    EXPECT_GT(b.left, b.right);
}

TEST(D2DPathGeometry, OpeningTwiceThrowsAndMisuseFailsClose)
{
    auto path = TD2PathGeometry::Create();
    TD2GeometrySink& sink = path->Open();
    // A second Open while the first sink is still open throws; the first sink stays usable.
    EXPECT_THROW(path->Open(), EGfxError);
    sink.AddLine({1, 1}); // no figure begun
    // A line with no figure begun makes Close fail, and nothing is added to the path.
    EXPECT_FALSE(sink.Close());
    EXPECT_EQ(path->GetFigureCount(), 0u);

    auto unfinished = TD2PathGeometry::Create();
    TD2GeometrySink& s2 = unfinished->Open();
    s2.BeginFigure(D2D_POINT_2F{0, 0}, true);
    s2.AddLine({1, 0});
    // A figure that was begun but never ended also makes Close report failure.
    EXPECT_FALSE(s2.Close()); // figure never ended
}

TEST(D2DEllipseGeometry, NodeCircleContainsPointsWithinItsRadius)
{
    // With radius 4 around (10, 20), (13, 20) is 3 away and inside, and (15, 20) is 5 away and
    // outside.
    const auto node = TD2EllipseGeometry::Create(D2D1Ellipse({10, 20}, 4, 4));
    EXPECT_TRUE(node->FillContainsPoint({13, 20}));
    EXPECT_FALSE(node->FillContainsPoint({15, 20}));
    EXPECT_NEAR(node->ComputeArea(), 3.14159265 * 16, 0.05);
}

TEST(D2DRectangleGeometry, ReversedCornersStillMakeTheRectangle)
{
    // Top 10 and bottom 0 are given in reverse; the rectangle still covers 20 × 10 = 200 and
    // reports normalized bounds.
    const auto cell = TD2RectangleGeometry::Create(D2D1RectF(0, 10, 20, 0));
    EXPECT_TRUE(cell->FillContainsPoint({5, 5}));
    EXPECT_NEAR(cell->ComputeArea(), 200, 1e-9);
    EXPECT_EQ(cell->GetBounds(), D2D1RectF(0, 0, 20, 10));
}

TEST(D2DRoundedRectangleGeometry, CornersAreCutOff)
{
    // (0.5, 0.5) lies in the square's corner but outside the quarter circle of radius 5, so the
    // rounding cut it off.
    const auto r = TD2RoundedRectangleGeometry::Create(D2D1RoundedRect(D2D1RectF(0, 0, 20, 20), 5, 5));
    EXPECT_TRUE(r->FillContainsPoint({10, 1}));
    EXPECT_FALSE(r->FillContainsPoint({0.5f, 0.5f}));
}

TEST(D2DTransformedGeometry, MovesItsSourceAndKeepsIt)
{
    const auto square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto moved = TD2TransformedGeometry::Create(square, D2D_MATRIX_3X2_F::Translation(50, 0));
    EXPECT_TRUE(moved->FillContainsPoint({55, 5}));
    EXPECT_FALSE(moved->FillContainsPoint({5, 5}));
    // The transformed geometry returns the very source pointer it was given.
    EXPECT_EQ(moved->GetSourceGeometry(), square);
}

// One relation case: the instance geometry, the input compared with it, and the relation the
// instance is expected to report.
struct TRelationCase {
    const char* name;
    D2D_RECT_F instance;
    D2D_RECT_F input;
    TGeometryRelation expected;
};

TEST(D2DGeometry, CompareWithGeometryTellsTheRelation)
{
    // Rectangles that share only an edge count as disjoint. "inside" reads from the instance's
    // side: the instance is contained in the input.
    const TRelationCase cases[] = {
        {"apart", D2D1RectF(0, 0, 10, 10), D2D1RectF(20, 20, 30, 30), TGeometryRelation::Disjoint},
        {"touching", D2D1RectF(0, 0, 10, 10), D2D1RectF(10, 0, 20, 10), TGeometryRelation::Disjoint},
        {"inside", D2D1RectF(2, 2, 4, 4), D2D1RectF(0, 0, 10, 10), TGeometryRelation::IsContained},
        {"around", D2D1RectF(0, 0, 10, 10), D2D1RectF(2, 2, 4, 4), TGeometryRelation::Contains},
        {"crossing", D2D1RectF(0, 0, 10, 10), D2D1RectF(5, 5, 15, 15), TGeometryRelation::Overlap},
    };
    for (const TRelationCase& c : cases) {
        const auto a = TD2RectangleGeometry::Create(c.instance);
        const auto b = TD2RectangleGeometry::Create(c.input);
        EXPECT_EQ(a->CompareWithGeometry(*b), c.expected) << c.name;
    }
    // The input is placed by its transform before comparing.
    const auto a = TD2RectangleGeometry::Create(D2D1RectF(0, 0, 10, 10));
    // The transform applies to the input, so the rectangle compared with itself moved 100 to the
    // right is disjoint.
    EXPECT_EQ(a->CompareWithGeometry(*a, D2D_MATRIX_3X2_F::Translation(100, 0)), TGeometryRelation::Disjoint);
}

TEST(D2DGeometry, CombineWritesIntoAPathWhoseAreaAndOutlineCanBeRead)
{
    const auto cell = TD2RectangleGeometry::Create(D2D1RectF(0, 0, 10, 10));
    const auto triangle = Polygon({{5, 5}, {15, 5}, {5, 15}});
    auto result = TD2PathGeometry::Create();
    TD2GeometrySink& sink = result->Open();
    cell->CombineWithGeometry(*triangle, TCombineMode::Intersect, {}, 0.01f, sink);
    ASSERT_TRUE(sink.Close());
    // Within the cell the triangle's long side only touches the corner (10, 10), so the
    // overlap is the square (5, 5)-(10, 10).
    EXPECT_NEAR(result->ComputeArea(), 25, 1e-9);
    TRecordingSink outline;
    const auto m = D2D_MATRIX_3X2_F::Translation(1000, 0);
    // The outline is simplified under a translation of 1000, so each expected corner of the
    // 25-unit square is shifted by x + 1000.
    result->Simplify(TGeometrySimplification::Lines, &m, 0.001f, outline);
    ASSERT_EQ(outline.Figures.size(), 1u);
    // All three lines after the start point arrive in a single AddLines call, which gives four
    // vertices in total.
    EXPECT_EQ(outline.Figures[0].AddLinesCalls, 1);
    const std::vector<TPointD> vertices = outline.Figures[0].Vertices();
    EXPECT_EQ(vertices.size(), 4u);
    for (TPointD corner : {TPointD{1005, 5}, TPointD{1010, 5}, TPointD{1010, 10}, TPointD{1005, 10}})
        EXPECT_TRUE(HasVertex(vertices, corner, 1e-4)) << corner.x << ", " << corner.y;
}

// A path of straight lines through points in double precision, as the groundwater
// intersection writes its cells and triangles.
TD2PathGeometryPtr PathOf(const std::vector<TPointD>& points)
{
    // Uses the double-precision BeginFigure and AddLines, so the coordinates are not rounded to
    // float on the way in. The list needs at least one point.
    auto path = TD2PathGeometry::Create();
    TD2GeometrySink& sink = path->Open();
    sink.BeginFigure(points.front(), true);
    sink.AddLines(points.data() + 1, static_cast<unsigned>(points.size() - 1));
    sink.EndFigure(true);
    EXPECT_TRUE(sink.Close());
    return path;
}

// A corner of the instance on the input's diagonal edge (exactly, once placed by the
// input's transform; and but for rounding, as a groundwater cell and a mesh
// triangle), and a circle touching the square it lies in: areas by hand.
TEST(D2DGeometry, CombineWhereOutlinesTouch)
{
    // The triangle moved by (-3, -3) has corners (-3, -3), (1, -3) and (1, 1), and its diagonal y
    // = x runs through the square's corner (0, 0). Inside the square only x in [0, 1], y <= x
    // remains, which is 0.5. Union is 100 + 8 - 0.5 = 107.5, exclude is 99.5, and xor is 107.
    const auto square = TD2RectangleGeometry::Create(D2D1RectF(0, 0, 10, 10));
    const auto triangle = Polygon({{0, 0}, {4, 0}, {4, 4}});
    const auto place = D2D_MATRIX_3X2_F::Translation(-3, -3);
    const auto cell = PathOf(GridCell), meshTriangle = PathOf(MeshTriangle);
    const auto circle = TD2EllipseGeometry::Create(D2D1Ellipse({5, 5}, 5, 5));
    // Each side of the grid cell spans -2.096 - (-26.288) = 24.192, so its area is that value
    // squared.
    const double overlap = GridCellOverlap(), cellArea = 24.192 * 24.192;
    const struct {
        const char* Name;
        const TD2Geometry& Instance;
        const TD2Geometry& Input;
        D2D_MATRIX_3X2_F Transform;
        TCombineMode Mode;
        double Area, Tolerance;
    } cases[] = {
        {"corner on the diagonal, intersect", *square, *triangle, place, TCombineMode::Intersect, 0.5, 1e-9},
        {"corner on the diagonal, union", *square, *triangle, place, TCombineMode::Union, 107.5, 1e-9},
        {"corner on the diagonal, exclude", *square, *triangle, place, TCombineMode::Exclude, 99.5, 1e-9},
        {"corner on the diagonal, xor", *square, *triangle, place, TCombineMode::Xor, 107, 1e-9},
        {"grid cell and mesh triangle, intersect",
         *cell,
         *meshTriangle,
         {},
         TCombineMode::Intersect,
         overlap,
         1e-9},
        {"grid cell and mesh triangle, exclude",
         *cell,
         *meshTriangle,
         {},
         TCombineMode::Exclude,
         cellArea - overlap,
         1e-9},
        {"circle touching its square, intersect",
         *square,
         *circle,
         {},
         TCombineMode::Intersect,
         25 * std::numbers::pi,
         0.01},
        {"circle touching its square, exclude",
         *square,
         *circle,
         {},
         TCombineMode::Exclude,
         100 - 25 * std::numbers::pi,
         0.01},
    };
    for (const auto& c : cases) {
        auto result = TD2PathGeometry::Create();
        TD2GeometrySink& sink = result->Open();
        // The tolerance of 0.01 given to the combination is why the circle cases allow an area
        // error of 0.01 against 25π.
        c.Instance.CombineWithGeometry(c.Input, c.Mode, c.Transform, 0.01f, sink);
        ASSERT_TRUE(sink.Close()) << c.Name;
        EXPECT_NEAR(result->ComputeArea(), c.Area, c.Tolerance) << c.Name;
    }
}

TEST(D2DGeometry, SimplifyKeepsCurvesOrFlattensThem)
{
    const auto circle = TD2EllipseGeometry::Create(D2D1Ellipse({0, 0}, 10, 10));
    TRecordingSink curves, lines;
    circle->Simplify(TGeometrySimplification::CubicsAndLines, nullptr, 0.25f, curves);
    circle->Simplify(TGeometrySimplification::Lines, nullptr, 0.25f, lines);
    ASSERT_EQ(curves.Figures.size(), 1u);
    // The curve form keeps the circle as four quarter arcs, 12 entries in Beziers, and marks the
    // figure closed.
    EXPECT_EQ(curves.Figures[0].Beziers.size(), 12u); // four quarter arcs
    EXPECT_TRUE(curves.Figures[0].Closed);
    ASSERT_EQ(lines.Figures.size(), 1u);
    EXPECT_TRUE(lines.Figures[0].Beziers.empty());
    EXPECT_GT(lines.Figures[0].Lines.size(), 8u);
    // Flattened at a tolerance of 0.25, every line vertex still lies within 0.05 of the radius 10.
    for (TPointD p : lines.Figures[0].Lines) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 0.05);
    EXPECT_EQ(lines.FillMode, fmAlternate);
    EXPECT_FALSE(lines.Closed); // closing the sink is the caller's business
}

} // namespace
