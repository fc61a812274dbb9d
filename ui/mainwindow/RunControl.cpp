#include "ui/mainwindow/RunControl.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/control/RangeChecks.h"
#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/CounterTable.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunTexts.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/DateEdit.h"
#include "ui/common/Prompter.h"
#include "ui/common/ToolWindow.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MainRunDisplay.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/mainwindow/ViewBar.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormGraph.h"
#include "ui/results/SurfaceView.h"

#include <cmath>

namespace {

// The result of the task dialog's "Sondenübersicht anzeigen".
constexpr int ShowOverviewButton = 0;
constexpr int SmartMessageMs = 5000;

} // namespace

TRunControl::TRunControl(TFormLoad& Window)
    : QObject(&Window),
      FWindow(Window),
      FWindows(std::make_unique<TResultWindows>(&Window)),
      FGrid(new TCounterGridModel(this)),
      FPreview(std::make_unique<TCounterTable>())
{
    TSimulationCard& card = *FWindow.SimulationCard();
    FDisplay = std::make_unique<TMainRunDisplay>(*FWindows, card, *FGrid);
    FDisplay->RequestSurface = [this] {
        if (TThermModel* m = FWindow.Control().Model()) m->MainLoop()->UpdateSurface();
    };
    FDisplay->RequestDashboard = [this] {
        if (TThermModel* m = FWindow.Control().Model()) m->MainLoop()->RefreshDashboard();
    };
    ModelRun = MakeAction(QStringLiteral("ModelRun"), QStringLiteral("Run"), QStringLiteral("Simulation starten"),
                          iiRun);
    ModelPause = MakeAction(QStringLiteral("ModelPause"), QStringLiteral("Pause"),
                            QStringLiteral("Simulation anhalten"), iiPause);
    ModelStop = MakeAction(QStringLiteral("ModelStop"), QStringLiteral("Stop"), QStringLiteral("Simulation beenden"),
                           iiStop);
    connect(ModelRun, &QAction::triggered, this, Guarded([this] { ModelRunExecute(); }));
    connect(ModelPause, &QAction::triggered, this, Guarded([this] { ModelPauseExecute(); }));
    connect(ModelStop, &QAction::triggered, this, Guarded([this] { ModelStopExecute(); }));
    card.SetControl(&FWindow.Control());
    card.GridCounter->setModel(FGrid);
    card.GridCounter->setItemDelegate(new TCounterIndicatorDelegate(card.GridCounter));
    connect(card.BtnSaveField, &QPushButton::clicked, this, Guarded([this] { BtnSaveFieldClick(); }));
    TMainActions& a = *FWindow.Actions();
    a.SetCommand(a.ActionShowDashboard, [this] { ActionShowDashboardExecute(); });
    a.ActionShowDashboard->setToolTip(QStringLiteral("zeigt ein Fenster mit den aktuellen Werten an"));
    BindButtons();
    SetupSurfaceChart();
    TProjectControl& c = FWindow.Control();
    c.OnRunStarting = [this] { RunStarting(); };
    c.OnSimulationFinished = [this] { SimulationFinished(); };
    FResults = new TResultCommands(FWindow, *this);
    InstallHooks();
}

TRunControl::~TRunControl()
{
    // The window and its controller are gone by now: only the hooks remain.
    if (TModelHooks<TRunDisplay>::Installed() == FDisplay.get()) InstallModelUI<TRunDisplay>(nullptr);
    FWindows->InstallHooks(false);
}

QAction* TRunControl::MakeAction(const QString& Name, const QString& Caption, const QString& Hint, int Image)
{
    auto* a = new QAction(KPIcon(TImageIndex(Image)), Caption, &FWindow);
    a->setObjectName(Name);
    a->setToolTip(Hint);
    FWindow.addAction(a);
    return a;
}

void TRunControl::BindButtons()
{
    TSimulationCard& card = *FWindow.SimulationCard();
    card.BtnRun->setDefaultAction(ModelRun);
    card.BtnPause->setDefaultAction(ModelPause);
    card.BtnStop->setDefaultAction(ModelStop);
    card.BtnShowDashboard->setDefaultAction(FWindow.Actions()->ActionShowDashboard);
    // The status window's buttons run the same actions.
    if (TFormConceptAndValues* w = FWindows->FormConceptAndValues()) {
        w->BtnRun->setDefaultAction(ModelRun);
        w->BtnPause->setDefaultAction(ModelPause);
        w->BtnStop->setDefaultAction(ModelStop);
    }
}

void TRunControl::InstallHooks()
{
    InstallModelUI<TRunDisplay>(FDisplay.get());
    FWindows->InstallHooks(true);
}

bool TRunControl::RunActive() const
{
    return FInRunCommand || FWindow.Control().IsRunActive();
}

// ---- run

void TRunControl::ModelRunExecute()
{
    TProjectControl& c = FWindow.Control();
    // Run is off while the loop is on the stack; a queued click must not nest.
    if (FInRunCommand || c.IsRunLoopActive()) return;
    if (!c.Model()) return;
    // Cells typed into the load grid are the profile's before the run reads
    // it, from whichever window Run was clicked; a cell that cannot be read
    // is named, as before a save, and nothing starts.
    if (!FWindow.LoadCard()->ApplyTypedGrid()) return;
    // A start date still being typed is the one the run starts at, or refused.
    // The other settings are read as typed and checked with their messages.
    if (!FWindow.SimulationCard()->RzDateTimeEditStart->Commit()) return;
    TRunSettings s = FWindow.SimulationCard()->RunSettings();
    // "No month to save" is asked once per run: a run continued after a
    // pause keeps the answer its start was given.
    if (c.RunState() == TRunState::Paused)
        s.IgnoreNoMonths = FNoMonthsIgnored;
    else
        FNoMonthsIgnored = false;
    {
        FInRunCommand = true;
        const TResultWindows::TRunOnStack onStack(*FWindows);
        struct TClear {
            bool& Flag;
            ~TClear() { Flag = false; }
        } clear{FInRunCommand};
        for (;;) {
            const TRunCheck check = c.RunExecute(s);
            if (check.Ok() || !AskCheck(check)) break;
            s.IgnoreNoMonths = FNoMonthsIgnored = true;
        }
    }
    // The state reported while unwinding still saw the command on the stack.
    SetRunState(c.RunState());
}

bool TRunControl::AskCheck(const TRunCheck& Check)
{
    // The question is modal: Run, Pause and Stop cannot be clicked while it
    // is open, so they do not look as if they could.
    FAsking = true;
    SetRunState(FWindow.Control().RunState());
    struct TDone {
        TRunControl& Control;
        ~TDone()
        {
            Control.FAsking = false;
            Control.SetRunState(Control.FWindow.Control().RunState());
        }
    } done{*this};
    return ShowCheck(Check);
}

bool TRunControl::ShowCheck(const TRunCheck& Check)
{
    TPrompter& p = Prompter();
    switch (Check.Kind) {
    case TRunCheckKind::Ok: return false;
    case TRunCheckKind::AskAbortIgnore:
        return p.MessageDlg(Check.Message, TMsgDlgType::mtInformation, QMessageBox::Abort | QMessageBox::Ignore,
                            QMessageBox::Abort) == QMessageBox::Ignore;
    case TRunCheckKind::Information: {
        TTaskDialogSpec spec;
        spec.Caption = Check.Title;
        spec.Instruction = Check.Message;
        spec.Kind = TMsgDlgType::mtInformation;
        spec.Buttons = {QStringLiteral("OK")};
        p.TaskDialog(spec);
        break;
    }
    case TRunCheckKind::MissingLoadProfile: {
        TTaskDialogSpec spec;
        spec.Caption = Check.Title;
        spec.Instruction = Check.Message;
        spec.Kind = TMsgDlgType::mtError;
        spec.Buttons = {QStringLiteral("Sondenübersicht anzeigen"), QStringLiteral("OK")};
        spec.DefaultButton = 1;
        if (p.TaskDialog(spec) == ShowOverviewButton) FWindow.ProbeCommands()->ShowBHEOverview();
        break;
    }
    case TRunCheckKind::Error:
        p.MessageDlg(Check.Message, TMsgDlgType::mtError, QMessageBox::Ok, QMessageBox::Ok);
        break;
    }
    FocusField(int(Check.Field));
    return false;
}

void TRunControl::FocusField(int Field)
{
    TSimulationCard& card = *FWindow.SimulationCard();
    QWidget* w = nullptr;
    switch (TRunField(Field)) {
    case TRunField::Duration: w = card.EditDuration; break;
    case TRunField::DeltaTime: w = card.EdtDeltaTime; break;
    case TRunField::Multiplier: w = card.SpinEditTimeMulti; break;
    case TRunField::DataDir: w = card.EdtDataDir; break;
    case TRunField::DataFile: w = card.EdtDataFile; break;
    default: break;
    }
    if (w) w->setFocus();
}

void TRunControl::RunStarting()
{
    TSimulationCard& card = *FWindow.SimulationCard();
    card.MemoLog->clear();
    card.LblSmartMessage->hide();
    card.LblCalcDuration->clear();
    card.RzProgressBarRun->setValue(0);
    card.RzProgressBarRun->show();
    // The former run's last date would read as this run's until its first step.
    card.LblCurrentDate->clear();
    card.LblCurrentDate->show();
    SetupCounterGrid();
    if (TThermModel* m = FWindow.Control().Model()) FGrid->SetTable(&m->MainLoop()->CounterTable(), DurationRows());
}

void TRunControl::ModelPauseExecute()
{
    // The loop ends after the current step; the controller then shows the
    // surface, closes the grid update and reports the paused state.
    FWindow.Control().Pause();
}

void TRunControl::ModelStopExecute()
{
    FWindow.Control().Stop();
}

void TRunControl::SimulationFinished()
{
    TSimulationCard& card = *FWindow.SimulationCard();
    FDisplay->Flush();
    card.LblCalcDuration->setText(QStringLiteral("Simulation beendet"));
    card.LblCalcDuration->show();
    SetRunState(FWindow.Control().RunState());
    FResults->ShowFinalIsotherms();
    QString note = QStringLiteral("Simulationsende erreicht");
    if (const TThermModel* m = FWindow.Control().Model()) {
        const TTimeEngine& e = m->MainLoop()->TimeEngine();
        note = RunEndText(e.CurrentTime(), e.Endtime(), e.RealCurrentTime());
    }
    card.LblSmartMessage->setText(note);
    card.LblSmartMessage->show();
    QTimer::singleShot(SmartMessageMs, card.LblSmartMessage, &QWidget::hide);
}

void TRunControl::SetRunState(TRunState State)
{
    // However the loop halted, every display shows where it stands.
    const bool changed = State != FShownState;
    if (State != TRunState::Running && changed) {
        FDisplay->FlushFinal();
        if (TFormGraph* g = FWindows->FormGraph()) g->RefreshSeries();
        // Isotherms left stale by the steps are asked for at the plan's next paint.
        if (TPlanView* plan = FWindow.PlanView()) plan->Repaint();
    }
    FShownState = State;
    const bool hasModel = FWindow.Control().Model() != nullptr;
    const bool loop = FInRunCommand || FWindow.Control().IsRunLoopActive();
    ModelRun->setEnabled(hasModel && !loop && State != TRunState::Running);
    ModelPause->setEnabled(State == TRunState::Running);
    ModelStop->setEnabled(State != TRunState::Idle && !FAsking);
    for (int tag : {mcProject, mcLoad, mcHeatpump, mcPiping})
        if (QToolButton* b = FWindow.ViewBar()->Button(tag)) b->setEnabled(State != TRunState::Running);
    // Idle, every setting is enabled again, and a step typed for a paused
    // run is taken before anything moves the focus off it.
    if (State == TRunState::Idle) FWindow.SimulationCard()->SetRunSettingsEnabled(State);
    // Before a focused setting is disabled: Qt would hand the focus to the
    // next field (the folder, all selected), where one key press replaces it.
    if (changed) FFocusPending = true;
    if (FFocusPending) FocusRunControls(State);
    if (State != TRunState::Idle) FWindow.SimulationCard()->SetRunSettingsEnabled(State);
}

void TRunControl::FocusRunControls(TRunState State)
{
    TSimulationCard& card = *FWindow.SimulationCard();
    // A paused run stopped leaves the focus in the setting being typed in
    // (the step, the stem): moved off it, the typing counted as done and was
    // refused or rolled back before the user had finished.
    QWidget* typing = QApplication::focusWidget();
    if (State == TRunState::Idle && typing && typing->isEnabled() && card.isAncestorOf(typing) &&
        (qobject_cast<QLineEdit*>(typing) || qobject_cast<QAbstractSpinBox*>(typing))) {
        FFocusPending = false;
        return;
    }
    QToolButton* b = State == TRunState::Running ? card.BtnPause : card.BtnRun;
    // Run comes back only once the run command has returned; Stop holds the
    // focus until then.
    FFocusPending = !b->isEnabled() && (FInRunCommand || FWindow.Control().IsRunLoopActive());
    if (!b->isEnabled()) b = card.BtnStop->isEnabled() ? card.BtnStop : nullptr;
    if (b) b->setFocus(Qt::OtherFocusReason);
}

void TRunControl::UpdateActions()
{
    SetRunState(FWindow.Control().RunState());
    FResults->UpdateActions();
}

// ---- page

int TRunControl::DurationRows() const
{
    double days = 0;
    if (!ParseRunNumber(FWindow.SimulationCard()->EditDuration->text(), days) || days <= 0) {
        const TThermModel* m = FWindow.Control().Model();
        days = m ? m->MainLoop()->TimeEngine().Endtime() / 86400 : 0;
    }
    return std::max(0, int(std::ceil(days - 1e-9)));
}

void TRunControl::SetupCounterGrid()
{
    const TProject* p = FWindow.Project();
    const TThermModel* m = FWindow.Control().Model();
    if (!p || !m) {
        FGrid->SetTable(nullptr, 0);
        return;
    }
    // The layout of the profile the probes run on, not of the one the load
    // page happens to show.
    const TLoadObj* profile = p->RunLoadProfile();
    const TLoadType type = profile ? profile->LoadType() : ltConstant;
    // A time-series run keeps its grid as it is.
    if (type == ltFile && FGrid->Table()) return;
    const TCounterTable& runTable = m->MainLoop()->CounterTable();
    if (runTable.RowCount() > 1) {
        // The rows of the last run stay to be read.
        FGrid->SetTable(&runTable, DurationRows());
    } else {
        QStringList names;
        for (int i = 0; i < m->BHEs().Count(); ++i) names << m->BHE(i)->Name();
        FPreview->Clear();
        FPreview->SetHeader(CounterHeader(type, names));
        FGrid->SetTable(FPreview.get(), DurationRows());
    }
    QTableView* v = FWindow.SimulationCard()->GridCounter;
    v->resizeColumnsToContents();
    for (int c = 0; c < FGrid->columnCount(); ++c)
        v->horizontalHeader()->resizeSection(c, v->horizontalHeader()->sectionSize(c) + 4);
}

void TRunControl::SetupSurfaceChart()
{
    TSurfaceView& s = *FWindow.SimulationCard()->ChartSurface;
    s.SetShowEdges(false);
    s.ResetView();
}

void TRunControl::RefreshRunPage()
{
    TSimulationCard& card = *FWindow.SimulationCard();
    TThermModel* m = FWindow.Control().Model();
    if (!m) {
        FGrid->SetTable(nullptr, 0);
        card.ChartSurface->Clear();
        return;
    }
    // A failure to list the probes for watching costs nothing here.
    try {
        if (!RunActive()) m->InitMonitoring();
    } catch (...) {
    }
    FWindow.Control().DefaultMissingDataFileDir();
    card.RefreshRunPage();
    SetupCounterGrid();
    if (!RunActive() && m->MainLoop()->TimeEngine().Finished()) m->MainLoop()->UpdateSurface();
    SetRunState(FWindow.Control().RunState());
}

void TRunControl::BtnSaveFieldClick()
{
    TSimulationCard& card = *FWindow.SimulationCard();
    TThermModel* m = FWindow.Control().Model();
    if (!m) return;
    // The model's folder: the one the page shows and the lists read.
    const QString dir = m->DataFileDir();
    if (dir.isEmpty() || !QDir(dir).exists()) {
        Prompter().MessageDlg(
            Format(QStringLiteral("Das Verzeichnis \"%s\" existiert nicht. Speichern nicht möglich! Bitte geben Sie "
                                  "ein Verzeichnis an."),
                   {dir}),
            TMsgDlgType::mtError, QMessageBox::Ok, QMessageBox::Ok);
        card.EdtDataDir->setFocus();
        return;
    }
    // A stem refused at the field stays shown there; the model's is the last
    // one taken, which the user no longer sees.
    if (const QString fault = DataFileStemFault(card.EdtDataFile->text()); !fault.isEmpty()) {
        Prompter().MessageDlg(fault, TMsgDlgType::mtError, QMessageBox::Ok, QMessageBox::Ok);
        card.EdtDataFile->setFocus();
        return;
    }
    // Without a stem the dump's name would start with the folder's own name
    // and lie beside it, where the list of saved fields never looks.
    if (m->DataFilePrefix().isEmpty()) {
        Prompter().MessageDlg(
            QStringLiteral("Bitte geben Sie einen Dateinamen zum Abspeichern des Felds an."),
            TMsgDlgType::mtError, QMessageBox::Ok, QMessageBox::Ok);
        card.EdtDataFile->setFocus();
        return;
    }
    m->MainLoop()->SaveNodes(QDir(dir).filePath(m->DataFilePrefix()));
}

void TRunControl::ActionShowDashboardExecute()
{
    TThermModel* m = FWindow.Control().Model();
    if (!m) return;
    // A running engine shows the window at its next step; otherwise now.
    TTimeEngine& e = m->MainLoop()->TimeEngine();
    e.SetShowDashboard(true);
    if (FWindow.Control().IsRunLoopActive()) return;
    TFormConceptAndValues* w = FWindows->FormConceptAndValues();
    if (!w) return;
    // Shown between runs, the gauges show the last step they were shown at,
    // with that step's date and time span (not the engine's clock, which may
    // have run on while the window was closed); closing the window keeps it
    // closed at the next run.
    TGaugeValues v = m->MainLoop()->GaugeValues();
    if (v.LblDuration.isEmpty()) {
        // No step has shown the gauges yet: they stand at the run's start.
        v.LblDateTime = GaugeDateText(e.RealStartTime());
        v.LblDuration = TimeSpanText(0);
    }
    w->ShowValues(v);
    w->OnClose = [this] {
        if (TThermModel* model = FWindow.Control().Model()) model->MainLoop()->TimeEngine().SetShowDashboard(false);
    };
    BringForward(*w);
}
