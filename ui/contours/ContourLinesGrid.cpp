/*
 * A table editor for contour line styles, with one header row, a fixed "Standard" row and
 * removable highlight rows, each holding a level, a colour and a width. Callers address rows by
 * grid row, which is the table row plus HeaderRows. A private delegate gives the colour column a
 * swatch drop-down and limits the width column to unsigned decimals. AddALine fills or appends a
 * row and adds its delete button, which finds its current row when clicked. Before cell text is
 * read for checking, CommitOpenEditor writes back any open editor, and FindBadCell then reports
 * the first cell that does not parse.
 */
#include "ui/contours/ContourLinesGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include "model/base/NumberText.h"
#include "ui/common/NumberEdit.h"

#include <cmath>

namespace {

// Grid row 1, the "Standard" line, is table row 0, and grid row 2, the first highlight, is table
// row 1; every accessor below subtracts this before calling the table.
constexpr int HeaderRows = 1; // the grid's row 0 is the table's header
// The colour's uint value is kept under this role; Qt::DecorationRole only draws it.
constexpr int ColorRole = Qt::UserRole;

QIcon Swatch(TColor C)
{
    // The 28×14 size matches the drop-down's icon size; the outline is drawn one pixel short so
    // that the 1-pixel pen stays inside the pixmap.
    QPixmap p(28, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::darkGray);
    painter.setBrush(ColorToQColor(C));
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

// The colours of the drop-down: a colour cube of three levels per channel,
// then two greys.
std::vector<TColor> PickerColors()
{
    // Red varies fastest, then green, then blue: 27 cube colours followed by the two greys, 29
    // entries in all.
    std::vector<TColor> colors;
    for (int b : {0, 128, 255})
        for (int g : {0, 128, 255})
            for (int r : {0, 128, 255}) colors.push_back(RGB(uint8_t(r), uint8_t(g), uint8_t(b)));
    colors.push_back(RGB(64, 64, 64));
    colors.push_back(RGB(192, 192, 192));
    return colors;
}

// Column 1: a colour drop-down without text; column 2: only digits and one
// decimal separator (a width is never negative).
class TLinesGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override
    {
        if (Index.column() == TContourLinesGrid::ColColor) {
            auto* combo = new QComboBox(Parent);
            combo->setObjectName(QStringLiteral("ColorPicker"));
            combo->setIconSize(QSize(28, 14));
            for (TColor c : PickerColors())
                combo->addItem(Swatch(c), QString(), QVariant::fromValue<uint>(c));
            // createEditor is const but emitting the delegate's signals needs a non-const pointer.
            auto* self = const_cast<TLinesGridDelegate*>(this);
            // Committing and closing on every pick lets a single choice take effect without the
            // user leaving the cell first.
            QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
                emit self->commitData(combo);
                emit self->closeEditor(combo);
            });
            return combo;
        }
        QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // While typed, a level or width that is no number is marked as in
        // every other number field; empty reads as 0 here.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) WatchNumberEdit(edit, true);
        // Besides digits, the class accepts "." and the locale's decimal point, so in a German
        // locale both "12,5" and "12.5" pass, while "-1" and "1.2.3" are refused as they are
        // typed.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && Index.column() == TContourLinesGrid::ColWidth) {
            const QString sep = QRegularExpression::escape(UserLocale().decimalPoint());
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*([.%1][0-9]*)?").arg(sep)), edit));
        }
        return w;
    }

    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        auto* combo = qobject_cast<QComboBox*>(Editor);
        // Cells other than colour cells keep the default text editing.
        if (!combo) return QStyledItemDelegate::setEditorData(Editor, Index);
        const uint c = Index.data(ColorRole).toUInt();
        int i = combo->findData(QVariant::fromValue<uint>(c));
        // The cell's colour is not among the picker colours: it is appended so that it shows as
        // selected and survives a commit made without a new pick.
        if (i < 0) {
            combo->addItem(Swatch(c), QString(), QVariant::fromValue<uint>(c));
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
    }

    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        auto* combo = qobject_cast<QComboBox*>(Editor);
        if (!combo) return QStyledItemDelegate::setModelData(Editor, Model, Index);
        const TColor c = combo->currentData().toUInt();
        Model->setData(Index, QVariant::fromValue<uint>(c), ColorRole);
        // The colour role and the decoration are both set, so the stored value and the drawn
        // swatch stay equal.
        Model->setData(Index, ColorToQColor(c), Qt::DecorationRole);
    }
};

} // namespace

bool GridCellNumber(const QString& Text, double& Value)
{
    const QString t = Text.trimmed();
    // An empty cell, or a lone "-" while a negative level is being typed, counts as 0 and is
    // accepted.
    if (t.isEmpty() || t == QStringLiteral("-")) {
        Value = 0;
        return true;
    }
    // std::isfinite also refuses any infinite or NaN value that the parse lets through.
    return TryStrToFloat(t, Value) && std::isfinite(Value);
}

TContourLinesGrid::TContourLinesGrid(QWidget* Parent) : QTableWidget(Parent)
{
    setObjectName(QStringLiteral("LinesGrid"));
    setItemDelegate(new TLinesGridDelegate(this));
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid never starts without its "Standard" row.
    SetupGrid();
}

void TContourLinesGrid::SetupGrid()
{
    clear();
    setColumnCount(4);
    // This single table row is grid row 1, the "Standard" line; it is why CanEditCell is asked
    // about row 1 rather than 0.
    setRowCount(1);
    setHorizontalHeaderLabels(
        {QStringLiteral("Isotherme °C"), QStringLiteral("Farbe"), QStringLiteral("Linienbreite"), QString()});
    setColumnWidth(ColLevel, 100);
    setColumnWidth(ColColor, 60);
    setColumnWidth(ColWidth, 85);
    setColumnWidth(ColDelete, 90);
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(CanEditCell(1, c) ? item->flags() | Qt::ItemIsEditable
                                         : item->flags() & ~Qt::ItemIsEditable);
        setItem(0, c, item);
    }
}

int TContourLinesGrid::RowCount() const
{
    // For example, with "Standard" and two highlights the table has 3 rows and RowCount returns 4;
    // valid grid rows are then 1 to 3.
    return rowCount() + HeaderRows;
}

bool TContourLinesGrid::CanEditCell(int ARow, int ACol) const
{
    if (ARow == 0) return false;
    // The "Standard" row has no level of its own and no delete button, so only its colour and
    // width can be edited.
    if (ARow == 1) return ACol != ColLevel && ACol != ColDelete;
    return true;
}

void TContourLinesGrid::AddALine(int TheRow, const QString& AText, TColor AColor, const QString& AWidth,
                                 bool ShowDelete)
{
    // Rows below HeaderRows are ignored, as the header cannot be filled.
    if (TheRow < HeaderRows) return;
    // Any row at or beyond the end appends exactly one row: with RowCount 3, both AddALine(3, …)
    // and AddALine(9, …) fill the new grid row 3.
    if (TheRow >= RowCount()) {
        insertRow(rowCount());
        TheRow = RowCount() - 1;
    }
    const int r = TheRow - HeaderRows;
    for (int c = 0; c < columnCount(); ++c) {
        // Existing items are kept, so refilling the "Standard" row made by SetupGrid only changes
        // its texts and colour.
        if (item(r, c)) continue;
        auto* it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        // The delete column holds a button, never text.
        const bool editable = CanEditCell(TheRow, c) && c != ColDelete;
        it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
        setItem(r, c, it);
    }
    SetCellText(TheRow, ColLevel, AText);
    SetCellColor(TheRow, AColor);
    SetCellText(TheRow, ColWidth, AWidth);
    // Only highlight rows get a button; the holder widget with a zero-margin layout keeps the
    // fixed-size button centred in the cell.
    if (!ShowDelete) return;
    auto* holder = new QWidget(this);
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Löschen"), holder);
    button->setObjectName(QStringLiteral("BtnDelete"));
    button->setFixedSize(70, 20);
    button->setAutoDefault(false);
    l->addWidget(button, 0, Qt::AlignCenter);
    // The lambda captures the button, not a row number, so deleting an earlier row does not send
    // later buttons to the wrong row.
    connect(button, &QPushButton::clicked, this, [this, button] { DeleteClicked(button); });
    setCellWidget(r, ColDelete, holder);
}

void TContourLinesGrid::DeleteClicked(QPushButton* Button)
{
    // Rows above may have gone since the button was made: its row is where
    // it is now.
    for (int r = HeaderRows; r < RowCount(); ++r)
        if (DeleteButton(r) == Button) return LinesGridButtonClick(ColDelete, r);
}

void TContourLinesGrid::LinesGridButtonClick(int ACol, int ARow)
{
    (void)ACol;
    // The header and the default line stay.
    if (ARow < 2 || ARow >= RowCount()) return;
    // Row 1 and the header are excluded above, so removing the row never empties the table.
    removeRow(ARow - HeaderRows);
}

QString TContourLinesGrid::CellText(int ARow, int ACol) const
{
    const QTableWidgetItem* it = item(ARow - HeaderRows, ACol);
    return it ? it->text() : QString();
}

void TContourLinesGrid::SetCellText(int ARow, int ACol, const QString& Text)
{
    if (QTableWidgetItem* it = item(ARow - HeaderRows, ACol)) it->setText(Text);
}

TColor TContourLinesGrid::CellColor(int ARow) const
{
    const QTableWidgetItem* it = item(ARow - HeaderRows, ColColor);
    // Reading a row without a colour item yields black.
    return it ? it->data(ColorRole).toUInt() : clBlack;
}

void TContourLinesGrid::SetCellColor(int ARow, TColor AColor)
{
    QTableWidgetItem* it = item(ARow - HeaderRows, ColColor);
    if (!it) return;
    it->setData(ColorRole, QVariant::fromValue<uint>(AColor));
    it->setData(Qt::DecorationRole, ColorToQColor(AColor));
}

QPushButton* TContourLinesGrid::DeleteButton(int ARow) const
{
    QWidget* holder = cellWidget(ARow - HeaderRows, ColDelete);
    // The button sits inside a holder widget, so the holder's child is searched for.
    return holder ? holder->findChild<QPushButton*>() : nullptr;
}

bool TContourLinesGrid::FindBadCell(int& ARow, int& ACol, QString& Reason) const
{
    // Row 1 is included so that the "Standard" width is checked too.
    for (int r = 1; r < RowCount(); ++r) {
        for (int c : {ColLevel, ColWidth}) {
            if (r == 1 && c == ColLevel) continue; // "Standard"
            const QString text = CellText(r, c);
            const QString field =
                c == ColLevel ? QStringLiteral("Isotherme °C") : QStringLiteral("Linienbreite");
            double v = 0;
            // Text that does not parse takes precedence over the sign check; a negative width is
            // only reported once the text reads as a number.
            if (!GridCellNumber(text, v))
                Reason = QStringLiteral("Bitte für „%1“ in Zeile %2 eine Zahl eingeben („%3“ ist keine).")
                             .arg(field)
                             .arg(r)
                             .arg(text.trimmed());
            else if (c == ColWidth && v < 0)
                Reason = QStringLiteral("„Linienbreite“ in Zeile %1 darf nicht kleiner als 0 sein.").arg(r);
            else
                continue;
            // Only the first bad cell, in row order and level before width, is reported.
            ARow = r;
            ACol = c;
            return true;
        }
    }
    return false;
}

void TContourLinesGrid::FocusCell(int ARow, int ACol)
{
    // Converting to the table row puts the focus on the reported cell rather than the row below
    // it.
    setCurrentCell(ARow - HeaderRows, ACol);
    setFocus();
}

void TContourLinesGrid::CommitOpenEditor()
{
    // Without an open editor there is nothing to write back.
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The editor's text reaches the item only on commit; without this, FindBadCell would check
        // the text from before the edit.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
