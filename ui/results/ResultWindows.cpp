/*
 * Creates the five result windows once, links the monitoring window to the graph and ties the
 * windows' lifetime to runs. A TRunOnStack guard counts nested runs in FRunDepth. While any run is
 * on the stack, ReleaseWindows only hides the windows and sets FReleasePending, and the last guard
 * to leave calls FreeWindows. FreeWindows and InstallHooks first remove the model hooks that point
 * at this object's monitoring window or dashboard hooks. The hook classes look up their window at
 * each call and do nothing once it has been freed.
 */
#include "ui/results/ResultWindows.h"

#include "model/base/ModelUI.h"
#include "model/monitoring/MonitoringList.h"
#include "ui/common/ToolWindow.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/SurfaceForm.h"

// The windows are created without a parent; FDashboardHooks is declared after them, so it is built
// last.
TResultWindows::TResultWindows(QWidget* Owner)
    : FGraph(new TFormGraph),
      FDashboard(new TFormDashboard),
      FConcept(new TFormConceptAndValues),
      FSurface(new TSurfaceForm),
      FMonitoring(new TFormMonitoring),
      FDashboardHooks(std::make_unique<TGaugeWindowHooks>(*this))
{
    FMonitoring->SetGraphWindow(FGraph);
    // Without an owner, the windows stay top-level windows on their own.
    if (!Owner) return;
    // Own windows of the owner: they stay separate windows on screen, but a
    // closed owner ends the program even while one of them is open.
    for (QWidget* w : std::initializer_list<QWidget*>{FGraph, FDashboard, FConcept, FSurface, FMonitoring})
        KeepAboveOwner(*w, *Owner, true);
}

void TResultWindows::CloseAll()
{
    // Windows may already be freed, so null pointers are skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{FGraph, FDashboard, FConcept, FSurface, FMonitoring})
        if (w) w->close();
}

TResultWindows::~TResultWindows()
{
    // The hooks are removed before the windows they point at are deleted.
    InstallHooks(false);
    FreeWindows();
}

TResultWindows::TRunOnStack::TRunOnStack(TResultWindows& W) : FWindows(W)
{
    // A run started inside another run's handler raises the depth to 2; only the return to 0 may
    // free the windows.
    ++FWindows.FRunDepth;
}

TResultWindows::TRunOnStack::~TRunOnStack()
{
    if (--FWindows.FRunDepth == 0 && FWindows.FReleasePending) FWindows.FreeWindows();
}

void TResultWindows::ReleaseWindows()
{
    // Deleting now could destroy the window whose click handler is still running; hiding removes
    // them from view until the last guard frees them.
    if (RunOnStack()) {
        FReleasePending = true;
        for (QWidget* w : std::initializer_list<QWidget*>{FGraph, FDashboard, FConcept, FSurface, FMonitoring})
            if (w) w->hide();
        return;
    }
    FreeWindows();
}

void TResultWindows::FreeWindows()
{
    FReleasePending = false;
    // A hook is uninstalled only if it is this object's; another installation is left alone.
    if (TModelHooks<TMonitoringWindow>::Installed() == FMonitoring) InstallModelUI<TMonitoringWindow>(nullptr);
    if (TModelHooks<TDashboardHooks>::Installed() == FDashboardHooks.get()) InstallModelUI<TDashboardHooks>(nullptr);
    delete FMonitoring;
    delete FSurface;
    delete FConcept;
    delete FDashboard;
    delete FGraph;
    // Nulling every pointer makes Released() true and turns later calls on these windows into
    // no-ops.
    FMonitoring = nullptr;
    FSurface = nullptr;
    FConcept = nullptr;
    FDashboard = nullptr;
    FGraph = nullptr;
}

void TResultWindows::ProjectClosed()
{
    // Every figure, curve and file shown came from the project that is gone.
    if (FMonitoring) FMonitoring->ProjectClosed();
    if (FConcept) FConcept->Clear();
    if (FDashboard) FDashboard->Clear();
    if (FGraph) FGraph->BtnDeleteAllClick();
    if (FSurface) FSurface->Clear();
}

void TResultWindows::InstallHooks(bool On)
{
    // Once the windows are released, On=true falls through to uninstalling.
    if (On && !Released()) {
        InstallModelUI<TDashboardHooks>(FDashboardHooks.get());
        InstallModelUI<TMonitoringWindow>(FMonitoring);
        return;
    }
    if (TModelHooks<TDashboardHooks>::Installed() == FDashboardHooks.get()) InstallModelUI<TDashboardHooks>(nullptr);
    // The null check skips this after FreeWindows, when FMonitoring is already null.
    if (FMonitoring && TModelHooks<TMonitoringWindow>::Installed() == FMonitoring)
        InstallModelUI<TMonitoringWindow>(nullptr);
}

bool TGaugeWindowHooks::IsDashboardVisible()
{
    // The status window checked here is the concept-and-values form.
    const TFormConceptAndValues* w = FWindows.FormConceptAndValues();
    return w && w->isVisible();
}

void TGaugeWindowHooks::ShowDashboard(std::function<void()> OnClose)
{
    TFormConceptAndValues* w = FWindows.FormConceptAndValues();
    if (!w) return;
    // A new OnClose replaces the one stored before.
    w->OnClose = std::move(OnClose);
    // Shown again by the run at its next step: above the main window, but
    // the keyboard stays where the user works.
    w->show();
    w->raise();
}

bool TResultRunDisplay::IsGaugeWindowVisible()
{
    const TFormConceptAndValues* w = FWindows.FormConceptAndValues();
    return w && w->isVisible();
}

void TResultRunDisplay::ShowGauges(const TGaugeValues& Values)
{
    // Once the windows are freed, the gauge values are dropped.
    if (TFormConceptAndValues* w = FWindows.FormConceptAndValues()) w->ShowValues(Values);
}

bool TResultRunDisplay::IsDashboardVisible()
{
    const TFormDashboard* w = FWindows.FormDashboard();
    return w && w->isVisible();
}

void TResultRunDisplay::ShowDashboard(const TDashboardValues& Values)
{
    if (TFormDashboard* w = FWindows.FormDashboard()) w->ShowValues(Values);
}
