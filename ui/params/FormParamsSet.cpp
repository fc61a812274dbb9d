/*
 * Builds a non-modal window that lists parameter sets. A tool bar with three buttons forwards each
 * click to a handler the owner binds, and a single-selection tree has one row per set. Each row
 * keeps a raw pointer to its set in the user data of column 0. ParamSetOf reads that pointer back,
 * and ParamSetToList rewrites the row's cells and colour swatch from the set. A double click edits
 * the selected set and then refreshes its row, while the Delete key reaches the same handler as
 * the delete button. Every command runs inside GuardCommand.
 */
#include "ui/params/FormParamsSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/fe/ParameterSet.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/WindowPlacement.h"
#include "ui/params/WebColors.h"

#include <cmath>

namespace {

// A value not set shows as an empty cell.
QString ValueText(double V)
{
    return std::isnan(V) ? QString() : FloatToStr(V);
}

} // namespace

TFormParamsSet::TFormParamsSet(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormParamsSet"));
    setWindowTitle(QStringLiteral("Parametersätze"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    // AddButton receives the address of the handler member rather than a copy, so a handler bound
    // after construction still reaches the button.
    BtnInsertRecord = AddButton(QStringLiteral("Neu"), QStringLiteral("Parametersatz hinzufügen"), iiAdd,
                                &OnInsertRecordClick);
    BtnDelete = AddButton(QStringLiteral("Löschen"), QStringLiteral("markierten Parametersatz löschen"), iiDelete,
                          &OnDeleteClick);
    ToolBar1->addSeparator();
    // An image index of -1 leaves the button without an icon (see the check in AddButton).
    BtnApply = AddButton(QStringLiteral("Der Auswahl zuweisen"),
                         QStringLiteral("den ausgewählten Elementen wird der Parametersatz zugewiesen"), -1,
                         &OnApplyClick);
    layout->addWidget(ToolBar1);

    ListViewItems = new QTreeWidget(this);
    ListViewItems->setRootIsDecorated(false);
    ListViewItems->setUniformRowHeights(true);
    // Cells are never edited in place; a double click opens the set's dialog instead.
    ListViewItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewItems->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewItems->setIconSize(QSize(16, 16));
    ListViewItems->setToolTip(QStringLiteral("Doppelklick zum Bearbeiten"));
    ListViewItems->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("λ [W/m/K]"),
                                    QStringLiteral("ρCp [MJ/m³/K]"), QStringLiteral("h [m]"),
                                    QStringLiteral("Q(E) [W]"), QStringLiteral("ɑ [W/m²/K]")});
    // One width for each of the six header labels above; the loop count must match both.
    const int widths[] = {120, 70, 90, 50, 70, 154};
    for (int i = 0; i < 6; ++i) ListViewItems->setColumnWidth(i, widths[i]);
    // The filter lets the Delete key pressed in the list reach eventFilter.
    ListViewItems->installEventFilter(this);
    connect(ListViewItems, &QTreeWidget::itemDoubleClicked, this,
            [this] { GuardCommand([this] { ListViewItemsDblClick(); }); });
    layout->addWidget(ListViewItems, 1);
    resize(575, 259);
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

QToolButton* TFormParamsSet::AddButton(const QString& Caption, const QString& Hint, int Image,
                                       const TNotifyEvent* Handler)
{
    auto* button = new QToolButton(ToolBar1);
    button->setText(Caption);
    button->setToolTip(Hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumHeight(30);
    if (Image >= 0) button->setIcon(KPIcon(static_cast<TImageIndex>(Image)));
    ToolBar1->addWidget(button);
    // The handler is dereferenced at click time, so an unbound (empty) handler makes the click do
    // nothing.
    connect(button, &QToolButton::clicked, this, [Handler, button] {
        if (*Handler) GuardCommand([Handler, button] { (*Handler)(button); });
    });
    return button;
}

void TFormParamsSet::Fill(const std::vector<TParameterSet*>& Sets)
{
    // clear deletes the old row items; the sets they pointed to are not owned by the rows and are
    // untouched.
    ListViewItems->clear();
    for (TParameterSet* set : Sets) AddParamSet(set);
}

QTreeWidgetItem* TFormParamsSet::AddParamSet(TParameterSet* ASet)
{
    auto* item = new QTreeWidgetItem(ListViewItems);
    // The pointer travels as void* inside the QVariant, and ParamSetOf casts it back; the row does
    // not own the set.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(ASet)));
    ParamSetToList(item);
    return item;
}

TParameterSet* TFormParamsSet::ParamSetOf(const QTreeWidgetItem* AItem)
{
    // A null item gives null, and so does an item without user data, since an invalid QVariant
    // yields a null void*.
    return AItem ? static_cast<TParameterSet*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

TParameterSet* TFormParamsSet::SelectedSet() const
{
    const QList<QTreeWidgetItem*> selected = ListViewItems->selectedItems();
    // With single selection the first selected item is the only one.
    return selected.isEmpty() ? nullptr : ParamSetOf(selected.first());
}

void TFormParamsSet::ParamSetToList(QTreeWidgetItem* AItem)
{
    const TParameterSet* set = ParamSetOf(AItem);
    // A row without a set keeps its old texts.
    if (!set) return;
    AItem->setText(0, set->Name());
    AItem->setText(1, ValueText(set->T()));
    AItem->setText(2, ValueText(set->Storage()));
    AItem->setText(3, ValueText(set->Thickness()));
    AItem->setText(4, ValueText(set->Infiltration()));
    AItem->setText(5, ValueText(set->Leakage()));
    AItem->setIcon(0, ColorSwatchIcon(set->Color()));
}

void TFormParamsSet::ListViewItemsDblClick()
{
    const QList<QTreeWidgetItem*> selected = ListViewItems->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.first();
    TParameterSet* set = ParamSetOf(item);
    // EditSet takes precedence over the set's own Edit. A false result, such as a cancelled
    // dialog, leaves the row as it was and skips ItemChanged.
    if (!set || !(EditSet ? EditSet(set) : set->Edit())) return;
    ParamSetToList(item);
    // ItemChanged gets a null sender, not the list.
    if (ItemChanged) ItemChanged(nullptr);
}

bool TFormParamsSet::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == ListViewItems && Event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        // The list is passed as sender instead of the delete button. The key is consumed even when
        // no handler is bound.
        if (OnDeleteClick) GuardCommand([this] { OnDeleteClick(ListViewItems); });
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
