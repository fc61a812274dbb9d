// The inspector of the plan's side panel: the element and the node under the
// mouse, item by item as the table of captions below.

#include "ui/mainwindow/ResultCommands.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumNodes.h"
#include "plan/D2ElementWrapper.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/ProbesCard.h"

#include <cmath>

namespace {

// Row order is the index order ShowElementProperties writes to: 0 the element's number, 1 to 6 the
// X and Y of its three nodes in pairs, 7 to 11 the values of a transient triangle, 12 the area. A
// row moved here must move there too.
const QStringList ElementCaptions = {
    QStringLiteral("Nr."),          QStringLiteral("Node 1 X [m]"),     QStringLiteral("Node 1 Y [m]"),
    QStringLiteral("Node 2 X [m]"), QStringLiteral("Node 2 Y [m]"),     QStringLiteral("Node 3 X [m]"),
    QStringLiteral("Node 3 Y [m]"), QStringLiteral("λ [W/m/K]"),        QStringLiteral("C [MJ/m³/K]"),
    QStringLiteral("Mächtigkeit [m]"), QStringLiteral("Q geo [W/m²]"), QStringLiteral("α [W/m²/K]"),
    QStringLiteral("Fläche [m²]")};
// Parallel to ElementCaptions by index. An empty entry gives its row no tooltip.
const QStringList ElementHints = {
    QString(), QString(), QString(), QString(), QString(), QString(), QString(),
    QStringLiteral("Wärmeleitfähigkeit"), QStringLiteral("volumetrische Wärmekapazität"), QString(),
    QStringLiteral("geothermischer Wärmestrom"), QStringLiteral("Wärmeübergangskoeffizient Luft-Erdoberfläche"),
    QString()};
// Indices 0 to 6 are the rows ShowNodeProperties fills, in this order.
const QStringList NodeCaptions = {QStringLiteral("X [m]"),    QStringLiteral("Y [m]"),
                                  QStringLiteral("ϑ [°C]"),   QStringLiteral("Q [W]"),
                                  QStringLiteral("Boundary"), QStringLiteral("Lufttemperatur [°C]"),
                                  QStringLiteral("ϑ prev. [°C]")};

QString Fixed2(double V)
{
    return FloatToFixedOrEmpty(V, 2);
}

// Rows as high as their values need when wrapped at their column's width:
// the tree view alone measures a row without that width and keeps one line.
class TWrappingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the value column (column 1 and up) is measured at its header section's width. The
    // caption column keeps the default measurement.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem o(Option);
        // For a value column 80 px wide, the rect becomes 80 by 65536, so the base sizeHint
        // returns the height of the text wrapped at 80 px.
        if (const auto* tree = qobject_cast<const QTreeView*>(Option.widget); tree && Index.column() > 0)
            // The style wraps only within a valid rectangle: any height will do.
            o.rect = QRect(0, 0, tree->header()->sectionSize(Index.column()), 1 << 16);
        return QStyledItemDelegate::sizeHint(o, Index);
    }
};

} // namespace

// Builds two top-level items: "Element" first (panel 0), then "Node" (panel 1). InspectorItem and
// ClearInspector find them by that order. The Show and Clear methods dereference InspectorBarProp,
// so this must run before them.
void TResultCommands::MakeInspector()
{
    InspectorBarProp = new QTreeWidget;
    InspectorBarProp->setObjectName(QStringLiteral("InspectorBarProp"));
    InspectorBarProp->setColumnCount(2);
    InspectorBarProp->setHeaderLabels({QStringLiteral("Eigenschaft"), QStringLiteral("Wert")});
    InspectorBarProp->setRootIsDecorated(true);
    InspectorBarProp->setMinimumHeight(200);
    auto panel = [this](const QString& Caption, const QStringList& Items, const QStringList& Hints) {
        auto* top = new QTreeWidgetItem(InspectorBarProp, {Caption});
        for (int i = 0; i < Items.size(); ++i) {
            auto* item = new QTreeWidgetItem(top, {Items[i]});
            // Hints may be shorter than Items. Rows past its end get no tooltip.
            if (i < Hints.size() && !Hints[i].isEmpty()) item->setToolTip(0, Hints[i]);
        }
        top->setExpanded(true);
    };
    panel(QStringLiteral("Element"), ElementCaptions, ElementHints);
    // Of the node rows, only row 6 (the previous temperature) carries a hint.
    panel(QStringLiteral("Node"), NodeCaptions, {QString(), QString(), QString(), QString(), QString(), QString(),
                                                 QStringLiteral("Temperatur zu Beginn des Zeitschritts")});
    InspectorBarProp->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The side panel is narrow: a value longer than its column ("Fixed
    // temperature") takes a second line instead of being cut.
    InspectorBarProp->setWordWrap(true);
    InspectorBarProp->setIndentation(12);
    InspectorBarProp->setItemDelegate(new TWrappingDelegate(InspectorBarProp));
    // A narrower or wider value column wraps its values anew.
    connect(InspectorBarProp->header(), &QHeaderView::sectionResized, InspectorBarProp, [this](int Section) {
        // Only a value-column resize changes wrapped heights. The queued call runs the relayout
        // from the event loop, after the resize signal has returned.
        if (Section > 0)
            QMetaObject::invokeMethod(InspectorBarProp, &QTreeView::doItemsLayout, Qt::QueuedConnection);
    });
    // The tree becomes the ProbesCard's side panel under the caption "Elemente/Nodes".
    FWindow.ProbesCard()->AddSidePanel(QStringLiteral("Elemente/Nodes"), InspectorBarProp);
}

// ---- inspector

QTreeWidgetItem* TResultCommands::InspectorItem(int Panel, int Index) const
{
    QTreeWidgetItem* top = InspectorBarProp->topLevelItem(Panel);
    // Returns null for a panel or row out of range. The set lambdas rely on this to skip such rows
    // without writing.
    return top && Index >= 0 && Index < top->childCount() ? top->child(Index) : nullptr;
}

void TResultCommands::ShowElementProperties(TElement* Element)
{
    // A null element leaves the values shown before.
    if (!Element) return;
    // Repainting is held off until every row is written and is switched back on at the end.
    InspectorBarProp->setUpdatesEnabled(false);
    auto set = [this](int I, const QString& T) {
        if (QTreeWidgetItem* it = InspectorItem(0, I)) it->setText(1, T);
    };
    // The number is the position in PlanView's D2ElementsList of the wrapper holding this element.
    // The loop does not stop at a match, so the last match wins. With no match it shows -1.
    int nr = -1;
    const auto& items = FWindow.PlanView()->D2ElementsList();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->Element() == Element) nr = int(i);
    set(0, IntToStr(nr));
    // Node k fills rows 1+2k and 2+2k, so node 2 fills rows 5 and 6. A missing node leaves both
    // empty.
    for (int k = 0; k < 3; ++k) {
        const TNode* n = Element->Nodes(k);
        set(1 + 2 * k, n ? Fixed2(n->X()) : QString());
        set(2 + 2 * k, n ? Fixed2(n->Y()) : QString());
    }
    // Rows 7 to 11 are written only for a TTransientTriangle. For any other element they keep
    // their earlier text. Leakage at or above 1e30 shows 0; otherwise its reciprocal is shown, so
    // 0.1 shows 10.
    if (const auto* t = dynamic_cast<const TTransientTriangle*>(Element)) {
        const double h = t->Thickness();
        // A thickness that is not finite, or is zero or negative, leaves rows 7 to 9 empty rather
        // than dividing by it. With T() = 5 and h = 2, λ shows 2.5. A Storage of 4e6 shows 2, the
        // division by 1000000 giving the caption's MJ.
        const bool thick = std::isfinite(h) && h > 0;
        set(7, thick ? FloatToStr(t->T() / h) : QString());
        set(8, thick ? FloatToStr(t->Storage() / h / 1000000) : QString());
        set(9, thick ? FloatToStr(h) : QString());
        set(10, FloatToStr(t->Infiltration()));
        set(11, t->Leakage() >= 1e30 ? QStringLiteral("0") : FloatToStr(1 / t->Leakage()));
    }
    set(12, Fixed2(Element->Area()));
    InspectorBarProp->setUpdatesEnabled(true);
}

void TResultCommands::ShowNodeProperties(TNode* Node)
{
    // A null node leaves the values shown before.
    if (!Node) return;
    InspectorBarProp->setUpdatesEnabled(false);
    auto set = [this](int I, const QString& T) {
        if (QTreeWidgetItem* it = InspectorItem(1, I)) it->setText(1, T);
    };
    set(0, Fixed2(Node->X()));
    set(1, Fixed2(Node->Y()));
    set(2, Fixed2(Node->F()));
    set(3, Fixed2(Node->Q()));
    static const QStringList kinds = {QStringLiteral("None"), QStringLiteral("Fixed temperature"),
                                      QStringLiteral("Fixed flow"), QStringLiteral("Semi")};
    // The condition indexes kinds: 0 None, 1 Fixed temperature, 2 Fixed flow, 3 Semi. Any value
    // outside 0 to 3 shows empty.
    const int bc = int(Node->BorderCondition());
    set(4, bc >= 0 && bc < kinds.size() ? kinds[bc] : QString());
    set(5, Fixed2(Node->FN()));
    set(6, Fixed2(Node->FA()));
    InspectorBarProp->setUpdatesEnabled(true);
}

void TResultCommands::ClearInspector()
{
    // Empties only the value column of every row in both panels. The captions and tooltips stay.
    for (int p = 0; p < InspectorBarProp->topLevelItemCount(); ++p)
        for (int i = 0; i < InspectorBarProp->topLevelItem(p)->childCount(); ++i)
            InspectorBarProp->topLevelItem(p)->child(i)->setText(1, QString());
}
