/*
 * Builds the heat-pump page: a list of the window's heat pumps with create and delete actions, and
 * two charts that draw the model's heat pump's heating-power and COP lines over the brine inlet
 * temperature. RefreshHeatPumpPage fills one row per list entry, keeps the entry's pointer in the
 * row, and selects the row that matches the model's heat pump. A user click or a confirmed edit
 * hands that row's heat pump to TakeOver, which copies it through the controller and calls
 * OnChanged only when the controller reports a change. The charts draw their lines in after-draw
 * callbacks that read the model's heat pump, so a new pick needs only a rescale and repaint.
 * Nothing is refreshed until SetProject and the Heatpumps callback are set, and FRunLocked, set
 * through SetRunLocked, disables the list and both actions.
 */
#include "ui/mainwindow/HeatPumpCard.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "chart/MVChart.h"
#include "chart/MVPaintBox.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/loads/HeatpumpDialogs.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/heatpump/CharlineText.h"
#include "ui/mainwindow/RunLock.h"

#include <array>
#include <cmath>

namespace {

// Auto minimum and maximum are switched off so the axis keeps exactly Min..Max; RescaleCharts
// later moves only the left axes' maxima.
void SetupAxis(TMVAxis& A, double Min, double Max, const QString& Caption, int Segments, bool Invert)
{
    A.SetMinAuto(false);
    A.SetMaxAuto(false);
    A.SetMin(Min);
    A.SetMax(Max);
    A.SetCaption(Caption);
    A.SetSegmentCount(Segments);
    A.SetInvert(Invert);
    A.SetMainGrid(true);
}

// Reads back the pointer FillRow stored in column 0's user role; it points into the window's list,
// so it is valid only while that entry exists. A null item gives null.
THeatpump* ItemHeatpump(const QTreeWidgetItem* Item)
{
    return Item ? static_cast<THeatpump*>(Item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Shown instead of the heat-pump group when the load is not a year profile.
QGroupBox* InfoBox(QWidget* Parent, const QString& Text)
{
    auto* box = new QGroupBox(QStringLiteral("Information"), Parent);
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(Text, box);
    label->setWordWrap(true);
    layout->addWidget(label);
    return box;
}

} // namespace

// The list panel gets stretch 1 and the chart row stretch 2, so the charts take two thirds of the
// group's height.
THeatPumpCard::THeatPumpCard(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardHeatpump"));
    auto* outer = new QVBoxLayout(this);
    GroupBoxHeatpump = new QGroupBox(QStringLiteral("Wärmepumpe"), this);
    GroupBoxHeatpump->setObjectName(QStringLiteral("GroupBoxHeatpump"));
    auto* group = new QVBoxLayout(GroupBoxHeatpump);
    group->addWidget(CreateList(), 1);

    auto* charts = new QHBoxLayout;
    // Each chart sits under its caption label, and both take equal width in the row.
    auto chartBox = [this, charts](const QString& Caption, const QString& Name) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(Caption, GroupBoxHeatpump));
        auto* chart = new TMVChart(GroupBoxHeatpump);
        chart->setObjectName(Name);
        chart->setMinimumSize(353, 220);
        box->addWidget(chart, 1);
        charts->addLayout(box, 1);
        return chart;
    };
    ChartPower = chartBox(QStringLiteral("Kennlinie Heizleistung"), QStringLiteral("ChartPower"));
    ChartCOP = chartBox(QStringLiteral("Kennlinie Leistungszahl"), QStringLiteral("ChartCOP"));
    group->addLayout(charts, 2);
    outer->addWidget(GroupBoxHeatpump, 1);

    GroupBoxHeatpumpInfo =
        InfoBox(this, QStringLiteral("Beim gewählten Lasttyp sind keine weiteren Angaben zur Wärmepumpe erforderlich."));
    GroupBoxHeatpumpInfo->setObjectName(QStringLiteral("GroupBoxHeatpumpInfo"));
    // Hidden until RefreshHeatPumpPage decides by the load type.
    GroupBoxHeatpumpInfo->hide();
    outer->addWidget(GroupBoxHeatpumpInfo);
    outer->addStretch(0);
    // Must follow the creation of both charts, since SetupCharts dereferences ChartPower and
    // ChartCOP.
    SetupCharts();
}

QWidget* THeatPumpCard::CreateList()
{
    auto* panel = new QWidget(GroupBoxHeatpump);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    // The card owns both actions; the tool buttons and the list's context menu share them, so one
    // setEnabled covers all three.
    HeatpumpCreate = new QAction(KPIcon(iiAdd), QStringLiteral("Neu..."), this);
    HeatpumpCreate->setObjectName(QStringLiteral("HeatpumpCreate"));
    HeatpumpCreate->setToolTip(QStringLiteral("Eine Wärmepumpe anlegen"));
    HeatpumpDelete = new QAction(KPIcon(iiDelete), QStringLiteral("Löschen"), this);
    HeatpumpDelete->setObjectName(QStringLiteral("HeatpumpDelete"));
    HeatpumpDelete->setToolTip(QStringLiteral("gewählte Wärmepumpe löschen"));
    connect(HeatpumpCreate, &QAction::triggered, this, Guarded([this] { HeatpumpCreateExecute(); }));
    connect(HeatpumpDelete, &QAction::triggered, this, Guarded([this] { HeatpumpDeleteExecute(); }));
    auto* buttons = new QHBoxLayout;
    // setDefaultAction makes the button follow the action's text, icon and enabled state.
    auto button = [panel, buttons](QAction* A, const QString& Name) {
        auto* b = new QToolButton(panel);
        b->setObjectName(Name);
        b->setDefaultAction(A);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        buttons->addWidget(b);
        return b;
    };
    BtnAddHeatpump = button(HeatpumpCreate, QStringLiteral("BtnAddHeatpump"));
    BtnDeleteHeatpump = button(HeatpumpDelete, QStringLiteral("BtnDeleteHeatpump"));
    buttons->addStretch(1);
    box->addLayout(buttons);

    ListViewHeatpumps = new QTreeWidget(panel);
    ListViewHeatpumps->setObjectName(QStringLiteral("ListViewHeatpumps"));
    ListViewHeatpumps->setRootIsDecorated(false);
    ListViewHeatpumps->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewHeatpumps->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewHeatpumps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewHeatpumps->setToolTip(QStringLiteral("Doppelklick zum Bearbeiten"));
    ListViewHeatpumps->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("COP"),
                                        QStringLiteral("Heizleistung [kW]"),
                                        QStringLiteral("Wasseraustrittstemperatur [°C]"),
                                        QStringLiteral("COP (Kühlbetrieb)"), QStringLiteral("Kühlleistung [kW]"),
                                        QStringLiteral("Wasseraustrittstemperatur (Kühlbetrieb)")});
    ListViewHeatpumps->setColumnWidth(0, 200);
    ListViewHeatpumps->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListViewHeatpumps->addAction(HeatpumpCreate);
    ListViewHeatpumps->addAction(HeatpumpDelete);
    // Only the user's click picks a heat pump: the refresh selects silently.
    connect(ListViewHeatpumps, &QTreeWidget::itemClicked, this, Guarded([this] { ListViewHeatpumpsClick(); }));
    connect(ListViewHeatpumps, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { EditSelectedHeatPump(); }));
    // A selection change only updates the actions; the model is changed only by a click or an
    // edit.
    connect(ListViewHeatpumps, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    box->addWidget(ListViewHeatpumps, 1);
    // Heatpumps may still be unset here, so the create action starts disabled.
    UpdateActions();
    return panel;
}

void THeatPumpCard::SetupCharts()
{
    for (TMVChart* c : {ChartPower, ChartCOP}) {
        c->SetChartWidthAuto(true);
        c->SetChartHeightAuto(true);
        c->SetMarginLeft(150);
        c->SetMarginTop(50);
        c->SetMarginRight(50);
        c->SetMarginBottom(100);
        c->SetLegendVisible(false);
        c->SetDrawTimeMarkings(false);
        c->TopAxis()->SetVisible(false);
        // Both charts share one bottom axis from -10 to 30 °C in 8 segments, that is 5 K each.
        SetupAxis(*c->BottomAxis(), -10, 30, QStringLiteral("Soleeintrittstemperatur [°C]"), 8, false);
    }
    // These maxima are only initial values; RescaleCharts replaces them from the model's heat
    // pump.
    SetupAxis(*ChartPower->LeftAxis(), 0, 20, QStringLiteral("Heizleistung [kW]"), 5, true);
    SetupAxis(*ChartCOP->LeftAxis(), 0, 8, QStringLiteral("Leistungszahl"), 8, true);
    // The lines come from the model's heat pump, not from the selected row; with no project, model
    // or heat pump nothing is drawn.
    ChartPower->SetAfterDrawChart([this](QObject*) {
        if (const THeatpump* h = ModelHeatpump()) DrawLine(ChartPower, h->HeatPower());
    });
    ChartCOP->SetAfterDrawChart([this](QObject*) {
        if (const THeatpump* h = ModelHeatpump()) DrawLine(ChartCOP, h->COP());
    });
}

// Null when there is no project, no model or no heat pump, and every caller checks for it.
THeatpump* THeatPumpCard::ModelHeatpump() const
{
    if (!FProject || !FProject->Model()) return nullptr;
    return FProject->Model()->HeatPump();
}

// The list allows single selection only, so the first selected item is the only one.
THeatpump* THeatPumpCard::SelectedHeatpump() const
{
    const QList<QTreeWidgetItem*> sel = ListViewHeatpumps->selectedItems();
    return sel.isEmpty() ? nullptr : ItemHeatpump(sel.first());
}

void THeatPumpCard::SetRunLocked(bool Locked)
{
    FRunLocked = Locked;
    RefreshHeatPumpPage();
    UpdateActions();
}

void THeatPumpCard::UpdateActions()
{
    // Choosing a row takes its heat pump into the model: while a run is
    // active the list is shown but cannot be used.
    ListViewHeatpumps->setEnabled(!FRunLocked);
    ShowRunLockHint(ListViewHeatpumps, FRunLocked);
    HeatpumpDelete->setEnabled(SelectedHeatpump() != nullptr && !FRunLocked);
    // Create needs the callback to be set and to return a list.
    HeatpumpCreate->setEnabled(Heatpumps && Heatpumps() && !FRunLocked);
}

QString THeatPumpCard::CharlineColumnText(const TCharline* Line)
{
    // A missing line leaves the cell empty.
    if (!Line) return QString();
    return Line->IsStatic() ? FloatToStr(Line->B()) : CharlineText(Line->A(), Line->B());
}

void THeatPumpCard::FillRow(QTreeWidgetItem* Item, const THeatpump& H) const
{
    Item->setText(0, H.Name());
    Item->setText(1, CharlineColumnText(H.COP()));
    Item->setText(2, CharlineColumnText(H.HeatPower()));
    Item->setText(3, FloatToStr(H.WaterTemperature()));
    Item->setText(4, CharlineColumnText(H.CoolCOP()));
    Item->setText(5, CharlineColumnText(H.CoolPower()));
    Item->setText(6, FloatToStr(H.CoolWaterTemperature()));
    // The pointer is stored without const so that EditSelectedHeatPump can edit the list entry
    // through its row.
    Item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<THeatpump*>(&H))));
}

void THeatPumpCard::RefreshHeatPumpPage()
{
    THeatpump* model = ModelHeatpump();
    THeatPumplist* list = Heatpumps ? Heatpumps() : nullptr;
    if (!FProject || !list) return;
    // The model's heat pump is handed to the list's AddIfNotExits before the rows are rebuilt and
    // matched.
    if (model) list->AddIfNotExits(model);
    {
        // Blocking signals keeps clear and setCurrentItem from firing itemSelectionChanged while
        // rows are half built; UpdateActions is called once afterwards.
        const QSignalBlocker block(ListViewHeatpumps);
        ListViewHeatpumps->clear();
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < list->Count(); ++i) {
            auto* item = new QTreeWidgetItem(ListViewHeatpumps);
            FillRow(item, *list->Heatpump(i));
            // Only the first matching row is selected, even if later entries also match.
            if (!match && model && list->Heatpump(i)->Match(model)) match = item;
        }
        if (match) {
            ListViewHeatpumps->setCurrentItem(match);
            match->setSelected(true);
        }
        for (int c = 0; c < ListViewHeatpumps->columnCount(); ++c) ListViewHeatpumps->resizeColumnToContents(c);
    }
    UpdateActions();
    const TLoadObj* load = FProject->LoadProfile();
    // A project without a load profile counts as not a year profile, so the information box is
    // shown.
    const bool yearProfile = load && load->LoadType() == ltYearProfile;
    GroupBoxHeatpumpInfo->setVisible(!yearProfile);
    GroupBoxHeatpump->setVisible(yearProfile);
    // The charts are rescaled only when they are visible.
    if (yearProfile) RescaleCharts();
}

double THeatPumpCard::PowerAxisMax(double PowerAt30)
{
    // Example: 23.4 kW gives ceil(2.34)×10 = 30; 7 kW gives 10, and so does 0 or NaN, through the
    // 10 kW floor.
    if (!std::isfinite(PowerAt30)) return 10;
    return std::max(10.0, std::ceil(PowerAt30 / 10) * 10);
}

int THeatPumpCard::COPAxisMax(double COPAt30)
{
    // A COP beyond any real heat pump is not worth a thousand segments.
    if (!std::isfinite(COPAt30) || COPAt30 > 100) return COPAt30 > 100 ? 100 : 1;
    return std::max(1, static_cast<int>(std::ceil(COPAt30)));
}

void THeatPumpCard::RescaleCharts()
{
    const THeatpump* h = ModelHeatpump();
    // Both values are read at 30 °C, the right end of the bottom axis; a missing line gives NaN,
    // which the axis functions turn into their defaults.
    const double power = h && h->HeatPower() ? h->HeatPower()->Value(30) : NAN;
    const double cop = h && h->COP() ? h->COP()->Value(30) : NAN;
    ChartPower->LeftAxis()->SetMax(PowerAxisMax(power));
    const int copMax = COPAxisMax(cop);
    ChartCOP->LeftAxis()->SetMax(copMax);
    // The segments are capped at 20: a maximum of 5 gives 5 steps of 1, and 100 gives 20 steps of
    // 5.
    ChartCOP->LeftAxis()->SetSegmentCount(std::min(copMax, 20));
    SizeCharts();
}

void THeatPumpCard::SizeCharts()
{
    for (TMVChart* c : {ChartPower, ChartCOP}) {
        // The paint-box update makes the after-draw callbacks draw the lines again at the new
        // size.
        c->AutoSize();
        c->PaintBox()->update();
    }
}

void THeatPumpCard::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    SizeCharts();
}

void THeatPumpCard::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    SizeCharts();
}

void THeatPumpCard::DrawLine(TMVChart* Chart, const TCharline* Line)
{
    if (!Line) return;
    // Each line is drawn as a straight segment between two points, from -5 °C to 25 °C, inside the
    // axis range.
    const std::array<ChartTypes::TDblPoint, 2> points = {ChartTypes::TDblPoint{-5, Line->Value(-5)},
                                                         ChartTypes::TDblPoint{25, Line->Value(25)}};
    // If either end is not finite, nothing is drawn.
    if (!std::isfinite(points[0].y) || !std::isfinite(points[1].y)) return;
    Chart->DrawData(points, Chart->BottomAxis(), Chart->LeftAxis(), false, dlLine, 6, msCircle, 0, 0xFF0000,
                    0x701919);
}

void THeatPumpCard::TakeOver(const THeatpump& H)
{
    // Without a controller nothing is taken over and OnChanged is never called.
    if (!FControl) return;
    if (FControl->TakeOverHeatPump(H) && OnChanged) OnChanged();
}

void THeatPumpCard::ListViewHeatpumpsClick()
{
    const THeatpump* h = SelectedHeatpump();
    if (!h) return;
    TakeOver(*h);
    // The model's heat pump may have changed, so the axis maxima follow it.
    RescaleCharts();
}

bool THeatPumpCard::EditSelectedHeatPump()
{
    THeatpump* h = SelectedHeatpump();
    if (!h) return false;
    // The edited row becomes the model's heat pump: refused before the dialog.
    if (FControl) FControl->CheckRunInactive(QStringLiteral("Das Ändern der Wärmepumpe"));
    // Only an OK from the dialog takes the entry over and rebuilds the rows; any other result
    // returns false without taking it over.
    if (h->Edit() != THeatpumpDialogs::mrOk) return false;
    TakeOver(*h);
    RefreshHeatPumpPage();
    return true;
}

void THeatPumpCard::HeatpumpCreateExecute()
{
    THeatPumplist* list = Heatpumps ? Heatpumps() : nullptr;
    if (!list) return;
    // The new entry is appended first so that its dialog edits the list's own object.
    THeatpump* h = list->AddHeatPump();
    // A heat pump the user did not confirm is not kept.
    if (h->Edit() != THeatpumpDialogs::mrOk) list->Delete(list->IndexOf(h));
    // The page is refreshed whether the new entry was kept or not.
    RefreshHeatPumpPage();
}

void THeatPumpCard::HeatpumpDeleteExecute()
{
    THeatPumplist* list = Heatpumps ? Heatpumps() : nullptr;
    const THeatpump* h = SelectedHeatpump();
    if (!list || !h) return;
    const int index = list->IndexOf(h);
    // An entry that is no longer in the list leaves both the row and the list untouched.
    if (index < 0) return;
    // The row is removed directly instead of rebuilding the list; UpdateActions then disables
    // Delete because no row is selected.
    delete ListViewHeatpumps->selectedItems().first();
    list->Delete(index);
    UpdateActions();
}
