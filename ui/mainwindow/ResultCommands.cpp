/*
 * Collects the result-side commands of the main window: the saved-field list that feeds the plan's
 * isotherms, the plan's node-monitoring popup, the context menus of the counter grid and the
 * surface chart, and the dashboard and surface windows. It also acts as the plan's host and passes
 * every host call on to the window. The constructor needs the probes card and the simulation card
 * to exist already, because it adds the list to the probes side panel and a button to the plan
 * toolbar, and it parents menus to card widgets. ProjectClosing, hooked to the simulation card's
 * OnProjectChanging, empties everything tied to the outgoing project.
 */
#include "ui/mainwindow/ResultCommands.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QChart>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/fe/FieldFile.h"
#include "model/fe/MeshTriangles.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/model/MainModelObj.h"
#include "model/monitoring/MonitoringList.h"
#include "model/run/CounterTable.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunTexts.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/ToolWindow.h"
#include "ui/common/UIUtilities.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/ShownField.h"
#include "ui/results/SurfaceForm.h"
#include "ui/results/SurfaceView.h"

#include <cmath>

TResultCommands::TResultCommands(TFormLoad& Window, TRunControl& Run) : QObject(&Run), FWindow(Window), FRun(Run)
{
    // The data file list is created here, before the page-switch connection below can call
    // RefreshDataFileList on it.
    MakeInspector();
    MakeDataFileList();
    MakeMenus();
    // The plan reports to this object, and each of those calls is forwarded to the window through
    // Host.
    FWindow.PlanView()->SetHost(this);
    TMainActions& a = *FWindow.Actions();
    a.SetCommand(a.Zhler1, [this] { Zhler1Click(); });
    a.SetCommand(a.emperaturfelder1, [this] { emperaturfelder1Click(); });
    TSimulationCard& card = *FWindow.SimulationCard();
    connect(card.BtnDisplayDataDir, &QToolButton::clicked, this, Guarded([this] { BtnDisplayDataDirClick(); }));
    card.OnProjectChanging = [this] { ProjectClosing(); };
    // Each switch to the plan page reads the saved fields from disk again, so files written since
    // the last visit appear.
    connect(FWindow.CardPanelMain(), &QStackedWidget::currentChanged, this, Guarded([this](int Index) {
                if (Index == mcMap) RefreshDataFileList();
            }));
    // When the monitoring window exists, its map refresh redraws the plan and marks the project
    // changed.
    if (TFormMonitoring* m = FRun.ResultWindows().FormMonitoring())
        m->RefreshMap = [this](TObject*) { FWindow.RefreshAndChanged(); };
}

// The window serves as the plan host, and the forwarding methods at the end of the file go through
// this reference.
TPlanHost& TResultCommands::Host() const
{
    return FWindow;
}

void TResultCommands::MakeDataFileList()
{
    LVDataFiles = new QTreeWidget;
    LVDataFiles->setObjectName(QStringLiteral("LVDataFiles"));
    LVDataFiles->setColumnCount(2);
    LVDataFiles->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Jahr")});
    LVDataFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDataFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDataFiles->setMinimumHeight(120);
    // Every change of the current row is passed on, but LVDataFilesSelectItem reads only file
    // rows, not month groups.
    connect(LVDataFiles, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* Item, QTreeWidgetItem*) { LVDataFilesSelectItem(Item); }));
    // Right below the layers: picking a saved field here and ticking the layer
    // "Isothermen" is one step, both in view on a small screen.
    FWindow.ProbesCard()->AddSidePanel(QStringLiteral("Isothermen"), LVDataFiles, 1, true);
}

void TResultCommands::MakeMenus()
{
    auto make = [this](const QString& Name, const QString& Caption, int Image, auto Handler) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(Name);
        if (Image >= 0) a->setIcon(KPIcon(TImageIndex(Image)));
        connect(a, &QAction::triggered, this, Guarded(Handler));
        return a;
    };
    MonitorAddNode = make(QStringLiteral("MonitorAddNode"), QStringLiteral("Node beobachten"), iiMonitoring,
                          [this] { MonitorAddNodeExecute(); });
    // The menu's parent is the probes card when the plan has a paint box, otherwise the window
    // itself.
    PopupMenuObserve = new QMenu(FWindow.PlanView()->PaintBox() ? static_cast<QWidget*>(FWindow.ProbesCard())
                                                                : &FWindow);
    PopupMenuObserve->setObjectName(QStringLiteral("PopupMenuMapView"));
    PopupMenuObserve->addAction(MonitorAddNode);
    tbMonitored = make(QStringLiteral("tbMonitored"), QStringLiteral("Aufzeichnen"), iiGraph,
                       [this] { BtnMonitoredClick(); });
    FWindow.ProbesCard()->ToolBarMap->addAction(tbMonitored);

    TSimulationCard& card = *FWindow.SimulationCard();
    // The grid and chart menus are children of the card widgets they pop up over.
    PopupMenuCounterGrid = new QMenu(card.GridCounter);
    PopupMenuCounterGrid->setObjectName(QStringLiteral("PopupMenuCounterGrid"));
    Kopieren1 = make(QStringLiteral("Kopieren1"), QStringLiteral("Kopieren"), iiCopy, [this] { Kopieren1Click(); });
    Graphanzeigen1 = make(QStringLiteral("Graphanzeigen1"), QStringLiteral("Graph anzeigen"), iiGraph,
                          [this] { Graphanzeigen1Click(); });
    GrundwasserLogKopieren1 = make(QStringLiteral("GrundwasserLogKopieren1"),
                                   QStringLiteral("Grundwasser-Log kopieren"), -1,
                                   [this] { GrundwasserLogKopierenClick(); });
    PopupMenuCounterGrid->addActions({Kopieren1, Graphanzeigen1, GrundwasserLogKopieren1});
    connect(card.GridCounter, &QWidget::customContextMenuRequested, this,
            Guarded([this](const QPoint& Pos) { GridContextMenu(Pos); }));

    PopupMenuChart = new QMenu(card.ChartSurface);
    PopupMenuChart->setObjectName(QStringLiteral("PopupMenuChart"));
    Kopieren2 = make(QStringLiteral("Kopieren2"), QStringLiteral("Kopieren"), iiCopy, [this] { Kopieren2Click(); });
    Rescale1 = make(QStringLiteral("Rescale1"), QStringLiteral("Rescale"), iiZoomAll, [this] { Rescale1Click(); });
    PopupMenuChart->addActions({Kopieren2, Rescale1});
    connect(card.ChartSurface, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        PopupMenuChart->popup(FWindow.SimulationCard()->ChartSurface->mapToGlobal(Pos));
    });
}

void TResultCommands::UpdateActions()
{
    // Both actions depend only on whether a model is loaded.
    const bool model = FWindow.Control().Model() != nullptr;
    // Watching another node changes the model's list, not what the run uses.
    MonitorAddNode->setEnabled(model);
    tbMonitored->setEnabled(model);
}

// ---- monitoring

void TResultCommands::PopupObserveMenu(TNode* Node, QPoint GlobalPos)
{
    (void)Node;
    // Non-blocking: the plan has already noted the node under the mouse.
    PopupMenuObserve->popup(GlobalPos);
}

void TResultCommands::MonitorAddNodeExecute()
{
    TThermModel* m = FWindow.Control().Model();
    if (!m) return;
    TPlanView& plan = *FWindow.PlanView();
    TMonitoringList& list = *m->MonitoringList();
    // The node under the mouse goes in first, then every selected node.
    if (TD2Node* n = plan.NodeMonitor()) list.AddObsPoint(n->Node());
    for (const TD2Node* n : plan.D2SelectedNodes()) list.AddObsPoint(n->Node());
    FWindow.RefreshAndChanged();
}

void TResultCommands::BtnMonitoredClick()
{
    if (TThermModel* m = FWindow.Control().Model()) m->MonitoringList()->ShowItemsDlg();
}

void TResultCommands::ProjectClosing()
{
    // The grid drops its table, so it no longer reads counters of the closing project.
    FRun.CounterGrid().SetTable(nullptr, 0);
    FRun.ResultWindows().ProjectClosed();
    TSimulationCard& card = *FWindow.SimulationCard();
    if (TSurfaceView* s = card.ChartSurface) s->Clear();
    // The run page's account of the last run belonged to the project too.
    card.MemoLog->clear();
    for (QLabel* l : {card.LblCurrentDate, card.LblCalcDuration, card.LblSmartMessage}) {
        l->clear();
        l->hide();
    }
    card.RzProgressBarRun->hide();
    LVDataFiles->clear();
    ClearInspector();
    // The shown field is cleared too, so the moment of the last isotherms is not carried into the
    // next project.
    ShownField.Clear();
}

// ---- counter grid and surface menus

void TResultCommands::GridContextMenu(const QPoint& Pos)
{
    QTableView* v = FWindow.SimulationCard()->GridCounter;
    // The column under the mouse is the one "Graph anzeigen" plots.
    const QModelIndex i = v->indexAt(Pos);
    // A right click outside any cell keeps the previous current cell, and that cell's column is
    // the one plotted.
    if (i.isValid()) v->setCurrentIndex(i);
    PopupMenuCounterGrid->popup(v->viewport()->mapToGlobal(Pos));
}

void TResultCommands::Kopieren1Click()
{
    QGuiApplication::clipboard()->setText(FRun.CounterGrid().AsText());
}

void TResultCommands::Graphanzeigen1Click()
{
    TFormGraph* g = FRun.ResultWindows().FormGraph();
    if (!g) return;
    BringForward(*g);
    g->TimeChart->setTitle(QStringLiteral("Verlauf"));
    g->SetMonthlyLabels();
    // An invalid index gives column -1, so it ends below like columns 0 and 1, which are not
    // plotted; the graph window is still brought forward with its title and labels.
    const int c = FWindow.SimulationCard()->GridCounter->currentIndex().column();
    const TCounterTable* t = FRun.CounterGrid().Table();
    if (c <= 1 || !t) return;
    // The header text in row 0 names the series and, later, confirms that the column still holds
    // the same quantity.
    const QString title = t->CellText(0, c);
    // Read anew after each run: the grid's table is the current run's.
    const auto source = [this, c, title] {
        std::vector<TFormGraph::TPoint> points;
        const TCounterTable* table = FRun.CounterGrid().Table();
        // After a run with a different column layout, the header no longer matches and the source
        // returns no points rather than another column's values.
        if (!table || table->CellText(0, c) != title) return points;
        for (int r = 1; r < table->RowCount(); ++r) {
            const TDateTime d = table->RowDate(r);
            // Empty rows are no data, not zeros.
            if (std::isnan(d)) continue;
            const double v = table->CellValue(r, c);
            if (!std::isnan(v)) points.push_back({d, v});
        }
        return points;
    };
    // The first argument is the points as they stand now; the lambda itself is handed over so the
    // series can be read again later.
    g->AddSeries(title, source(), source);
}

void TResultCommands::GrundwasserLogKopierenClick()
{
    // One log text for both places the command sits.
    FWindow.MeshCommands()->GrundwasserLogkopieren1Click();
}

void TResultCommands::Kopieren2Click()
{
    QGuiApplication::clipboard()->setImage(FWindow.SimulationCard()->ChartSurface->grab().toImage());
}

void TResultCommands::Rescale1Click()
{
    FWindow.SimulationCard()->ChartSurface->ResetView();
}

// ---- saved fields as isotherm source

void TResultCommands::RefreshDataFileList()
{
    // The list is rebuilt from scratch with twelve month groups named in the current locale, each
    // carrying its month number in Qt::UserRole.
    LVDataFiles->clear();
    std::vector<QTreeWidgetItem*> groups;
    const QLocale loc;
    for (int m = 1; m <= 12; ++m) {
        auto* g = new QTreeWidgetItem(LVDataFiles, {loc.monthName(m)});
        g->setData(0, Qt::UserRole, m);
        // Group rows are only enabled, not selectable, so they cannot be picked as a file.
        g->setFlags(Qt::ItemIsEnabled);
        groups.push_back(g);
    }
    const TThermModel* model = FWindow.Control().Model();
    if (model && !model->DataFileDir().isEmpty()) {
        const QDir dir(model->DataFileDir());
        // Only plain files in the model's folder that match the prefix followed by anything and
        // ".txt" are listed, sorted by name.
        const QStringList names = dir.entryList({model->DataFilePrefix() + QStringLiteral("*.txt")}, QDir::Files,
                                                QDir::Name);
        for (const QString& name : names) {
            int y = 0, mo = 0, d = 0, h = 0, mi = 0;
            // A name whose date cannot be parsed is left out; otherwise mo - 1 picks the group, so
            // a March file goes into the third group.
            if (!ParseDataFileDate(name, y, mo, d, h, mi)) continue;
            new QTreeWidgetItem(groups[size_t(mo - 1)], {name, QString::number(y)});
        }
    }
    // Only months that received a file are expanded.
    for (QTreeWidgetItem* g : groups) g->setExpanded(g->childCount() > 0);
}

bool TResultCommands::ReadIsothermSource(T2DTriangleModel& Model, const QString& Path, QString& Message)
{
    // The model's reader takes a file only as a whole, so isotherms are never
    // drawn from values of two fields or of another mesh.
    TFieldFileResult why;
    if (Model.ReadFCustomFromFile(Path, why)) return true;
    const QString name = QFileInfo(Path).fileName();
    // A file longer or shorter than the mesh gets its own message; every other fault is reported
    // with the line the reader stopped at.
    switch (why.Fault) {
    case TFieldFileFault::TooManyLines:
        Message = Format(QStringLiteral("Die Datei %s hat mehr Zeilen, als das Modell Knoten hat (%d); sie gehört "
                                        "nicht zu diesem FE-Netz. Die Isothermen bleiben unverändert."),
                         {name, Model.NodeCount()});
        break;
    case TFieldFileFault::TooFewLines:
        Message = Format(QStringLiteral("Die Datei %s hat %d Zeilen, das Modell %d Knoten; sie gehört nicht zu "
                                        "diesem FE-Netz. Die Isothermen bleiben unverändert."),
                         {name, int(why.Lines), Model.NodeCount()});
        break;
    default:
        Message = Format(QStringLiteral("Zeile %d der Datei %s ist fehlerhaft. Die Isothermen bleiben unverändert."),
                         {int(why.BadLine), name});
    }
    return false;
}

void TResultCommands::LVDataFilesSelectItem(QTreeWidgetItem* Item)
{
    TThermModel* m = FWindow.Control().Model();
    // Month groups have no parent and are ignored, as is a null item when the list is cleared or
    // emptied.
    if (!Item || !Item->parent() || !m) return;
    const QString caption = Item->text(0);
    // The list and the reading use the same folder: the model's.
    const QString path = QDir(m->DataFileDir()).filePath(caption);
    // A file removed since the list was filled is skipped without a message.
    if (!QFileInfo(path).isFile()) return;
    QString message;
    if (ReadIsothermSource(*m->FieldModel(), path, message)) {
        // The moment the isotherms stand for is taken from the file name, via the model's time
        // engine.
        ShownField.Set(*m, FieldFileSeconds(caption, m->MainLoop()->TimeEngine()));
        AddHint(Format(QStringLiteral("Reading contours from: %s"), {caption}));
    } else {
        // Nothing was read: the isotherms and their moment stay.
        AddHint(Format(QStringLiteral("Error reading file %s"), {caption}));
        AddHint(message);
    }
    // The contours are redrawn in both cases; after a failed read they show the unchanged values.
    FWindow.PlanView()->RefreshContours();
}

void TResultCommands::ShowFinalIsotherms()
{
    TThermModel* m = FWindow.Control().Model();
    if (!m) return;
    // The shown moment becomes the run's current time, and each node's FCustom takes its current
    // F, so the isotherms show the field the run ended with.
    ShownField.Set(*m, m->MainLoop()->TimeEngine().CurrentTime());
    T2DTriangleModel& fe = *m->FieldModel();
    for (int k = 0; k < fe.NodeCount(); ++k) fe.GetNodes(k)->SetFCustom(fe.GetNodes(k)->F());
    FWindow.PlanView()->RefreshContours();
    // The list is filled again because the run may have written new field files.
    RefreshDataFileList();
}

void TResultCommands::AddHint(const QString& Line)
{
    // Hints are appended below the existing text; SetMessageLines replaces the whole memo instead.
    FWindow.ProbesCard()->MemoMsg->appendPlainText(Line);
}

// ---- result windows

void TResultCommands::Zhler1Click()
{
    TFormDashboard* d = FRun.ResultWindows().FormDashboard();
    if (!d) return;
    // A run writes the window only while it is shown: opened later, it shows
    // the figures the last run ended with, as the other result windows do.
    if (const TThermModel* m = FWindow.Control().Model()) {
        const TMainLoop& loop = *m->MainLoop();
        // Values are shown only once time has advanced past zero and a field model exists;
        // otherwise the window opens with what it already holds.
        if (loop.TimeEngine().CurrentTime() > 0 && m->FieldModel())
            d->ShowValues(MakeDashboardValues(loop.TimeEngine().CurrentTime(), loop.TotalEnergy(),
                                              loop.GeothermalEnergy(), loop.ElectricEnergy(),
                                              loop.InitialQuantity(), m->FieldModel()->Quantity()));
    }
    BringForward(*d);
}

void TResultCommands::emperaturfelder1Click()
{
    TSurfaceForm* s = FRun.ResultWindows().SurfaceForm();
    if (!s) return;
    if (const TThermModel* m = FWindow.Control().Model()) {
        // The surface window lists the same folder and prefix as LVDataFiles.
        s->PopulateFilelist(m->DataFileDir(), m->DataFilePrefix());
        // The saved fields are, as a rule, the nodes of the current mesh:
        // drawn with its triangles instead of triangulating them anew.
        const TNumModel& fe = *m->FieldModel();
        std::vector<QPointF> nodes;
        nodes.reserve(static_cast<size_t>(fe.NodeCount()));
        for (int k = 0; k < fe.NodeCount(); ++k) nodes.emplace_back(fe.GetNodes(k)->X(), fe.GetNodes(k)->Y());
        // Node positions are collected in index order, from k = 0 up to NodeCount - 1, from the
        // same model that MeshTriangles reads.
        s->ChartSurface->SetMesh(nodes, MeshTriangles(fe));
    }
    BringForward(*s);
}

void TResultCommands::BtnDisplayDataDirClick()
{
    // The button on the simulation card opens the same window as the menu command.
    emperaturfelder1Click();
}

// ---- plan host: the rest is the window's

void TResultCommands::SetStatusText(const QString& Text) { Host().SetStatusText(Text); }
// Each of these host calls passes straight through to the window.
void TResultCommands::ProjectChanged() { Host().ProjectChanged(); }
void TResultCommands::MeshOutOfDate() { Host().MeshOutOfDate(); }
void TResultCommands::BHEAdded(TBHE* BHE) { Host().BHEAdded(BHE); }
void TResultCommands::BHEMoved(TBHE* BHE) { Host().BHEMoved(BHE); }
void TResultCommands::SetMessageLines(const QStringList& Lines) { Host().SetMessageLines(Lines); }
void TResultCommands::ShowError(const QString& Text) { Host().ShowError(Text); }
bool TResultCommands::AskYesNo(const QString& Question) { return Host().AskYesNo(Question); }
const TBHE* TResultCommands::BHETypeAt(int Index) { return Host().BHETypeAt(Index); }
