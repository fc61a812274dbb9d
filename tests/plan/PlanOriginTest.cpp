// The plan far from world (0, 0) without a background map: probes typed in at
// survey coordinates, zone-prefixed UTM or Gauss-Krüger. The drawing layer keeps
// points and matrices in single precision, which resolves a plan coordinate of
// 3.2e8 DIPs (a zone-prefixed easting seen from world (0, 0)) only to 32 DIPs:
// boundary-condition dots, probe symbols and node items were drawn metres off
// the nodes of the mesh, and the mouse found the wrong ones. The plan's origin
// now follows its content, with the screen kept where it was.

#include "PlanTestUtil.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumNodes.h"
#include "plan/BHEField.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct TSite {
    const char* Name;
    double X, Y;
};

// Neither on whole metres. The last row is a project at small coordinates,
// whose plan stays as it always was.
const TSite Sites[] = {
    {"UTM mit Zone", 32512345.67, 5812345.67},
    {"Gauß-Krüger", 3512345.67, 5812345.67},
    {"Ursprungsnah", 12.34, 56.78},
};

void PrintTo(const TSite& S, std::ostream* Out)
{
    *Out << S.Name;
}

// Ten metres are 200 pixels: the mesh of 20 m fills (100, 100)-(500, 500).
constexpr double Zoom = 2;

class TPlanOriginTest : public TPlanTest
{
protected:
    // A 3 × 3 grid of nodes 10 m apart from (X0, Y0), each cell cut by its
    // diagonal from bottom-left to top-right; node (i, j) has index 3j + i.
    void GridMesh(double X0, double Y0)
    {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                FE().NodesList().Add(std::make_unique<TNode>(X0 + 10 * i, Y0 + 10 * j));
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int a = 3 * j + i;
                AddTriangle(a, a + 1, a + 4);
                AddTriangle(a, a + 4, a + 3);
            }
    }
    const TNode* Node(int I, int J) { return FE().GetNodes(3 * J + I); }

    // The view that shows the mesh's top-left corner (X0, Y0 + 20) at (100, 100).
    void FitView(double X0, double Y0)
    {
        const QPointF corner = View->WorldToPlan(QPointF(X0, Y0 + 20));
        View->Mapping().SetTransform(
            QTransform::fromScale(Zoom, Zoom) *
            QTransform::fromTranslate(100 - corner.x() * Zoom, 100 - corner.y() * Zoom));
    }
    // Where the world point belongs on the screen, in double precision.
    QPointF Screen(double X, double Y) const
    {
        return View->Mapping().PlanToScreen(View->WorldToPlan(QPointF(X, Y)));
    }
    QPointF Screen(const TNode* N) const { return Screen(N->X(), N->Y()); }

    // The centre of the pixels within Reach of At that Match; (NaN, NaN) without any.
    static QPointF Centroid(const QImage& Image, QPointF At, int Reach,
                            const std::function<bool(QRgb)>& Match)
    {
        double sx = 0, sy = 0, n = 0;
        for (int y = int(At.y()) - Reach; y <= int(At.y()) + Reach; ++y)
            for (int x = int(At.x()) - Reach; x <= int(At.x()) + Reach; ++x)
                if (Image.rect().contains(x, y) && Match(Image.pixel(x, y)))
                    sx += x + 0.5, sy += y + 0.5, ++n;
        return n > 0 ? QPointF(sx / n, sy / n) : QPointF(NAN, NAN);
    }
    static double Distance(QPointF A, QPointF B) { return std::hypot(A.x() - B.x(), A.y() - B.y()); }

    static bool Red(QRgb C) { return qRed(C) > 180 && qBlue(C) < 120 && qGreen(C) < 120; }
    static bool Blue(QRgb C) { return qBlue(C) > 180 && qRed(C) < 120; }
    static bool Dark(QRgb C) { return qRed(C) < 100 && qGreen(C) < 100 && qBlue(C) < 100; }
    static bool Bluish(QRgb C) { return qBlue(C) - qRed(C) > 60; }
    static int Luminance(QRgb C) { return qRed(C) + qGreen(C) + qBlue(C); }
};

class TPlanOriginSiteTest : public TPlanOriginTest, public ::testing::WithParamInterface<TSite>
{
};

TEST_P(TPlanOriginSiteTest, DotsSymbolsAndNodeItemsLieOnTheMeshAndTheMouseFindsThem)
{
    const TSite& site = GetParam();
    GridMesh(site.X, site.Y);
    FE().GetNodes(4)->SetBorderCondition(bc1FixedValue); // the middle node
    FE().GetNodes(0)->SetBorderCondition(bc2FixedFlow);
    // The probe stands on node (2, 1); it has no name, so only its circle is drawn.
    TBHE* probe = AddProbe(QString(), Node(2, 1)->X(), Node(2, 1)->Y());
    View->SetProject(Project.get());
    FitView(site.X, site.Y);
    const QPointF plan = View->WorldToPlan(QPointF(site.X, site.Y));
    EXPECT_LT(std::abs(plan.x()) + std::abs(plan.y()), TPlanMapping::PreciseRange);

    // The mesh alone: the vertical edge through the middle column, halfway
    // between two nodes, is the darkest pixel of its row around it.
    View->SetLayer(plNodes, false);
    View->SetLayer(plBHEs, false);
    QImage image = Paint(600, 600);
    const QPointF edge = Screen(site.X + 10, site.Y + 15);
    int darkest = int(edge.x());
    for (int x = int(edge.x()) - 8; x <= int(edge.x()) + 8; ++x)
        if (Luminance(image.pixel(x, int(edge.y()))) < Luminance(image.pixel(darkest, int(edge.y()))))
            darkest = x;
    EXPECT_LE(std::abs(darkest + 0.5 - edge.x()), 1.0) << "Netzkante bei " << darkest;

    // The boundary-condition dots, the mesh hidden.
    View->SetLayer(plGrid, false);
    View->SetLayer(plBC, true);
    image = Paint(600, 600);
    EXPECT_LE(Distance(Centroid(image, Screen(Node(1, 1)), 14, Red), Screen(Node(1, 1))), 1.0);
    EXPECT_LE(Distance(Centroid(image, Screen(Node(0, 0)), 14, Blue), Screen(Node(0, 0))), 1.0);

    // The probe's circle.
    View->SetLayer(plBC, false);
    View->SetLayer(plBHEs, true);
    image = Paint(600, 600);
    EXPECT_LE(Distance(Centroid(image, Screen(Node(2, 1)), 14, Dark), Screen(Node(2, 1))), 1.0);

    // Hovering finds the probe on its node, a node where no probe stands.
    const QPoint atProbe = Screen(Node(2, 1)).toPoint();
    View->MVPaintBoxD2MouseMove({}, atProbe.x(), atProbe.y());
    auto* hoveredProbe = dynamic_cast<TD2BHE*>(View->D2HoveredObj());
    ASSERT_TRUE(hoveredProbe);
    EXPECT_EQ(hoveredProbe->BHE(), probe);
    const QPoint atNode = Screen(Node(1, 2)).toPoint();
    View->MVPaintBoxD2MouseMove({}, atNode.x(), atNode.y());
    auto* hoveredNode = dynamic_cast<TD2Node*>(View->D2HoveredObj());
    ASSERT_TRUE(hoveredNode);
    EXPECT_EQ(hoveredNode->Node(), Node(1, 2));

    // The middle button takes the probe; let go where it was taken, it stays.
    View->MVPaintBoxD2MouseMove({}, atProbe.x(), atProbe.y());
    View->MVPaintBoxD2MouseDown(mbMiddle, {}, atProbe.x(), atProbe.y());
    ASSERT_TRUE(View->DraggingBHE());
    View->MVPaintBoxD2MouseUp(mbMiddle, {}, atProbe.x(), atProbe.y());
    // Within the pixel the mouse was rounded to (0,1 m per DIP).
    EXPECT_LE(std::hypot(probe->X() - Node(2, 1)->X(), probe->Y() - Node(2, 1)->Y()), 0.1 / Zoom);

    // A rectangle 12 pixels around the upper-right four nodes selects those four,
    // and their selected node items are filled on them.
    View->ActionSelectNodesExecute();
    const QPointF a = Screen(Node(1, 2)) - QPointF(12, 12), b = Screen(Node(2, 1)) + QPointF(12, 12);
    View->MVPaintBoxD2MouseDown(mbLeft, {}, int(a.x()), int(a.y()));
    View->MVPaintBoxD2MouseUp(mbLeft, {}, int(b.x()), int(b.y()));
    std::vector<const TNode*> selected;
    for (const TD2Node* item : View->D2SelectedNodes()) selected.push_back(item->Node());
    std::sort(selected.begin(), selected.end());
    std::vector<const TNode*> expected{Node(1, 1), Node(2, 1), Node(1, 2), Node(2, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    View->SetLayer(plGrid, true);
    View->SetLayer(plBHEs, false);
    View->MVPaintBoxD2MouseMove({}, 590, 590); // no hover fill
    image = Paint(600, 600);
    for (const TNode* n : expected)
        EXPECT_LE(Distance(Centroid(image, Screen(n), 14, Bluish), Screen(n)), 1.0)
            << "(" << n->X() << "; " << n->Y() << ")";
}

INSTANTIATE_TEST_SUITE_P(Sites, TPlanOriginSiteTest, ::testing::ValuesIn(Sites),
                         [](const ::testing::TestParamInfo<TSite>& Info) {
                             return std::string(Info.index == 0 ? "UTM" : Info.index == 1 ? "GK" : "Local");
                         });

// A project without a map starts at world (0, 0). The first probe typed in at UTM
// coordinates takes the origin to a round point beside it; the screen shows every
// world point where it did, and so does the probe-field placer.
TEST_F(TPlanOriginTest, TheOriginFollowsAProbeTypedInFarAwayAndTheScreenStays)
{
    AddProbe(QStringLiteral("EWS 1"), 12.5, 7.5);
    View->SetProject(Project.get());
    EXPECT_EQ(View->D2WorldOrg(), QPointF(0, 0));
    View->Mapping().SetTransform(QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(40, 300));
    const QPointF near = View->Mapping().PlanToScreen(View->WorldToPlan(QPointF(12.5, 7.5)));
    ASSERT_TRUE(View->StartBHEField(nullptr, QStringLiteral("S"), -1, 600, 400));
    const QPointF placer = View->Mapping().PlanToScreen(View->BHEField()->PlanCenter());

    // Still near: a probe a kilometre away leaves the plan as it is.
    TBHE* probe = AddProbe(QStringLiteral("EWS 2"), 1012.5, 7.5);
    View->BuildBHEItems();
    EXPECT_EQ(View->D2WorldOrg(), QPointF(0, 0));

    probe->SetX(Sites[0].X);
    probe->SetY(Sites[0].Y);
    View->BuildBHEItems();
    // Both probes cannot be held: the origin goes amid them, in whole 100 m.
    const QPointF between = View->D2WorldOrg();
    EXPECT_EQ(between, QPointF(std::round((Sites[0].X + 12.5) / 200) * 100,
                               std::round((Sites[0].Y + 7.5) / 200) * 100));
    // The first probe deleted: the origin goes beside the one left.
    Model().RemoveBHE(Model().BHE(0));
    View->BuildBHEItems();
    EXPECT_EQ(View->D2WorldOrg(), QPointF(32512300, 5812300));
    ASSERT_EQ(View->D2BHEsList().size(), 1u);
    const QRectF symbol = View->D2BHEsList()[0]->Bounds();
    EXPECT_LT(std::abs(symbol.center().x()) + std::abs(symbol.center().y()), 2000);
    const QPointF stays = View->Mapping().PlanToScreen(View->WorldToPlan(QPointF(12.5, 7.5)));
    EXPECT_NEAR(stays.x(), near.x(), 1e-3);
    EXPECT_NEAR(stays.y(), near.y(), 1e-3);
    const QPointF placerNow = View->Mapping().PlanToScreen(View->BHEField()->PlanCenter());
    EXPECT_NEAR(placerNow.x(), placer.x(), 1e-3);
    EXPECT_NEAR(placerNow.y(), placer.y(), 1e-3);

    // Bound again (a project opened anew), the plan starts beside the probe.
    View->SetProject(nullptr);
    View->SetProject(Project.get());
    EXPECT_EQ(View->D2WorldOrg(), QPointF(32512300, 5812300));
}

// The isotherms are plan points of the origin they were made at: after the
// origin moved they are made again, and shown only then.
TEST_F(TPlanOriginTest, IsothermsAreMadeAgainAtAMovedOrigin)
{
    GridMesh(Sites[1].X, Sites[1].Y);
    for (int k = 0; k < FE().NodeCount(); ++k) FE().GetNodes(k)->SetFCustom(k);
    View->SetProject(Project.get());
    View->ListViewMapItemChecked(plContours, true);
    Model().WaitForContours();
    const TMVContourMap& map = *Model().ContourMap();
    ASSERT_GT(map.TheLines.Count(), 0);
    const auto farthest = [&] {
        double reach = 0;
        for (int i = 0; i < map.TheLines.Count(); ++i)
            for (const D2D_POINT_2F& p : map.Lines(i)->DPIPoints)
                reach = std::max({reach, std::abs(double(p.x)), std::abs(double(p.y))});
        return reach;
    };
    EXPECT_LT(farthest(), 1000);
    const QPointF before = View->D2WorldOrg();

    // A probe typed in 40 km away: the origin goes amid mesh and probe.
    AddProbe(QStringLiteral("EWS"), Sites[1].X + 40000, Sites[1].Y);
    View->BuildBHEItems();
    ASSERT_NE(View->D2WorldOrg(), before);
    Paint();
    Model().WaitForContours();
    // Now at 20 km from the new origin, 200 000 DIPs.
    EXPECT_NEAR(farthest(), 200000, 1000);
}

} // namespace
