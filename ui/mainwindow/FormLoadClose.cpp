// Closing the main window and the keys it previews: the close query (a run is
// stopped first, the list files' unsaved changes written, unsaved work
// offered for saving), and Enter/Esc while a probe field is placed or the
// scale picked.

#include "ui/mainwindow/FormLoad.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "model/control/ProjectControl.h"
#include "model/loads/HeatpumpObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/mainwindow/HeatPumpCard.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/PipingCard.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProjectCard.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/results/ResultWindows.h"

void TFormLoad::closeEvent(QCloseEvent* Event)
{
    bool close = false;
    GuardCommand([&] { close = FormCloseQuery(); });
    if (!close) {
        Event->ignore();
        return;
    }
    if (FRunControl) FRunControl->ResultWindows().CloseAll();
    Event->accept();
}

bool TFormLoad::FormCloseQuery()
{
    if (FControl->IsRunLoopActive()) {
        // The loop is below us on the stack: it is told to stop, and the
        // window closes once it has unwound (SetRunState).
        FCloseDeferred = true;
        FControl->Stop();
        return false;
    }
    FCloseDeferred = false;
    // A paused run is ended, even when the save question is then cancelled.
    if (FControl->IsRunActive()) FControl->Stop();
    if (!SaveListsAtClose()) return false;
    return QuerySaveChanges();
}

bool TFormLoad::SaveListsAtClose()
{
    // Heat-pump changes are written only here; a probe-type change whose
    // save failed is still waiting. An unchanged list is not rewritten.
    if (!FHeatpumpsFile.SaveOrAsk(HeatpumpsFile, *FHeatpumps, TListSaveMoment::Close)) return false;
    // Before the first activation the probe types were never read.
    if (FFirstTime) return true;
    return FBHETypesFile.SaveOrAsk(FBHETypelist->FileName(), *FBHETypelist, TListSaveMoment::Close);
}

void TFormLoad::SetRunState(TRunState State)
{
    if (FRunControl) FRunControl->SetRunState(State);
    // The pages a paused run leaves reachable show what it holds read-only.
    const bool locked = FControl->IsRunActive();
    FProjectCard->SetRunLocked(locked);
    FLoadCard->SetRunLocked(locked);
    FHeatPumpCard->SetRunLocked(locked);
    FPipingCard->SetRunLocked(locked);
    if (TFormBHEs* overview = FProbeCommands ? FProbeCommands->FormBHEs() : nullptr)
        overview->SetRunLocked(locked);
    FActions->UpdateActions();
    if (FCloseDeferred && !FControl->IsRunLoopActive())
        QTimer::singleShot(0, this, [this] {
            if (FCloseDeferred && !FControl->IsRunLoopActive()) close();
        });
}

bool TFormLoad::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type t = Event->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride) return QMainWindow::eventFilter(Watched, Event);
    auto* w = qobject_cast<QWidget*>(Watched);
    if (!w || w->window() != this) return QMainWindow::eventFilter(Watched, Event);
    const int key = static_cast<QKeyEvent*>(Event)->key();
    const bool placing = PlanView()->AddingField();
    const bool wanted = ((key == Qt::Key_Return || key == Qt::Key_Enter) && placing) ||
                        (key == Qt::Key_Escape && (placing || FSettingScaling));
    if (!wanted) return QMainWindow::eventFilter(Watched, Event);
    // The override keeps shortcuts (the plan's own included) from taking the
    // key; the press itself is handled once.
    Event->accept();
    if (t == QEvent::KeyPress) GuardCommand([&] { FormKeyDown(key); });
    return true;
}

bool TFormLoad::FormKeyDown(int Key)
{
    TPlanView* plan = PlanView();
    if (plan->AddingField()) {
        // Placing probes reports the change through the plan host.
        const bool used = plan->PlacerKey(Key);
        plan->Repaint();
        return used;
    }
    if (FSettingScaling && Key == Qt::Key_Escape) {
        FSettingScaling = false;
        return true;
    }
    return false;
}
