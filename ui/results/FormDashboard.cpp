/*
 * Builds the dashboard window: a caption for the elapsed run time above a read-only table of 5
 * columns and 10 rows of energy figures. InitGrid creates an item for every cell once, writes the
 * row and column titles and sizes the columns. After that, SetCell only rewrites texts that
 * differ, so ShowValues can be called at every run step without rebuilding the table. Clear puts
 * the label and the table back as the constructor left them.
 */
#include "ui/results/FormDashboard.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/run/RunDisplay.h"
#include "ui/common/WindowPlacement.h"

#include <algorithm>

namespace {

// Row 0 and column 0 hold titles. Row 4 is the heading of the heat-content block, and rows 8 and 9
// stay empty.
constexpr int ColCount = 5;
constexpr int RowCount = 10;

// The label text with no time after it, which Clear restores.
QString ElapsedCaption()
{
    return QStringLiteral("Zeit seit Simulationsbeginn:");
}

} // namespace

TFormDashboard::TFormDashboard(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormDashboard"));
    setWindowTitle(QStringLiteral("Dashboard"));
    auto* layout = new QVBoxLayout(this);
    GroupBoxGeothermal = new QGroupBox(this);
    auto* inner = new QVBoxLayout(GroupBoxGeothermal);
    LblElapsedTime = new QLabel(ElapsedCaption(), GroupBoxGeothermal);
    inner->addWidget(LblElapsedTime);
    GridEnergyCounter = new QTableWidget(GroupBoxGeothermal);
    GridEnergyCounter->setObjectName(QStringLiteral("GridEnergyCounter"));
    // The titles live in the cells themselves (row 0, column 0), so the built-in headers would
    // only repeat them.
    GridEnergyCounter->horizontalHeader()->hide();
    GridEnergyCounter->verticalHeader()->hide();
    GridEnergyCounter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The whole grid in view: the window is as large as its ten rows and five
    // columns, the "Sum" column never behind a scroll bar.
    GridEnergyCounter->verticalHeader()->setDefaultSectionSize(GridEnergyCounter->fontMetrics().height() + 8);
    GridEnergyCounter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridEnergyCounter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, this makes the table's size hint cover every row and column, and
    // resize(sizeHint()) below relies on it.
    GridEnergyCounter->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    inner->addWidget(GridEnergyCounter, 1);
    layout->addWidget(GroupBoxGeothermal);
    // InitGrid must run before the resize, or the size hint would not yet include the column
    // widths.
    InitGrid();
    resize(sizeHint());
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

void TFormDashboard::InitGrid()
{
    // clear() removes every item, so the loop below makes a fresh item for each cell and later
    // SetCell calls only change text.
    GridEnergyCounter->clear();
    GridEnergyCounter->setColumnCount(ColCount);
    GridEnergyCounter->setRowCount(RowCount);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) SetCell(c, r, QString());
    const QString top[] = {QStringLiteral("Energy [kWh]"), QStringLiteral("Heat"), QStringLiteral("Cool"),
                           QStringLiteral("Balance"), QStringLiteral("Sum")};
    for (int c = 0; c < ColCount; ++c) SetCell(c, 0, top[c]);
    const QString left[] = {QStringLiteral("Total"),         QStringLiteral("Geothermal"),
                            QStringLiteral("Electricity"),   QStringLiteral("Enthalpie of thermal model"),
                            QStringLiteral("H (t=0)"),       QStringLiteral("H (t=current)"),
                            QStringLiteral("ΔH (since t=0)")};
    // Titles fill rows 1 to 7 of column 0; the third is the heading row for the heat-content
    // block.
    for (int r = 1; r <= 7; ++r) SetCell(0, r, left[r - 1]);
    // Room for the titles and for values up to "-1234567,89".
    const QFontMetrics fm = GridEnergyCounter->fontMetrics();
    GridEnergyCounter->resizeColumnToContents(0);
    // Column 0 is at least 190 px wide, or wider if a title needs it.
    GridEnergyCounter->setColumnWidth(0, std::max(190, GridEnergyCounter->columnWidth(0)));
    // Each value column gets the sample text's width plus 16 px of margin, and never less than 100
    // px.
    const int value = std::max(100, fm.horizontalAdvance(QStringLiteral("-12345678,88")) + 16);
    for (int c = 1; c < ColCount; ++c) GridEnergyCounter->setColumnWidth(c, value);
    // Keeps the layout from shrinking the table below the size that shows everything.
    GridEnergyCounter->setMinimumSize(GridEnergyCounter->sizeHint());
}

void TFormDashboard::Clear()
{
    LblElapsedTime->setText(ElapsedCaption());
    InitGrid();
}

void TFormDashboard::SetCell(int Col, int Row, const QString& Text)
{
    // QTableWidget takes row first, while SetCell takes column first.
    QTableWidgetItem* item = GridEnergyCounter->item(Row, Col);
    if (!item) {
        item = new QTableWidgetItem(Text);
        // Alignment is set only when an item is created: value cells are right-aligned, title
        // cells keep the default.
        if (Col > 0 && Row > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridEnergyCounter->setItem(Row, Col, item);
    } else if (item->text() != Text) {
        item->setText(Text);
    }
}

QString TFormDashboard::Cell(int Col, int Row) const
{
    const QTableWidgetItem* item = GridEnergyCounter->item(Row, Col);
    // A cell with no item, such as one outside the table, reads as an empty string.
    return item ? item->text() : QString();
}

void TFormDashboard::ShowValues(const TDashboardValues& V)
{
    if (LblElapsedTime->text() != V.LblElapsedTime) LblElapsedTime->setText(V.LblElapsedTime);
    // Counters[r][c] goes to row r+1 (Total, Geothermal, Electricity) and column c+1 (Heat, Cool,
    // Balance, Sum); e.g. Counters[1][2] lands in the Geothermal row, Balance column.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) SetCell(c + 1, r + 1, V.Counters[r][c]);
    // The three heat-content figures go in the Balance column, rows 5 to 7, beside "H (t=0)", "H
    // (t=current)" and "ΔH".
    SetCell(3, 5, V.InitialQuantity);
    SetCell(3, 6, V.CurrentQuantity);
    SetCell(3, 7, V.DeltaQuantity);
}
