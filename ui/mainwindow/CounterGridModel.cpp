/*
 * Presents a TCounterTable to a Qt view, shifted by one row because table row 0 holds the column
 * titles, and draws its indicator cells. The model's row count is the larger of the configured day
 * rows and the filled table rows. The caller marks filled table rows with MarkRow and then calls
 * Flush. Flush either emits one dataChanged over the marked span or, when the row or column count
 * moved, resets the model. TCounterIndicatorDelegate reads IndicatorRole to paint bars and widens
 * the date column ahead of its content.
 */
#include "ui/mainwindow/CounterGridModel.h"

#include <QDate>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "model/base/DateTime.h"
#include "model/run/CounterTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Must match the column for which data returns a QDate in Qt::EditRole.
constexpr int DateColumn = 1;

QColor RunColor(TRunColor C)
{
    // $BBGGRR
    return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

} // namespace

TCounterGridModel::TCounterGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TCounterGridModel::SetTable(const TCounterTable* Table, int DayRows)
{
    beginResetModel();
    FTable = Table;
    FDayRows = std::max(0, DayRows);
    // Snapshots of the shape the view now knows; Flush compares against them to choose between
    // dataChanged and a reset.
    FShownRows = rowCount();
    FShownCols = columnCount();
    FDirtyFirst = FDirtyLast = -1;
    endResetModel();
}

int TCounterGridModel::rowCount(const QModelIndex& Parent) const
{
    if (Parent.isValid()) return 0;
    // Thirty day rows and a table of 11 rows (titles plus 10 days) give 30 rows; a table of 41
    // rows gives 40.
    const int filled = FTable ? FTable->RowCount() - 1 : 0;
    return std::max(FDayRows, filled);
}

int TCounterGridModel::columnCount(const QModelIndex& Parent) const
{
    if (Parent.isValid() || !FTable) return 0;
    return std::max<int>(FTable->ColCount(), int(FTable->Header().size()));
}

void TCounterGridModel::MarkRow(int TableRow)
{
    // Table row 1 is model row 0; the title row and anything before it are ignored. Marking rows 5
    // and then 3 leaves the span 2 to 4.
    const int r = TableRow - 1;
    if (r < 0) return;
    FDirtyFirst = FDirtyFirst < 0 ? r : std::min(FDirtyFirst, r);
    FDirtyLast = std::max(FDirtyLast, r);
}

void TCounterGridModel::Flush()
{
    if (rowCount() != FShownRows || columnCount() != FShownCols) {
        beginResetModel();
        FShownRows = rowCount();
        FShownCols = columnCount();
        endResetModel();
    } else if (FDirtyFirst >= 0 && FShownCols > 0) {
        // The span is cut to the rows the view holds and always covers every column.
        emit dataChanged(index(FDirtyFirst, 0), index(std::min(FDirtyLast, FShownRows - 1), FShownCols - 1));
    }
    FDirtyFirst = FDirtyLast = -1;
}

QVariant TCounterGridModel::data(const QModelIndex& Index, int Role) const
{
    if (!FTable || !Index.isValid()) return {};
    // Model row 0 is table row 1, the first below the titles.
    const int row = Index.row() + 1;
    const int col = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
        // The number column counts every row, filled or not.
        return col == 0 ? QString::number(row) : FTable->CellText(row, col);
    case Qt::EditRole: {
        if (col == 0) return row;
        if (col == 1) {
            const TDateTime d = FTable->RowDate(row);
            // NaN stands for no value, so the cell's edit value is then invalid rather than zero.
            if (std::isnan(d)) return {};
            int y = 0, m = 0, day = 0;
            DecodeDate(d, y, m, day);
            return QDate(y, m, day);
        }
        const double v = FTable->CellValue(row, col);
        return std::isnan(v) ? QVariant() : QVariant(v);
    }
    case Qt::TextAlignmentRole:
        return col >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case IndicatorRole: {
        TCounterIndicator ind;
        if (!FTable->Indicator(row, col, ind)) return {};
        // The colours travel as uint so the delegate can rebuild them with RunColor.
        return QVariantList{ind.Value, ind.Range, uint(ind.NegativeColor), uint(ind.PositiveColor)};
    }
    default: return {};
    }
}

QVariant TCounterGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole || !FTable) return {};
    if (Orientation == Qt::Vertical) return {};
    return FTable->CellText(0, Section);
}

QString TCounterGridModel::AsText() const
{
    QString out;
    const int cols = columnCount();
    // r = -1 is the header line, taken from headerData. Every other line uses the display texts,
    // including day rows not yet filled.
    for (int r = -1; r < rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0) out += QLatin1Char('\t');
            out += r < 0 ? headerData(c, Qt::Horizontal).toString() : data(index(r, c)).toString();
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QSize TCounterIndicatorDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize s = QStyledItemDelegate::sizeHint(Option, Index);
    if (Index.column() == DateColumn) {
        // The widest date: every digit as wide as the widest one, and the
        // cell's text margins on either side.
        const QFontMetrics& fm = Option.fontMetrics;
        int digit = 0;
        for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
        const QStyle* style = Option.widget ? Option.widget->style() : nullptr;
        const int margin =
            (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Option.widget) : 3) + 1;
        // Eight digits, two dots and four margins. With digits of 7 px, a dot of 3 px and the
        // fallback margin of 4, that is 56 + 6 + 16 = 78 px.
        s.setWidth(std::max(s.width(), 8 * digit + 2 * fm.horizontalAdvance(QLatin1Char('.')) + 4 * margin));
    }
    return s;
}

void TCounterIndicatorDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                      const QModelIndex& Index) const
{
    const QVariant v = Index.data(TCounterGridModel::IndicatorRole);
    if (!v.isValid()) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const QVariantList l = v.toList();
    const int value = l.value(0).toInt();
    // A range below 1 is raised to 1, so the division never divides by zero or flips the sign.
    const int range = std::max(1, l.value(1).toInt());
    const QRect r = Option.rect.adjusted(2, 3, -2, -3);
    const int mid = r.center().x();
    const double part = std::clamp(double(value) / range, -1.0, 1.0);
    // A 100 px cell leaves r 96 px wide, half of it 48. Value -30 with range 60 gives part -0.5,
    // so w = -24 and the bar spans 24 px left of the middle, in the negative colour.
    const int w = int(std::lround(part * (r.width() / 2.0)));
    Painter->save();
    if (Option.state & QStyle::State_Selected) Painter->fillRect(Option.rect, Option.palette.highlight());
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(RunColor(value < 0 ? l.value(2).toUInt() : l.value(3).toUInt()));
    // A zero-width bar is skipped, but the middle line is still drawn for every indicator cell.
    if (w != 0) Painter->drawRect(QRect(QPoint(std::min(mid, mid + w), r.top()), QSize(std::abs(w), r.height())));
    Painter->setPen(Option.palette.mid().color());
    Painter->drawLine(mid, r.top(), mid, r.bottom());
    Painter->restore();
}
