#include "ui/mainwindow/ProjectCommands.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/MyCursor.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/mainwindow/ViewBar.h"

TProjectCommands::TProjectCommands(TFormLoad& Window) : QObject(&Window), FWindow(Window) {}

void TProjectCommands::NewProject()
{
    if (!QuerySaveChanges()) return;
    FWindow.Control().NewProject();
    FWindow.SetFileNameAndCaption();
    BindProjectToView();
    FWindow.RefreshProjectPage();
    FWindow.RefreshBHEOverview();
    FWindow.SetIsChanged(false);
    FWindow.PostHideMessage();
}

bool TProjectCommands::OpenProject(const QString& AFileName)
{
    const QFileInfo info(AFileName);
    if (!info.exists()) {
        Prompter().ShowError(TProjectControl::MissingFileText(AFileName));
        return false;
    }
    if (info.suffix().compare(QStringLiteral("kpm"), Qt::CaseInsensitive) != 0) return false;
    // A folder, a pipe or a device is named as such before anything is asked.
    if (!GuardCommand([&] { TProjectControl::CheckProjectFile(AFileName); })) return false;
    // Unsaved work is offered for saving first, as closing does; the project
    // stays until the new one has been read completely.
    if (!OfferSave()) return false;
    {
        TMyCursor wait;
        if (!GuardCommand([&] { FWindow.Control().OpenProject(AFileName); })) return false;
    }
    FWindow.SetFileNameAndCaption();
    // At once, not posted: the plan page must be laid out for the fit below.
    FWindow.HandleHideMessage();
    BindProjectToView();
    FWindow.AddToRecentFiles(FWindow.Control().FileName());
    FWindow.SetIsChanged(false);
    TThermModel* model = FWindow.Control().Model();
    if (model && model->MainLoop()->UseGW()) {
        FWindow.PlanView()->SetLayer(plGW, true);
        FWindow.ProbesCard()->RefreshLayerList();
    }
    if (FWindow.ActiveCard() == mcMap)
        FWindow.RefreshBHEOverview();
    else
        FWindow.SetActiveCard(mcMap);
    FWindow.ViewBar()->SetDown(mcMap);
    FitPlanToModel();
    return true;
}

void TProjectCommands::FitPlanToModel()
{
    QWidget* box = FWindow.ProbesCard()->MVPaintBoxD2;
    // The page just shown has its layout requests still queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (box->isVisible() && !box->testAttribute(Qt::WA_PendingResizeEvent)) {
        FFitPending = false;
        FitPlanNow();
        return;
    }
    if (!FFitPending) box->installEventFilter(this);
    FFitPending = true;
}

void TProjectCommands::FitPlanNow()
{
    // The mesh's extent where there is one; a field not yet meshed is shown
    // by its probes.
    const TThermModel* model = FWindow.Control().Model();
    if (model && model->FieldModel() && model->FieldModel()->NodeCount() > 0)
        FWindow.MapCommands()->ZoomModelExecute();
    else
        FWindow.ProbesCard()->FitToScreen();
}

bool TProjectCommands::eventFilter(QObject* Watched, QEvent* Event)
{
    // Before the first paint every layout has given the control its size.
    if (FFitPending && Event->type() == QEvent::Paint && Watched == FWindow.ProbesCard()->MVPaintBoxD2) {
        FFitPending = false;
        Watched->removeEventFilter(this);
        GuardCommand([this] { FitPlanNow(); });
    }
    return QObject::eventFilter(Watched, Event);
}

void TProjectCommands::BindProjectToView()
{
    TProject* project = FWindow.Project();
    if (!project) return;
    FWindow.SetProjectOfCards(project);
    // World origin, conversion of project and contour map, the plan items.
    FWindow.PlanView()->SetProject(project);
    FWindow.RefreshMessages();
    if (TThermModel* model = project->Model()) {
        const TBHETypelist& types = FWindow.BHETypelist();
        for (int i = 0; i < model->BHEs().Count(); ++i) {
            TBHE* probe = model->BHE(i);
            for (int t = 0; t < types.Count(); ++t)
                if (probe->IsType(*types.Items(t))) {
                    probe->SetImageIndex(types.Items(t)->ImageIndex());
                    break;
                }
        }
    }
    FWindow.RefreshProjectPage();
    FWindow.RefreshLoadPage();
    FWindow.RefreshRunPage();
    FWindow.PlanView()->BuildBHEItems();
    // A panel left scrolled down by the previous project would hide the
    // probe types, the first thing a new one needs.
    FWindow.ProbesCard()->ScrollSidePanelToTop();
    // The saved fields of the bound model; the list is otherwise filled only
    // when the probe page is switched to, which a reopened project may skip.
    if (FWindow.RunControl()) FWindow.RunControl()->ResultCommands().RefreshDataFileList();
}

bool TProjectCommands::OfferSave()
{
    if (!FWindow.Project()) return true;
    // A field still being typed into, or grid cells not yet taken, count as
    // a change; the grid is taken only by a save (a "No" leaves it).
    if (!FWindow.CommitTypedFields()) return false;
    if (!FWindow.IsChanged() && !FWindow.LoadCard()->GridTyped()) return true;
    const QMessageBox::StandardButton answer =
        Prompter().MessageDlg(QStringLiteral("Änderungen speichern?"), TMsgDlgType::mtConfirmation,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    // Yes counts only when the project was really written: a cancelled
    // save-as dialog or a failed save keeps the project.
    if (answer == QMessageBox::Yes) return ActionFileSaveExecute();
    return false;
}

bool TProjectCommands::QuerySaveChanges()
{
    if (!FWindow.Project()) return true;
    if (!OfferSave()) return false;
    if (!GuardCommand([this] { FWindow.Control().CloseProject(); })) return false;
    FWindow.RefreshBHEOverview();
    FWindow.RebuildPlanItems();
    FWindow.SetFileNameAndCaption();
    return true;
}

void TProjectCommands::FileOpenModelExecute()
{
    const QString name =
        Prompter().OpenFileName(QStringLiteral("Modell öffnen"), FWindow.Control().FileName(), OpenFilter());
    if (!name.isEmpty()) FileOpenModelAccept(name);
}

void TProjectCommands::FileOpenModelAccept(const QString& AFileName)
{
    OpenProject(AFileName);
}

bool TProjectCommands::ActionFileSaveExecute()
{
    if (!FWindow.Project() || !FWindow.CommitTypedEdits()) return false;
    if (FWindow.Control().FileName().isEmpty()) return FileSaveAsModelExecute();
    bool ok;
    {
        TMyCursor wait;
        ok = GuardCommand([this] { FWindow.Control().SaveProject(); });
    }
    if (ok) Saved();
    return ok;
}

bool TProjectCommands::FileSaveAsModelExecute()
{
    if (!FWindow.Project() || !FWindow.CommitTypedEdits()) return false;
    const QString name = SaveFileNameChecked(QStringLiteral("Speichern unter"), FWindow.Control().FileName(),
                                             SaveFilter(), QStringLiteral("kpm"));
    if (name.isEmpty()) return false;
    return FileSaveAsModelAccept(name);
}

bool TProjectCommands::FileSaveAsModelAccept(const QString& AFileName)
{
    bool ok;
    {
        TMyCursor wait;
        ok = GuardCommand([&] { FWindow.Control().SaveProjectAs(AFileName); });
    }
    if (ok) Saved();
    return ok;
}

void TProjectCommands::Saved()
{
    FWindow.SetIsChanged(false);
    FWindow.SetFileNameAndCaption();
    FWindow.AddToRecentFiles(FWindow.Control().FileName());
}

void TProjectCommands::FileCloseExecute()
{
    if (QuerySaveChanges()) FWindow.PostShowMessage();
}
