// The boundary-condition layer on a map georeferenced to UTM coordinates with
// their zone number (x above 32 million metres): the dots painted on every
// edge of the mesh are the conditions its nodes hold, after meshing, after the
// user set conditions on part of the edge, after a groundwater run and after
// the project was opened again in a new window. Georeferencing once left the
// plan at the map's former corner, hundreds of millions of DIPs away, where the
// dots were drawn metres off their nodes until the project was opened again.

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include "BorderDots.h"
#include "RunTestSupport.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/groundwater/GWGrid.h"
#include "model/map/BackgroundObject.h"
#include "model/probes/BHETypelistObj.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/groundwater/DlgGWFlow.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/map/GeoRefDlg.h"

#include <cmath>

namespace {

// The map's bottom-left corner: UTM zone 32 written before the easting, as
// German site plans give it; neither is a whole metre.
constexpr double MapX = 32512345.67;
constexpr double MapY = 5812345.67;


QString Number(double V)
{
    return QLocale(QLocale::German).toString(V, 'f', 2).remove(QLocale(QLocale::German).groupSeparator());
}

class BoundaryLayerAtMapCoordinates : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        FOldGenerator = TriangleLocation;
    }
    void TearDown() override
    {
        RunFixture::TearDown();
        TriangleLocation = FOldGenerator;
    }

    TPlanView& Plan() { return *Window().PlanView(); }

    // The plan point's place on the control in screen DIPs, as the mouse sees it.
    QPointF Screen(double X, double Y)
    {
        return Plan().Mapping().PlanToScreen(Plan().WorldToPlan(QPointF(X, Y)));
    }

    // Nodes of the mesh's outer box, each with its edge: west, east, south, north.
    struct TEdgeNode {
        const TNode* Node;
        int Edge;
    };
    std::vector<TEdgeNode> EdgeNodes()
    {
        const T2DTriangleTransient& fe = *Window().Control().Model()->FieldModel();
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        EXPECT_TRUE(fe.GetModelExtend(x0, x1, y0, y1));
        std::vector<TEdgeNode> nodes;
        for (int k = 0; k < fe.NodeCount(); ++k) {
            const TNode* n = fe.GetNodes(k);
            const int edge = n->X() == x0 ? 0 : n->X() == x1 ? 1 : n->Y() == y0 ? 2 : n->Y() == y1 ? 3 : -1;
            if (edge >= 0) nodes.push_back({n, edge});
        }
        return nodes;
    }

    // The whole mesh in view with room around it, the layer painted as the
    // control shows it (the groundwater cells and arrows, drawn over it, hidden),
    // and every edge node's dot compared with its condition.
    void ExpectDotsAsTheNodesHold(const char* Stage)
    {
        SCOPED_TRACE(Stage);
        TFormLoad& w = Window();
        w.ProbesCard()->ListViewMap->item(plBC)->setCheckState(Qt::Checked);
        w.ProbesCard()->ListViewMap->item(plGW)->setCheckState(Qt::Unchecked);
        w.MapCommands()->ZoomModelExecute();
        const QSize size = w.ProbesCard()->MVPaintBoxD2->size();
        Plan().Mapping().ZoomAt(0.7, QPointF(size.width() / 2.0, size.height() / 2.0));
        Plan().Repaint();
        Settle();
        ASSERT_TRUE(Plan().Layer(plBC));
        const QImage shot = w.ProbesCard()->MVPaintBoxD2->grab().toImage();
        const char* edges[] = {"West", "Ost", "Süd", "Nord"};
        int checked[4] = {0, 0, 0, 0};
        for (const TEdgeNode& e : EdgeNodes()) {
            const QPointF p = Screen(e.Node->X(), e.Node->Y()) * shot.devicePixelRatio();
            ASSERT_TRUE(shot.rect().contains(p.toPoint())) << edges[e.Edge];
            const TDot expected = DotOf(e.Node->BorderCondition()), painted = DotAt(shot, p);
            EXPECT_EQ(painted, expected)
                << edges[e.Edge] << " (" << e.Node->X() << "; " << e.Node->Y() << "): gemalt "
                << DotName(painted) << ", Knoten " << DotName(expected);
            ++checked[e.Edge];
        }
        for (int i = 0; i < 4; ++i) EXPECT_GT(checked[i], 2) << edges[i];
    }

    // The edge nodes' conditions (and fixed temperatures) in node order.
    std::vector<std::pair<TBorderCondition, double>> Conditions()
    {
        std::vector<std::pair<TBorderCondition, double>> c;
        for (const TEdgeNode& e : EdgeNodes())
            c.emplace_back(e.Node->BorderCondition(),
                           e.Node->BorderCondition() == bc1FixedValue ? e.Node->F() : 0);
        return c;
    }

    // Selects the nodes in the world rectangle with the plan's node tool, then
    // gives them Item's condition (Value typed into the prompt).
    void SetCondition(QRectF World, QAction* Item, const QString& Value)
    {
        Plan().ActionSelectNodesExecute();
        const QPointF a = Screen(World.left(), World.top()), b = Screen(World.right(), World.bottom());
        Plan().MVPaintBoxD2MouseDown(mbLeft, TShiftState(), int(std::floor(a.x())), int(std::floor(a.y())));
        Plan().MVPaintBoxD2MouseUp(mbLeft, TShiftState(), int(std::ceil(b.x())), int(std::ceil(b.y())));
        ASSERT_FALSE(Plan().D2SelectedNodes().empty());
        if (!Value.isEmpty()) ScriptedPrompter().QueueText(Value);
        Item->trigger();
        Plan().ActionClearSelectionExecute();
    }

private:
    QString FOldGenerator;
};

} // namespace

TEST_F(BoundaryLayerAtMapCoordinates,
       EveryEdgeShowsItsNodesConditionsAfterGeoreferencingAGroundwaterRunAndReopening)
{
    const QString generator = TestGenerator();
    if (generator.isEmpty()) GTEST_SKIP() << "no mesh generator";
    TriangleLocation = generator;
    TFormLoad& w = Window();
    w.resize(1200, 800);
    w.NewProject();
    w.SetActiveCard(mcMap);
    Settle();

    // A site plan without world file, placed by the georeference dialog.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(232, 228, 208));
    const QString pictureFile = Path(QStringLiteral("lageplan.png"));
    ASSERT_TRUE(picture.save(pictureFile));
    ScriptedPrompter().QueueText(pictureFile);
    w.Actions()->UpdateActions();
    w.MapCommands()->MapOpenImage->trigger();
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TGeoRefDlg&>(d);
        dlg.edtllx->setText(Number(MapX));
        dlg.edtlly->setText(Number(MapY));
        dlg.edturx->setText(Number(MapX + 200));
        dlg.edtury->setText(Number(MapY + 150));
        dlg.FrameOKCancel1->BtnOK->click();
        return dlg.result();
    });
    w.MapCommands()->MapGeoreference->trigger();
    ASSERT_DOUBLE_EQ(w.Project()->MapImage->X1(), MapX);

    // Four probes on the map, meshed with a narrow border.
    TProjectControl& c = w.Control();
    c.Project()->LoadProfile()->SetLoadType(ltConstant);
    c.Project()->LoadProfile()->SetConstantLoad(6);
    TBHETypelist types;
    types.CreateDummy();
    for (int i = 0; i < 4; ++i)
        c.AddProbe(types.Items(0), MapX + 97.3 + 6 * (i % 2), MapY + 71.9 + 6 * (i / 2));
    c.Model()->SetGridDeltaBorder(10);
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Accepted); });
    w.MeshCommands()->GridGenerate->trigger();
    ASSERT_GT(c.Model()->FieldModel()->NodeCount(), 0);
    ExpectDotsAsTheNodesHold("nach dem Erzeugen");

    // The user fixes the temperature on the lower half of the west edge and
    // takes the condition off the west half of the north edge.
    const T2DTriangleTransient& fe = *c.Model()->FieldModel();
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(fe.GetModelExtend(x0, x1, y0, y1));
    w.MapCommands()->ZoomModelExecute();
    SetCondition(QRectF(QPointF(x0 - 1, (y0 + y1) / 2), QPointF(x0 + 1, y0 - 1)),
                 w.MeshCommands()->Fixedtemperature1, QStringLiteral("8,5"));
    SetCondition(QRectF(QPointF(x0 + 1, y1 + 1), QPointF((x0 + x1) / 2, y1 - 1)), w.MeshCommands()->None1,
                 QString());
    const auto set = Conditions();
    EXPECT_NE(std::count(set.begin(), set.end(), std::make_pair(bc1FixedValue, 8.5)), 0);
    EXPECT_NE(std::count_if(set.begin(), set.end(), [](const auto& C) { return C.first == bc0None; }), 0);
    ExpectDotsAsTheNodesHold("nach den Randbedingungen");

    // Groundwater laid over the mesh and a three-week run with it (two grid moves).
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDialogGWFlow&>(d);
        dlg.EdtDirection->setText(QStringLiteral("90"));
        dlg.EdtKf->setText(QStringLiteral("1E-3"));
        dlg.EdtGradient->setText(QStringLiteral("0,001"));
        dlg.EdtGridTime->setText(QStringLiteral("10"));
        return int(QDialog::Accepted);
    });
    w.MeshCommands()->ModelAddGW->trigger();
    ASSERT_GT(c.Model()->GW()->Count(), 0);
    w.SetActiveCard(mcMonitoring);
    Settle();
    if (!Card().CBoxUseGW->isChecked()) Card().CBoxUseGW->click();
    Card().EditDuration->setText(QStringLiteral("21"));
    Card().EdtDeltaTime->setText(QStringLiteral("60"));
    Run().ModelRun->trigger();
    ASSERT_TRUE(Engine().Finished());
    ASSERT_FALSE(c.Model()->MainLoop()->GWlog().isEmpty());
    w.SetActiveCard(mcMap);
    Settle();
    EXPECT_EQ(Conditions(), set);
    ExpectDotsAsTheNodesHold("nach dem Grundwasserlauf");

    // Saved, the program started anew, the project opened again.
    const QString file = Path(QStringLiteral("karte.kpm"));
    c.SaveProjectAs(file);
    W.reset();
    TFormLoad& again = Window();
    again.resize(1200, 800);
    ASSERT_TRUE(again.OpenProject(file));
    again.SetActiveCard(mcMap);
    Settle();
    EXPECT_EQ(Conditions(), set);
    ExpectDotsAsTheNodesHold("nach dem Öffnen");
}
