/*
 * Implements the "Sonden" window: a six-column tree of probes with a toolbar, a context menu and
 * two load-profile menus. Probe rows hold raw TBHE pointers. When groups are set, probe rows sit
 * under bold header rows tagged with a group number, ordered by that number and placed before the
 * ungrouped probes. RowItems flattens this tree into the order that RowItem, BHEAt and RowCount
 * index. Delete, edit and profile assignment each call CheckRunInactive first. Deletions are
 * handed out one probe at a time through BHEsChanged, while edits and assignments go through
 * FControl when one is set and act on the probe directly otherwise.
 */
#include "ui/probes/BHEsOverview.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/base/FieldLabels.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/UIUtilities.h"
#include "ui/common/WindowPlacement.h"
#include "ui/mainwindow/RunLock.h"

#include <cmath>

namespace {

// Probe rows keep their TBHE pointer here as void*. It is only compared and cast back; the item
// does not own the probe.
constexpr int BHERole = Qt::UserRole;
// Header rows carry their group number here; probe rows carry none.
constexpr int GroupRole = Qt::UserRole + 1;
// Column 5 is the last of the six headers. It is also rewritten on its own by SetLoadProfiles and
// AssignLoadProfil, outside FillRow.
constexpr int LoadProfileColumn = 5;

QString Number(double V)
{
    return FormatFloat(QStringLiteral("0.##"), V);
}

} // namespace

TFormBHEs::TFormBHEs(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormBHEs"));
    setWindowTitle(QStringLiteral("Sonden"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MakeToolBar();
    layout->addWidget(ToolBar1);

    ListViewBHE = new QTreeWidget(this);
    ListViewBHE->setObjectName(QStringLiteral("ListViewBHE"));
    ListViewBHE->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("X [m]"),
                                  QStringLiteral("Y [m]"), QStringLiteral("Tiefe [m]"), FieldLabel::ProbeRB,
                                  QStringLiteral("Lastprofil")});
    const int widths[] = {120, 70, 70, 100, 80, 114};
    // Six widths for the six header labels above; the count in the loop must stay in step with
    // both.
    for (int c = 0; c < 6; ++c) ListViewBHE->setColumnWidth(c, widths[c]);
    ListViewBHE->setRootIsDecorated(false);
    ListViewBHE->setIndentation(12);
    ListViewBHE->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewBHE->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewBHE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewBHE->setToolTip(QStringLiteral("Doppelklick zum Bearbeiten"));
    // Lets eventFilter catch the Delete key on the list.
    ListViewBHE->installEventFilter(this);
    connect(ListViewBHE, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { ListViewBHEDblClick(); }));
    layout->addWidget(ListViewBHE, 1);
    MakePopupMenu();
    resize(580, 320);
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

void TFormBHEs::MakeToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    BtnDelete = ToolBar1->addAction(KPIcon(iiDelete), QStringLiteral("Löschen"));
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    connect(BtnDelete, &QAction::triggered, this, Guarded([this] { BtnDeleteClick(); }));
    BtnDeleteAll = ToolBar1->addAction(QStringLiteral("Alle löschen"));
    BtnDeleteAll->setObjectName(QStringLiteral("BtnDeleteAll"));
    connect(BtnDeleteAll, &QAction::triggered, this, Guarded([this] { BtnDeleteAllClick(); }));
    ToolBar1->addSeparator();
    PopupMenuLoadProfils = new QMenu(this);
    PopupMenuLoadProfils->setObjectName(QStringLiteral("PopupMenuLoadProfils"));
    ToolButton4 = new QToolButton(ToolBar1);
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton4->setText(QStringLiteral("Lastprofil zuweisen"));
    ToolButton4->setIcon(KPIcon(iiLoadProfile));
    ToolButton4->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton4->setMenu(PopupMenuLoadProfils);
    ToolButton4->setPopupMode(QToolButton::MenuButtonPopup);
    // In MenuButtonPopup mode only the arrow opens the menu by itself. A click on the button's
    // main part just emits clicked, which is handed to DropDownToolButton.
    connect(ToolButton4, &QToolButton::clicked, this, [this] { DropDownToolButton(ToolButton4); });
    ToolBar1->addWidget(ToolButton4);
}

void TFormBHEs::MakePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Lschen1 = PopupMenu1->addAction(QStringLiteral("Löschen"));
    connect(Lschen1, &QAction::triggered, this, Guarded([this] { BtnDeleteClick(); }));
    Bearbeiten1 = PopupMenu1->addAction(QStringLiteral("Bearbeiten"));
    connect(Bearbeiten1, &QAction::triggered, this, Guarded([this] { ListViewBHEDblClick(); }));
    PopupMenu1->addSeparator();
    Lastprofilzuweisen1 = PopupMenu1->addMenu(QStringLiteral("Lastprofil zuweisen"));
    // The enabled states are recomputed each time the menu opens, because the selection and
    // FRunLocked change between openings.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    ListViewBHE->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport, not
    // through the tree widget.
    connect(ListViewBHE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { PopupMenu1->popup(ListViewBHE->viewport()->mapToGlobal(P)); });
}

void TFormBHEs::PopupMenu1Popup()
{
    const bool selected = !ListViewBHE->selectedItems().isEmpty();
    Lschen1->setEnabled(selected && !FRunLocked);
    Bearbeiten1->setEnabled(selected && !FRunLocked);
    Lastprofilzuweisen1->setEnabled(!FRunLocked);
}

void TFormBHEs::SetRunLocked(bool Locked)
{
    FRunLocked = Locked;
    for (QAction* a : {BtnDelete, BtnDeleteAll}) {
        a->setEnabled(!Locked);
        // While locked the tooltip is the run-lock hint; unlocking restores the action's own text
        // as its tooltip.
        a->setToolTip(Locked ? RunLockHint() : a->text());
    }
    ToolButton4->setEnabled(!Locked);
    ShowRunLockHint(ToolButton4, Locked);
}

void TFormBHEs::Clear()
{
    ListViewBHE->clear();
}

void TFormBHEs::Refill()
{
    Clear();
    // Without a control or a model, the table stays empty after Clear.
    TThermModel* m = FControl ? FControl->Model() : nullptr;
    if (!m) return;
    for (int i = 0; i < m->BHEs().Count(); ++i) AddBHERow(m->BHEs().ItemAs<TBHE>(i));
}

void TFormBHEs::AddBHERow(TBHE* BHE)
{
    // Without GroupOf, or when it returns a number outside FGroups, GroupItem gives nullptr and
    // the row is appended at top level, after all headers.
    QTreeWidgetItem* group = FGroupOf ? GroupItem(FGroupOf(BHE)) : nullptr;
    auto* item = group ? new QTreeWidgetItem(group) : new QTreeWidgetItem(ListViewBHE);
    item->setData(0, BHERole, QVariant::fromValue(static_cast<void*>(BHE)));
    FillRow(item, BHE);
}

void TFormBHEs::SetGroups(const QList<TGroup>& Groups, std::function<int(const TBHE*)> GroupOf)
{
    FGroups = Groups;
    FGroupOf = std::move(GroupOf);
    // Refilling drops the old headers, whose numbers may now mean other groups, and rebuilds every
    // row under the new ones.
    Refill();
}

bool TFormBHEs::IsGroupItem(const QTreeWidgetItem* Item)
{
    // Header rows are told apart only by having GroupRole data; AddBHERow never sets it on probe
    // rows.
    return Item && Item->data(0, GroupRole).isValid();
}

QTreeWidgetItem* TFormBHEs::GroupItem(int Group)
{
    if (Group < 0 || Group >= FGroups.size()) return nullptr;
    // Headers stay in group order, before the probes of no group; a group
    // without probes shows no header.
    int pos = 0;
    // This scans the leading headers for Group or for the first higher number. For example, with
    // headers 0 and 3 and Group 2, the scan stops at header 3 with pos 1, so the new header goes
    // between them. For Group 5 it runs past both headers and inserts at pos 2.
    for (; pos < ListViewBHE->topLevelItemCount(); ++pos) {
        QTreeWidgetItem* top = ListViewBHE->topLevelItem(pos);
        if (!IsGroupItem(top)) break;
        const int g = top->data(0, GroupRole).toInt();
        if (g == Group) return top;
        if (g > Group) break;
    }
    auto* header = new QTreeWidgetItem;
    header->setData(0, GroupRole, Group);
    header->setText(0, FGroups[Group].Caption);
    header->setIcon(0, FGroups[Group].Icon);
    QFont bold = header->font(0);
    bold.setBold(true);
    header->setFont(0, bold);
    header->setFlags(Qt::ItemIsEnabled);
    ListViewBHE->insertTopLevelItem(pos, header);
    // Spanning and expanding need an item that is already in a tree, so both follow the insert.
    header->setFirstColumnSpanned(true);
    header->setExpanded(true);
    return header;
}

void TFormBHEs::RemoveEmptyGroups()
{
    // Going backwards keeps the indexes not yet visited valid when an item is deleted.
    for (int i = ListViewBHE->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* top = ListViewBHE->topLevelItem(i);
        if (IsGroupItem(top) && top->childCount() == 0) delete top;
    }
}

QList<QTreeWidgetItem*> TFormBHEs::RowItems() const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < ListViewBHE->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = ListViewBHE->topLevelItem(i);
        if (!IsGroupItem(top)) {
            rows << top;
            continue;
        }
        // Headers themselves are never added, so row numbers count probes only.
        for (int c = 0; c < top->childCount(); ++c) rows << top->child(c);
    }
    return rows;
}

QTreeWidgetItem* TFormBHEs::RowItem(int Row) const
{
    const QList<QTreeWidgetItem*> rows = RowItems();
    return Row >= 0 && Row < rows.size() ? rows[Row] : nullptr;
}

void TFormBHEs::UpdateBHEListPosition(const TBHE* BHE)
{
    for (QTreeWidgetItem* item : RowItems())
        if (item->data(0, BHERole).value<void*>() == BHE) {
            item->setText(1, Number(BHE->X()));
            item->setText(2, Number(BHE->Y()));
            return;
        }
}

void TFormBHEs::FillRow(QTreeWidgetItem* Item, TBHE* BHE) const
{
    Item->setText(0, BHE->Name());
    Item->setText(1, Number(BHE->X()));
    Item->setText(2, Number(BHE->Y()));
    Item->setText(3, Number(BHE->CasingLength()));
    Item->setText(4, Number(BHE->RB()));
    // Only the four numeric columns are right-aligned; name and load profile keep the default
    // alignment.
    for (int c = 1; c <= 4; ++c) Item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(LoadProfileColumn, LoadProfileText(BHE->LoadProfilIndex()));
}

QString TFormBHEs::LoadProfileText(int Index) const
{
    // A negative index means no profile. An empty name, or no callback at all, shows "ohne
    // Bezeichnung"; for example, Index 2 with a callback returning "" gives that text.
    if (Index < 0) return QStringLiteral("nicht zugewiesen");
    const QString name = OnChangeLoadProfile ? OnChangeLoadProfile(Index) : QString();
    return name.isEmpty() ? QStringLiteral("ohne Bezeichnung") : name;
}

TBHE* TFormBHEs::BHEAt(int Row) const
{
    QTreeWidgetItem* item = RowItem(Row);
    return item ? static_cast<TBHE*>(item->data(0, BHERole).value<void*>()) : nullptr;
}

int TFormBHEs::RowCount() const
{
    return int(RowItems().size());
}

void TFormBHEs::SetLoadProfiles(const QStringList& Names)
{
    PopupMenuLoadProfils->clear();
    Lastprofilzuweisen1->clear();
    for (int i = 0; i < Names.size(); ++i) {
        // Each name goes into both menus with the same index i, so the toolbar menu and the
        // context submenu assign the same profile. Clearing the menus deletes the actions they
        // owned, together with their connections.
        for (QMenu* menu : {PopupMenuLoadProfils, Lastprofilzuweisen1}) {
            QAction* a = menu->addAction(Names[i]);
            a->setData(i);
            connect(a, &QAction::triggered, this, Guarded([this, i] { AssignLoadProfil(i); }));
        }
    }
    // A profile renamed or deleted shows so at once in every row.
    for (QTreeWidgetItem* item : RowItems()) {
        const auto* bhe = static_cast<const TBHE*>(item->data(0, BHERole).value<void*>());
        // A row whose probe is no longer in the model keeps its old text, and the stale pointer is
        // never read.
        if (BelongsToModel(bhe)) item->setText(LoadProfileColumn, LoadProfileText(bhe->LoadProfilIndex()));
    }
}

void TFormBHEs::CheckRunInactive(const QString& What) const
{
    if (FControl) FControl->CheckRunInactive(What);
}

bool TFormBHEs::BelongsToModel(const TBHE* BHE) const
{
    // Without a control any non-null pointer counts. With one, the probe must be found in the
    // current model's list, which catches rows left from a replaced model.
    if (!FControl) return BHE != nullptr;
    TThermModel* m = FControl->Model();
    return BHE && m && m->BHEs().IndexOf(BHE) >= 0;
}

void TFormBHEs::BtnDeleteClick()
{
    if (ListViewBHE->selectedItems().isEmpty()) return;
    // This raises before any row is touched, so a refused delete leaves the table as it was.
    CheckRunInactive(QStringLiteral("Das Entfernen einer Sonde"));
    // Bottom up, each row gone as soon as its probe left the model: a
    // failure midway leaves no row pointing at a freed probe.
    const QList<QTreeWidgetItem*> rows = RowItems();
    try {
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            QTreeWidgetItem* item = *it;
            if (!item->isSelected()) continue;
            if (BHEsChanged) BHEsChanged(static_cast<TBHE*>(item->data(0, BHERole).value<void*>()));
            delete item;
        }
    } catch (...) {
        // Headers emptied before the failure are removed, and the error is still passed on.
        RemoveEmptyGroups();
        throw;
    }
    RemoveEmptyGroups();
}

void TFormBHEs::BtnDeleteAllClick()
{
    // Headers cannot be selected, so Select All marks only the probe rows, which the normal delete
    // path then removes.
    ListViewBHE->selectAll();
    BtnDeleteClick();
}

void TFormBHEs::ListViewBHEDblClick()
{
    const QList<QTreeWidgetItem*> selected = ListViewBHE->selectedItems();
    if (selected.isEmpty() || IsGroupItem(selected.first())) return;
    CheckRunInactive(QStringLiteral("Das Bearbeiten einer Sonde"));
    // The current row is preferred when it is part of the selection, so a double-click edits the
    // row clicked rather than the first row of a multi-selection.
    QTreeWidgetItem* item = ListViewBHE->currentItem() && ListViewBHE->currentItem()->isSelected()
                                ? ListViewBHE->currentItem()
                                : selected.first();
    TBHE* bhe = static_cast<TBHE*>(item->data(0, BHERole).value<void*>());
    // A row left from a project that is gone must not reach its probe.
    if (!BelongsToModel(bhe)) {
        Refill();
        return;
    }
    // A cancelled edit returns false and leaves both row and model unchanged. On success the row
    // is rewritten, and nullptr tells BHEsChanged that this was an edit, not a deletion.
    if (!(FControl ? FControl->EditProbe(bhe) : bhe->Edit())) return;
    FillRow(item, bhe);
    if (BHEsChanged) BHEsChanged(nullptr);
}

void TFormBHEs::AssignLoadProfil(int Index)
{
    const QList<QTreeWidgetItem*> selected = ListViewBHE->selectedItems();
    if (selected.isEmpty()) return;
    CheckRunInactive(QStringLiteral("Das Zuweisen eines Lastprofils"));
    // Every selected probe row gets the profile. Headers and rows whose probe has left the model
    // are skipped, and those rows keep their text.
    for (QTreeWidgetItem* item : selected) {
        if (IsGroupItem(item)) continue;
        auto* bhe = static_cast<TBHE*>(item->data(0, BHERole).value<void*>());
        if (!BelongsToModel(bhe)) continue;
        if (FControl)
            FControl->AssignLoadProfile(bhe, Index);
        else
            bhe->SetLoadProfilIndex(Index);
        item->setText(LoadProfileColumn, LoadProfileText(Index));
    }
}

bool TFormBHEs::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == ListViewBHE && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        // The Delete key runs the same command as the toolbar button and is consumed by returning
        // true, so the tree does not handle it further. All other events go to the base filter.
        GuardCommand([this] { BtnDeleteClick(); });
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
