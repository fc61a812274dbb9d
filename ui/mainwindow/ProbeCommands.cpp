/*
 * Creates the probe page's commands and windows and wires them to the page and the plan. The
 * constructor makes the probe overview, the parameter-set commands and the fluid table, builds the
 * actions, and gives the plan one bitmap per type symbol. Each probe-type command changes the type
 * list in memory, refreshes the list and the overview's groups, and then saves the list file; if
 * the save changes the list's revision, the list is refreshed again and the earlier selection is
 * looked up by object. The field command either finishes a field being placed or opens the dialog
 * and starts placing a new one.
 */
#include "ui/mainwindow/ProbeCommands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/project/ProjectObj.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/Prompter.h"
#include "ui/common/ToolWindow.h"
#include "ui/mainwindow/BHETypePanel.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ParamSetCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/SmallCommands.h"
#include "ui/probes/BHEFieldCreateDlg.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/probes/FluidPropertiesWnd.h"

#include <cmath>
#include <vector>

namespace {

bool SameValue(double A, double B)
{
    // Plain == is false for two NaNs, since NaN equals nothing; this treats two unset values as
    // the same.
    return A == B || (std::isnan(A) && std::isnan(B));
}

// The overview's grouping: the probe carries the type's data, where a value
// the type leaves unset (NaN, as the radii of a type added in the type
// dialog) is unset in the probe too. The model's exact IsType never matches
// such a type, whose probes would stand in no group.
bool HasTypeData(const TBHE& Probe, const TBHE& Type)
{
    // The exact IsType is tried first; the field-by-field comparison decides only when it fails.
    return Probe.IsType(Type) ||
           (SameValue(Probe.BoringRadius(), Type.BoringRadius()) &&
            SameValue(Probe.CasingRadius(), Type.CasingRadius()) && SameValue(Probe.TubeX(), Type.TubeX()) &&
            SameValue(Probe.TubeY(), Type.TubeY()) && Probe.TubeType() == Type.TubeType() &&
            SameValue(Probe.S10A(), Type.S10A()) && SameValue(Probe.S10B(), Type.S10B()) &&
            SameValue(Probe.S20A(), Type.S20A()) && SameValue(Probe.S20B(), Type.S20B()) &&
            SameValue(Probe.RB(), Type.RB()));
}

} // namespace

TProbeCommands::TProbeCommands(TFormLoad& Window) : QObject(&Window), FWindow(Window)
{
    FFormBHEs = new TFormBHEs(&FWindow);
    KeepAboveOwner(*FFormBHEs, FWindow, false);
    FFormBHEs->SetControl(&FWindow.Control());
    // Probe changes in the overview come back through ToggleBHEInModel, and the overview asks for
    // load-profile names by index.
    FFormBHEs->BHEsChanged = [this](TBHE* B) { ToggleBHEInModel(B); };
    FFormBHEs->OnChangeLoadProfile = [this](int Index) { return LoadProfileName(Index); };
    // Created with this group as its QObject parent, so Qt deletes the parameter-set commands
    // together with the group.
    FParamSets = new TParamSetCommands(FWindow, this);
    FFluidPropForm = new TFluidPropForm(&FWindow);
    KeepAboveOwner(*FFluidPropForm, FWindow, false);
    MakeActions();
    // The plan draws each probe with the symbol of its type.
    std::vector<QImage> bullets;
    // One 16×16 bitmap per symbol, in the order of the card's symbol list.
    for (const QIcon& icon : FWindow.ProbesCard()->BHESymbols())
        bullets.push_back(icon.pixmap(16, 16).toImage());
    FWindow.PlanView()->SetBullets(bullets);
}

void TProbeCommands::MakeActions()
{
    TMainActions& a = *FWindow.Actions();
    TProbesCard& card = *FWindow.ProbesCard();
    // Only the add action is created here; edit and delete belong to the window's shared actions
    // and only get their commands here.
    BHETypeAdd = new QAction(KPIcon(iiAdd), QStringLiteral("Neu"), this);
    BHETypeAdd->setObjectName(QStringLiteral("BHETypeAdd"));
    BHETypeAdd->setToolTip(QStringLiteral("Neuen Sondentyp hinzufügen"));
    connect(BHETypeAdd, &QAction::triggered, this, Guarded([this] { BHETypeAddExecute(); }));
    a.BHETypeDelete->setToolTip(QStringLiteral("Ausgewählten Sondentyp löschen"));
    a.SetCommand(a.BHETypeEdit, [this] { BHETypeEditExecute(); });
    a.SetCommand(a.BHETypeDelete, [this] { BHETypeDeleteExecute(); });
    card.ToolBarBHETypes->addActions({BHETypeAdd, a.BHETypeEdit, a.BHETypeDelete});

    TBHETypeListView* list = card.ListViewBHETypes;
    PopupMenuBHETypes = new QMenu(list);
    PopupMenuBHETypes->addActions({BHETypeAdd, a.BHETypeEdit, a.BHETypeDelete});
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point arrives in viewport coordinates and is mapped to the screen before the menu
    // pops up.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& P) { PopupMenuBHETypes->popup(list->viewport()->mapToGlobal(P)); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, Guarded([this, list] {
                // A double-click with no type selected does nothing.
                if (list->SelectedTypeIndex() >= 0) BHETypeEditExecute();
            }));
    // Edit and delete follow the selection at once, not at the next tick.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { FWindow.Actions()->UpdateActions(); });

    BHECreateField = new QAction(KPIcon(iiProbeField), QStringLiteral("Feld erstellen..."), this);
    BHECreateField->setObjectName(QStringLiteral("BHECreateField"));
    BHECreateField->setToolTip(QStringLiteral("Erstellt ein Sondenfeld"));
    connect(BHECreateField, &QAction::triggered, this, Guarded([this] { BHECreateFieldExecute(); }));
    card.ToolBarMap->addAction(BHECreateField);

    a.SetCommand(a.BHEOverview, [this] { BHEOverviewExecute(); });
    a.SetCommand(a.Parameterstze1, [this] { FParamSets->Parameterstze1Click(); });
    a.SetCommand(a.FluidEingeschaften1, [this] { FWindow.SmallCommands()->FluidEingeschaften1Click(); });
    FWindow.SmallCommands()->FluidTable = [this] { ShowFluidTable(); };
}

void TProbeCommands::UpdateActions()
{
    const bool project = FWindow.Project() != nullptr;
    const bool runActive = FWindow.Control().IsRunActive();
    // Finishing a field being placed stays possible; starting one needs a
    // model the run does not hold.
    BHECreateField->setEnabled(FWindow.PlanView()->AddingField() || (project && !runActive));
    FParamSets->UpdateActions();
}

// ---- probe types

void TProbeCommands::RefreshBHETypeList()
{
    FWindow.ProbesCard()->RefreshBHETypeList(FWindow.BHETypelist());
    BuildBHETypeGroups();
}

void TProbeCommands::BuildBHETypeGroups()
{
    const TBHETypelist& types = FWindow.BHETypelist();
    const QList<QIcon>& symbols = FWindow.ProbesCard()->BHESymbols();
    QList<TFormBHEs::TGroup> groups;
    for (int i = 0; i < types.Count(); ++i) {
        // An ImageIndex outside the symbol list gives an empty icon instead of indexing past the
        // list.
        const int image = types.Items(i)->ImageIndex();
        groups.push_back(
            {types.Items(i)->Name(), image >= 0 && image < symbols.size() ? symbols[image] : QIcon()});
    }
    // The grouping returns the first type whose data the probe carries, or -1 for none, reading
    // the type list as it is at each call.
    FFormBHEs->SetGroups(groups, [this](const TBHE* B) {
        const TBHETypelist& list = FWindow.BHETypelist();
        for (int i = 0; i < list.Count(); ++i)
            if (HasTypeData(*B, *list.Items(i))) return i;
        return -1;
    });
}

void TProbeCommands::BHETypelistSaveExecute()
{
    TBHETypelist& list = FWindow.BHETypelist();
    // The save may replace the list's content; a changed revision is how that is detected.
    const std::uint64_t before = list.Revision();
    const int selected = FWindow.ProbesCard()->ListViewBHETypes->SelectedTypeIndex();
    // The selection is held as an object pointer, because its index may differ once the list is
    // reloaded.
    const TObject* current = selected >= 0 && selected < list.Count() ? list.Items(selected) : nullptr;
    // A failed save keeps the change for the next save or the close.
    FWindow.BHETypesFile().SaveOrAsk(list.FileName(), list, TListSaveMoment::Change);
    // Types another running program saved meanwhile are now in the list.
    if (list.Revision() == before) return;
    RefreshBHETypeList();
    // If the remembered type is no longer in the list, nothing is selected.
    if (const int i = current ? list.IndexOf(current) : -1; i >= 0) FWindow.ProbesCard()->ListViewBHETypes->SelectType(i);
}

void TProbeCommands::BHETypeAddExecute()
{
    TBHETypelist& list = FWindow.BHETypelist();
    if (!list.AddNewType()) return;
    RefreshBHETypeList();
    // The new type is the last one; it is selected before the save, so the save's own refresh can
    // select it again by object.
    FWindow.ProbesCard()->ListViewBHETypes->SelectType(list.Count() - 1);
    BHETypelistSaveExecute();
}

void TProbeCommands::BHETypeEditExecute()
{
    const int index = FWindow.ProbesCard()->ListViewBHETypes->SelectedTypeIndex();
    TBHETypelist& list = FWindow.BHETypelist();
    // A missing or stale selection gives no edit.
    if (index < 0 || index >= list.Count()) return;
    if (!list.Items(index)->EditType()) return;
    // Name, layout or values may have changed: the group, the row and the
    // overview's headers and grouping follow.
    RefreshBHETypeList();
    FWindow.ProbesCard()->ListViewBHETypes->SelectType(index);
    BHETypelistSaveExecute();
}

void TProbeCommands::BHETypeDeleteExecute()
{
    const int index = FWindow.ProbesCard()->ListViewBHETypes->SelectedTypeIndex();
    TBHETypelist& list = FWindow.BHETypelist();
    if (index < 0 || index >= list.Count()) return;
    // The probes made from the type keep the values they took from it.
    list.Delete(index);
    // After the delete no type is selected again.
    RefreshBHETypeList();
    BHETypelistSaveExecute();
}

// ---- probe field

void TProbeCommands::BHECreateFieldExecute()
{
    TPlanView* plan = FWindow.PlanView();
    if (plan->AddingField()) {
        // Triggering the command while a field is being placed finishes that field instead of
        // starting another.
        plan->FinishBHEField();
        return;
    }
    TProject* project = FWindow.Project();
    if (!project) return;
    FWindow.Control().CheckRunInactive(QStringLiteral("Das Setzen von Sonden"));
    TDlgCreateBHEField dlg(&FWindow);
    dlg.SetSpacing(plan->BHEDistance());
    dlg.SetBHETypes(FWindow.BHETypelist(), FWindow.ProbesCard()->BHESymbols());
    QStringList names;
    for (int i = 0; i < project->LoadProfils().Count(); ++i) names << project->LoadProfil(i)->Name();
    // The dialog preselects the project's current load profile by its index in the profile list.
    dlg.SetLoadProfiles(names, project->LoadProfils().IndexOf(project->LoadProfile()));
    if (Prompter().ExecDialog(dlg) != QDialog::Accepted) return;
    // The chosen spacing is stored on the plan, so the next dialog starts from it.
    plan->SetBHEDistance(dlg.Spacing(plan->BHEDistance()));
    const TMVPaintBoxD2D* box = FWindow.ProbesCard()->MVPaintBoxD2;
    plan->StartBHEField(dlg.SelectedType(), dlg.Prefix(), dlg.LoadProfileIndex(), box->width(),
                        box->height());
}

// ---- fluid table

void TProbeCommands::ShowFluidTable()
{
    // The fluid table is created once in the constructor; here it is only brought forward.
    BringForward(*FFluidPropForm);
}
