/*
 * Shows a probe type list as a tree of three bold group rows, one per tube type, each holding the
 * types of that kind. Every type row stores its position in the list under TypeIndexRole.
 * Selection, re-selection after Fill and dragging all work through that number. A drag therefore
 * carries just the index, as text, under the plan view's MIME type.
 */
#include "ui/mainwindow/BHETypePanel.h"

#include <QDrag>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>

#include "model/base/NumberText.h"
#include "model/base/FieldLabels.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "plan/PlanView.h"

#include <algorithm>

namespace {

// Only type rows carry this value; group rows have none, which SelectedTypeIndex reads as -1.
constexpr int TypeIndexRole = Qt::UserRole;

} // namespace

TBHETypeListView::TBHETypeListView(QWidget* Parent) : QTreeWidget(Parent)
{
    setHeaderLabels({QStringLiteral("Bezeichnung"), FieldLabel::ProbeLength, FieldLabel::ProbeRB});
    // The numbers keep their width and the name takes what is left: in the
    // narrow side panel a fixed name column pushed RB past the edge, where
    // "0,1" showed as "0".
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setRootIsDecorated(false);
    setIndentation(12);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(16, 16));
}

// Fill calls this with the group positions 0 to 2; any value outside the three cases gives an
// empty caption.
QString TBHETypeListView::GroupCaption(int TubeType)
{
    switch (TubeType) {
    case ttSingleU: return QStringLiteral("U-Sonden");
    case ttDoubleU: return QStringLiteral("Doppel-U-Sonden");
    case ttCoax: return QStringLiteral("Koaxialsonden");
    default: return QString();
    }
}

void TBHETypeListView::BHETypeToListItem(QTreeWidgetItem* Item, const TBHE& AType, const QList<QIcon>& Symbols)
{
    Item->setText(0, AType.Name());
    Item->setText(1, FormatFloat(QStringLiteral("0.##"), AType.CasingLength()));
    Item->setText(2, FormatFloat(QStringLiteral("0.##"), AType.RB()));
    Item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    const int image = AType.ImageIndex();
    // An image index outside Symbols gives no icon instead of reading past the list.
    Item->setIcon(0, image >= 0 && image < Symbols.size() ? Symbols[image] : QIcon());
}

void TBHETypeListView::Fill(const TBHETypelist& List, const QList<QIcon>& Symbols)
{
    // The selection is kept by list position. After the rebuild the same position is selected
    // again, whichever type now stands there, and a position that is gone leaves nothing selected.
    const int selected = SelectedTypeIndex();
    // Painting is held off while the rows are cleared and re-inserted, and released only after the
    // selection is restored.
    setUpdatesEnabled(false);
    clear();
    QTreeWidgetItem* groups[3] = {};
    for (int g = 0; g < 3; ++g) {
        groups[g] = new QTreeWidgetItem(this);
        groups[g]->setText(0, GroupCaption(g));
        QFont bold = groups[g]->font(0);
        bold.setBold(true);
        groups[g]->setFont(0, bold);
        // A header is no type: it can be neither selected nor dragged.
        groups[g]->setFlags(Qt::ItemIsEnabled);
        groups[g]->setFirstColumnSpanned(true);
    }
    for (int i = 0; i < List.Count(); ++i) {
        const TBHE& type = *List.Items(i);
        // A tube type outside 0 to 2 is clamped into the nearest group; for example, 5 lands under
        // the third.
        const int g = std::clamp(int(type.TubeType()), 0, 2);
        auto* item = new QTreeWidgetItem(groups[g]);
        item->setData(0, TypeIndexRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        BHETypeToListItem(item, type, Symbols);
    }
    for (QTreeWidgetItem* g : groups) {
        // A kind with no types shows no header row at all.
        g->setHidden(g->childCount() == 0);
        g->setExpanded(true);
    }
    SelectType(selected);
    setUpdatesEnabled(true);
}

int TBHETypeListView::SelectedTypeIndex() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (items.isEmpty()) return -1;
    const QVariant v = items.first()->data(0, TypeIndexRole);
    return v.isValid() ? v.toInt() : -1;
}

void TBHETypeListView::SelectType(int Index)
{
    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c)
            if (group->child(c)->data(0, TypeIndexRole).toInt() == Index) {
                setCurrentItem(group->child(c));
                return;
            }
    }
}

QMimeData* TBHETypeListView::MimeDataForSelection() const
{
    const int index = SelectedTypeIndex();
    if (index < 0) return nullptr;
    auto* data = new QMimeData;
    // The payload is the decimal index as bytes, so index 12 gives "12". The caller owns the
    // returned object.
    data->setData(TPlanView::BHETypeMimeType(), QByteArray::number(index));
    return data;
}

void TBHETypeListView::startDrag(Qt::DropActions SupportedActions)
{
    (void)SupportedActions;
    QMimeData* data = MimeDataForSelection();
    if (!data) return;
    // A copy only: the base class would remove the row after a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (QTreeWidgetItem* item = currentItem()) drag->setPixmap(item->icon(0).pixmap(16, 16));
    // The QDrag takes the mime data. Copy is both the only allowed and the default action, so a
    // drop never asks for a move.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
