// The plan drawn off-screen for the picture export and the printout: size
// within the pixel budget, where the mesh lands, the layers drawn as the window
// draws them (label grounds, mesh colours, names and lines growing with the
// picture), the PNG file, and the plan left as it was.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QColor>
#include <QTemporaryDir>

#include "model/base/KPError.h"
#include "model/fe/NumModel.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumNodes.h"
#include "model/fe/NumElements.h"
#include "model/model/MainModelObj.h"
#include "model/run/MainLoopObj.h"
#include "model/time/TimeEngineObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "plan/PlanView.h"
#include "gfx/Colors.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanPicture.h"
#include "ui/mainwindow/PlanExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

bool Dark(QRgb C, int Below = 90)
{
    return QColor(C).lightness() < Below;
}

// Something clearly not white in the rectangle (clipped to the picture).
bool InkIn(const QImage& Image, const QRect& R)
{
    const QRect r = R & Image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(Image.pixel(x, y)).lightness() < 200) return true;
    return false;
}

class MapExport : public ::testing::Test {
protected:
    void Init(std::unique_ptr<TProject> P)
    {
        Project = std::move(P);
        View = std::make_unique<TPlanView>(nullptr);
        View->SetProject(Project.get());
    }
    void AddNode(double X, double Y)
    {
        Project->Model()->FieldModel()->NodesList().Add(std::make_unique<TNode>(X, Y));
    }
    // A rectangle [0, W] × [0, H] of Nx × Ny cells, two triangles each, whose
    // nodes hold Value(x, y) as the values shown.
    template <typename F>
    void AddMesh(int Nx, int Ny, double W, double H, F Value)
    {
        T2DTriangleTransient& fe = *Project->Model()->FieldModel();
        for (int j = 0; j <= Ny; ++j)
            for (int i = 0; i <= Nx; ++i) AddNode(W * i / Nx, H * j / Ny);
        for (int k = 0; k < fe.NodeCount(); ++k)
            fe.GetNodes(k)->SetFCustom(Value(fe.GetNodes(k)->X(), fe.GetNodes(k)->Y()));
        const int row = Nx + 1;
        auto triangle = [&fe](int A, int B, int C) {
            const std::array<int, 3> t{A, B, C};
            auto e = std::make_unique<TTransientTriangle>(fe.GetNodes(A), fe.GetNodes(B), fe.GetNodes(C), 1,
                                                          0, 1e30, 1);
            e->PresetNodeIndices(t);
            e->UpdateNodeIndices(&fe.NodesList());
            fe.ElementsList().Add(std::move(e));
        };
        for (int j = 0; j < Ny; ++j)
            for (int i = 0; i < Nx; ++i) {
                const int n = j * row + i;
                triangle(n, n + 1, n + row + 1);
                triangle(n, n + row + 1, n + row);
            }
    }
    // The pixel of world point P.
    QPoint Pixel(QPointF P) const
    {
        const QPointF e = View->WorldToExport(P);
        return QPoint(int(std::floor(e.x())), int(std::floor(e.y())));
    }
    // The project converts as the plan does.
    void ExpectPlanConversion()
    {
        const QPointF w(1234.5, 678.25);
        ASSERT_TRUE(Project->ConvertFunction());
        EXPECT_EQ(Project->ConvertFunction()(w), View->WorldToPlan(w));
    }
    void TearDown() override
    {
        View.reset();
        Project.reset();
    }

    std::unique_ptr<TProject> Project;
    std::unique_ptr<TPlanView> View;
};

} // namespace

TEST_F(MapExport, ExtentFillsThePixelBudget)
{
    Init(std::make_unique<TProject>());
    AddNode(1000, 2000);
    AddNode(1100, 2050);
    View->SetLayer(plGrid, false);
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    EXPECT_NEAR(bitmap.width(), 4096, 1);
    EXPECT_NEAR(bitmap.height(), 2048, 1);
    EXPECT_NEAR(View->Mapping().ExportScaleFactor(), 100.0 / 4096, 1e-9);
    // The extent's top-left corner is pixel (0, 0).
    const QPointF corner = View->WorldToExport(QPointF(1000, 2050));
    EXPECT_NEAR(corner.x(), 0, 1e-9);
    EXPECT_NEAR(corner.y(), 0, 1e-9);
    EXPECT_EQ(bitmap.pixelColor(10, 10), QColor(Qt::white));
    ExpectPlanConversion();
}

// Without a bullet the symbol is a circle of the probe's size around it; the name
// hangs below. Both are drawn in the picture's own frame, not from the plan's items.
TEST_F(MapExport, ProbesAreDrawnAtTheirPlace)
{
    Init(std::make_unique<TProject>());
    AddNode(0, 0);
    AddNode(40, 40);
    TBHE* bhe = Project->Model()->AddBHE();
    bhe->SetName(QStringLiteral("S1"));
    bhe->SetX(10);
    bhe->SetY(30);
    View->SetLayer(plGrid, false);
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    const QPoint p = Pixel(QPointF(10, 30));
    const double pxPerDip = PlanExportFrame(*View).Mapping.Transform().m11();
    const int r = int(BHESize * pxPerDip);
    EXPECT_TRUE(InkIn(bitmap, QRect(p.x() - r - 2, p.y() - 3, 5, 7))) << "left of the circle";
    EXPECT_TRUE(InkIn(bitmap, QRect(p.x() + r - 2, p.y() - 3, 5, 7))) << "right of the circle";
    EXPECT_TRUE(InkIn(bitmap, QRect(p.x() - 4 * r, p.y() + r, 8 * r, 6 * r))) << "the name";
    EXPECT_FALSE(InkIn(bitmap, QRect(p.x() + 10 * r, p.y() - 10 * r, 5 * r, 20 * r)));
}

TEST_F(MapExport, NothingWithoutMeshOrProject)
{
    QImage bitmap(3, 3, QImage::Format_RGB32);
    Init(nullptr);
    EXPECT_FALSE(RenderPlanToBitmap(*View, bitmap));
    Init(std::make_unique<TProject>());
    EXPECT_FALSE(RenderPlanToBitmap(*View, bitmap));
    EXPECT_EQ(bitmap.size(), QSize(3, 3));
}

// The picture has its own conversions and items: the project, the contour map and
// the plan's probe items convert as the plan does before and after.
TEST_F(MapExport, ThePlanIsTheSameAfterAnExport)
{
    Init(std::make_unique<TProject>());
    AddMesh(4, 4, 20, 20, [](double X, double) { return X / 4; });
    TBHE* bhe = Project->Model()->AddBHE();
    bhe->SetX(5);
    bhe->SetY(5);
    View->BuildBHEItems();
    View->ListViewMapItemChecked(plContours, true);
    Project->Model()->WaitForContours();
    const QRectF item = View->D2BHEsList().at(0)->Bounds();
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    ExpectPlanConversion();
    const QPointF w(3, 4);
    ASSERT_TRUE(Project->Model()->ContourMap()->ConvertFunction());
    EXPECT_EQ(Project->Model()->ContourMap()->ConvertFunction()(w), View->WorldToPlan(w));
    EXPECT_EQ(View->D2BHEsList().at(0)->Bounds(), item);
}

// A paused run: the plan cannot recompute its isotherms until the run is over, so an
// export that rebuilt them in export pixels would leave them there. The export draws
// its own lines; the plan's keep their points, and the picture shows isotherms.
TEST_F(MapExport, ExportWhilePausedLeavesThePlansIsothermsAlone)
{
    Init(std::make_unique<TProject>());
    T2DTriangleTransient& fe = *Project->Model()->FieldModel();
    const double xy[4][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    for (const auto& p : xy) AddNode(p[0], p[1]);
    for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        auto e = std::make_unique<TTransientTriangle>(fe.GetNodes(t[0]), fe.GetNodes(t[1]), fe.GetNodes(t[2]), 1, 0,
                                                      1e30, 1);
        e->PresetNodeIndices(t);
        e->UpdateNodeIndices(&fe.NodesList());
        fe.ElementsList().Add(std::move(e));
    }
    for (int k = 0; k < fe.NodeCount(); ++k) fe.GetNodes(k)->SetFCustom(2.0 * k);
    View->SetLayer(plGrid, false);
    View->SetLayer(plBHEs, false);
    View->ListViewMapItemChecked(plContours, true);
    Project->Model()->WaitForContours();
    TMVContourMap& map = *Project->Model()->ContourMap();
    ASSERT_GT(map.TheLines.Count(), 0);
    const auto points = [&map] {
        std::vector<std::vector<D2D_POINT_2F>> all;
        for (int i = 0; i < map.TheLines.Count(); ++i) all.push_back(map.Lines(i)->DPIPoints);
        return all;
    };
    const auto before = points();
    TTimeEngine& engine = Project->Model()->MainLoop()->TimeEngine();
    for (const bool paused : {true, false}) {
        engine.SetFinished(!paused);
        ASSERT_EQ(Project->Model()->RunActive(), paused);
        QImage bitmap;
        ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
        EXPECT_EQ(points(), before) << (paused ? "paused" : "finished");
        const QPointF w(3, 4);
        EXPECT_EQ(map.ConvertFunction()(w), View->WorldToPlan(w));
        bool dark = false;
        for (int y = 0; y < bitmap.height() && !dark; y += 4)
            for (int x = 0; x < bitmap.width() && !dark; x += 2) dark = bitmap.pixelColor(x, y).lightness() < 128;
        EXPECT_TRUE(dark) << "no isotherm in the picture";
    }
}

// A straight isotherm (values rising with x) in black: its label lies on a light
// ground with dark text, not in a dark box, and line and label have their window
// size in a view of PictureViewDips across the picture's longer side.
TEST_F(MapExport, IsothermLabelsAreLightWithDarkTextAndGrowWithThePicture)
{
    Init(std::make_unique<TProject>());
    AddMesh(7, 4, 100, 40, [](double X, double) { return X / 10; });
    TMVContourMap& map = *Project->Model()->ContourMap();
    map.LineStyles.Clear();
    map.SetLineColor(clBlack);
    map.SetZAutoDist(false);
    map.SetZDist(2.5);
    View->SetLayer(plGrid, false);
    View->SetLayer(plContours, true);
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    const double pxPerDip = PlanExportFrame(*View).Mapping.Transform().m11();
    // The level 5 runs down x = 50 m.
    const int xc = Pixel(QPointF(50, 0)).x();
    const int top = Pixel(QPointF(50, 38)).y(), bottom = Pixel(QPointF(50, 2)).y();
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        if (QColor(bitmap.pixel(xc, y)).lightness() > 200) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GE(first, 0) << "no label on the line";
    // Within the line's width, along the label: its ground and its text.
    const int half = int(2 * pxPerDip);
    int light = 0, dark = 0, all = 0;
    for (int y = first; y <= last; ++y)
        for (int x = xc - half; x <= xc + half; ++x, ++all) {
            const int l = QColor(bitmap.pixel(x, y)).lightness();
            light += l > 200;
            dark += l < 90;
        }
    EXPECT_GT(light, all / 4);
    EXPECT_GT(dark, all / 20);
    // The label is as long as its text in the 10 pt label font at picture size.
    EXPECT_GT(last - first, 10 * pxPerDip);
    // The line, away from its label: 5 DIPs of the picture wide, dark all across.
    const int y = Pixel(QPointF(50, 4)).y();
    int left = xc, right = xc;
    while (left > 0 && Dark(bitmap.pixel(left - 1, y))) --left;
    while (right + 1 < bitmap.width() && Dark(bitmap.pixel(right + 1, y))) ++right;
    EXPECT_NEAR(right - left + 1, 5 * pxPerDip, 3);
}

TEST_F(MapExport, ProbeNamesGrowWithThePicture)
{
    Init(std::make_unique<TProject>());
    AddNode(0, 0);
    AddNode(300, 200);
    TBHE* bhe = Project->Model()->AddBHE();
    bhe->SetName(QStringLiteral("Sonde 12"));
    bhe->SetX(150);
    bhe->SetY(100);
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    const double pxPerDip = PlanExportFrame(*View).Mapping.Transform().m11();
    const QPoint p = Pixel(QPointF(150, 100));
    const int r = int(std::ceil(BHESize * pxPerDip));
    int top = bitmap.height(), bottom = -1, left = bitmap.width(), right = -1;
    for (int y = p.y() + r + 2; y < p.y() + 12 * r; ++y)
        for (int x = p.x() - 12 * r; x <= p.x() + 12 * r; ++x)
            if (Dark(bitmap.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "no name below the probe";
    EXPECT_DOUBLE_EQ(pxPerDip, std::max(bitmap.width(), bitmap.height()) / PictureViewDips);
    // An 8 pt name: its capitals about 7.7 DIPs of the picture high, its width some 40.
    EXPECT_NEAR((bottom - top + 1) / pxPerDip, 7.7, 2);
    EXPECT_GT((right - left + 1) / pxPerDip, 30);
    // Centred under the probe.
    EXPECT_NEAR((left + right) / 2.0, p.x(), 2 * pxPerDip);
}

// The mesh as in the window: elements in their colour, edges black, the whole at
// the grid opacity over the white ground; no solid black.
TEST_F(MapExport, MeshKeepsItsColoursAndOpacity)
{
    Init(std::make_unique<TProject>());
    AddMesh(4, 2, 40, 20, [](double, double) { return 0.0; });
    View->SetLayer(plNodes, false);
    QImage bitmap;
    ASSERT_TRUE(RenderPlanToBitmap(*View, bitmap));
    const QColor fill = ColorToQColor(ElementColor);
    const auto blend = [](int Ground, int Colour) {
        return int(std::lround(Ground + (Colour - Ground) * GridOpacity));
    };
    // Inside the triangle (0, 0), (10, 0), (10, 5) and on the edge x = 10 between two elements.
    const QColor inside = bitmap.pixelColor(Pixel(QPointF(7, 1.5)));
    EXPECT_NEAR(inside.red(), blend(255, fill.red()), 3);
    EXPECT_NEAR(inside.green(), blend(255, fill.green()), 3);
    EXPECT_NEAR(inside.blue(), blend(255, fill.blue()), 3);
    const QPoint edge = Pixel(QPointF(10, 7.5));
    const QColor line = bitmap.pixelColor(edge.x(), edge.y());
    EXPECT_NEAR(line.lightness(), blend(255, 0), 12) << "edges black at the grid opacity";
    EXPECT_EQ(bitmap.pixelColor(Pixel(QPointF(27, 1.5))), inside) << "every element alike";
}

TEST_F(MapExport, PNGFile)
{
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(10, 200, 30));
    const QString file = dir.filePath(QStringLiteral("plan.png"));
    SavePlanPNG(picture, file);
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "png");
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(30, 20));
    EXPECT_TRUE(back.hasAlphaChannel());
    EXPECT_EQ(back.pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_THROW(SavePlanPNG(picture, dir.filePath(QStringLiteral("fehlt/plan.png"))), EKPError);
}
