// The temperature surface: its projection, the triangles it draws, the list of
// saved fields and reading them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "ScriptedPrompter.h"
#include "model/base/KPError.h"
#include "ui/results/Delaunay.h"
#include "ui/results/SurfaceForm.h"
#include "ui/results/SurfaceProjection.h"
#include "ui/results/SurfaceView.h"
#include "tests/TestFiles.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The middle of the box maps to the middle of the 400 × 300 viewport, (200, 150).
TEST(SurfaceProjection, CentreStaysHeightRisesZoomScalesAndResetRestores)
{
    TSurfaceProjection p;
    p.SetBox(0, 100, 5, 15, 0, 50);
    p.SetViewport(QRectF(0, 0, 400, 300));
    const QPointF centre = p.Map(50, 10, 25).Screen;
    EXPECT_NEAR(centre.x(), 200, 1e-9);
    EXPECT_NEAR(centre.y(), 150, 1e-9);
    // Warmer is higher on the screen.
    EXPECT_LT(p.Map(50, 15, 25).Screen.y(), p.Map(50, 5, 25).Screen.y());
    // Level view from the front without perspective: x runs left to right,
    // the far side lies deeper.
    p.SetRotation(0);
    p.SetElevation(360);
    p.SetPerspective(0);
    EXPECT_LT(p.Map(0, 10, 25).Screen.x(), p.Map(100, 10, 25).Screen.x());
    EXPECT_NEAR(p.Map(0, 10, 25).Screen.y(), 150, 1e-9);
    EXPECT_GT(p.Map(50, 10, 50).Depth, p.Map(50, 10, 0).Depth);
    const double half = p.Map(100, 10, 25).Screen.x() - 200;
    // Going to zoom 120 must exactly double the right edge's offset from the centre, so screen
    // size scales linearly with zoom.
    p.SetZoom(120);
    EXPECT_NEAR(p.Map(100, 10, 25).Screen.x() - 200, 2 * half, 1e-9);
    p.SetRotation(-30);
    // Rotation wraps into 0 to 359: -30 reads back as 330.
    EXPECT_EQ(p.Rotation(), 330);
    p.Reset();
    // Reset restores the default view, not the values set before it.
    EXPECT_EQ(p.Rotation(), 327);
    EXPECT_EQ(p.Elevation(), 352);
    EXPECT_EQ(p.Zoom(), 60);
}

TEST(Delaunay, SquareGivesTwoTrianglesAndDegenerateInputNone)
{
    // x and y coordinates are passed as separate lists; the four corners of a unit square give two
    // triangles.
    const auto square = DelaunayTriangulate({0, 1, 1, 0}, {0, 0, 1, 1});
    ASSERT_EQ(square.size(), 2u);
    for (const TTriangle& t : square) {
        EXPECT_NE(t[0], t[1]);
        EXPECT_NE(t[1], t[2]);
    }
    // A repeated point and a NaN are left out.
    EXPECT_EQ(DelaunayTriangulate({0, 1, 1, 0, 1, NAN}, {0, 0, 1, 1, 1, 0}).size(), 2u);
    // Points on one line and a pair of points span no area, so no triangles result.
    EXPECT_TRUE(DelaunayTriangulate({0, 1, 2, 3}, {0, 1, 2, 3}).empty());
    EXPECT_TRUE(DelaunayTriangulate({0, 1}, {0, 0}).empty());
    // A 5 × 5 grid of unit squares: 32 triangles covering area 16.
    std::vector<double> xs, ys;
    // 25 nodes at integer coordinates 0 to 4 span 4 × 4 unit squares, each split in two: 32
    // triangles of area 1/2, 16 in all.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            xs.push_back(i);
            ys.push_back(j);
        }
    const auto grid = DelaunayTriangulate(xs, ys);
    double area = 0;
    for (const TTriangle& t : grid) {
        // Half the cross product of two edges is the signed area; every triangle must be
        // counter-clockwise, so it is positive.
        const double a = ((xs[t[1]] - xs[t[0]]) * (ys[t[2]] - ys[t[0]]) - (ys[t[1]] - ys[t[0]]) * (xs[t[2]] - xs[t[0]])) / 2;
        EXPECT_GT(a, 0);
        area += a;
    }
    EXPECT_EQ(grid.size(), 32u);
    EXPECT_NEAR(area, 16, 1e-9);
}

// Scattered points in no order, some on one vertical line (the sweep meets
// them together), checked against the definition: no point inside any
// triangle's circumcircle, and the triangles cover the convex hull.
TEST(Delaunay, ScatteredPointsGiveEmptyCirclesCoveringTheHull)
{
    std::vector<double> xs, ys;
    // A fixed seed keeps the same 1500 points on every run; each value takes the top 24 bits of
    // the state, scaled into [0, 1).
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 1500; ++i) {
        // Every 50th point has x = 30, so 30 points share that vertical line.
        xs.push_back(i % 50 == 0 ? 30.0 : 100 * next());
        ys.push_back(60 * next());
    }
    const auto tris = DelaunayTriangulate(xs, ys);
    double area = 0;
    for (const TTriangle& t : tris) {
        const double ax = xs[t[0]], ay = ys[t[0]], bx = xs[t[1]], by = ys[t[1]], cx = xs[t[2]], cy = ys[t[2]];
        const double a = ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) / 2;
        ASSERT_GT(a, 0);
        area += a;
        // d is four times the triangle's signed area, so it is non-zero once the area check above
        // has passed.
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
        const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
        // Every point must lie on or outside the circumcircle; the relative tolerance allows for
        // points on the circle.
        for (std::size_t k = 0; k < xs.size(); ++k)
            ASSERT_GE((xs[k] - ux) * (xs[k] - ux) + (ys[k] - uy) * (ys[k] - uy), r2 * (1 - 1e-9)) << k;
    }
    // The hull by the monotone chain.
    std::vector<std::pair<double, double>> p;
    for (std::size_t k = 0; k < xs.size(); ++k) p.emplace_back(xs[k], ys[k]);
    // Sorting by x and then y lets one pass build the lower hull; the pass after the reverse
    // builds the upper hull.
    std::sort(p.begin(), p.end());
    auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<double, double>> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t base = hull.size();
        for (const auto& q : p) {
            while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), q) <= 0) hull.pop_back();
            hull.push_back(q);
        }
        // The last point of each pass starts the other pass, so it is dropped once here.
        hull.pop_back();
        std::reverse(p.begin(), p.end());
    }
    double hullArea = 0;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        const auto& a = hull[k];
        const auto& b = hull[(k + 1) % hull.size()];
        // The shoelace sum over the counter-clockwise hull gives its positive area.
        hullArea += (a.first * b.second - b.first * a.second) / 2;
    }
    // No overlap; a few slivers along the hull may be left out (the far
    // triangle the points are inserted in is finite).
    EXPECT_LE(area, hullArea * (1 + 1e-12));
    EXPECT_GT(area, hullArea * (1 - 1e-4));
}

TEST(SurfaceView, UsesTheMeshWhenThePointsAreItsNodesElseTriangulates)
{
    TSurfaceView v;
    // The third triangle names node 9, which the four nodes do not have.
    v.SetMesh({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 9, 2}});
    // The points' X and Z match the mesh nodes, so the mesh triangles are used.
    v.SetPoints({{0, 10, 0}, {1, 11, 0}, {1, 12, 1}, {0, 13, 1}});
    EXPECT_TRUE(v.UsesMesh());
    EXPECT_EQ(v.Triangles().size(), 2u);  // the one naming node 9 is dropped
    // At x and z up to 2 the points no longer match the nodes, so the view triangulates the points
    // itself.
    v.SetPoints({{0, 10, 0}, {2, 11, 0}, {2, 12, 2}, {0, 13, 2}});
    EXPECT_FALSE(v.UsesMesh());
    EXPECT_EQ(v.Triangles().size(), 2u);
    // A mesh given while points are shown: they stay, drawn with its
    // triangles when they are its nodes.
    v.SetMesh({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 1, 2}});
    EXPECT_EQ(v.Points().size(), 4u);
    EXPECT_TRUE(v.UsesMesh());
    EXPECT_EQ(v.Triangles().size(), 1u);
    // With the same other two arguments, 0 and 0.1 share a colour while 0 and 10 differ, so the
    // palette is stepped.
    EXPECT_EQ(TSurfaceView::PaletteColor(0, 0, 10), TSurfaceView::PaletteColor(0.1, 0, 10));
    EXPECT_NE(TSurfaceView::PaletteColor(0, 0, 10), TSurfaceView::PaletteColor(10, 0, 10));
}

// All twelve month nodes exist even in an empty folder. After the refresh, January holds its two
// files sorted by name, short unpadded fields included, with 2 as the second column for the short
// one, and March holds one.
TEST(SurfaceForm, ListsDatedFilesByMonthSortedByName)
{
    QTemporaryDir dir;
    TSurfaceForm f;
    f.PopulateFilelist(dir.path(), QStringLiteral("run"));
    ASSERT_EQ(f.LVDataFiles->topLevelItemCount(), 12);
    EXPECT_EQ(f.LVDataFiles->topLevelItem(0)->text(0), QStringLiteral("Januar"));
    EXPECT_EQ(f.LVDataFiles->topLevelItem(0)->childCount(), 0);
    for (const char* name : {"run_2024_01_31_00_00.txt", "run_2_1_5_0_0.txt", "run_x_2024_03_01_00_00.txt",
                             "run.txt", "run_2024_13_01_00_00.txt", "other_2024_01_01_00_00.txt"})
        WriteFile(dir.filePath(QString::fromUtf8(name)), "1\t2\t3\n");
    // The refresh rereads the folder and prefix given to PopulateFilelist.
    f.BtnRefresh->click();
    QTreeWidgetItem* january = f.LVDataFiles->topLevelItem(0);
    ASSERT_EQ(january->childCount(), 2);
    EXPECT_EQ(january->child(0)->text(0), QStringLiteral("run_2024_01_31_00_00.txt"));
    EXPECT_EQ(january->child(1)->text(0), QStringLiteral("run_2_1_5_0_0.txt"));
    EXPECT_EQ(january->child(1)->text(1), QStringLiteral("2"));
    EXPECT_EQ(f.LVDataFiles->topLevelItem(2)->childCount(), 1);
}

TEST(SurfaceForm, LoadFileReadsDotDecimalsInGermanAndStopsAtABadLine)
{
    QTemporaryDir dir;
    TSurfaceForm f;
    f.PopulateFilelist(dir.path(), QStringLiteral("run"));
    // Each line holds x, z and the value, stored as X, Z and Y; dot decimals, CRLF line ends and a
    // trailing blank line are accepted, and three points not on one line give one triangle.
    WriteFile(dir.filePath(QStringLiteral("a.txt")), "1.5\t2.5\t10.25\r\n0\t0\t8\r\n3\t0\t9\r\n\r\n");
    f.LoadFile(QStringLiteral("a.txt"));
    const auto& pts = f.ChartSurface->Points();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].X, 1.5);
    EXPECT_EQ(pts[0].Y, 10.25);
    EXPECT_EQ(pts[0].Z, 2.5);
    EXPECT_EQ(f.ChartSurface->Triangles().size(), 1u);

    WriteFile(dir.filePath(QStringLiteral("b.txt")), "0\t0\t1\n1\t0\t2\n1,5\t1\t3\n");
    try {
        f.LoadFile(QStringLiteral("b.txt"));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zeile 3 der Datei"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("enthält keine drei Zahlen"))) << e.Message().toStdString();
    }
    EXPECT_EQ(f.ChartSurface->Points().size(), 2u);
    // The bounds of the model's reader hold here too: no temperature beyond
    // 1000 °C, no value that is not finite.
    for (const char* bad : {"0\t0\t1\n1\t0\t5000\n2\t0\t3\n", "0\t0\t1\ninf\t0\t2\n2\t0\t3\n"}) {
        SCOPED_TRACE(bad);
        WriteFile(dir.filePath(QStringLiteral("c.txt")), bad);
        try {
            f.LoadFile(QStringLiteral("c.txt"));
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zeile 2 der Datei"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Temperatur von -1000 bis 1000 °C")))
                << e.Message().toStdString();
        }
        EXPECT_EQ(f.ChartSurface->Points().size(), 1u);
    }
    // A missing file raises nothing and leaves the points from the previous load.
    f.LoadFile(QStringLiteral("missing.txt"));  // nothing happens
    EXPECT_EQ(f.ChartSurface->Points().size(), 1u);
    // A file of empty lines is told, not shown as an empty surface.
    WriteFile(dir.filePath(QStringLiteral("leer.txt")), "\n\r\n\n");
    try {
        f.LoadFile(QStringLiteral("leer.txt"));
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("enthält keine Zeile mit Werten")))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(f.ChartSurface->Points().empty());
}
