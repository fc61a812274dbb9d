/*
 * Builds the probes page's mesh, groundwater, boundary-condition, selection and isotherm commands
 * and appends their buttons to the same map toolbar that TMapCommands fills. UpdateActions enables
 * the editing commands only while a model exists and no run is active, and most editing commands
 * also call CheckRunInactive before they act. After the mesh changes, MeshChanged rebuilds the
 * plan items, clears the result inspector and repaints. Mesh generation captures any exception, so
 * the plan is rebuilt before the error propagates.
 */
#include "ui/mainwindow/MeshCommands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/mesh/TriangleComp.h"
#include "model/model/MainModelObj.h"
#include "model/model/TriangleSettings.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/mainwindow/RunControl.h"

#include <exception>

namespace {

// The tooltip falls back to the caption, but the status tip stays empty without a hint; unlike
// TMapCommands' Make, the action starts enabled until UpdateActions runs.
QAction* MakeAction(QObject* Parent, const QString& Name, const QString& Caption, const QString& Hint = QString())
{
    auto* a = new QAction(Caption, Parent);
    a->setObjectName(Name);
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    return a;
}

// With both a default action and a menu, the main part triggers the action and the arrow opens the
// menu; with only a menu, a plain click opens it.
QToolButton* MakeToolButton(QToolBar* Bar, const QString& Name, QAction* Default, QMenu* Menu = nullptr)
{
    auto* b = new QToolButton(Bar);
    b->setObjectName(Name);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (Default) b->setDefaultAction(Default);
    if (Menu) {
        b->setMenu(Menu);
        b->setPopupMode(Default ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    Bar->addWidget(b);
    return b;
}

}  // namespace

// All actions are made and connected before BuildToolButtons hands them to menus and buttons.
TMeshCommands::TMeshCommands(TFormLoad& Window) : QObject(&Window), FWindow(Window)
{
    GridGenerate = MakeAction(this, QStringLiteral("GridGenerate"), QStringLiteral("Erzeugen"),
                              QStringLiteral("Erstellt das FE-Gitter"));
    GridGenerate->setIcon(KPIcon(iiMesh));
    GridLoad = MakeAction(this, QStringLiteral("GridLoad"), QStringLiteral("Importieren..."),
                          QStringLiteral("Grid aus bestehender Triangle-Datei erstellen"));
    TriExceute = MakeAction(this, QStringLiteral("TriExceute"), QStringLiteral("Triangle ausführen"));
    ModelAddGW = MakeAction(this, QStringLiteral("ModelAddGW"), QStringLiteral("Grundwasser"));
    ModelAddGW->setIcon(KPIcon(iiGroundwater));
    Fixedtemperature1 = MakeAction(this, QStringLiteral("Fixedtemperature1"), QStringLiteral("Temperatur bekannt"),
                                   QStringLiteral("Dirichlet (first type) boundary"));
    FixedFlow1 = MakeAction(this, QStringLiteral("FixedFlow1"), QStringLiteral("Wärmestrom bekannt"),
                            QStringLiteral("Neumann (second type) boundary"));
    None1 = MakeAction(this, QStringLiteral("None1"), QStringLiteral("Keine"));
    GrundwasserLogkopieren1 = MakeAction(this, QStringLiteral("GrundwasserLogkopieren1"),
                                         QStringLiteral("Grundwasser-Log kopieren"));
    GrundwasserLogkopieren1->setIcon(KPIcon(iiCopy));
    Isotherms = MakeAction(this, QStringLiteral("Isotherms"), QStringLiteral("Isothermen"));
    Isotherms->setIcon(KPIcon(iiIsotherms));

    ActionSelectElements = MakeAction(this, QStringLiteral("ActionSelectElements"), QStringLiteral("Elemente auswählen"));
    ActionSelectNodes = MakeAction(this, QStringLiteral("ActionSelectNodes"), QStringLiteral("Nodes auswählen"));
    ActionClearSelection = MakeAction(this, QStringLiteral("ActionClearSelection"), QStringLiteral("Auswahl aufheben"));
    // The three selection commands are forwarded to the plan view unchanged.
    connect(ActionSelectElements, &QAction::triggered, this,
            Guarded([this] { FWindow.PlanView()->ActionSelectElementsExecute(); }));
    connect(ActionSelectNodes, &QAction::triggered, this,
            Guarded([this] { FWindow.PlanView()->ActionSelectNodesExecute(); }));
    connect(ActionClearSelection, &QAction::triggered, this,
            Guarded([this] { FWindow.PlanView()->ActionClearSelectionExecute(); }));
    connect(GridGenerate, &QAction::triggered, this, Guarded([this] { GridGenerateExecute(); }));
    connect(GridLoad, &QAction::triggered, this, Guarded([this] { GridLoadExecute(); }));
    connect(TriExceute, &QAction::triggered, this, Guarded([this] { TriExceuteExecute(); }));
    connect(ModelAddGW, &QAction::triggered, this, Guarded([this] { ModelAddGWExecute(); }));
    // The three boundary actions share Fixedtemperature1Click and differ only in the boundary kind
    // they pass.
    connect(Fixedtemperature1, &QAction::triggered, this,
            Guarded([this] { Fixedtemperature1Click(btFixedTemperature); }));
    connect(FixedFlow1, &QAction::triggered, this, Guarded([this] { Fixedtemperature1Click(btFixedFlow); }));
    connect(None1, &QAction::triggered, this, Guarded([this] { Fixedtemperature1Click(btNone); }));
    connect(GrundwasserLogkopieren1, &QAction::triggered, this,
            Guarded([this] { GrundwasserLogkopieren1Click(); }));
    connect(Isotherms, &QAction::triggered, this, Guarded([this] { BtnIsothermsClick(); }));
    // TriSettings belongs to the window's action set, so its command is registered there instead
    // of connected here.
    FWindow.Actions()->SetCommand(FWindow.Actions()->TriSettings, [this] { TriSettingsExecute(); });
    BuildToolButtons();
}

void TMeshCommands::BuildToolButtons()
{
    QToolBar* bar = FWindow.ProbesCard()->ToolBarMap;
    PopupMenuGrid = new QMenu(bar);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupMenuGrid->addActions({GridGenerate, GridLoad, TriExceute});
    PopupMenuBorderCond = new QMenu(bar);
    PopupMenuBorderCond->setObjectName(QStringLiteral("PopupMenuBorderCond"));
    PopupMenuBorderCond->addActions({Fixedtemperature1, FixedFlow1, None1});
    // The separator is added every time, keeping this group apart from whatever the bar already
    // holds.
    bar->addSeparator();
    tbGridGenerate = MakeToolButton(bar, QStringLiteral("tbGridGenerate"), GridGenerate, PopupMenuGrid);
    tbGroundwater = MakeToolButton(bar, QStringLiteral("tbGroundwater"), ModelAddGW);
    PopupMenuSelect = new QMenu(bar);
    PopupMenuSelect->setObjectName(QStringLiteral("PopupMenuSelect"));
    PopupMenuSelect->addActions({ActionSelectElements, ActionSelectNodes, ActionClearSelection});
    // No action supplies text or icon to a menu-only button, so both are set after it is made.
    tbSelectInMap = MakeToolButton(bar, QStringLiteral("tbSelectInMap"), nullptr, PopupMenuSelect);
    tbSelectInMap->setText(QStringLiteral("Auswahl"));
    tbSelectInMap->setIcon(KPIcon(iiSelect));
    tbBoundaryCond = MakeToolButton(bar, QStringLiteral("tbBoundaryCond"), nullptr, PopupMenuBorderCond);
    tbBoundaryCond->setText(QStringLiteral("Randbedingungen"));
    tbBoundaryCond->setIcon(KPIcon(iiTemperature));
    tbIsotherms = MakeToolButton(bar, QStringLiteral("tbIsotherms"), Isotherms);
}

void TMeshCommands::UpdateActions()
{
    const TProjectControl& c = FWindow.Control();
    const bool project = c.Model() != nullptr;
    // A running or paused simulation holds the mesh, its nodes and the grid.
    const bool idle = project && !c.IsRunActive();
    for (QAction* a : {GridGenerate, GridLoad, TriExceute, ModelAddGW, Fixedtemperature1, FixedFlow1, None1,
                       Isotherms, ActionSelectElements, ActionSelectNodes, ActionClearSelection})
        a->setEnabled(idle);
    // These two buttons have no default action, so their enabled state must be set apart from
    // their menus' actions.
    tbBoundaryCond->setEnabled(idle);
    tbSelectInMap->setEnabled(idle);
    // Reading the log changes nothing: also during a pause.
    GrundwasserLogkopieren1->setEnabled(project);
}

void TMeshCommands::MeshChanged()
{
    // Plan items are rebuilt before the repaint, so the repaint draws the new mesh; the inspector
    // is cleared only when a run control exists.
    FWindow.RebuildPlanItems();
    if (TRunControl* run = FWindow.RunControl()) run->ResultCommands().ClearInspector();
    FWindow.PlanView()->Repaint();
}

void TMeshCommands::GridGenerateExecute()
{
    TProjectControl& c = FWindow.Control();
    bool made = false;
    // The exception is kept instead of propagating at once, so MeshChanged still runs after a
    // failure.
    std::exception_ptr error;
    try {
        made = c.GenerateMesh(true);
    } catch (const EMeshCancelled&) {
        // The user ended the generator: the old mesh stays, nothing to tell.
    } catch (...) {
        error = std::current_exception();
    }
    // Rebuilt either way: a failed run may still have dropped what pointed
    // into the mesh (groundwater cells, selections).
    MeshChanged();
    // The messages and the changed flag are updated only when a mesh was actually made.
    if (made) {
        FWindow.RefreshMessages();
        FWindow.SetIsChanged(true);
    }
    // The captured error is rethrown only after the plan is rebuilt.
    if (error) std::rethrow_exception(error);
}

void TMeshCommands::GridLoadExecute()
{
    TProjectControl& c = FWindow.Control();
    // The run check comes before the file dialog, and its text names the operation.
    c.CheckRunInactive(QStringLiteral("Das Importieren eines FE-Netzes"));
    TThermModel* m = c.Model();
    if (!m) return;
    const QString file = Prompter().OpenFileName(QStringLiteral("Öffnen"), QString(),
                                                 QStringLiteral("Node-Datei|*.node"));
    if (file.isEmpty()) return;
    // A failed import returns before MeshChanged, so the plan is not rebuilt.
    if (!m->GridImport(file)) return;
    MeshChanged();
    // For example, a mesh of 120 elements and 70 nodes adds "Grid generated", " - Number of
    // elements: 120" and " - Number of nodes: 70"; with a null list the lines are skipped, but the
    // project is still marked changed.
    if (QStringList* lines = m->Messagelist()) {
        *lines << QStringLiteral("Grid generated")
               << Format(QStringLiteral(" - Number of elements: %d"), {std::int64_t{m->FieldModel()->ElementCount()}})
               << Format(QStringLiteral(" - Number of nodes: %d"), {std::int64_t{m->FieldModel()->NodeCount()}});
        FWindow.RefreshMessages();
    }
    FWindow.SetIsChanged(true);
}

void TMeshCommands::TriExceuteExecute()
{
    FWindow.Control().CheckRunInactive(QStringLiteral("Das Ausführen von Triangle"));
    // The wrapper takes its options from the program settings and reads the model's mesh input
    // file.
    TTriangleWrapper w = TriangleFromProgramSettings();
    w.SetInputFile(TThermModel::MeshInputFile());
    try {
        // Only a cancellation is caught; any other exception propagates, and there is no
        // MeshChanged because no result is read back.
        w.Execute();
    } catch (const EMeshCancelled&) {
        // Ended by the user; nothing was read back, so nothing changed.
    }
}

void TMeshCommands::TriSettingsExecute()
{
    TTriangleWrapper w = TriangleFromProgramSettings();
    // The settings are stored only when the dialog ends with OK.
    if (w.SettingsDialog() == TTriangleWrapper::mrOk) StoreTriangleSettings(w);
}

void TMeshCommands::ModelAddGWExecute()
{
    TProjectControl& c = FWindow.Control();
    c.CheckRunInactive(QStringLiteral("Das Ändern des Grundwassers"));
    TThermModel* m = c.Model();
    TGWGrid* grid = FWindow.PlanView()->GW();
    if (!m || !grid) return;
    // The grid is laid over the mesh; without one there is nothing to lay it over.
    if (m->FieldModel()->ElementCount() == 0) {
        Prompter().ShowMessage(QStringLiteral("Bitte erzeugen Sie zuerst das FE-Netz."));
        return;
    }
    // When Edit returns false, the grid is not regenerated and the project is not marked changed.
    if (!grid->Edit()) return;
    FWindow.PlanView()->GenerateGWGrid();
    FWindow.RefreshAndChanged();
}

void TMeshCommands::BtnIsothermsClick()
{
    TProjectControl& c = FWindow.Control();
    c.CheckRunInactive(QStringLiteral("Das Ändern der Isothermen"));
    TThermModel* m = c.Model();
    if (!m) return;
    TPlanView* plan = FWindow.PlanView();
    // The redraw event is set before ContoursEdit, so each contour edit redraws the plan's
    // contours through the captured plan view.
    m->SetRedrawEvent([plan](TObject*) { plan->DoRedrawContours(); });
    m->ContoursEdit();
    // The layer list is refreshed once the editor has closed.
    FWindow.ProbesCard()->RefreshLayerList();
}
