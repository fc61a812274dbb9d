#include "ui/mainwindow/LoadGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include "model/base/DateTime.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/loads/LoadObject.h"
#include "model/model/LoadInputRanges.h"
#include "ui/common/DateEdit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace ModelRange;

// The editor kind of a column, kept as the header item's user data.
enum TCellKind : int { ckNumber, ckDate, ckTime };

TCellKind ColumnKind(const QModelIndex& Index)
{
    return static_cast<TCellKind>(
        Index.model()->headerData(Index.column(), Qt::Horizontal, Qt::UserRole).toInt());
}

// The editor's text as setEditorData wrote it: a cell merely entered and
// left keeps its value, not the value of what it shows (a time without its
// milliseconds, a number in fifteen digits).
const char* const ShownTextProperty = "kpShownText";

// Hours and minutes, and the seconds where there are any: a time series read
// from a file with seconds keeps them when it is shown and applied again.
QString CellTimeText(QTime T)
{
    return T.isValid() && T.second() != 0 ? T.toString(QStringLiteral("hh:mm:ss")) : TimeText(T);
}

TDateTime FromQDate(QDate D)
{
    return EncodeDate(D.year(), D.month(), D.day());
}

TDateTime FromQTime(QTime T)
{
    return EncodeTime(T.hour(), T.minute(), T.second(), T.msec());
}

// One data row of the grid as the user sees it numbered (from 1).
[[noreturn]] void BadCell(TLoadGrid& Grid, int Row, int Column, const QString& Why)
{
    Grid.setCurrentCell(Row, Column);
    Grid.setFocus();
    const QTableWidgetItem* header = Grid.horizontalHeaderItem(Column);
    throw EKPError(QStringLiteral("Zeile %1, Spalte \"%2\": %3")
                       .arg(Row + 1)
                       .arg(header ? header->text() : QString::number(Column + 1), Why));
}

QVariant CellData(const QTableWidget& Grid, int Row, int Column)
{
    const QTableWidgetItem* item = Grid.item(Row, Column);
    return item ? item->data(Qt::EditRole) : QVariant();
}

// A cell's value as the grid shows it, numbers in the user's locale.
QString CellText(const QVariant& V)
{
    return QStringLiteral("\"%1\"").arg(V.typeId() == QMetaType::Double ? FloatToStr(V.toDouble())
                                                                        : V.toString());
}

// An empty cell reads as 0.
double ReadNumber(TLoadGrid& Grid, int Row, int Column)
{
    const QVariant v = CellData(Grid, Row, Column);
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) return v.toDouble();
    double x = 0;
    if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return 0;
        if (TryStrToFloat(v.toString(), x) && std::isfinite(x)) return x;
    }
    BadCell(Grid, Row, Column, CellText(v) + QStringLiteral(" ist keine Zahl."));
}

// A number the run can compute with: a load of 1E308 ran into infinite
// energies.
double ReadNumberWithin(TLoadGrid& Grid, int Row, int Column, double Min, double Max)
{
    const double x = ReadNumber(Grid, Row, Column);
    if (x < Min || x > Max)
        BadCell(Grid, Row, Column,
                QStringLiteral("%1 liegt nicht zwischen %2 und %3.")
                    .arg(CellText(CellData(Grid, Row, Column)), FloatToStr(Min), FloatToStr(Max)));
    return x;
}

int ReadInteger(TLoadGrid& Grid, int Row, int Column)
{
    const double x = ReadNumber(Grid, Row, Column);
    if (x != std::floor(x) || std::abs(x) > 1e6)
        BadCell(Grid, Row, Column, CellText(CellData(Grid, Row, Column)) + QStringLiteral(" ist keine ganze Zahl."));
    return static_cast<int>(x);
}

// The day (with a time of day when the cell holds one). Text is read as the
// user types a date, and refused as a whole when it is none.
TDateTime ReadDate(TLoadGrid& Grid, int Row, int Column)
{
    const QVariant v = CellData(Grid, Row, Column);
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return FromQDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return FromQDate(v.toDateTime().date()) + FromQTime(v.toDateTime().time());
    QDate d;
    if (v.typeId() == QMetaType::QString && ReadDateText(v.toString(), d) == TDateText::Valid)
        return FromQDate(d);
    if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        BadCell(Grid, Row, Column, QStringLiteral("Das Datum fehlt."));
    BadCell(Grid, Row, Column, DateTextError(v.toString()));
}

// An empty time is midnight.
TDateTime ReadTime(TLoadGrid& Grid, int Row, int Column)
{
    const QVariant v = CellData(Grid, Row, Column);
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::QTime && v.toTime().isValid()) return FromQTime(v.toTime());
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return FromQTime(v.toDateTime().time());
    QTime t;
    if (v.typeId() == QMetaType::QString) {
        const TDateText r = ReadTimeText(v.toString(), t);
        if (r == TDateText::Empty) return 0;
        if (r == TDateText::Valid) return FromQTime(t);
    }
    BadCell(Grid, Row, Column, TimeTextError(v.toString()));
}

// What the user typed into a date or time cell: the date or time, no value
// for empty text, and text that is neither kept as it was typed (shown red,
// named when the grid is applied).
QVariant TypedCellValue(TCellKind Kind, const QString& Text, QString& Error)
{
    Error.clear();
    QDate d;
    QTime t;
    const TDateText r = Kind == ckDate ? ReadDateText(Text, d) : ReadTimeText(Text, t);
    if (r == TDateText::Empty) return {};
    if (r == TDateText::Valid) return Kind == ckDate ? QVariant(d) : QVariant(t);
    Error = Kind == ckDate ? DateTextError(Text) : TimeTextError(Text);
    return Text;
}

struct TYearRow {
    int Row, Month, Day;
    double Load;
};

} // namespace

QVariant LoadCellValueFromText(const QString& Text)
{
    const QString s = Text.trimmed();
    if (s.isEmpty()) return {};
    double x = 0;
    if (TryStrToFloat(s, x) && std::isfinite(x)) return x;
    return Text;
}

// ---------------------------------------------------------------- grid

TLoadGrid::TLoadGrid(QWidget* Parent) : QTableWidget(Parent)
{
    setItemDelegate(new TLoadGridDelegate(this));
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TLoadGrid::Layout(const QStringList& Headers, int DataRows, int FixedLeft, int FixedRight)
{
    FFixedLeft = FixedLeft;
    FFixedRight = FixedRight;
    clearContents();
    setColumnCount(static_cast<int>(Headers.size()));
    setRowCount(DataRows);
    for (int c = 0; c < Headers.size(); ++c) {
        auto* h = new QTableWidgetItem(Headers[c]);
        h->setData(Qt::UserRole, ckNumber);
        setHorizontalHeaderItem(c, h);
    }
    const int widths[] = {60, 60, 100};
    for (int c = 0; c < 3 && c < columnCount(); ++c) setColumnWidth(c, widths[c]);
}

void TLoadGrid::SetValue(int Row, int Column, const QVariant& Value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::EditRole, Value);
    if (Column < FFixedLeft || Column >= columnCount() - FFixedRight) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setBackground(palette().window());
    }
    if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Int)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(Row, Column, item);
}

void TLoadGrid::SizeColumns()
{
    resizeColumnsToContents();
    const int widths[] = {60, 60, 100};
    // A date or a time with seconds typed into an empty grid is shown whole,
    // not cut ("06:30:…").
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12;
    const int timeWidth = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12;
    for (int c = 0; c < columnCount(); ++c) {
        const int kind =
            horizontalHeaderItem(c) ? horizontalHeaderItem(c)->data(Qt::UserRole).toInt() : ckNumber;
        const int least = kind == ckDate ? dateWidth : kind == ckTime ? timeWidth : 0;
        setColumnWidth(c, std::max({columnWidth(c) + 4, c < 3 ? widths[c] : 0, least}));
    }
    // Wide enough for every column where there is room: the month layout
    // shows seven. Beyond that the grid scrolls, so the chart keeps its room.
    int width = verticalHeader()->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 2;
    for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
    FWantedWidth = std::min(width, 560);
    updateGeometry();
}

void TLoadGrid::CommitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QSize TLoadGrid::sizeHint() const
{
    QSize s = QTableWidget::sizeHint();
    if (FWantedWidth > 0) s.setWidth(FWantedWidth);
    return s;
}

void TLoadGrid::FillLoadGrid(const TLoadObj& Load)
{
    switch (Load.LoadType()) {
    case ltConstant: return;
    case ltYearProfile: {
        // A profile with more points than days still shows all of them.
        Layout({QStringLiteral("Monat"), QStringLiteral("Tag"), QStringLiteral("Energie [kWh/d]")},
               std::max(365, Load.Count()), 0, 0);
        for (int i = 0; i < Load.Count(); ++i) {
            const TLoadPoint* p = Load.LoadPoint(i);
            SetValue(i, 0, p->Month());
            SetValue(i, 1, p->Day());
            SetValue(i, 2, p->LoadValue());
        }
        break;
    }
    case ltFile: {
        Layout({QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Leistung [kW]")},
               Load.Count() + 100, 0, 0);
        horizontalHeaderItem(0)->setData(Qt::UserRole, ckDate);
        horizontalHeaderItem(1)->setData(Qt::UserRole, ckTime);
        // Day and time straight from the stored moment: a detour through a
        // local QDateTime would move an hour that daylight saving skips.
        for (int i = 0; i < Load.Count(); ++i) {
            const TPowerPoint* p = Load.PowerPoint(i);
            const TDateTimeParts t = DecodeDateTime(p->PointOfTime());
            SetValue(i, 0, QDate(t.Year, t.Month, t.Day));
            SetValue(i, 1, QTime(t.Hour, t.Minute, t.Second, t.MilliSecond));
            SetValue(i, 2, p->Power());
        }
        break;
    }
    case ltMonthProfile: {
        Layout({QStringLiteral("Monat"), QStringLiteral("Heizenergie [kWh]"), QStringLiteral("Kühlenergie [kWh]"),
                QStringLiteral("eff. Heizenergie [kWh]"), QStringLiteral("eff. Kühlenergie [kWh]"),
                QStringLiteral("Saldo eff. Energie [kWh]"), QStringLiteral("Leistung [kW]")},
               12, 1, 4);
        FillMonths(Load, 0);
        break;
    }
    }
    SizeColumns();
}

void TLoadGrid::FillMonths(const TLoadObj& Load, int FromColumn)
{
    for (int m = 1; m <= 12 && m <= rowCount(); ++m) {
        const THeatCoolLoad* e = Load.MonthEntry(m);
        if (!e) continue;
        if (FromColumn == 0)
            SetValue(m - 1, 0, QLocale().standaloneMonthName(e->Month(), QLocale::ShortFormat));
        const double values[] = {e->HeatLoad(),
                                 e->CoolingLoad(),
                                 e->HeatEff(),
                                 e->CoolEff(),
                                 e->HeatEff() - e->CoolEff(),
                                 (e->HeatEff() - e->CoolEff()) / 24 / DaysInAMonth(2013, e->Month())};
        for (int c = std::max(1, FromColumn); c <= 6; ++c)
            SetValue(m - 1, c, std::isnan(values[c - 1]) ? QVariant() : QVariant(values[c - 1]));
    }
}

void TLoadGrid::RefreshMonthResults(const TLoadObj& Load)
{
    if (Load.LoadType() != ltMonthProfile || columnCount() != 7) return FillLoadGrid(Load);
    FillMonths(Load, 7 - FFixedRight);
}

bool TLoadGrid::RowEmpty(int Row) const
{
    for (int c = 0; c < columnCount(); ++c) {
        const QVariant v = CellData(*this, Row, c);
        if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) return false;
    }
    return true;
}

void TLoadGrid::ApplyLoadGrid(TLoadObj& Load)
{
    switch (Load.LoadType()) {
    case ltConstant: return;
    case ltYearProfile: ApplyYear(Load); return;
    case ltFile: ApplySeries(Load); return;
    case ltMonthProfile: ApplyMonths(Load); return;
    }
}

void TLoadGrid::ApplyYear(TLoadObj& Load)
{
    std::vector<TYearRow> rows;
    for (int r = 0; r < rowCount(); ++r) {
        const int month = ReadInteger(*this, r, 0);
        const int day = ReadInteger(*this, r, 1);
        // Text that is no number is named in every row, a value out of
        // range only in the rows that are part of the profile.
        ReadNumber(*this, r, 2);
        // A row without month or day is not part of the profile.
        if (month <= 0 || day <= 0) continue;
        if (month > 12 || day > DaysInAMonth(2012, month))
            BadCell(*this, r, month > 12 ? 0 : 1,
                    QStringLiteral("Den Tag %1.%2. gibt es nicht.").arg(day).arg(month));
        rows.push_back({r, month, day, ReadNumberWithin(*this, r, 2, -MaxDailyEnergy, MaxDailyEnergy)});
    }
    Load.Clear();
    for (const TYearRow& y : rows) Load.AddPoint(y.Day, y.Month, y.Load);
    Load.Resort();
}

void TLoadGrid::ApplySeries(TLoadObj& Load)
{
    std::vector<std::pair<TDateTime, double>> points;
    for (int r = 0; r < rowCount(); ++r) {
        if (RowEmpty(r)) continue;
        const TDateTime time = ReadDate(*this, r, 0) + ReadTime(*this, r, 1);
        points.emplace_back(time, ReadNumberWithin(*this, r, 2, -MaxLoadPower, MaxLoadPower));
    }
    Load.Clear();
    for (const auto& [time, power] : points) Load.AddPoint(time, power);
    Load.Resort();
}

void TLoadGrid::ApplyMonths(TLoadObj& Load)
{
    double heat[12], cool[12];
    for (int r = 0; r < 12 && r < rowCount(); ++r) {
        heat[r] = ReadNumberWithin(*this, r, 1, 0, MaxMonthlyEnergy);
        cool[r] = ReadNumberWithin(*this, r, 2, 0, MaxMonthlyEnergy);
    }
    for (int m = 1; m <= 12 && m <= rowCount(); ++m) {
        THeatCoolLoad* e = Load.MonthEntry(m);
        if (!e) continue;
        e->SetHeatLoad(heat[m - 1]);
        e->SetCoolingLoad(cool[m - 1]);
    }
    FillLoadGrid(Load);
}

void TLoadGrid::ClearEditableCells()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = FFixedLeft; c < columnCount() - FFixedRight; ++c) delete takeItem(r, c);
}

void TLoadGrid::SetSeriesRows(const QList<QList<QVariant>>& Rows)
{
    Layout({QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Leistung [kW]")},
           static_cast<int>(Rows.size()) + 100, 0, 0);
    horizontalHeaderItem(0)->setData(Qt::UserRole, ckDate);
    horizontalHeaderItem(1)->setData(Qt::UserRole, ckTime);
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < 3 && c < Rows[r].size(); ++c)
            if (Rows[r][c].isValid()) SetValue(r, c, Rows[r][c]);
    SizeColumns();
}

// ---------------------------------------------------------------- delegate

QString TLoadGridDelegate::displayText(const QVariant& Value, const QLocale& Locale) const
{
    switch (Value.typeId()) {
    case QMetaType::QDate:
        return DateText(Value.toDate());
    case QMetaType::QTime:
        return CellTimeText(Value.toTime());
    case QMetaType::QDateTime:
        return DateText(Value.toDateTime().date()) + QLatin1Char(' ') +
               CellTimeText(Value.toDateTime().time());
    case QMetaType::Double: return FloatToStr(Value.toDouble());
    default: return QStyledItemDelegate::displayText(Value, Locale);
    }
}

void TLoadGridDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Computed values are read, not typed: two decimals are enough.
    const QVariant v = Index.data(Qt::EditRole);
    if (v.typeId() == QMetaType::Double && !(Index.flags() & Qt::ItemIsEditable))
        Option->text = FloatToFixedOrEmpty(v.toDouble(), 2);
    // A typed date or time that is none stays visible as typed, in red.
    if (v.typeId() == QMetaType::QString && ColumnKind(Index) != ckNumber) {
        Option->palette.setColor(QPalette::Text, QColor(0xd0, 0, 0));
        Option->palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xc0, 0xc0));
    }
}

QWidget* TLoadGridDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    if (ColumnKind(Index) == ckDate) return new TDateEdit(Parent, TDateEdit::TKind::Cell);
    auto* e = new QLineEdit(Parent);
    if (ColumnKind(Index) == ckTime) e->setPlaceholderText(QStringLiteral("hh:mm"));
    return e;
}

void TLoadGridDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    auto* l = qobject_cast<QLineEdit*>(Editor);
    if (!l) return;
    const QVariant v = Index.data(Qt::EditRole);
    // A date cell edits the day alone, also where an import left a date-time.
    if (ColumnKind(Index) == ckDate && v.typeId() == QMetaType::QDateTime)
        l->setText(DateText(v.toDateTime().date()));
    else
        l->setText(v.isValid() ? displayText(v, QLocale()) : QString());
    l->setProperty(ShownTextProperty, l->text());
}

void TLoadGridDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    auto* l = qobject_cast<QLineEdit*>(Editor);
    if (!l || l->text() == l->property(ShownTextProperty).toString()) return;
    const TCellKind kind = ColumnKind(Index);
    if (kind == ckNumber) {
        Model->setData(Index, LoadCellValueFromText(l->text()), Qt::EditRole);
        return;
    }
    QString error;
    Model->setData(Index, TypedCellValue(kind, l->text(), error), Qt::EditRole);
    Model->setData(Index, error.isEmpty() ? QVariant() : QVariant(error), Qt::ToolTipRole);
}

bool TLoadGridDelegate::eventFilter(QObject* Object, QEvent* Event)
{
    auto* editor = qobject_cast<QWidget*>(Object);
    if (editor && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}
