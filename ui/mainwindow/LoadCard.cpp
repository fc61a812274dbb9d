#include "ui/mainwindow/LoadCard.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/base/DateTime.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/base/FieldLabels.h"
#include "model/model/LoadInputRanges.h"
#include "model/project/ProjectDialogs.h"
#include "model/project/ProjectObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/DateEdit.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/loads/ProjectDialogsUI.h"
#include "ui/mainwindow/EditRollback.h"
#include "ui/mainwindow/LoadChart.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/RunLock.h"

#include <algorithm>
#include <cmath>

namespace {

QString NumberOrEmpty(double X)
{
    return std::isnan(X) ? QString() : FloatToStr(X);
}

QDate ToQDate(TDateTime T)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(T, y, m, d);
    return QDate(y, m, d);
}

double LoadNumber(const TLoadObj& Load, TLoadNumber Field)
{
    switch (Field) {
    case TLoadNumber::ConstantLoad: return Load.ConstantLoad();
    case TLoadNumber::CoolingFluidTemp: return Load.CoolingFluidTemp();
    case TLoadNumber::COPHeating: return Load.COPHeating();
    case TLoadNumber::COPCooling: return Load.COPCooling();
    }
    return std::nan("");
}

// The value a number edit's text stands for: empty text is "not set" (NaN);
// false for text that is no number.
bool ReadLoadNumber(const QString& Text, double& Value)
{
    if (Text.trimmed().isEmpty()) {
        Value = std::nan("");
        return true;
    }
    return TryStrToFloat(Text, Value);
}

bool SameLoadNumber(double A, double B)
{
    return A == B || (std::isnan(A) && std::isnan(B));
}

// A label that breaks its text into lines only where its column is too
// narrow for one: it asks for the one line's width.
class TOneLineLabel : public QLabel
{
public:
    TOneLineLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) { setWordWrap(true); }

    QSize sizeHint() const override
    {
        const QSize wrapped = QLabel::sizeHint();
        const int line = fontMetrics().horizontalAdvance(text()) + 2 * margin() + 2 * frameWidth() + 1;
        return {std::max(wrapped.width(), line), wrapped.height()};
    }
};

void KeepRoomWhenHidden(std::initializer_list<QWidget*> Widgets)
{
    for (QWidget* w : Widgets) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

// The least width of the grid and the chart together, the same for every
// kind of profile: the page, and with it the main window, never grows when
// the kind changes.
constexpr int GridAndChartWidth = 660;

} // namespace

TLoadCard::TLoadCard(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardLoad"));
    auto* outer = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    EdtLoadProfilName = new QLineEdit(this);
    EdtLoadProfilName->setObjectName(QStringLiteral("EdtLoadProfilName"));
    EdtLoadProfilName->setMinimumWidth(260);
    LblEditLoadProfils = new QLabel(QStringLiteral("<a href=\"#\">weitere Lastprofile...</a>"), this);
    LblEditLoadProfils->setObjectName(QStringLiteral("LblEditLoadProfils"));
    nameRow->addWidget(new QLabel(QStringLiteral("Bezeichnung"), this));
    nameRow->addWidget(EdtLoadProfilName);
    nameRow->addWidget(LblEditLoadProfils);
    nameRow->addStretch(1);
    outer->addLayout(nameRow);
    auto* body = new QHBoxLayout;
    body->addWidget(CreateSettings());
    body->addWidget(CreateGridPanel());
    body->addWidget(CreateChartPanel(), 1);
    outer->addLayout(body, 1);
    WireEdits();
    connect(ChartLoad, &TLoadChart::NeededWidthChanged, this, [this] { FitGridAndChart(); });
    FitGridAndChart();
}

void TLoadCard::FitGridAndChart()
{
    // The month labels come first; the grid gives way (it scrolls sideways)
    // down to the width of the buttons under it. Room the grid does not
    // need for its columns goes to the chart.
    const int gridLeast = FGridButtons->minimumSize().width();
    const int chartLeast =
        std::clamp(ChartLoad->NeededWidth(), TLoadChart::MinimumWidth, GridAndChartWidth - gridLeast);
    const int grid =
        std::max(gridLeast, std::min(LoadGrid->sizeHint().width(), GridAndChartWidth - chartLeast));
    LoadGrid->setMinimumWidth(grid);
    ChartLoad->setMinimumWidth(GridAndChartWidth - grid);
}

QWidget* TLoadCard::CreateSettings()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    auto radio = [panel](const QString& Name, const QString& Caption) {
        auto* r = new QRadioButton(Caption, panel);
        r->setObjectName(Name);
        return r;
    };
    auto edit = [panel](const QString& Name, const QString& Placeholder) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(Name);
        e->setPlaceholderText(Placeholder);
        // Room for the hint and a number such as "-1234,5" in the narrowest window.
        const QFontMetrics fm(e->font());
        e->setMinimumWidth(std::max(fm.horizontalAdvance(QStringLiteral("z.B. 15")),
                                    fm.horizontalAdvance(QStringLiteral("-1234,5"))) +
                           16);
        e->setMaximumWidth(90);
        return e;
    };
    RBLoadConstant = radio(QStringLiteral("RBLoadConstant"), QStringLiteral("Konstante Leistung"));
    RBLoadYearly =
        radio(QStringLiteral("RBLoadYearly"), QStringLiteral("Jahresprofil (Datum/Energiebedarf)"));
    RBLoadMonthPower =
        radio(QStringLiteral("RBLoadMonthPower"), QStringLiteral("Jahresprofil (Monat/Energiebedarf)"));
    RBloadVariable = radio(QStringLiteral("RBloadVariable"), QStringLiteral("Variable Leistung"));
    auto* group = new QButtonGroup(panel);
    // The ids are the profile kinds.
    group->addButton(RBLoadConstant, ltConstant);
    group->addButton(RBLoadYearly, ltYearProfile);
    group->addButton(RBloadVariable, ltFile);
    group->addButton(RBLoadMonthPower, ltMonthProfile);
    connect(group, &QButtonGroup::idClicked, this, Guarded([this](int Id) { SetLoadKind(Id); }));
    EdtConstantLoad = edit(QStringLiteral("EdtConstantLoad"), QString());
    grid->addWidget(RBLoadConstant, 0, 0);
    grid->addWidget(EdtConstantLoad, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("kW"), panel), 0, 2);
    grid->addWidget(RBLoadYearly, 1, 0, 1, 3);
    grid->addWidget(RBLoadMonthPower, 2, 0, 1, 3);
    grid->addWidget(RBloadVariable, 3, 0, 1, 3);
    // In two lines in the narrowest window rather than widening it.
    LblCoolingTemp = new TOneLineLabel(QStringLiteral("Kühlung: Fluidtemperatur [°C]"), panel);
    EdtCoolingTemp = edit(QStringLiteral("EdtCoolingTemp"), QStringLiteral("z.B. 15"));
    EdtCoolingTemp->setToolTip(
        QStringLiteral("mit dieser Temperatur wird das Fluid in die Sonden injiziert"));
    LblCoolingTemp->setToolTip(EdtCoolingTemp->toolTip());
    grid->addWidget(LblCoolingTemp, 4, 0);
    grid->addWidget(EdtCoolingTemp, 4, 1);
    EdtCOPHeat = edit(QStringLiteral("EdtCOPHeat"), QStringLiteral(">1"));
    EdtCOPCool = edit(QStringLiteral("EdtCOPCool"), QStringLiteral(">1"));
    grid->addWidget(new QLabel(FieldLabel::COPHeating, panel), 5, 0);
    grid->addWidget(EdtCOPHeat, 5, 1);
    grid->addWidget(new QLabel(FieldLabel::COPCooling, panel), 6, 0);
    grid->addWidget(EdtCOPCool, 6, 1);
    box->addLayout(grid);
    Label6 =
        new QLabel(QStringLiteral("positive Werte = Gebäude heizen\nnegative Werte = Gebäude kühlen"), panel);
    Label6->setObjectName(QStringLiteral("Label6"));
    box->addWidget(Label6);

    GBoxStartEndDate = new QGroupBox(QStringLiteral("Zeitraum (optional)"), panel);
    GBoxStartEndDate->setObjectName(QStringLiteral("GBoxStartEndDate"));
    auto* dates = new QGridLayout(GBoxStartEndDate);
    auto dateEdit = [this](const QString& Name) {
        auto* d = new TDateEdit(GBoxStartEndDate);
        d->setObjectName(Name);
        return d;
    };
    CBoxStartDate = new QCheckBox(QStringLiteral("Startdatum verwenden"), GBoxStartEndDate);
    CBoxStartDate->setObjectName(QStringLiteral("CBoxStartDate"));
    DateTimeLoadStart = dateEdit(QStringLiteral("DateTimeLoadStart"));
    CBoxEndDate = new QCheckBox(QStringLiteral("Enddatum verwenden"), GBoxStartEndDate);
    CBoxEndDate->setObjectName(QStringLiteral("CBoxEndDate"));
    DateTimeLoadEnd = dateEdit(QStringLiteral("DateTimeLoadEnd"));
    // Each date under its check box: side by side they made this column,
    // and with it the smallest window, some 70 pixels wider.
    dates->addWidget(CBoxStartDate, 0, 0);
    dates->addWidget(DateTimeLoadStart, 1, 0);
    dates->addWidget(CBoxEndDate, 2, 0);
    dates->addWidget(DateTimeLoadEnd, 3, 0);
    box->addWidget(GBoxStartEndDate);
    box->addStretch(1);
    // What only some kinds show keeps its room while hidden, and the column
    // keeps the width it has at its narrowest: the cooling label, shown for
    // year profiles only, widened the first column, and the edits, the dates
    // and the grid jumped under the mouse when the kind changed.
    KeepRoomWhenHidden({LblCoolingTemp, EdtCoolingTemp, Label6});
    panel->setFixedWidth(panel->minimumSizeHint().width());
    return panel;
}

QWidget* TLoadCard::CreateGridPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    LoadGrid = new TLoadGrid(panel);
    LoadGrid->setObjectName(QStringLiteral("LoadGrid"));
    LoadGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    FClearAll = new QAction(QStringLiteral("Alle löschen"), LoadGrid);
    FClearAll->setObjectName(QStringLiteral("Allelschen1"));
    LoadGrid->addAction(FClearAll);
    connect(FClearAll, &QAction::triggered, this, Guarded([this] { Allelschen1Click(); }));
    box->addWidget(LoadGrid, 1);
    auto* buttons = new QHBoxLayout;
    FGridButtons = buttons;
    BtnGetLoadData = new QPushButton(QStringLiteral("Daten übernehmen"), panel);
    BtnGetLoadData->setObjectName(QStringLiteral("BtnGetLoadData"));
    BtnImportLoadProfil = new QPushButton(QStringLiteral("Importieren..."), panel);
    BtnImportLoadProfil->setObjectName(QStringLiteral("BtnImportLoadProfil"));
    buttons->addWidget(BtnGetLoadData);
    buttons->addWidget(BtnImportLoadProfil);
    buttons->addStretch(1);
    box->addLayout(buttons);
    connect(BtnGetLoadData, &QPushButton::clicked, this, Guarded([this] { BtnGetLoadDataClick(); }));
    connect(BtnImportLoadProfil, &QPushButton::clicked, this,
            Guarded([this] { BtnImportLoadProfilClick(); }));
    return panel;
}

QWidget* TLoadCard::CreateChartPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    ChartLoad = new TLoadChart(panel);
    box->addWidget(ChartLoad, 1);
    LblHeatDemand = new QLabel(panel);
    LblHeatDemand->setObjectName(QStringLiteral("LblHeatDemand"));
    LblCoolDemand = new QLabel(panel);
    LblCoolDemand->setObjectName(QStringLiteral("LblCoolDemand"));
    box->addWidget(LblHeatDemand);
    box->addWidget(LblCoolDemand);
    KeepRoomWhenHidden({LblHeatDemand, LblCoolDemand});
    return panel;
}

void TLoadCard::WireEdits()
{
    // What is typed is taken key by key; a value the run cannot compute
    // with is not taken, and leaving the field says so and takes the value
    // it had when the user entered it again.
    for (const TLoadNumber n : {TLoadNumber::ConstantLoad, TLoadNumber::CoolingFluidTemp,
                                TLoadNumber::COPHeating, TLoadNumber::COPCooling})
        RefuseWhenLeft(NumberField(n), Guarded([this, n](const QString& Text) {
                           NumberField(n).Edit->setText(Text);
                           NumberEdited(Text, n);
                           const bool cop = n == TLoadNumber::COPHeating || n == TLoadNumber::COPCooling;
                           if (cop && Load() && Load()->LoadType() == ltMonthProfile) RefreshMonthResults();
                       }));
    // After the refusals, which speak first, and before the handlers: each
    // rollback remembers the value first.
    const std::pair<QLineEdit*, TLoadNumber> numbers[] = {{EdtConstantLoad, TLoadNumber::ConstantLoad},
                                                          {EdtCoolingTemp, TLoadNumber::CoolingFluidTemp},
                                                          {EdtCOPHeat, TLoadNumber::COPHeating},
                                                          {EdtCOPCool, TLoadNumber::COPCooling}};
    for (const auto& [edit, field] : numbers) MakeRollback(edit, field);
    connect(EdtLoadProfilName, &QLineEdit::textEdited, this, Guarded([this](const QString& T) {
                if (!Edit()) return;
                FControl->SetLoadName(T);
                Changed();
                if (OnProfilesChanged) OnProfilesChanged();
            }));
    connect(EdtConstantLoad, &QLineEdit::textEdited, this,
            Guarded([this](const QString& T) { NumberEdited(T, TLoadNumber::ConstantLoad); }));
    connect(EdtCoolingTemp, &QLineEdit::textEdited, this,
            Guarded([this](const QString& T) { NumberEdited(T, TLoadNumber::CoolingFluidTemp); }));
    connect(EdtCOPHeat, &QLineEdit::textEdited, this, Guarded([this](const QString& T) {
                NumberEdited(T, TLoadNumber::COPHeating);
                // The month values' effective energies follow the COP; the
                // energies typed into the grid stay until they are applied.
                if (Load() && Load()->LoadType() == ltMonthProfile) RefreshMonthResults();
            }));
    connect(EdtCOPCool, &QLineEdit::textEdited, this, Guarded([this](const QString& T) {
                NumberEdited(T, TLoadNumber::COPCooling);
                if (Load() && Load()->LoadType() == ltMonthProfile) RefreshMonthResults();
            }));
    connect(CBoxStartDate, &QCheckBox::clicked, this, Guarded([this](bool On) {
                if (!Edit()) return;
                FControl->SetLoadUseStartDate(On);
                PeriodChanged();
            }));
    connect(CBoxEndDate, &QCheckBox::clicked, this, Guarded([this](bool On) {
                if (!Edit()) return;
                FControl->SetLoadUseEndDate(On);
                PeriodChanged();
            }));
    // The pickers are written under blockers by the refresh: a change here is the user's.
    connect(DateTimeLoadStart, &TDateEdit::dateChanged, this, Guarded([this](QDate D) {
                if (!Edit()) return;
                FControl->SetLoadStartDate(EncodeDate(D.year(), D.month(), D.day()));
                PeriodChanged();
            }));
    connect(DateTimeLoadEnd, &TDateEdit::dateChanged, this, Guarded([this](QDate D) {
                if (!Edit()) return;
                FControl->SetLoadEndDate(EncodeDate(D.year(), D.month(), D.day()));
                PeriodChanged();
            }));
    connect(LblEditLoadProfils, &QLabel::linkActivated, this, Guarded([this] { LblEditLoadProfilsClick(); }));
    // Outside the page's own filling only the cell editor sets a value: a
    // new item for an empty cell (no roles named), or an item's value when
    // it differs (a cell opened and left as it was is no change).
    connect(LoadGrid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& Roles) {
                if (!FFillingGrid && (Roles.isEmpty() || Roles.contains(Qt::EditRole))) FGridTyped = true;
            });
}

void TLoadCard::MakeRollback(QLineEdit* NumberEdit, TLoadNumber Field)
{
    new TEditRollback(
        NumberEdit,
        [this, Field]() -> std::function<void()> {
            if (!Edit()) return [] {};
            const double old = LoadNumber(*Load(), Field);
            return [this, Field, old] {
                if (Edit()) FControl->SetLoadNumber(Field, old);
            };
        },
        [this, NumberEdit, Field] {
            double v = 0;
            return !Load() ||
                   (ReadLoadNumber(NumberEdit->text(), v) && SameLoadNumber(v, LoadNumber(*Load(), Field)));
        },
        [this] {
            if (!Load()) return;
            RefreshControls(*Load());
            if (Load()->LoadType() == ltMonthProfile)
                RefreshMonthResults();
            else
                RefreshLoadChart();
        });
}

TLoadObj* TLoadCard::Load() const
{
    return FProject ? FProject->LoadProfile() : nullptr;
}

bool TLoadCard::Edit() const
{
    return FControl && Load();
}

void TLoadCard::Changed()
{
    if (OnChanged) OnChanged();
}

void TLoadCard::PeriodChanged()
{
    Changed();
    // The period decides the year shown and what of it the profile covers.
    RefreshLoadChart();
}

TNumberField TLoadCard::NumberField(TLoadNumber Field) const
{
    using namespace ModelRange;
    const auto field = [](QLineEdit* E, const QString& Name, double Min, double Max) {
        TNumberField f = TNumberField::Within(E, Min, Max);
        f.EmptyAllowed = true; // not set
        f.Name = Name;
        return f;
    };
    switch (Field) {
    case TLoadNumber::ConstantLoad:
        return field(EdtConstantLoad, QStringLiteral("Konstante Leistung [kW]"), -MaxLoadPower, MaxLoadPower);
    case TLoadNumber::CoolingFluidTemp:
        return field(EdtCoolingTemp, QStringLiteral("Kühlung: Fluidtemperatur [°C]"), MinFluidTemperature,
                     MaxFluidTemperature);
    case TLoadNumber::COPHeating:
        return field(EdtCOPHeat, FieldLabel::COPHeating, MinCOP, MaxCOP);
    case TLoadNumber::COPCooling:
        break;
    }
    return field(EdtCOPCool, FieldLabel::COPCooling, MinCOP, MaxCOP);
}

void TLoadCard::NumberEdited(const QString& Text, TLoadNumber Field)
{
    if (!Edit()) return;
    double v = 0;
    if (Text.trimmed().isEmpty())
        FControl->SetLoadNumber(Field, std::nan(""));
    else if (TakeNumber(NumberField(Field), Text, v))
        FControl->SetLoadNumber(Field, v);
    Changed();
    // The chart and the yearly demands show the constant power.
    if (Field == TLoadNumber::ConstantLoad) RefreshLoadChart();
}

void TLoadCard::SetLoadKind(int Kind)
{
    if (!Edit() || Kind < ltConstant || Kind > ltMonthProfile) return;
    if (Kind != Load()->LoadType() && !ConfirmKindChange(static_cast<TLoadType>(Kind))) {
        // The buttons show the profile's kind again; the grid keeps what it holds.
        RefreshControls(*Load());
        return;
    }
    // A refused change leaves the buttons showing the profile's kind.
    try {
        FControl->SetLoadKind(static_cast<TLoadType>(Kind));
    } catch (...) {
        RefreshLoadPage();
        throw;
    }
    RefreshLoadPage();
    Changed();
}

bool TLoadCard::ConfirmKindChange(TLoadType Kind)
{
    const TLoadObj& load = *Load();
    // Another kind starts without rows; month values and the constant power
    // stay with the profile. Rows typed and not yet taken count as rows.
    const bool rows = load.Count() > 0 || (FGridTyped && load.LoadType() != ltConstant);
    if (!rows) return true;
    const QAbstractButton* target = KindButton(Kind);
    const QString text =
        Format(QStringLiteral("Die Lastdaten des Lastprofils \"%s\" gehen verloren, wenn Sie zu \"%s\" wechseln. "
                              "Trotzdem wechseln?"),
               {load.Name(), target ? target->text() : QString()});
    return Prompter().MessageDlg(text, TMsgDlgType::mtConfirmation, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

QAbstractButton* TLoadCard::KindButton(TLoadType Kind) const
{
    switch (Kind) {
    case ltConstant: return RBLoadConstant;
    case ltYearProfile: return RBLoadYearly;
    case ltFile: return RBloadVariable;
    case ltMonthProfile: return RBLoadMonthPower;
    }
    return nullptr;
}

void TLoadCard::SetRunLocked(bool Locked)
{
    FRunLocked = Locked;
    // A run refused before it started leaves cells typed and not taken (a
    // bad one among them) as they were.
    ShowLoadPage();
    ApplyLock();
}

void TLoadCard::ApplyLock()
{
    ApplyRunLock({EdtLoadProfilName, LblEditLoadProfils, RBLoadConstant, RBLoadYearly, RBLoadMonthPower,
                  RBloadVariable, EdtConstantLoad, EdtCoolingTemp, EdtCOPHeat, EdtCOPCool, CBoxStartDate,
                  DateTimeLoadStart, CBoxEndDate, DateTimeLoadEnd, LoadGrid},
                 FRunLocked);
    const TLoadObj* load = Load();
    const TLoadType kind = load ? load->LoadType() : ltConstant;
    // Both buttons have their own condition besides the lock.
    BtnImportLoadProfil->setEnabled(kind == ltFile && !FRunLocked);
    // A constant profile has no values to take over.
    BtnGetLoadData->setEnabled(kind != ltConstant && !FRunLocked);
    ShowRunLockHint(BtnImportLoadProfil, FRunLocked);
    ShowRunLockHint(BtnGetLoadData, FRunLocked);
    FClearAll->setEnabled(!FRunLocked);
}

void TLoadCard::RefreshLoadPage()
{
    const TLoadObj* load = Load();
    if (!load) return;
    RefreshControls(*load);
    FillLoadGrid();
}

void TLoadCard::ShowLoadPage()
{
    const TLoadObj* load = Load();
    if (!load) return;
    if (!FGridTyped) return RefreshLoadPage();
    RefreshControls(*load);
    RefreshLoadChart();
}

void TLoadCard::RefreshControls(const TLoadObj& Load)
{
    const QList<QWidget*> all = {EdtLoadProfilName, CBoxStartDate,   CBoxEndDate,  DateTimeLoadStart,
                                 DateTimeLoadEnd,   RBLoadConstant,  RBLoadYearly, RBloadVariable,
                                 RBLoadMonthPower,  EdtConstantLoad, EdtCOPHeat,   EdtCOPCool,
                                 EdtCoolingTemp};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : all) blockers.push_back(std::make_unique<QSignalBlocker>(w));
    // The edits show the profile's values now: no edit to roll back.
    for (QLineEdit* e : {EdtConstantLoad, EdtCoolingTemp, EdtCOPHeat, EdtCOPCool})
        if (TEditRollback* r = TEditRollback::Of(e)) r->Forget();
    const TLoadType kind = Load.LoadType();
    EdtLoadProfilName->setText(Load.Name());
    CBoxStartDate->setChecked(Load.UseStartDate());
    CBoxEndDate->setChecked(Load.UseEndDate());
    DateTimeLoadStart->setDate(ToQDate(Load.StartDate()));
    DateTimeLoadEnd->setDate(ToQDate(Load.EndDate()));
    RBLoadConstant->setChecked(kind == ltConstant);
    RBLoadYearly->setChecked(kind == ltYearProfile);
    RBloadVariable->setChecked(kind == ltFile);
    RBLoadMonthPower->setChecked(kind == ltMonthProfile);
    EdtConstantLoad->setText(NumberOrEmpty(Load.ConstantLoad()));
    EdtConstantLoad->setEnabled(kind == ltConstant);
    EdtCOPHeat->setEnabled(kind == ltMonthProfile);
    EdtCOPCool->setEnabled(kind == ltMonthProfile);
    Label6->setVisible(kind != ltMonthProfile);
    EdtCOPCool->setText(NumberOrEmpty(Load.COPCooling()));
    EdtCOPHeat->setText(NumberOrEmpty(Load.COPHeating()));
    EdtCoolingTemp->setText(NumberOrEmpty(Load.CoolingFluidTemp()));
    EdtCoolingTemp->setVisible(kind == ltYearProfile);
    LblCoolingTemp->setVisible(kind == ltYearProfile);
    ApplyLock();
}

void TLoadCard::LblEditLoadProfilsClick()
{
    if (!FProject || !FControl) return;
    // The window may choose another profile: cells typed for this one are
    // its values first, or the window stays closed with the bad cell named.
    if (!ApplyTypedGrid()) return;
    if (auto* dialogs = dynamic_cast<TProjectDialogsUI*>(&ModelUI<TProjectDialogs>()))
        dialogs->SetControl(FControl);
    // Even a window left without a choice may have deleted the shown profile.
    try {
        FControl->EditLoadProfiles();
    } catch (...) {
        RefreshLoadPage();
        if (OnProfilesChanged) OnProfilesChanged();
        throw;
    }
    RefreshLoadPage();
    if (OnProfilesChanged) OnProfilesChanged();
}
