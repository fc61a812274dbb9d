// The plan while its view moves and when a hovered item changes: the mesh picture and
// the isotherms are shown moved until the view rests, and then look exactly as a plan
// painted afresh; a hover repaints only the items it changed; the mesh picture looks
// as the mesh drawn directly, at both pixel ratios, and stays small when zoomed in.

#include "PlanTestUtil.h"

#include "model/contours/MVContourObj.h"
#include "model/fe/NumNodes.h"

#include <algorithm>
#include <cmath>

namespace {

class TPlanMovingViewTest : public TPlanTest
{
protected:
    // A 60 m square of 6 × 6 cells, each cut into two triangles, with a warm middle.
    void GridMesh()
    {
        constexpr int n = 6;
        for (int r = 0; r <= n; ++r)
            for (int c = 0; c <= n; ++c) {
                FE().NodesList().Add(std::make_unique<TNode>(c * 10.0, r * 10.0));
                FE().GetNodes(FE().NodeCount() - 1)->SetFCustom(10 - std::hypot(c - 3.0, r - 3.0));
            }
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int a = r * (n + 1) + c;
                AddTriangle(a, a + 1, a + n + 2);
                AddTriangle(a, a + n + 2, a + n + 1);
            }
    }
    void Bind(TPlanView& V, const QTransform& T)
    {
        V.SetProject(Project.get());
        V.SetLayer(plNodes, true);
        V.ListViewMapItemChecked(plContours, true);
        V.Project()->Model()->WaitForContours();
        V.Mapping().SetTransform(T);
    }
    // The plan painted into a white control of 400 × 300 DIPs at the pixel ratio.
    static QImage PaintAt(TPlanView& V, int Ratio, const QImage* Under = nullptr, const QRectF& Clip = QRectF())
    {
        QImage image = Under ? *Under : QImage(400 * Ratio, 300 * Ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(Ratio);
        if (!Under) image.fill(Qt::white);
        QPainter painter(&image);
        if (!Clip.isNull()) painter.setClipRect(Clip);
        const float dpi = 96.0f * Ratio;
        TDirect2DCanvas canvas(dpi, dpi);
        canvas.Font().SetName(QStringLiteral("Liberation Sans"));
        canvas.Font().SetSize(8);
        canvas.BeginDraw(painter);
        V.MVPaintBoxD2Paint(canvas);
        canvas.EndDraw();
        return image;
    }
    static int WorstDifference(const QImage& A, const QImage& B, int* Differing = nullptr)
    {
        int worst = 0, differing = 0;
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
                differing += d > 0;
            }
        if (Differing) *Differing = differing;
        return worst;
    }
    const QTransform Start = QTransform::fromScale(0.3, 0.3) * QTransform::fromTranslate(100, 250);
};

TEST_F(TPlanMovingViewTest, PanAndZoomShowTheLayersMovedAndRestAsAFreshPaint)
{
    GridMesh();
    const struct {
        const char* Name;
        std::function<void(TPlanView&)> Move;
    } cases[] = {
        {"pan", [](TPlanView& v) {
             v.MVPaintBoxD2MouseDown(mbLeft, {}, 300, 20);
             v.MVPaintBoxD2MouseMove(TShiftState{ssLeft}, 307, 15);
             v.MVPaintBoxD2MouseMove(TShiftState{ssLeft}, 311, 12);
             v.MVPaintBoxD2MouseUp(mbLeft, {}, 311, 12);
         }},
        {"zoom", [](TPlanView& v) {
             v.MVPaintBoxD2MouseWheel({}, 120, QPoint(183, 141));
             v.MVPaintBoxD2MouseWheel({}, 120, QPoint(190, 120));
         }},
    };
    for (const int ratio : {1, 2})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << " at ratio " << ratio);
            Bind(*View, Start);
            ASSERT_GT(Model().ContourMap()->TheLines.Count(), 0);
            PaintAt(*View, ratio);
            c.Move(*View);
            EXPECT_TRUE(View->ViewMoving());
            const QImage moving = PaintAt(*View, ratio);
            EXPECT_TRUE(View->ContourLayer().LastPaintMoved());
            EXPECT_FALSE(View->ContourLayer().LastPaintRedrew());
            EXPECT_FALSE(View->MeshPicture().LastPaintRendered());
            // The still ground is moved as one picture, not composed again.
            EXPECT_FALSE(View->Backdrop().LastPaintComposed());

            View->SettleView();
            EXPECT_FALSE(View->ViewMoving());
            const QImage settled = PaintAt(*View, ratio);
            EXPECT_FALSE(View->ContourLayer().LastPaintMoved());

            // The same view painted by a plan that never moved.
            TPlanView fresh(nullptr);
            Bind(fresh, View->Mapping().Transform());
            const QImage full = PaintAt(fresh, ratio);
            int differing = 0;
            EXPECT_EQ(WorstDifference(settled, full, &differing), 0) << differing << " pixels differ";
            // While moving, the stand-in differs only where resampling and the uncovered
            // edges show.
            WorstDifference(moving, full, &differing);
            EXPECT_LT(differing, full.width() * full.height() / 4);
            fresh.SetProject(nullptr);
            View->SetProject(Project.get());  // the fresh plan took the project's conversions
        }
}

TEST_F(TPlanMovingViewTest, AHoverRepaintsOnlyTheItemsItChanged)
{
    GridMesh();
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        Bind(*View, QTransform::fromScale(0.4, 0.4) * QTransform::fromTranslate(20, 280));
        const QImage before = PaintAt(*View, ratio);
        EXPECT_TRUE(View->PendingRepaint().isNull());
        // Inside the lower-right triangle of the first cell, then of its neighbour.
        for (const QPoint at : {QPoint(52, 272), QPoint(92, 272)}) {
            const QImage under = PaintAt(*View, ratio);
            View->MVPaintBoxD2MouseMove({}, at.x(), at.y());
            ASSERT_NE(dynamic_cast<TD2Element*>(View->D2HoveredObj()), nullptr);
            const QRectF dirty = View->PendingRepaint();
            ASSERT_FALSE(dirty.isNull());
            EXPECT_LT(dirty.width() * dirty.height(), 400.0 * 300 / 10);
            const QImage partial = PaintAt(*View, ratio, &under, dirty.toAlignedRect());
            const QImage full = PaintAt(*View, ratio);
            // Outside the rectangle the new plan is the old one, pixel for pixel.
            const QRect inside(dirty.toAlignedRect().topLeft() * ratio, dirty.toAlignedRect().size() * ratio);
            int outside = 0;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    outside += !inside.contains(x, y) && full.pixel(x, y) != under.pixel(x, y);
            EXPECT_EQ(outside, 0);
            // Inside, the clipped paint blends a level or two differently at most.
            EXPECT_LE(WorstDifference(partial, full), 2);
        }
        int differing = 0;
        WorstDifference(before, PaintAt(*View, ratio), &differing);
        EXPECT_GT(differing, 0);  // the hover shows
        View->MVPaintBoxD2MouseMove({}, 399, 10);
    }
}

TEST_F(TPlanMovingViewTest, MeshPictureLooksAsTheMeshDrawnDirectly)
{
    GridMesh();
    const float opacity = GridOpacity;
    GridOpacity = 1;
    View->SetProject(Project.get());
    View->CreateGridBrushes();
    View->SetLayer(plNodes, true);
    for (const int ratio : {1, 2})
        for (const double zoom : {0.3, 1.7}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", zoom " << zoom);
            const QTransform view = QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(150.25, 200.5);
            View->Mapping().SetTransform(view);
            const QImage painted = PaintAt(*View, ratio);
            EXPECT_TRUE(View->MeshPicture().LastPaintRendered());
            QImage direct(painted.size(), QImage::Format_ARGB32_Premultiplied);
            direct.fill(Qt::white);
            {
                QPainter p(&direct);
                View->MeshPicture().Draw(p, view * QTransform::fromScale(ratio, ratio), View->MeshStyle());
            }
            // Above the scale bar, which only the plan draws.
            const QRect area(0, 0, painted.width(), painted.height() - 60 * ratio);
            int inked = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) inked += direct.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 1000);
            // Blending onto a transparent picture first and then onto the plan rounds
            // differently where translucent hairlines cross (at the nodes): a few
            // pixels by some levels, never the picture's place, scale or content.
            int off = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb a = painted.pixel(x, y), b = direct.pixel(x, y);
                    off += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                     std::abs(qBlue(a) - qBlue(b))}) > 8;
                }
            EXPECT_LT(off, inked / 100) << off << " of " << inked << " pixels differ";
        }
    GridOpacity = opacity;
}

TEST_F(TPlanMovingViewTest, ZoomedFarInThePictureCoversOnlyTheVisiblePart)
{
    GridMesh();
    View->SetProject(Project.get());
    // The 60 m mesh at 4000 DIPs per metre would be 2.4 million pixels square.
    View->Mapping().SetTransform(QTransform::fromScale(400, 400) * QTransform::fromTranslate(-100000, 100000));
    PaintAt(*View, 2);
    ASSERT_TRUE(View->MeshPicture().HasPicture());
    EXPECT_LE(View->MeshPicture().PictureBytes(), size_t(TPlanMeshPicture::MaxPixels * 4));
}

}  // namespace
