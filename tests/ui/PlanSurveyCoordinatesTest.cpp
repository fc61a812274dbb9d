// A project without a background map whose probes the engineer types in from a
// survey plan, at zone-prefixed UTM or at Gauss-Krüger coordinates. The plan
// drew them from world (0, 0), hundreds of millions of DIPs away, where the
// single-precision drawing steps by up to 32 DIPs: probe symbols and
// boundary-condition dots lay metres off the mesh's nodes and the mouse found
// the wrong items. Checked on the real window after meshing, after conditions
// were set with the node tool, and after the project was saved and opened again.

#include <QAction>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QTreeWidget>

#include "BorderDots.h"
#include "RunTestSupport.h"
#include "Screenshot.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/probes/BHEObj.h"
#include "model/settings/KPSettings.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/BHETypePanel.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/probes/BHEDialogsUI.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/probes/DlgBHE.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

struct TSurveySite {
    const char* Name;
    const char* Shot;
    double X, Y;
};

void PrintTo(const TSurveySite& S, std::ostream* Out)
{
    *Out << S.Name;
}

const TSurveySite SurveySites[] = {
    {"UTM", "plan-utm-ohne-karte", 32512345.67, 5812345.67},
    {"GK", "plan-gk-ohne-karte", 3512345.67, 5812345.67},
};

QString Number(double V)
{
    const QLocale german(QLocale::German);
    return german.toString(V, 'f', 2).remove(german.groupSeparator());
}


class PlanAtSurveyCoordinates : public RunFixture, public ::testing::WithParamInterface<TSurveySite>
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        FOldGenerator = TriangleLocation;
        FDialogs = std::make_unique<TModelUIScope<TBHEDialogs>>(&FDialogHooks);
    }
    void TearDown() override
    {
        W.reset();
        FDialogs.reset();
        RunFixture::TearDown();
        TriangleLocation = FOldGenerator;
    }

    TPlanView& Plan() { return *Window().PlanView(); }
    const T2DTriangleTransient& Mesh() { return *Window().Control().Model()->FieldModel(); }
    QPointF Screen(double X, double Y)
    {
        return Plan().Mapping().PlanToScreen(Plan().WorldToPlan(QPointF(X, Y)));
    }

    // The probe of row Row typed in at (X, Y) in the probe overview's dialog.
    void TypeIn(int Row, double X, double Y)
    {
        TFormBHEs& overview = *Window().ProbeCommands()->FormBHEs();
        QTreeWidgetItem* item = overview.RowItem(Row);
        ASSERT_TRUE(item);
        overview.ListViewBHE->clearSelection();
        overview.ListViewBHE->setCurrentItem(item);
        item->setSelected(true);
        ScriptedPrompter().QueueDialog([X, Y](QDialog& d) {
            auto& dlg = dynamic_cast<TDlgEditBHE&>(d);
            dlg.EdtX->setText(Number(X));
            dlg.EdtY->setText(Number(Y));
            return int(QDialog::Accepted);
        });
        emit overview.ListViewBHE->itemDoubleClicked(item, 0);
    }

    // The whole mesh in view, a layer or two shown, as the control paints it.
    QImage Shot(std::initializer_list<TPlanLayer> Shown)
    {
        TFormLoad& w = Window();
        for (int i = 0; i < TPlanView::LayerCount; ++i)
            if (i != plMap && i != plObsNodes && i != plContours)
                w.ProbesCard()->ListViewMap->item(i)->setCheckState(
                    std::find(Shown.begin(), Shown.end(), TPlanLayer(i)) != Shown.end() ? Qt::Checked
                                                                                        : Qt::Unchecked);
        w.MapCommands()->ZoomModelExecute();
        const QSize size = w.ProbesCard()->MVPaintBoxD2->size();
        Plan().Mapping().ZoomAt(0.7, QPointF(size.width() / 2.0, size.height() / 2.0));
        Plan().MVPaintBoxD2MouseLeave();
        Plan().Repaint();
        Settle();
        return w.ProbesCard()->MVPaintBoxD2->grab().toImage();
    }

    // Every node's dot as the node holds its condition; every probe's symbol on
    // its place and found by the mouse there; a node the mouse is over is hovered.
    void ExpectPlanOnTheMesh(const char* Stage)
    {
        SCOPED_TRACE(Stage);
        const QPointF origin = Plan().D2WorldOrg();
        EXPECT_LT(std::abs(Plan().WorldToPlan(QPointF(GetParam().X, GetParam().Y)).x()), 10000)
            << "Ursprung " << origin.x() << "; " << origin.y();

        QImage shot = Shot({plGrid, plBC});
        int dots = 0;
        for (int k = 0; k < Mesh().NodeCount(); ++k) {
            const TNode* n = Mesh().GetNodes(k);
            const QPointF p = Screen(n->X(), n->Y()) * shot.devicePixelRatio();
            ASSERT_TRUE(shot.rect().contains(p.toPoint()));
            EXPECT_EQ(DotAt(shot, p), DotOf(n->BorderCondition())) << "(" << n->X() << "; " << n->Y() << ")";
            dots += DotOf(n->BorderCondition()) != dotNone;
        }
        EXPECT_GT(dots, 8);

        // The symbols alone: above a probe's centre only its symbol is drawn (the
        // name hangs below), as wide on the left as on the right.
        shot = Shot({plBHEs});
        const TThermModel& model = *Window().Control().Model();
        const double r = BHESize * Plan().Mapping().Transform().m11() * shot.devicePixelRatio();
        for (int i = 0; i < model.BHEs().Count(); ++i) {
            const TBHE* probe = model.BHE(i);
            const QPointF c = Screen(probe->X(), probe->Y()) * shot.devicePixelRatio();
            int left = INT_MAX, right = INT_MIN;
            for (int y = int(c.y() - r); y < int(c.y()); ++y)
                for (int x = int(c.x() - 2 * r); x <= int(c.x() + 2 * r); ++x)
                    if (qGray(shot.pixel(x, y)) < 200) left = std::min(left, x), right = std::max(right, x);
            ASSERT_LE(left, right) << probe->Name().toStdString();
            EXPECT_LE(std::abs((left + right + 1) / 2.0 - c.x()), 1.0) << probe->Name().toStdString();
            EXPECT_GT(right - left, r);

            const QPoint mouse = (c / shot.devicePixelRatio()).toPoint();
            Plan().MVPaintBoxD2MouseMove({}, mouse.x(), mouse.y());
            auto* hovered = dynamic_cast<TD2BHE*>(Plan().D2HoveredObj());
            ASSERT_TRUE(hovered) << probe->Name().toStdString();
            EXPECT_EQ(hovered->BHE(), probe);
        }
        const TNode* corner = Mesh().GetNodes(0);
        const QPoint atNode = Screen(corner->X(), corner->Y()).toPoint();
        Plan().MVPaintBoxD2MouseMove({}, atNode.x(), atNode.y());
        auto* node = dynamic_cast<TD2Node*>(Plan().D2HoveredObj());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->Node(), corner);
    }

    QString FOldGenerator;
    TBHEDialogsUI FDialogHooks;
    std::unique_ptr<TModelUIScope<TBHEDialogs>> FDialogs;
};

TEST_P(PlanAtSurveyCoordinates, ProbesTypedInWithoutAMapLieOnTheirNodesAndTheMouseFindsThem)
{
    const QString generator = TestGenerator();
    if (generator.isEmpty()) GTEST_SKIP() << "no mesh generator";
    TriangleLocation = generator;
    const TSurveySite& site = GetParam();
    TFormLoad& w = Window();
    w.resize(1200, 800);
    w.NewProject();
    w.SetActiveCard(mcMap);
    Settle();
    ASSERT_EQ(Plan().D2WorldOrg(), QPointF(0, 0));

    // Four probes dropped on the plan, then typed in from the survey plan.
    w.Actions()->BHEOverview->trigger();
    w.ProbesCard()->ListViewBHETypes->SelectType(1);
    std::unique_ptr<QMimeData> type(w.ProbesCard()->ListViewBHETypes->MimeDataForSelection());
    ASSERT_TRUE(type);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Plan().MVPaintBoxD2DragDrop(type.get(), 100 + 40 * i, 100));
    for (int i = 0; i < 4; ++i) TypeIn(i, site.X + 97.3 + 6 * (i % 2), site.Y + 71.9 + 6 * (i / 2));
    TProjectControl& c = w.Control();
    ASSERT_EQ(c.Model()->BHEs().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c.Model()->BHE(i)->X(), site.X + 100, 3.5);
        EXPECT_NEAR(Plan().D2BHEsList()[size_t(i)]->Bounds().center().manhattanLength(), 0, 10000);
    }

    c.Model()->SetGridDeltaBorder(10);
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Accepted); });
    w.MeshCommands()->GridGenerate->trigger();
    ASSERT_GT(Mesh().NodeCount(), 0);
    ExpectPlanOnTheMesh("nach dem Erzeugen");

    // The node tool: a rectangle over the lower half of the west edge, fixed at 8,5 °C.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(Mesh().GetModelExtend(x0, x1, y0, y1));
    Shot({plGrid});
    Plan().ActionSelectNodesExecute();
    const QPointF a = Screen(x0 - 1, (y0 + y1) / 2), b = Screen(x0 + 1, y0 - 1);
    Plan().MVPaintBoxD2MouseDown(mbLeft, TShiftState(), int(std::floor(a.x())), int(std::floor(a.y())));
    Plan().MVPaintBoxD2MouseUp(mbLeft, TShiftState(), int(std::ceil(b.x())), int(std::ceil(b.y())));
    // Nodes whose circle lies wholly inside are selected, no others.
    const double mid = (y0 + y1) / 2, circle = NodeSize * Plan().ScaleFactorMap();
    std::vector<const TNode*> expected;
    int inside = 0;
    for (const TD2Node* item : Plan().D2SelectedNodes()) {
        const TNode* n = item->Node();
        EXPECT_TRUE(n->X() == x0 && n->Y() + circle <= mid + 0.1) << n->X() << "; " << n->Y();
        expected.push_back(n);
    }
    for (int k = 0; k < Mesh().NodeCount(); ++k) {
        const TNode* n = Mesh().GetNodes(k);
        if (n->X() != x0 || n->Y() + circle > mid - 0.1) continue;
        ++inside;
        EXPECT_NE(std::find(expected.begin(), expected.end(), n), expected.end()) << n->X() << "; " << n->Y();
    }
    ASSERT_GT(inside, 1);
    ScriptedPrompter().QueueText(QStringLiteral("8,5"));
    w.MeshCommands()->Fixedtemperature1->trigger();
    Plan().ActionClearSelectionExecute();
    for (const TNode* n : expected) EXPECT_EQ(n->BorderCondition(), bc1FixedValue);
    ExpectPlanOnTheMesh("nach den Randbedingungen");
    if (!ScreenshotDir().isEmpty()) {
        Shot({plGrid, plBC, plBHEs, plNodes});
        SaveScreenshot(w, QString::fromLatin1(site.Shot) + QStringLiteral(".png"));
        // Close up: probe 1 and the nodes around it at eight times the size.
        const TBHE* probe = c.Model()->BHE(0);
        Plan().Mapping().ZoomAt(8, Screen(probe->X(), probe->Y()));
        Plan().Repaint();
        Settle();
        SaveScreenshot(w, QString::fromLatin1(site.Shot) + QStringLiteral("-nah.png"));
    }

    // Saved, the program started anew, the project opened again.
    const QString file = Path(QStringLiteral("vermessung.kpm"));
    c.SaveProjectAs(file);
    W.reset();
    TFormLoad& again = Window();
    again.resize(1200, 800);
    ASSERT_TRUE(again.OpenProject(file));
    again.SetActiveCard(mcMap);
    Settle();
    ExpectPlanOnTheMesh("nach dem Öffnen");
    again.Control().SetIsChanged(false);
}

INSTANTIATE_TEST_SUITE_P(Sites, PlanAtSurveyCoordinates, ::testing::ValuesIn(SurveySites),
                         [](const ::testing::TestParamInfo<TSurveySite>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
