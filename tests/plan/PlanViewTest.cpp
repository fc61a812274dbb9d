/*
 * Drives the plan view directly with mouse, wheel, drop and layer calls over one 10 m square mesh
 * of two triangles, and checks the item lists, selections, hover state and the scripted host's
 * records. Event coordinates are view units under the default mapping: world point (x, y) in
 * metres lands at (10x, −10y), so node 0 sits at (0, 0) and node 2 at (100, −100). Several tests
 * rebuild item lists while something points into them and expect hover, drag and selection to be
 * dropped. The table tests run each row under SCOPED_TRACE with its name.
 */
#include "PlanTestUtil.h"

#include "model/fe/NumNodes.h"
#include "model/loads/LoadObject.h"
#include "model/monitoring/Monitoring.h"
#include "model/settings/KPSettings.h"

#include <QMimeData>

namespace {

// The square mesh of 10 m at the world origin is the plan square (0, -100)-(100, 0).
class TPlanViewTest : public TPlanTest
{
protected:
    void SetUp() override
    {
        TPlanTest::SetUp();
        // The mesh exists before SetProject, so binding finds both triangles and all four nodes.
        SquareMesh(0, 0, 10);
        View->SetProject(Project.get());
    }
    void Move(int X, int Y, TShiftState S = {}) { View->MVPaintBoxD2MouseMove(S, X, Y); }
    // Down and up at the same point with no move in between, so nothing gets dragged.
    void Click(TMouseButton B, int X, int Y, TShiftState S = {})
    {
        View->MVPaintBoxD2MouseDown(B, S, X, Y);
        View->MVPaintBoxD2MouseUp(B, S, X, Y);
    }
    void DragRect(QPoint From, QPoint To)
    {
        View->MVPaintBoxD2MouseDown(mbLeft, {}, From.x(), From.y());
        // The move carries ssLeft, as it does while the left button is held down.
        Move(To.x(), To.y(), TShiftState{ssLeft});
        View->MVPaintBoxD2MouseUp(mbLeft, {}, To.x(), To.y());
    }
    // Replaces the whole transform with a translation at scale 1, so any earlier zoom is dropped.
    void PanBy(int X, int Y)
    {
        // Shows the mesh in the middle of an 800 × 600 view.
        View->Mapping().SetTransform(QTransform::fromTranslate(X, Y));
    }
};

TEST_F(TPlanViewTest, BindingBuildsTheItemsAndTheMeshPictures)
{
    EXPECT_EQ(View->D2ElementsList().size(), 2u);
    EXPECT_EQ(View->D2NodesList().size(), 4u);
    EXPECT_TRUE(View->HasGridBitmaps());
    const QRectF dest = View->GridDest();
    // The pictures' target must cover the mesh's plan square, which is 100 × 100 from (0, −100).
    EXPECT_TRUE(dest.contains(QRectF(0, -100, 100, 100)));
}

TEST_F(TPlanViewTest, ANewNodeSizeRedrawsTheNodePicture)
{
    const float saved = NodeSize;
    const QRectF before = View->GridDest();
    NodeSize = saved + 10;
    // Rebuilding the node items drops the cached pictures; the next paint makes them again.
    View->BuildNodeItems();
    EXPECT_FALSE(View->HasGridBitmaps());
    Paint();
    EXPECT_TRUE(View->HasGridBitmaps());
    // The picture's margin holds the larger circles.
    EXPECT_GT(View->GridDest().width(), before.width());
    // NodeSize is shared by the whole program, so it goes back to its old value for later tests.
    NodeSize = saved;
}

TEST_F(TPlanViewTest, SelectionActionsAndCtrlClick)
{
    // View point (80, −20) is world (8, 2): below the diagonal, in triangle 0, and 2.8 m from the
    // nearest node.
    Move(80, -20);  // inside element 0, away from the nodes
    ASSERT_EQ(View->D2HoveredObj(), View->D2ElementsList()[0].get());
    EXPECT_EQ(Host.ShownElement, FE().GetElement(0));
    // A Ctrl-click toggles the element: the first one adds it, the second removes it.
    Click(mbLeft, 80, -20, TShiftState{ssCtrl});
    ASSERT_EQ(View->D2SelectedElements().size(), 1u);
    Click(mbLeft, 80, -20, TShiftState{ssCtrl});
    EXPECT_TRUE(View->D2SelectedElements().empty());

    Move(500, 500);  // off the mesh: a hovered element would stay hovered over its node
    // World (0.1, 0.1), right next to node 0.
    Move(1, -1);  // on node 0
    ASSERT_EQ(View->D2HoveredObj(), View->D2NodesList()[0].get());
    Click(mbLeft, 1, -1, TShiftState{ssCtrl});
    EXPECT_TRUE(View->D2SelectedElements().empty());

    View->ActionSelectNodesExecute();
    // Node mode; the rectangle runs 1 m beyond the square on each side, so it encloses all four
    // nodes.
    DragRect({-10, -110}, {110, 10});
    EXPECT_EQ(View->D2SelectedNodes().size(), 4u);
    Move(80, -20);
    Click(mbLeft, 80, -20, TShiftState{ssCtrl});
    View->ActionSelectElementsExecute();  // empties only the element selection
    EXPECT_TRUE(View->D2SelectedElements().empty());
    EXPECT_EQ(View->D2SelectedNodes().size(), 4u);
    View->ActionClearSelectionExecute();
    EXPECT_TRUE(View->D2SelectedNodes().empty());
}

TEST_F(TPlanViewTest, RectangleSelectionOfElements)
{
    const struct {
        const char* Name;
        QPoint From, To;
        size_t Selected;
    } rows[] = {
        {"covering both", {-5, -105}, {105, 5}, 2},
        {"crossing the diagonal", {40, -60}, {60, -40}, 2},
        {"inside one triangle", {70, -20}, {80, -10}, 0},
        {"dragged up-left", {105, 5}, {-5, -105}, 2},
        {"beside the mesh", {200, -60}, {300, -40}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        // Each row starts from an empty element selection, so its count stands alone. The rows
        // expect a rectangle that meets an edge to select that triangle, and one lying wholly
        // inside a triangle to select nothing.
        View->ActionSelectElementsExecute();
        DragRect(r.From, r.To);
        EXPECT_EQ(View->D2SelectedElements().size(), r.Selected);
        // After the mouse up, the view no longer expects a second corner.
        EXPECT_FALSE(View->Selecting());
    }
    // Only the left button that set the first corner finishes the rectangle.
    View->ActionSelectElementsExecute();
    // No left press came first in this mode, so neither release finishes the rectangle.
    View->MVPaintBoxD2MouseUp(mbLeft, {}, 50, -50);
    View->MVPaintBoxD2MouseUp(mbRight, {}, 50, -50);
    EXPECT_TRUE(View->Selecting());
}

TEST_F(TPlanViewTest, HoverPriorityAndStickiness)
{
    // World (5, 5), the middle of the square, on the diagonal that both triangles share.
    AddProbe(QStringLiteral("EWS 1"), 5, 5);
    View->BuildBHEItems();
    Move(50, -50);
    // The probe wins over the triangles beneath it.
    EXPECT_EQ(View->D2HoveredObj(), View->D2BHEsList()[0].get());
    // Staying inside a hovered node keeps it, although an element lies there too.
    Move(100, -100);
    ASSERT_EQ(View->D2HoveredObj(), View->D2NodesList()[2].get());
    Move(98, -98);
    EXPECT_EQ(View->D2HoveredObj(), View->D2NodesList()[2].get());
    // 98 view units are 9.8 m; the German locale gives the decimal comma, and the text after "Y:"
    // has no space.
    EXPECT_EQ(Host.Status, QStringLiteral("X: 9,8 m  Y:9,8 m"));

    SetGWCellSize(10);
    // A 10 m cell aligned with the axes covers the whole square, which is why it reports 100 m².
    View->GenerateGWGrid();
    ASSERT_GT(View->D2GWGrid().size(), 0u);
    Move(50, -50);  // the cell wins over the probe only while its layer is shown
    EXPECT_EQ(View->D2HoveredObj(), View->D2BHEsList()[0].get());
    View->SetLayer(plGW, true);
    Move(50, -50);
    EXPECT_NE(dynamic_cast<TD2GWElement*>(View->D2HoveredObj()), nullptr);
    // Two lines: the area the cell shares with the mesh, then its temperature, both in German.
    ASSERT_EQ(Host.Lines.size(), 2);
    EXPECT_EQ(Host.Lines[0], QStringLiteral("Schnittfläche: 100 m²"));
    EXPECT_TRUE(Host.Lines[1].startsWith(QStringLiteral("Temperatur: ")));
    EXPECT_TRUE(Host.Lines[1].endsWith(QStringLiteral(" °C")));
    View->MVPaintBoxD2MouseLeave();
    EXPECT_EQ(View->D2HoveredObj(), nullptr);
}

TEST_F(TPlanViewTest, RebuildingAListClearsEveryPointerIntoIt)
{
    AddProbe(QStringLiteral("EWS 1"), 5, 5);
    View->BuildBHEItems();
    Move(50, -50);
    // A middle press over the hovered probe starts dragging it.
    View->MVPaintBoxD2MouseDown(mbMiddle, {}, 50, -50);
    ASSERT_TRUE(View->DraggingBHE());
    // Rebuilding the probe list mid-drag must clear the hover and the drag, which both point at
    // the old items.
    View->BuildBHEItems();
    EXPECT_EQ(View->D2HoveredObj(), nullptr);
    EXPECT_FALSE(View->DraggingBHE());
    Move(80, -20);
    Click(mbLeft, 80, -20, TShiftState{ssCtrl});
    // The full rebuild also empties the element selection made just before.
    View->RebuildPlanItems();
    EXPECT_TRUE(View->D2SelectedElements().empty());
    EXPECT_EQ(View->D2HoveredObj(), nullptr);
}

TEST_F(TPlanViewTest, DraggingAProbeMovesItAndLeavingFinishesTheDrag)
{
    TBHE* probe = AddProbe(QStringLiteral("EWS 1"), 5, 5);
    View->BuildBHEItems();
    // Two passes, finished once by releasing the button and once by leaving the view. Each pass
    // puts the probe back at (5, 5) and rebuilds its item.
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "button up");
        // Flag and counters are reset so each pass counts only its own notifications.
        Model().SetNumModelDirty(false);
        Host.OutOfDate = Host.Changed = Host.Moved = 0;
        Move(50, -50);
        View->MVPaintBoxD2MouseDown(mbMiddle, {}, 50, -50);
        // (30, −70) is world (3, 7); the probe follows while the button is still held.
        Move(30, -70, TShiftState{ssMiddle});
        EXPECT_NEAR(probe->X(), 3, 1e-9);
        EXPECT_EQ(Host.Moved, 0);  // the overview row follows on release only
        if (leave)
            View->MVPaintBoxD2MouseLeave();
        else
            View->MVPaintBoxD2MouseUp(mbMiddle, {}, 30, -70);
        EXPECT_FALSE(View->DraggingBHE());
        EXPECT_NEAR(probe->X(), 3, 1e-9);
        EXPECT_NEAR(probe->Y(), 7, 1e-9);
        // Finishing the drag marks the numeric model dirty and tells the host once of each: mesh
        // out of date, project changed, probe moved.
        EXPECT_TRUE(Model().NumModelDirty());
        EXPECT_EQ(Host.OutOfDate, 1);
        EXPECT_EQ(Host.Changed, 1);
        EXPECT_EQ(Host.Moved, 1);
        probe->SetX(5), probe->SetY(5);
        View->BuildBHEItems();
    }
}

TEST_F(TPlanViewTest, WheelZoomsAboutTheMouseInWholeSteps)
{
    const QTransform before = View->Mapping().Transform();
    // 120 is one wheel notch and scales by 1.1; returning true means the view handled the event.
    EXPECT_TRUE(View->MVPaintBoxD2MouseWheel({}, 120, {300, 200}));
    EXPECT_NEAR(View->Mapping().Transform().m11(), 1.1, 1e-12);
    // The opposite notch about the same point undoes both the scale and the shift.
    View->MVPaintBoxD2MouseWheel({}, -120, {300, 200});
    EXPECT_NEAR(View->Mapping().Transform().m11(), before.m11(), 1e-12);
    EXPECT_NEAR(View->Mapping().Transform().dx(), before.dx(), 1e-9);
    // Three deltas of 40 add up to one notch, so together they make one step of 1.1.
    for (int i = 0; i < 3; ++i) View->MVPaintBoxD2MouseWheel({}, 40, {300, 200});  // a touchpad
    EXPECT_NEAR(View->Mapping().Transform().m11(), 1.1, 1e-12);
}

TEST_F(TPlanViewTest, PanningAtHigherDpiFollowsInDIPs)
{
    View->Mapping().SetEventDpi(144);
    View->MVPaintBoxD2MouseDown(mbLeft, {}, 100, 100);
    ASSERT_TRUE(View->Panning());
    Move(150, 100, TShiftState{ssLeft});
    View->MVPaintBoxD2MouseUp(mbLeft, {}, 150, 100);
    // At 144 dpi, 50 event pixels are 50 × 96 / 144 ≈ 33.3 DIPs of pan.
    EXPECT_NEAR(View->Mapping().Transform().dx(), 50.0 * 96 / 144, 1e-9);
    EXPECT_FALSE(View->Panning());
}

TEST_F(TPlanViewTest, RightClickOpensTheObserveMenuOnlyOverANodeOrANodeSelection)
{
    Move(80, -20);
    // Over an element the right click opens no menu.
    Click(mbRight, 80, -20);
    EXPECT_EQ(Host.Popups, 0);
    Move(500, 500);
    Move(1, -1);
    Click(mbRight, 1, -1);
    EXPECT_EQ(Host.Popups, 1);
    EXPECT_EQ(Host.PopupNode, FE().GetNodes(0));
    // Over node 0 the menu opens for that node, and the view keeps node 0's item as the monitored
    // one.
    EXPECT_EQ(View->NodeMonitor(), View->D2NodesList()[0].get());
}

TEST_F(TPlanViewTest, DroppedProbeTypeNamesTheNextProbe)
{
    TBHE type;
    Host.Type = &type;
    // Six probes exist, so the test expects the dropped one to be number 7, under the default name
    // "Sonde".
    for (int i = 1; i <= 6; ++i) AddProbe(QStringLiteral("EWS %1").arg(i), i, 0);
    QMimeData data;
    // The drag data holds the type index as text; the host resolves index 0 to the local type.
    data.setData(TPlanView::BHETypeMimeType(), "0");
    QMimeData other;
    other.setText(QStringLiteral("0"));
    // Data without the probe type's MIME type is refused.
    EXPECT_FALSE(View->MVPaintBoxD2DragOver(&other));
    ASSERT_TRUE(View->MVPaintBoxD2DragOver(&data));
    // The user works on a second load profile: the new probe takes it.
    auto second = std::make_unique<TLoadObj>();
    TLoadObj* current = second.get();
    Project->LoadProfils().Add(std::move(second));
    Project->SetLoadProfile(current);
    // Dropping at (50, −20) places the probe at world (5, 2).
    TBHE* probe = View->MVPaintBoxD2DragDrop(&data, 50, -20);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Name(), QStringLiteral("Sonde 7"));
    // The second profile has index 1, and it is the current one when the probe is dropped.
    EXPECT_EQ(probe->LoadProfilIndex(), 1);
    EXPECT_NEAR(probe->X(), 5, 1e-9);
    EXPECT_NEAR(probe->Y(), 2, 1e-9);
    EXPECT_TRUE(Model().NumModelDirty());
    EXPECT_EQ(View->D2BHEsList().size(), 7u);
    data.setData(TPlanView::BHETypeMimeType(), "3");  // no such type
    EXPECT_EQ(View->MVPaintBoxD2DragDrop(&data, 50, -20), nullptr);
    View->SetProject(nullptr);  // no project: refused
    data.setData(TPlanView::BHETypeMimeType(), "0");
    EXPECT_FALSE(View->MVPaintBoxD2DragOver(&data));
    EXPECT_EQ(View->MVPaintBoxD2DragDrop(&data, 50, -20), nullptr);
}

TEST_F(TPlanViewTest, SwitchingIsothermsOnRecomputesThemOffDoesNot)
{
    // Giving each node its own index as its value makes the field vary across the mesh, so
    // isotherms can be drawn.
    for (int k = 0; k < FE().NodeCount(); ++k) FE().GetNodes(k)->SetFCustom(k);
    View->ListViewMapItemChecked(plContours, false);
    EXPECT_EQ(Model().ContourMap()->TheLines.Count(), 0);
    View->ListViewMapItemChecked(plContours, true);
    // Switching the layer on starts the computation; WaitForContours blocks until it ends.
    EXPECT_TRUE(Model().ContoursPending());
    Model().WaitForContours();
    const int lines = Model().ContourMap()->TheLines.Count();
    EXPECT_GT(lines, 0);
    Model().ContourMap()->TheLines.Clear();
    // The lines were cleared by hand, so a count of zero after switching off shows nothing was
    // computed again.
    View->ListViewMapItemChecked(plContours, false);
    EXPECT_FALSE(Model().ContoursPending());
    EXPECT_EQ(Model().ContourMap()->TheLines.Count(), 0);
    // The layers after this test: map and mesh on, groundwater off.
    EXPECT_TRUE(View->Layer(plMap) && View->Layer(plGrid) && !View->Layer(plGW));
    EXPECT_EQ(TPlanView::LayerCaption(6), QStringLiteral("überwachte Nodes"));
}

TEST_F(TPlanViewTest, GroundwaterCellsIntersectedWithTheMesh)
{
    // Areas per cell, in ascending order, and the area the cells cover.
    const struct {
        const char* Name;
        double Size, Direction;
        TWorldRect Over;
        std::vector<int> Areas;
        double Covered;
    } rows[] = {
        {"one cell straddling both triangles", 10, 0, {0, 0, 10, 10}, {2}, 100},
        {"two cells inside one triangle each", 5, 0, {0, 0, 10, 10}, {1, 1, 2, 2}, 100},
        {"outside the mesh", 10, 0, {20, 20, 30, 30}, {0}, 0},
        {"turned by 45 degrees", 10, M_PI / 4, {0, 0, 10, 10}, {}, 100},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        SetGWCellSize(r.Size, r.Direction);
        TGWGrid& grid = *Model().GW();
        // Cells are laid over the given world rectangle; the rectangle from (20, 20) lies wholly
        // beside the mesh.
        ASSERT_TRUE(grid.Generate(r.Over));
        View->IntersectGWGridWithMesh(&grid);
        std::vector<int> areas;
        for (int i = 0; i < grid.Count(); ++i) {
            // Count is the number of triangles a cell meets: one straddling 10 m cell meets 2, and
            // of the four 5 m cells, two meet one triangle each and two cross the diagonal.
            areas.push_back(grid.Cells(i)->Count());
            if (grid.Cells(i)->Count() == 1) {
                // A cell meeting only one triangle lies wholly inside it, so it shares its full 5
                // × 5 = 25 m².
                EXPECT_NEAR(grid.Cells(i)->Area(), 25, 1e-6);
            }
            if (grid.Cells(i)->Count() == 0) {
                // A cell outside the mesh takes the model's default temperature.
                EXPECT_DOUBLE_EQ(grid.Cells(i)->Temperature(), Model().DefFA());
            }
        }
        std::sort(areas.begin(), areas.end());
        // The turned row names no counts, so it only checks the area the cells cover.
        if (!r.Areas.empty()) {
            EXPECT_EQ(areas, r.Areas);
        }
        // The covered area is the whole 100 m² square, or 0 for the cell beside it.
        EXPECT_NEAR(grid.IntersectionArea(), r.Covered, 1e-6);
    }
    View->IntersectGWGridWithMesh(nullptr);  // nothing to do
}

}  // namespace
