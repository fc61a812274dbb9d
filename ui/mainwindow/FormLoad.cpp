/*
 * The main window, which shows either a start page or the project view. It builds the six project
 * cards on a stacked widget and owns the project control along with the heat pump, probe type and
 * file lists. It hands menu and page commands to helper objects that each receive the window
 * itself. Switching cards commits the load grid and refreshes the page shown. It also acts as host
 * for the plan view, turning plan events into list updates, status texts and the changed flag. The
 * construction order matters because each step uses objects built by the steps before it.
 */
#include "ui/mainwindow/FormLoad.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/control/ProjectControl.h"
#include "model/loads/HeatpumpObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"
#include "model/settings/MRUList.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DateEdit.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/EditRollback.h"
#include "ui/mainwindow/HeatPumpCard.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/PipingCard.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ProjectCard.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/mainwindow/SmallCommands.h"
#include "ui/mainwindow/StartPage.h"
#include "ui/mainwindow/ToolBarFit.h"
#include "ui/mainwindow/ViewBar.h"
#include "ui/version/VersionInfo.h"

namespace {

QString VersionLabelText()
{
    // Reads the version resource of the running executable; without one the label stays empty.
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    if (!info.Valid()) return QString();
    const std::uint64_t v = info.FileVersion();
    return QStringLiteral("V. %1.%2.%3.%4")
        .arg((v >> 48) & 0xFFFF)
        .arg((v >> 32) & 0xFFFF)
        .arg((v >> 16) & 0xFFFF)
        .arg(v & 0xFFFF);
}

} // namespace

TFormLoad::TFormLoad(QWidget* Parent)
    : QMainWindow(Parent), FControl(std::make_unique<TProjectControl>()),
      FHeatpumpsFile(QStringLiteral("Die Wärmepumpenliste"), HeatPumpListFormat()),
      FBHETypesFile(QStringLiteral("Die Sondentypenliste"), BHETypeListFormat())
{
    setObjectName(QStringLiteral("FormLoad"));
    resize(1200, 800);
    // The lists come first because the start page is built with references to the recent and
    // example file lists.
    CreateLists();
    CreatePages();
    // The command objects come after the pages because they are handed the window and reach into
    // its cards.
    FActions = new TMainActions(*this);
    FCommands = new TProjectCommands(*this);
    FSmallCommands = new TSmallCommands(*this);
    // The page command groups; each owns its actions and wires itself.
    FProbeCommands = new TProbeCommands(*this);
    FRunControl = new TRunControl(*this);
    FMeshCommands = new TMeshCommands(*this);
    FMapCommands = new TMapCommands(*this);
    // Runs only once the map, mesh and probe command groups exist, since the plan menus are built
    // from all three.
    FActions->BuildPlanMenus(*FMapCommands, *FMeshCommands, *FProbeCommands);
    new TToolBarFit(FProbesCard->ToolBarMap);
    setMenuBar(FActions->MainMenu1());
    addToolBar(Qt::TopToolBarArea, FActions->ToolBarMain());
    addToolBar(Qt::TopToolBarArea, FViewBar);
    FStatusText = new QLabel(this);
    FStatusMesh = new QLabel(this);
    statusBar()->addWidget(FStatusText, 1);
    statusBar()->addPermanentWidget(FStatusMesh);
    // Runs after CreatePages, as it renames items of the probes card's layer list.
    SetupLanguageTexts();
    WireCommands();
    // The plan items go before the project they point into.
    FControl->OnProjectFreeing = [this] {
        PlanView()->SetProject(nullptr);
        SetProjectOfCards(nullptr);
    };
    FControl->OnRunStateChanged = [this](TRunState S) { SetRunState(S); };
    // Only the heat pump list is read here; the probe type list waits for the first activation in
    // FormActivate.
    LoadHeatpumps();
    FProbesCard->RefreshLayerList();
    FProbesCard->RefreshOpacitySliders();
    FStartPage->FillExamplesList();
    FStartPage->SetVersionText(VersionLabelText());
    FSimulationCard->EdtDataDir->setText(DataDir);
    // The project card becomes current behind the scenes, then HandleShowMessage brings the start
    // page to the front.
    SetActiveCard(mcProject);
    HandleShowMessage();
    // The window starts unchanged, whatever the setup above may have reported.
    SetIsChanged(false);
    SetFileNameAndCaption();
    // Each idle update of the main actions also updates the actions owned by the page command
    // groups.
    connect(FActions, &TMainActions::Updated, this, [this] {
        FProbeCommands->UpdateActions();
        FRunControl->UpdateActions();
        FMeshCommands->UpdateActions();
        FMapCommands->UpdateActions();
    });
    FActions->UpdateActions();
    // Filters events of the whole application; the destructor removes the filter first.
    qApp->installEventFilter(this);
}

TFormLoad::~TFormLoad()
{
    // The callbacks are cleared before the control is freed, so freeing the project cannot call
    // back into a half-destroyed window.
    qApp->removeEventFilter(this);
    // The plan's items point into the project: they go first.
    FControl->OnProjectFreeing = nullptr;
    FControl->OnRunStateChanged = nullptr;
    PlanView()->SetProject(nullptr);
    SetProjectOfCards(nullptr);
    FControl.reset();
}

void TFormLoad::CreateLists()
{
    FHeatpumps = std::make_unique<THeatPumplist>();
    FBHETypelist = std::make_unique<TBHETypelist>();
    FFileInfolist = std::make_unique<TFileInfolist>();
    // The recent files and the example files each keep at most 20 entries, stored under their own
    // keys below RegistryBasePath.
    FFileInfolist->SetMaxFilesInList(20);
    FFileInfolist->SetRegPath(RegistryBasePath + QStringLiteral("\\MRU"));
    FExampleFileList = std::make_unique<TExampleFilelist>();
    FExampleFileList->SetMaxFilesInList(20);
    FExampleFileList->SetRegPath(RegistryBasePath + QStringLiteral("\\Examples"));
}

void TFormLoad::CreatePages()
{
    auto* faces = new QStackedWidget(this);
    faces->setObjectName(QStringLiteral("Faces"));
    // The start page sits at position 0 and the card panel at 1; the faces are switched by widget,
    // not by position.
    FStartPage = new TStartPage(*FFileInfolist, *FExampleFileList, faces);
    FCardPanelMain = new QStackedWidget(faces);
    FCardPanelMain->setObjectName(QStringLiteral("CardPanelMain"));
    FProjectCard = new TProjectCard(FCardPanelMain);
    FLoadCard = new TLoadCard(FCardPanelMain);
    FHeatPumpCard = new THeatPumpCard(FCardPanelMain);
    FPipingCard = new TPipingCard(FCardPanelMain);
    FProbesCard = new TProbesCard(this, FCardPanelMain);
    FSimulationCard = new TSimulationCard(FCardPanelMain);
    // A card's position in the panel is the mc value that SetActiveCard and
    // CardPanelMainCardChange use, so this order must follow those constants.
    for (QWidget* card : std::initializer_list<QWidget*>{FProjectCard, FLoadCard, FHeatPumpCard, FPipingCard,
                                                          FProbesCard, FSimulationCard})
        FCardPanelMain->addWidget(card);
    faces->addWidget(FStartPage);
    faces->addWidget(FCardPanelMain);
    setCentralWidget(faces);
    FViewBar = new TViewBar(this);
    // Connected last, after all cards are added.
    connect(FCardPanelMain, &QStackedWidget::currentChanged, this,
            Guarded([this](int Index) { CardPanelMainCardChange(Index); }));
}

void TFormLoad::WireCommands()
{
    TMainActions& a = *FActions;
    // Each menu action forwards to the command object that owns its logic.
    a.SetCommand(a.FileNew, [this] { FCommands->FileNewExecute(); });
    a.SetCommand(a.FileOpenModel, [this] { FCommands->FileOpenModelExecute(); });
    a.SetCommand(a.FileClose, [this] { FCommands->FileCloseExecute(); });
    a.SetCommand(a.ActionFileSave, [this] { FCommands->ActionFileSaveExecute(); });
    a.SetCommand(a.FileSaveAsModel, [this] { FCommands->FileSaveAsModelExecute(); });
    a.SetCommand(a.FileExit1, [this] { close(); });
    a.SetCommand(a.ToolsOptions, [this] { FSmallCommands->ToolsOptionsExecute(); });
    a.SetCommand(a.Inhalt1, [this] { FSmallCommands->Inhalt1Click(); });
    a.SetCommand(a.Info1, [this] { FSmallCommands->Info1Click(); });
    connect(FSimulationCard->imExploreranzeigen1, &QAction::triggered, this,
            Guarded([this] { FSmallCommands->imExploreranzeigen1Click(); }));
    FViewBar->OnViewClick = [this](int Tag) { SetActiveCard(Tag); };
    FProjectCard->OnChanged = [this] { SetIsChanged(true); };
    FSimulationCard->OnChanged = [this] { SetIsChanged(true); };
    FStartPage->OnNewProject = [this] { FCommands->FileNewExecute(); };
    FStartPage->OnOpenOtherProject = [this] { FActions->FileOpenModel->trigger(); };
    FStartPage->OnVisitWebsite = [this] { FSmallCommands->BtnVisitWebsiteClick(); };
    // Queued with the file name itself: the list item goes when the lists
    // are rebuilt by the open.
    FStartPage->OnFileItemDblClick = [this](const QString& Name) {
        QMetaObject::invokeMethod(this, Guarded([this, Name] { FileItemDblClick(Name); }), Qt::QueuedConnection);
    };
    FLoadCard->OnChanged = [this] { SetIsChanged(true); };
    FLoadCard->OnProfilesChanged = [this] { FProbeCommands->LoadProfilesChanged(); };
    // Every card that edits the project shares the one project control.
    FLoadCard->SetControl(FControl.get());
    FProjectCard->SetControl(FControl.get());
    FHeatPumpCard->SetControl(FControl.get());
    FPipingCard->SetControl(FControl.get());
    // A getter: the list object is replaced when the list file is read.
    FHeatPumpCard->Heatpumps = [this] { return FHeatpumps.get(); };
    FHeatPumpCard->OnChanged = [this] { SetIsChanged(true); };
    FPipingCard->OnChanged = [this] { SetIsChanged(true); };
}

void TFormLoad::FileItemDblClick(const QString& AFileName)
{
    // A double click does nothing while opening a project is disabled.
    if (!FActions->FileOpenModel->isEnabled()) return;
    // The recent list is refreshed only when the open failed and the file no longer exists.
    if (!OpenProject(AFileName) && !QFileInfo(AFileName).isFile()) FStartPage->RefreshRecentFilesList();
}

void TFormLoad::LoadHeatpumps()
{
    // With no list file, the empty list made in CreateLists stays.
    if (!QFileInfo(HeatpumpsFile).isFile()) return;
    FHeatpumpsFile.Load(HeatpumpsFile, [this]() -> const TMVObjectList& {
        // Replaces the list object, which is why the heat pump card reaches it through a getter.
        FHeatpumps = THeatPumplist::CreateFromFile(HeatpumpsFile);
        return *FHeatpumps;
    });
}

TProject* TFormLoad::Project() const
{
    // Null once the control is gone, as during destruction.
    return FControl ? FControl->Project() : nullptr;
}

TPlanView* TFormLoad::PlanView() const
{
    return FProbesCard->PlanView();
}

bool TFormLoad::IsChanged() const
{
    return FControl->IsChanged();
}

void TFormLoad::SetIsChanged(bool Value)
{
    FControl->SetIsChanged(Value);
}

void TFormLoad::RefreshAndChanged()
{
    // Marks the project changed and repaints the plan so it shows the change at once.
    SetIsChanged(true);
    PlanView()->Repaint();
}

void TFormLoad::SetFileNameAndCaption()
{
    setWindowTitle(FControl->Caption());
}

void TFormLoad::SetupLanguageTexts()
{
    QListWidget* layers = FProbesCard->ListViewMap;
    // Signals are blocked so renaming the layer items does not fire the list's change handlers.
    const QSignalBlocker b(layers);
    // Only the items up to plObsNodes that actually exist are renamed.
    for (int i = 0; i <= plObsNodes && i < layers->count(); ++i) layers->item(i)->setText(TPlanView::LayerCaption(i));
    FSimulationCard->EdtDataDir->setPlaceholderText(QStringLiteral("Verzeichnis angeben"));
    FSimulationCard->BtnDataDir->setToolTip(QStringLiteral("Verzeichnis auswählen"));
}

void TFormLoad::SetProjectOfCards(TProject* P)
{
    FProjectCard->SetProject(P);
    FLoadCard->SetProject(P);
    FHeatPumpCard->SetProject(P);
    FPipingCard->SetProject(P);
    FSimulationCard->SetProject(P);
}

// ---- project commands

void TFormLoad::NewProject()
{
    FCommands->NewProject();
}

bool TFormLoad::OpenProject(const QString& AFileName)
{
    return FCommands->OpenProject(AFileName);
}

void TFormLoad::BindProjectToView()
{
    FCommands->BindProjectToView();
}

bool TFormLoad::QuerySaveChanges()
{
    return FCommands->QuerySaveChanges();
}

void TFormLoad::AddToRecentFiles(const QString& AFileName)
{
    // An empty file name is ignored.
    if (AFileName.isEmpty()) return;
    // The entry is stored with the open project's name, or with an empty name when no project is
    // open.
    FFileInfolist->AddFile(AFileName, Project() ? Project()->Name() : QString());
    // Each change is written to the registry at once, before the start page and listeners are
    // told.
    GuardCommand([this] { FFileInfolist->WriteToRegistry(); });
    FStartPage->RefreshRecentFilesList();
    emit FilesChanged();
}

bool TFormLoad::CommitTypedFields()
{
    QWidget* w = QApplication::focusWidget();
    // Focus outside the card panel means no typed value is pending, which counts as committed.
    if (!w || !FCardPanelMain->isAncestorOf(w)) return true;
    // A date edit can refuse its text, and its answer is passed on.
    if (auto* date = qobject_cast<TDateEdit*>(w)) return date->Commit();
    if (TEditRollback* r = TEditRollback::Of(w)) {
        r->Finish();
    } else if (FLoadCard->LoadGrid->isAncestorOf(w) && w != FLoadCard->LoadGrid) {
        // The open cell editor hands its text to the grid as it loses the focus.
        FLoadCard->LoadGrid->setFocus();
    }
    return true;
}

bool TFormLoad::CommitTypedEdits()
{
    // The grid is applied only when the focused field committed.
    return CommitTypedFields() && FLoadCard->ApplyTypedGrid();
}

// ---- pages

void TFormLoad::SetActiveCard(int Index)
{
    // Out-of-range indices are ignored.
    if (Index < 0 || Index >= mcCount) return;
    // Re-selecting the current card emits no currentChanged, so the page is refreshed directly.
    if (FCardPanelMain->currentIndex() == Index)
        CardPanelMainCardChange(Index);
    else
        FCardPanelMain->setCurrentIndex(Index);
    FViewBar->SetDown(Index);
}

int TFormLoad::ActiveCard() const
{
    return FCardPanelMain->currentIndex();
}

void TFormLoad::CardPanelMainCardChange(int Index)
{
    // Values typed into the load grid are the profile's once the page is
    // left; a cell that cannot be read is named and stays for correction.
    if (FShownCard == mcLoad && Index != mcLoad) FLoadCard->ApplyTypedGrid();
    // Kept because currentChanged gives only the new index, and the next switch needs to know
    // which card is being left.
    FShownCard = Index;
    switch (Index) {
    case mcProject: RefreshProjectPage(); break;
    case mcLoad: FLoadCard->ShowLoadPage(); break;
    case mcHeatpump: RefreshHeatPumpPage(); break;
    case mcPiping: RefreshPipingPage(); break;
    case mcMap: RefreshBHEOverview(); break;
    case mcMonitoring: RefreshRunPage(); break;
    default: break;
    }
    // The plan's menus follow the page at once, not at the next idle update.
    if (FActions) FActions->UpdateActions();
}

void TFormLoad::RefreshProjectPage()
{
    FProjectCard->RefreshProjectPage();
}

void TFormLoad::RefreshLoadPage()
{
    FLoadCard->RefreshLoadPage();
}

void TFormLoad::RefreshHeatPumpPage()
{
    FHeatPumpCard->RefreshHeatPumpPage();
}

void TFormLoad::RefreshPipingPage()
{
    FPipingCard->RefreshPipingPage();
}

void TFormLoad::RefreshBHEOverview()
{
    FProbesCard->RefreshBHEOverview();
    FProbeCommands->RefreshBHEOverview();
}

void TFormLoad::RefreshRunPage()
{
    // Before the run control exists, the simulation card refreshes its own page.
    if (FRunControl)
        FRunControl->RefreshRunPage();
    else
        FSimulationCard->RefreshRunPage();
}

void TFormLoad::RebuildPlanItems()
{
    // Rebuilds the plan's graphic items from the project.
    PlanView()->RebuildPlanItems();
    // A mesh made from the probes as they stand is up to date again.
    const TThermModel* m = FControl->Model();
    // With no model, or a model whose mesh is not dirty, the "not current" notice is cleared.
    if (!m || !m->NumModelDirty()) FStatusMesh->clear();
}

void TFormLoad::RefreshBHETypeList()
{
    FProbeCommands->RefreshBHETypeList();
}

void TFormLoad::RefreshMessages()
{
    FProbesCard->SetMessageLines(FControl->Messages());
}

// ---- faces

void TFormLoad::PostHideMessage()
{
    // Queued so the switch happens after the current event handler returns.
    QMetaObject::invokeMethod(this, &TFormLoad::HandleHideMessage, Qt::QueuedConnection);
}

void TFormLoad::PostShowMessage()
{
    QMetaObject::invokeMethod(this, &TFormLoad::HandleShowMessage, Qt::QueuedConnection);
}

void TFormLoad::HandleHideMessage()
{
    // The central widget is the faces stack set up in CreatePages.
    auto* faces = static_cast<QStackedWidget*>(centralWidget());
    faces->setCurrentWidget(FCardPanelMain);
    FViewBar->show();
    FActions->ToolBarMain()->show();
    statusBar()->show();
    menuBar()->show();
    // Shows the project view with its bars; FProjectView tells other code which face is up, and
    // the actions follow it.
    FProjectView = true;
    FActions->UpdateActions();
}

void TFormLoad::HandleShowMessage()
{
    auto* faces = static_cast<QStackedWidget*>(centralWidget());
    // The reverse of HandleHideMessage: every bar is hidden and the start page fills the window.
    FViewBar->hide();
    FActions->ToolBarMain()->hide();
    statusBar()->hide();
    menuBar()->hide();
    faces->setCurrentWidget(FStartPage);
    FProjectView = false;
    FActions->UpdateActions();
}

// ---- first activation

void TFormLoad::showEvent(QShowEvent* Event)
{
    // The base class handles the show before the first activation is queued.
    QMainWindow::showEvent(Event);
    // Queued from the first show: activation never comes without a window
    // manager.
    if (FFirstTime && !FActivationQueued) {
        // Set so that later shows before the queued call runs do not queue it again.
        FActivationQueued = true;
        QMetaObject::invokeMethod(this, Guarded([this] { FormActivate(); }), Qt::QueuedConnection);
    }
}

void TFormLoad::FormActivate()
{
    // Runs once; the first call clears FFirstTime.
    if (!FFirstTime) return;
    FFirstTime = false;
    FStartPage->RefreshRecentFilesList();
    FProbesCard->RefreshOpacitySliders();
    // Loads the probe type list from its file, or creates it, and only then fills the type list
    // view.
    FBHETypesFile.Load(FBHETypelist->FileName(), [this]() -> const TMVObjectList& {
        FBHETypelist->LoadOrCreate();
        return *FBHETypelist;
    });
    RefreshBHETypeList();
}

// ---- plan host

void TFormLoad::SetStatusText(const QString& Text)
{
    // The plan host's callbacks start here; the plan view reports through them.
    FStatusText->setText(Text);
}

void TFormLoad::ProjectChanged()
{
    RefreshAndChanged();
}

void TFormLoad::MeshOutOfDate()
{
    // Cleared again by RebuildPlanItems once the model's mesh is current.
    FStatusMesh->setText(QStringLiteral("Gitter nicht aktuell"));
}

void TFormLoad::BHEAdded(TBHE* BHE)
{
    // The probe list learns of the new probe before the project is marked changed.
    FProbeCommands->BHEAdded(BHE);
    SetIsChanged(true);
}

void TFormLoad::BHEMoved(TBHE* BHE)
{
    // Moves the probe's entry to its new position in the list before marking the change.
    FProbeCommands->UpdateBHEListPosition(BHE);
    SetIsChanged(true);
}

void TFormLoad::SetMessageLines(const QStringList& Lines)
{
    FProbesCard->SetMessageLines(Lines);
}

void TFormLoad::ShowError(const QString& Text)
{
    Prompter().ShowError(Text);
}

bool TFormLoad::AskYesNo(const QString& Question)
{
    // Only an explicit Yes counts as agreement; any other answer is false.
    return Prompter().MessageDlg(Question, TMsgDlgType::mtConfirmation, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

const TBHE* TFormLoad::BHETypeAt(int Index)
{
    // Out-of-range indices give null rather than reading past the list.
    return Index >= 0 && Index < FBHETypelist->Count() ? FBHETypelist->Items(Index) : nullptr;
}
