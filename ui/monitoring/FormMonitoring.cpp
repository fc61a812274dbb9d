/*
 * Shows a model's monitored items in a two-column tree under two group headers, "EWS" and "Nodes",
 * with a toolbar to delete, graph or save the selected ones. The model side drives the window
 * through the TMonitoringWindow overrides. It adds rows between BeginUpdate and EndUpdate, removes
 * them by item and clears them when the project closes. Each row stores only a raw pointer to its
 * item under Qt::UserRole, and ItemOf and RowOf both go through that pointer. Deletion removes a
 * row before the handler hears of its item.
 */
#include "ui/monitoring/FormMonitoring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/Prompter.h"
#include "ui/common/ToolWindow.h"
#include "ui/common/UIUtilities.h"
#include "ui/common/WindowPlacement.h"
#include "ui/results/FormGraph.h"

#include <algorithm>

namespace {

constexpr int DescriptionWidth = 150;

QTreeWidgetItem* MakeGroup(QTreeWidget* List, const QString& Caption, int Id)
{
    auto* g = new QTreeWidgetItem(List, {Caption});
    // Headers keep their group id under UserRole + 1, while rows use Qt::UserRole, so a header
    // holds no item pointer and ItemOf gives null for it. Headers are only enabled, not
    // selectable, so they never count among the selected rows.
    g->setData(0, Qt::UserRole + 1, Id);
    g->setFlags(Qt::ItemIsEnabled);
    g->setFirstColumnSpanned(true);
    QFont f = g->font(0);
    f.setBold(true);
    g->setFont(0, f);
    return g;
}

} // namespace

TFormMonitoring::TFormMonitoring(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormMonitoring"));
    setWindowTitle(QStringLiteral("Monitored items"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    BtnDelete = AddCaptionedToolButton(ToolBar1, QStringLiteral("Löschen"), iiDelete);
    BtnShowInGraph = AddCaptionedToolButton(ToolBar1, QStringLiteral("Graph anzeigen"), iiGraph);
    BtnSave = AddCaptionedToolButton(ToolBar1, QStringLiteral("Speichern..."), iiSave);
    layout->addWidget(ToolBar1);
    ListViewItems = new QTreeWidget(this);
    ListViewItems->setObjectName(QStringLiteral("ListViewItems"));
    ListViewItems->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Parameter")});
    ListViewItems->setColumnWidth(0, DescriptionWidth);
    ListViewItems->setColumnWidth(1, 412);
    ListViewItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(ListViewItems, 1);
    FGroupEWS = MakeGroup(ListViewItems, QStringLiteral("EWS"), 1);
    FGroupNodes = MakeGroup(ListViewItems, QStringLiteral("Nodes"), 0);
    ListViewItems->expandAll();
    connect(BtnDelete, &QToolButton::clicked, this, Guarded([this] { BtnDeleteClick(); }));
    connect(BtnShowInGraph, &QToolButton::clicked, this, Guarded([this] { BtnShowInGraphClick(); }));
    connect(BtnSave, &QToolButton::clicked, this, Guarded([this] { BtnSaveClick(); }));
    resize(600, 360);
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

TMonitoringItem* TFormMonitoring::ItemOf(const QTreeWidgetItem* Row)
{
    // A row without a stored pointer gives an invalid variant, whose void* value is null; that is
    // how a header and a null Row both map to no item.
    return Row ? static_cast<TMonitoringItem*>(Row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* TFormMonitoring::Group(int Id) const
{
    // Any id other than 1 falls into the Nodes group.
    return Id == 1 ? FGroupEWS : FGroupNodes;
}

QTreeWidgetItem* TFormMonitoring::RowOf(const TMonitoringItem* Item) const
{
    // Linear search over both groups; the result is null when the item has no row, and
    // BtnDeleteClick and the graph source rely on that.
    for (QTreeWidgetItem* g : {FGroupEWS, FGroupNodes})
        for (int i = 0; i < g->childCount(); ++i)
            if (ItemOf(g->child(i)) == Item) return g->child(i);
    return nullptr;
}

int TFormMonitoring::RowCount() const
{
    return FGroupEWS->childCount() + FGroupNodes->childCount();
}

void TFormMonitoring::SetMonitorItemsDeleted(std::function<void(TObject*)> Handler)
{
    MonitorItemsDeleted = std::move(Handler);
}

void TFormMonitoring::ClearRows()
{
    // takeChildren detaches the rows and qDeleteAll frees them; the two headers stay.
    for (QTreeWidgetItem* g : {FGroupEWS, FGroupNodes}) qDeleteAll(g->takeChildren());
}

void TFormMonitoring::BeginUpdate()
{
    // While updates are off, AddRow skips the column fit, and EndUpdate does it once for the whole
    // batch.
    ListViewItems->setUpdatesEnabled(false);
}

void TFormMonitoring::EndUpdate()
{
    FitDescriptionColumn();
    ListViewItems->setUpdatesEnabled(true);
}

void TFormMonitoring::FitDescriptionColumn()
{
    // A node's description ("Node (x=-15,23; y=4,50)") is wider than the
    // column's first width: never cut it.
    ListViewItems->resizeColumnToContents(0);
    // The contents may be narrower than the first width; the max keeps at least DescriptionWidth,
    // so contents of 90 px give 150 and contents of 230 px give 230.
    ListViewItems->setColumnWidth(0, std::max(DescriptionWidth, ListViewItems->columnWidth(0)));
}

void TFormMonitoring::AddRow(const TMonitoringRow& Row)
{
    if (!Row.Item) return;
    auto* r = new QTreeWidgetItem(Group(Row.Group), {Row.Caption, Row.Parameter});
    // The pointer is stored without ownership, so the row has to be removed, through RemoveRow,
    // before its item is freed.
    r->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(Row.Item)));
    if (ListViewItems->updatesEnabled()) FitDescriptionColumn();
}

void TFormMonitoring::RemoveRow(const TMonitoringItem* Item)
{
    // Deleting a null row (an item not listed) does nothing, so removing an item that has no row
    // is harmless.
    delete RowOf(Item);
}

void TFormMonitoring::SetGroupView(bool On)
{
    // Groups are the list's only structure; without them the rows still
    // show under their headers, which are then not marked.
    for (QTreeWidgetItem* g : {FGroupEWS, FGroupNodes}) {
        QFont f = g->font(0);
        f.setBold(On);
        g->setFont(0, f);
    }
    // Expands both groups again so their rows stay visible in either view.
    ListViewItems->expandAll();
}

void TFormMonitoring::ShowWindow()
{
    show();
    raise();
}

void TFormMonitoring::ProjectClosed()
{
    ClearRows();
    // Without the handler, a delete clicked after the project closed cannot reach the old
    // project's items.
    MonitorItemsDeleted = nullptr;
}

TNodeMonitoringItem* TFormMonitoring::SelectedNodeItem() const
{
    QTreeWidgetItem* row = ListViewItems->currentItem();
    // After a Ctrl-click the current item may be unselected; the first selected row is then taken
    // instead. dynamic_cast gives null for a header and for any item that is not a
    // TNodeMonitoringItem.
    if (!row || !row->isSelected()) {
        const QList<QTreeWidgetItem*> selected = ListViewItems->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.first();
    }
    return dynamic_cast<TNodeMonitoringItem*>(ItemOf(row));
}

void TFormMonitoring::BtnDeleteClick()
{
    // Rows in list order; the handler frees the items and may remove their
    // rows itself, so items are collected before anything is deleted.
    std::vector<TMonitoringItem*> items;
    for (QTreeWidgetItem* g : {FGroupEWS, FGroupNodes})
        for (int i = 0; i < g->childCount(); ++i)
            if (g->child(i)->isSelected() && ItemOf(g->child(i))) items.push_back(ItemOf(g->child(i)));
    if (items.empty()) return;
    // Going in reverse tells the handler about the last selected row first. Each row is looked up
    // again, so a row the handler removed in an earlier step comes back null, and deleting it does
    // nothing.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TMonitoringItem* item = *it;
        QTreeWidgetItem* row = RowOf(item);
        delete row;
        if (MonitorItemsDeleted) MonitorItemsDeleted(item);
    }
    // Called once with null after all items are handled, not once per item.
    if (RefreshMap) RefreshMap(nullptr);
}

void TFormMonitoring::BtnShowInGraphClick()
{
    TNodeMonitoringItem* item = SelectedNodeItem();
    // Only the item's first parameter is graphed. An item without parameters, or no graph window,
    // ends the click here.
    if (!item || item->ParamCount() < 1 || !FGraph) return;
    const TMonitorParam* param = item->Param(0);
    BringForward(*FGraph);
    FGraph->SetMonthlyLabels();
    // The parameter's name carries its unit ("ϑ [°C]"). The source reads the
    // item only while its row stands: the list removes the row before the
    // item goes.
    const auto source = [self = QPointer<TFormMonitoring>(this), item] {
        std::vector<TFormGraph::TPoint> points;
        if (!self || !self->RowOf(item) || item->ParamCount() < 1) return points;
        const TMonitorParam* p = item->Param(0);
        points.reserve(p->DataPoints().size());
        for (const TRecordedValue& v : p->DataPoints()) points.push_back({v.PointOfTime, v.Data});
        return points;
    };
    // source() gives the series its current points, and source itself is handed over as well, with
    // the same guards.
    FGraph->AddSeries(param->Name() + QLatin1Char(' ') + item->GetDescription(), source(), source);
}

void TFormMonitoring::BtnSaveClick()
{
    TNodeMonitoringItem* item = SelectedNodeItem();
    if (!item || item->ParamCount() < 1) return;
    const QString name = SaveFileNameChecked(QStringLiteral("Speichern"), QString(),
                                             QStringLiteral("Test (*.txt)|*.txt"), QStringLiteral("txt"));
    // Nothing is written when the name comes back empty.
    if (name.isEmpty()) return;
    item->Param(0)->SaveDatapoints(name);
}
