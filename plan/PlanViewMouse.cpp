// The plan's mouse: panning, the placer's handles, rectangle and Ctrl selection,
// dragging probes with the middle button, hover search, wheel zoom, and probe types
// dropped from the window's probe-type list.

#include "plan/PlanView.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/groundwater/GWGrid.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"
#include "plan/BHEField.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanHost.h"

#include <cmath>

namespace {

// One notch of a mouse wheel; touchpads report fractions of it.
constexpr int WheelNotch = 120;

// An identity transform for the placer's hit tests, which are always handed points already mapped
// to the plan.
QTransform Identity()
{
    return QTransform();
}

}  // namespace

// Left-button precedence: Ctrl or add-to-selection mode toggles the hovered element, then a
// pending rectangle takes its first corner, then a placer handle under the mouse, and only
// otherwise does panning start.
void TPlanView::MVPaintBoxD2MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointF p = DeviceToPlan(X, Y);
    if (Button == mbLeft) {
        // Checked before the rectangle modes, so a Ctrl click while selecting toggles and starts
        // no rectangle.
        if (Shift.Contains(ssCtrl) || FAddingToSelection) {
            ToggleHoveredElementSelection();
        } else if (FSelecting || FSelectingNodes) {
            FP1 = FP2 = p;
            FHasFirstPoint = true;
        } else if (FBHEField && FBHEField->IsHit(Identity(), p)) {
            // The handle became the active one; moving with the button held works it.
        } else {
            FDragSketch = true;
            // The pan anchor is kept in screen DIPs, not plan coordinates, because panning shifts
            // the mapping and a plan point under the mouse would move with it.
            FD2Origin = FMapping.DeviceToDIP(QPointF(X, Y));
        }
    } else if (Button == mbRight) {
        auto* node = dynamic_cast<TD2Node*>(FHovered);
        // With no node hovered but nodes selected, the menu still opens, with a null monitor node
        // and a null model node.
        if (node || !FSelectedNodes.empty()) {
            FNodeMonitor = node;
            // Without a control, the menu gets the control point unchanged.
            const QPoint global = FBox ? FBox->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
            FHost->PopupObserveMenu(node ? node->Node() : nullptr, global);
        }
    } else if (Button == mbMiddle) {
        auto* bhe = dynamic_cast<TD2BHE*>(FHovered);
        // Probes stay where they are while a run uses them.
        if (bhe && !(Model() && Model()->RunActive())) {
            FDragBHE = true;
            FDraggedBHE = bhe;
        }
    }
}

void TPlanView::MVPaintBoxD2MouseMove(TShiftState Shift, int X, int Y)
{
    const QPointF dip = FMapping.DeviceToDIP(QPointF(X, Y));
    const QPointF p = FMapping.ScreenToPlan(dip);
    const QPointF w = PlanToWorld(p);
    // The world position under the mouse is shown with one decimal. It is mapped device, then
    // screen DIPs, then plan, then world.
    FHost->SetStatusText(Format(QStringLiteral("X: %.1f m  Y:%.1f m"), {w.x(), w.y()}));
    // Each move writes the probe's model coordinates and rebuilds its shape. Project, mesh and
    // origin updates wait for FinishProbeDrag.
    if (FDragBHE && FDraggedBHE) {
        FDraggedBHE->BHE()->SetX(w.x());
        FDraggedBHE->BHE()->SetY(w.y());
        FDraggedBHE->BuildGeometry(BHESize);
        Repaint();
    } else if (FBHEField && !FDragSketch) {
        // With the left button held, the active handle is worked. Otherwise the hit test runs
        // anyway, even without a control, so the active handle keeps tracking the mouse.
        if (Shift.Contains(ssLeft))
            FBHEField->DoAction(p);
        else if (FBox)
            FBox->setCursor(FBHEField->IsHit(Identity(), p) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        else
            FBHEField->IsHit(Identity(), p);
        Repaint();
    } else if (FDragSketch) {
        // Pans by the step since the last move and resets the anchor, so each step is applied
        // once.
        FMapping.Pan(dip - FD2Origin);
        FD2Origin = dip;
        ViewMoved();
    } else if ((FSelecting || FSelectingNodes) && FHasFirstPoint) {
        FP2 = p;
        Repaint();
    } else {
        // Hover search runs only when no probe drag, placer, pan or rectangle is in progress.
        HoverSearch(p);
    }
}

TD2AbstractItem* TPlanView::HitElement(QPointF Plan) const
{
    // With a built index only its candidates are tested; no candidate hit gives null without
    // falling back to the full list. The first hit in list order wins.
    if (!FElementIndex.Empty()) {
        for (int i : FElementIndex.Candidates(Plan))
            if (FElements[static_cast<size_t>(i)]->ContainsPlanPoint(Plan)) return FElements[static_cast<size_t>(i)].get();
        return nullptr;
    }
    for (const auto& item : FElements)
        if (item->ContainsPlanPoint(Plan)) return item.get();
    return nullptr;
}

// Search order: cells (only when their layer is on and the grid has cells), probes, the current
// non-cell item while it still contains the point, nodes, then elements. Keeping the current item
// stops the hover from jumping between overlapping nodes and elements.
void TPlanView::HoverSearch(QPointF Plan)
{
    // The mouse is mapped to the plan once; every item is tested there, the cells
    // too, since their geometries already carry the grid's placement.
    TGWGrid* grid = GW();
    if (Layer(plGW) && grid && grid->Count() > 0)
        for (const auto& cell : FGWCells)
            if (cell->ContainsPlanPoint(Plan)) return SetD2HoveredObj(cell.get());
    for (const auto& item : FBHEs)
        if (item->ContainsPlanPoint(Plan)) return SetD2HoveredObj(item.get());
    // A hovered cell stays hovered only while its layer is shown.
    const bool hoveredIsCell = dynamic_cast<TD2GWElement*>(FHovered) != nullptr;
    // A cell is never kept here, so once its layer is off, a hovered cell gives way.
    if (FHovered && !hoveredIsCell && FHovered->ContainsPlanPoint(Plan)) return;
    for (const auto& item : FNodes)
        if (item->ContainsPlanPoint(Plan)) return SetD2HoveredObj(item.get());
    SetD2HoveredObj(HitElement(Plan));
}

// Only a change of hovered cell sends lines. Example: entering cell 3 sends them once, moving
// inside it sends nothing, and moving onto a probe just resets to -1 without clearing the shown
// lines.
void TPlanView::UpdateHoveredCellMessage()
{
    auto* cellItem = dynamic_cast<TD2GWElement*>(FHovered);
    TGWGrid* grid = GW();
    // An item index at or beyond the grid's count counts as no cell.
    const int index = cellItem && grid && cellItem->Index() < grid->Count() ? cellItem->Index() : -1;
    if (index == FMessageCell) return;
    FMessageCell = index;
    if (index < 0) return;
    const TGWElement* cell = grid->Cells(index);
    FHost->SetMessageLines(
        {QStringLiteral("Schnittfläche: ") + FormatFloat(QStringLiteral("0.##"), cell->Area()) + QStringLiteral(" m²"),
         QStringLiteral("Temperatur: ") + FormatFloat(QStringLiteral("0.##"), cell->Temperature()) +
             QStringLiteral(" °C")});
}

void TPlanView::FinishProbeDrag(QPointF Plan)
{
    TD2BHE* item = FDraggedBHE;
    // The drag state is cleared first, so a later move or leave cannot work this probe again.
    FDragBHE = false;
    FDraggedBHE = nullptr;
    if (!item || !item->BHE()) return;
    const QPointF w = PlanToWorld(Plan);
    item->BHE()->SetX(w.x());
    item->BHE()->SetY(w.y());
    item->BuildGeometry(BHESize);
    FHost->ProjectChanged();
    Repaint();
    FHost->BHEMoved(item->BHE());
    if (Model()) Model()->SetNumModelDirty(true);
    FHost->MeshOutOfDate();
    // Dragged far enough, the probe takes the origin along (the items are made anew).
    FollowContent();
}

void TPlanView::FinishSelection()
{
    FSelectedElements.clear();
    // Normalised, so a rectangle dragged in any direction works. FP1 (10,10) and FP2 (2,4) give
    // left 2, top 4, width 8, height 6.
    const QRectF r = QRectF(FP1, FP2).normalized();
    if (FSelecting) {
        // Elements the rectangle contains or overlaps; a rectangle inside one
        // element does not select it.
        const auto rect = TD2RectangleGeometry::Create(D2D1RectF(float(r.left()), float(r.top()),
                                                                 float(r.right()), float(r.bottom())));
        for (const auto& item : FElements) {
            // The bounds test cheaply skips elements before the exact geometry comparison.
            if (!item->Geometry() || !item->Bounds().intersects(r)) continue;
            const TGeometryRelation rel = rect->CompareWithGeometry(*item->Geometry());
            if (rel == TGeometryRelation::Contains || rel == TGeometryRelation::Overlap)
                FSelectedElements.push_back(item.get());
        }
    } else {
        for (const auto& item : FNodes)
            if (item->Geometry() && r.contains(item->Bounds())) FSelectedNodes.push_back(item.get());
    }
    // Either mode ends after one rectangle.
    FSelecting = FSelectingNodes = FHasFirstPoint = false;
    Repaint();
}

void TPlanView::MVPaintBoxD2MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    (void)Shift;
    // Any button ends panning, and a probe drag ends at the release point whatever button is let
    // go.
    FDragSketch = false;
    if (FDragBHE) FinishProbeDrag(DeviceToPlan(X, Y));
    // Only the left button that set the first corner finishes a rectangle.
    if ((FSelecting || FSelectingNodes) && Button == mbLeft && FHasFirstPoint) {
        FP2 = DeviceToPlan(X, Y);
        FinishSelection();
    }
}

bool TPlanView::MVPaintBoxD2MouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos)
{
    (void)Shift;
    // Wheel steps add up, and every full notch zooms by 1.1 about the cursor, the sign kept.
    // Deltas of 50, 50, 50 give one zoom in and leave 30. A delta of -240 zooms out twice.
    FWheelRest += WheelDelta;
    const QPointF c = FMapping.DeviceToDIP(QPointF(MousePos));
    bool zoomed = false;
    while (std::abs(FWheelRest) >= WheelNotch) {
        const int sign = FWheelRest > 0 ? 1 : -1;
        FMapping.ZoomAt(sign > 0 ? 1.1 : 1 / 1.1, c);
        FWheelRest -= sign * WheelNotch;
        zoomed = true;
    }
    if (zoomed) ViewMoved();
    // Always consumed, even when the steps did not yet add up to a notch.
    return true;
}

void TPlanView::MVPaintBoxD2MouseLeave()
{
    SetD2HoveredObj(nullptr);
    FDragSketch = false;
    // A probe let go outside the plan stays where it was last shown, and the mesh
    // must follow it as after a button-up.
    if (FDragBHE && FDraggedBHE && FDraggedBHE->BHE()) {
        TD2BHE* item = FDraggedBHE;
        // The position already written during the drag is mapped back to the plan, so the probe
        // ends where it was last shown.
        FinishProbeDrag(WorldToPlan(QPointF(item->BHE()->X(), item->BHE()->Y())));
    }
    // Cleared again for the case of a drag flag without a usable probe item.
    FDragBHE = false;
    FDraggedBHE = nullptr;
}

bool TPlanView::MVPaintBoxD2DragOver(const QMimeData* Data) const
{
    // Only the probe-type format, with a model and no active run, is accepted.
    return Data && Data->hasFormat(BHETypeMimeType()) && Model() && !Model()->RunActive();
}

TBHE* TPlanView::MVPaintBoxD2DragDrop(const QMimeData* Data, int X, int Y)
{
    // Repeated because a drop can arrive without a prior drag-over check.
    if (!MVPaintBoxD2DragOver(Data)) return nullptr;
    bool ok = false;
    const int index = QString::fromUtf8(Data->data(BHETypeMimeType())).trimmed().toInt(&ok);
    const TBHE* type = ok ? FHost->BHETypeAt(index) : nullptr;
    if (!type) return nullptr;
    // Non-null here, since the check above requires a model.
    TThermModel& model = *Model();
    model.SetNumModelDirty(true);
    const QPointF w = PlanToWorld(DeviceToPlan(X, Y));
    TBHE* bhe = model.AddBHE();
    bhe->SetX(w.x());
    bhe->SetY(w.y());
    bhe->AssignType(*type);
    // The number is the count after adding, so a third probe becomes "Sonde 3".
    bhe->SetName(QStringLiteral("Sonde ") + QString::number(model.BHEs().Count()));
    // Like a field of probes, a single one takes the profile the user works on.
    const int profile = FProject->LoadProfils().IndexOf(FProject->LoadProfile());
    // When the current profile is not in the list, the probe keeps the profile its type gave it.
    if (profile >= 0) bhe->SetLoadProfilIndex(profile);
    FHost->BHEAdded(bhe);
    // Rebuilt after the add so the new probe gets an item. This clears hovered, dragged and
    // selected pointers.
    BuildBHEItems();
    FHost->ProjectChanged();
    FHost->MeshOutOfDate();
    Repaint();
    return bhe;
}

bool TPlanView::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only the plan control's events are handled. Drag and drop events are always consumed,
    // whether accepted or not.
    if (Watched != FBox) return QObject::eventFilter(Watched, Event);
    switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(Event);
            if (MVPaintBoxD2DragOver(e->mimeData()))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(Event);
            // The drop position is in control coordinates, rounded to whole pixels.
            const QPoint p = e->position().toPoint();
            try {
                if (MVPaintBoxD2DragDrop(e->mimeData(), p.x(), p.y()))
                    e->acceptProposedAction();
                else
                    e->ignore();
            } catch (const EKPError& error) {
                // A failed add is shown through the host rather than escaping the Qt event loop.
                e->ignore();
                FHost->ShowError(error.Message());
            }
            return true;
        }
        default:
            return QObject::eventFilter(Watched, Event);
    }
}
