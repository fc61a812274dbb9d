/*
 * Creates the main window's actions, builds the menu bar and file tool bar around them, and keeps
 * their enabled state in line with the program's state. Make creates each action on the window,
 * and BuildMenu and BuildToolBar place them. BuildPlanMenus later adds the plan page's "Karte" and
 * "Modell" menus before "Extras". SetCommand connects an action to its command through Guarded and
 * marks it with a property. UpdateActions runs on a 200 ms timer: an action is enabled when its
 * rule allows it and it has a command, and Updated is emitted afterwards.
 */
#include "ui/mainwindow/MainActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProbesCard.h"

namespace {

// The dynamic property that SetCommand sets. An action without it reads false in HasCommand, so
// UpdateActions keeps it disabled.
const char* const CommandProperty = "kpCommand";

} // namespace

// Example: with a project and no run loop, all five file rules are true; while the run loop is
// active, all five are false. ActionShowDashboard ignores the run loop, and the probe-type rules
// depend only on the selection.
TActionRules ActionRules(const TActionInputs& In)
{
    TActionRules r;
    r.FileNew = !In.RunLoopActive;
    r.FileOpenModel = !In.RunLoopActive;
    r.FileClose = In.HasProject && !In.RunLoopActive;
    r.ActionFileSave = In.HasProject && !In.RunLoopActive;
    r.FileSaveAsModel = In.HasProject && !In.RunLoopActive;
    r.ActionShowDashboard = In.HasProject && In.YearProfile;
    r.MapCreatePDF = In.PDFEnable;
    r.BHETypeEdit = In.BHETypeSelected;
    r.BHETypeDelete = In.BHETypeSelected;
    return r;
}

// The window is the QObject parent, so this object is destroyed with the window. Every action must
// exist before BuildMenu and BuildToolBar run, because they add these pointers.
TMainActions::TMainActions(TFormLoad& Window) : QObject(&Window), FWindow(Window)
{
    FileNew = Make(QStringLiteral("FileNew"), QStringLiteral("Neu"),
                   QStringLiteral("Neu|Neues Projekt anlegen"), iiNew);
    FileOpenModel = Make(QStringLiteral("FileOpenModel"), QStringLiteral("Ö&ffnen..."),
                         QStringLiteral("Öffnen|Vorhandene Datei öffnen"), iiOpen);
    FileOpenModel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileClose = Make(QStringLiteral("FileClose"), QStringLiteral("Schließen"), QString(), iiClose);
    FileClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    ActionFileSave = Make(QStringLiteral("ActionFileSave"), QStringLiteral("Speichern"), QString(), iiSave);
    ActionFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAsModel = Make(QStringLiteral("FileSaveAsModel"), QStringLiteral("Speichern &unter..."),
                           QStringLiteral("Speichern unter|Aktive Datei unter einem neuen Namen speichern"));
    FileExit1 = Make(QStringLiteral("FileExit1"), QStringLiteral("&Beenden"));
    BHEOverview = Make(QStringLiteral("BHEOverview"), QStringLiteral("Sondenübersicht"),
                       QStringLiteral("Liste der Sonden anzeigen"), iiTable);
    Parameterstze1 = Make(QStringLiteral("Parameterstze1"), QStringLiteral("Parametersätze"));
    emperaturfelder1 =
        Make(QStringLiteral("emperaturfelder1"), QStringLiteral("Temperaturfelder"), QString(), iiSurface);
    Zhler1 = Make(QStringLiteral("Zhler1"), QStringLiteral("Zähler"));
    ToolsOptions = Make(QStringLiteral("ToolsOptions"), QStringLiteral("Optionen"), QString(), iiOptions);
    TriSettings =
        Make(QStringLiteral("TriSettings"), QStringLiteral("Triangle Einstellungen..."), QString(), iiMesh);
    FluidEingeschaften1 = Make(QStringLiteral("FluidEingeschaften1"), QStringLiteral("Fluid-Eigenschaften"));
    Inhalt1 = Make(QStringLiteral("Inhalt1"), QStringLiteral("Inhalt"), QString(), iiHelp);
    Info1 = Make(QStringLiteral("Info1"), QStringLiteral("Info"), QString(), iiInfo);
    ActionShowDashboard = Make(QStringLiteral("ActionShowDashboard"),
                               QStringLiteral("Konzeptmodell anzeigen"), QString(), iiDashboard);
    MapCreatePDF =
        Make(QStringLiteral("MapCreatePDF"), QStringLiteral("Karte als PDF speichern..."), QString(), iiPdf);
    BHETypeEdit =
        Make(QStringLiteral("BHETypeEdit"), QStringLiteral("Sondentyp bearbeiten"), QString(), iiEdit);
    BHETypeDelete =
        Make(QStringLiteral("BHETypeDelete"), QStringLiteral("Sondentyp löschen"), QString(), iiDelete);
    // BuildMenu also records FMenuExtras, which BuildPlanMenus needs as its insertion point.
    BuildMenu();
    BuildToolBar();
    // The timer is parented to this object. Until its first timeout, the actions keep the enabled
    // state that a new QAction has.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle->start(200);
}

QAction* TMainActions::Make(const QString& Name, const QString& Caption, const QString& Hint, int Image)
{
    // The window owns the action, and the object name lets it be found by name.
    auto* a = new QAction(Caption, &FWindow);
    a->setObjectName(Name);
    // "Short|Long": the first part is the tool tip, the second the status text.
    const int bar = Hint.indexOf(QLatin1Char('|'));
    // Example: "Öffnen|Vorhandene Datei öffnen" gives the tool tip "Öffnen" and the status tip
    // "Vorhandene Datei öffnen". A hint without a bar sets both tips to the whole text, and an
    // empty hint sets neither.
    if (!Hint.isEmpty()) {
        a->setToolTip(bar < 0 ? Hint : Hint.left(bar));
        a->setStatusTip(bar < 0 ? Hint : Hint.mid(bar + 1));
    }
    // The default Image of -1 means no icon; only non-negative values are cast to an image index.
    if (Image >= 0) a->setIcon(KPIcon(TImageIndex(Image)));
    // On the window, so that the short cuts work while the menu is detached;
    // the rules keep them off where they must not fire.
    FWindow.addAction(a);
    return a;
}

void TMainActions::BuildMenu()
{
    FMenu = new QMenuBar(&FWindow);
    FMenu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = FMenu->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("MenuFile"));
    file->addActions({FileNew, FileOpenModel, FileClose});
    file->addSeparator();
    file->addActions({ActionFileSave, FileSaveAsModel});
    file->addSeparator();
    file->addAction(FileExit1);
    QMenu* view = FMenu->addMenu(QStringLiteral("Ansicht"));
    view->setObjectName(QStringLiteral("MenuView"));
    view->addActions({BHEOverview, Parameterstze1, emperaturfelder1, Zhler1, ActionShowDashboard});
    QMenu* extras = FMenu->addMenu(QStringLiteral("Extras"));
    extras->setObjectName(QStringLiteral("MenuExtras"));
    extras->addActions({ToolsOptions, TriSettings, FluidEingeschaften1});
    // Kept so that the plan menus can be inserted in front of "Extras".
    FMenuExtras = extras;
    QMenu* help = FMenu->addMenu(QStringLiteral("Hilfe"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    help->addActions({Inhalt1, Info1});
}

// Must run after BuildMenu, since it uses FMenu and FMenuExtras. Both new menus are children of
// the menu bar.
void TMainActions::BuildPlanMenus(TMapCommands& Map, TMeshCommands& Mesh, TProbeCommands& Probes)
{
    // The zoom steps show pictures only on the bar; the menu needs their words.
    Map.ZoomIn->setText(QStringLiteral("Vergrößern"));
    Map.ZoomOut->setText(QStringLiteral("Verkleinern"));
    FMenuMap = new QMenu(QStringLiteral("Karte"), FMenu);
    FMenuMap->setObjectName(QStringLiteral("MenuMap"));
    QMenu* image = FMenuMap->addMenu(KPIcon(iiMap), QStringLiteral("Hintergrundbild"));
    image->addActions({Map.MapOpenImage, Map.MapGeoreference, Map.MapDelete});
    QMenu* zoom = FMenuMap->addMenu(KPIcon(iiZoomAll), QStringLiteral("Zoom"));
    zoom->addActions({Map.ZoomModel, Map.ZoomMap, Map.ZoomOneToOne});
    zoom->addSeparator();
    zoom->addActions({Map.ZoomIn, Map.ZoomOut});
    FMenuMap->addSeparator();
    FMenuMap->addActions({Map.MapSave, Map.MapPrint, Map.FilePrintSetup1, MapCreatePDF});
    FMenuModel = new QMenu(QStringLiteral("Modell"), FMenu);
    FMenuModel->setObjectName(QStringLiteral("MenuModel"));
    FMenuModel->addAction(Probes.BHECreateField);
    QMenu* grid = FMenuModel->addMenu(KPIcon(iiMesh), QStringLiteral("FE-Gitter"));
    grid->addActions({Mesh.GridGenerate, Mesh.GridLoad, Mesh.TriExceute});
    FMenuModel->addAction(Mesh.ModelAddGW);
    QMenu* select = FMenuModel->addMenu(KPIcon(iiSelect), QStringLiteral("Auswahl"));
    select->addActions({Mesh.ActionSelectElements, Mesh.ActionSelectNodes, Mesh.ActionClearSelection});
    QMenu* border = FMenuModel->addMenu(KPIcon(iiTemperature), QStringLiteral("Randbedingungen"));
    border->addActions({Mesh.Fixedtemperature1, Mesh.FixedFlow1, Mesh.None1});
    FMenuModel->addAction(Mesh.Isotherms);
    // Both menus go before "Extras", giving the order Datei, Ansicht, Karte, Modell, Extras,
    // Hilfe.
    FMenu->insertMenu(FMenuExtras->menuAction(), FMenuMap);
    FMenu->insertMenu(FMenuExtras->menuAction(), FMenuModel);
}

void TMainActions::BuildToolBar()
{
    FToolBar = new QToolBar(QStringLiteral("Datei"), &FWindow);
    FToolBar->setObjectName(QStringLiteral("ToolBarMain"));
    FToolBar->setMovable(false);
    FToolBar->setIconSize(QSize(24, 24));
    FToolBar->addActions({FileNew, FileOpenModel, ActionFileSave});
}

void TMainActions::SetCommand(QAction* Action, std::function<void()> Command)
{
    Action->setProperty(CommandProperty, true);
    // The connection's context is this object, so the command is no longer called once
    // TMainActions is destroyed.
    connect(Action, &QAction::triggered, this, Guarded(std::move(Command)));
}

bool TMainActions::HasCommand(const QAction* Action) const
{
    return Action->property(CommandProperty).toBool();
}

TActionInputs TMainActions::CurrentInputs() const
{
    TActionInputs in;
    const TProject* p = FWindow.Project();
    in.HasProject = p != nullptr;
    in.RunLoopActive = FWindow.Control().IsRunLoopActive();
    // Without a project or a run load profile, YearProfile stays false, which in turn keeps the
    // dashboard action disabled.
    const TLoadObj* run = p ? p->RunLoadProfile() : nullptr;
    in.YearProfile = run && run->LoadType() == ltYearProfile;
    in.PDFEnable = PDFEnable;
    in.BHETypeSelected = !FWindow.ProbesCard()->ListViewBHETypes->selectedItems().isEmpty();
    return in;
}

void TMainActions::UpdateActions()
{
    const TActionRules r = ActionRules(CurrentInputs());
    // Each action's enabled state is its rule combined with HasCommand. Example: with a project
    // and no run loop, FileClose is still disabled if no command was set for it.
    auto set = [this](QAction* A, bool On) { A->setEnabled(On && HasCommand(A)); };
    set(FileNew, r.FileNew);
    set(FileOpenModel, r.FileOpenModel);
    set(FileClose, r.FileClose);
    set(ActionFileSave, r.ActionFileSave);
    set(FileSaveAsModel, r.FileSaveAsModel);
    set(ActionShowDashboard, r.ActionShowDashboard);
    // With the setting off, the PDF action is hidden as well as disabled, in every menu that holds
    // it.
    MapCreatePDF->setVisible(r.MapCreatePDF);
    set(MapCreatePDF, r.MapCreatePDF);
    set(BHETypeEdit, r.BHETypeEdit);
    set(BHETypeDelete, r.BHETypeDelete);
    // These actions have no rule, so they are enabled as soon as they have a command.
    for (QAction* a : {FileExit1, BHEOverview, Parameterstze1, emperaturfelder1, Zhler1, ToolsOptions,
                       TriSettings, FluidEingeschaften1, Inhalt1, Info1})
        a->setEnabled(HasCommand(a));
    // The plan's commands act on the plan as its page shows it.
    const bool planPage = FWindow.ActiveCard() == mcMap;
    // The menus are null until BuildPlanMenus has run. Disabling a menu action greys out the whole
    // menu title; the actions inside keep their own state.
    for (QMenu* m : {FMenuMap, FMenuModel})
        if (m) m->menuAction()->setEnabled(planPage);
    // Emitted last, so the page command groups apply their rules after the main ones.
    emit Updated();
}
