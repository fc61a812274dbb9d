/*
 * Builds the heat-pump dialog: a name edit, then a heating and a cooling group, each with a water
 * temperature edit and two characteristic lines made of a chart, A and B edits and a "Berechnen"
 * button. BindLine makes each chart draw its line from its edits on every redraw, repaints it as
 * the user types, and lets the button fill A and B from the point dialog. SetData stores which
 * lines are static in FStatic; LineEdits pairs those flags with the edits in HeatpumpLineOrder,
 * and RangeFields, CheckValues and DrawCharacteristicLine all go through it.
 */
#include "ui/heatpump/DlgHeatPump.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/MVChart.h"
#include "chart/MVPaintBox.h"
#include "model/base/NumberText.h"
#include "model/loads/HeatpumpDialogs.h"
#include "model/loads/HeatpumpLines.h"
#include "model/model/LoadInputRanges.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/heatpump/DlgPointCorrd.h"

namespace {

const QString CalcHint = QStringLiteral("Koeffizienten aus 2 Punkten bestimmen");
const QString BrineCaption = QStringLiteral("Soleeintrittstemperatur [°C]");

// Fixed ends of one chart axis and the number of segments it is divided into.
struct TAxisRange {
    double Min, Max;
    int Segments;
};

// Both axes get fixed ends; the bottom one always shows the brine inlet temperature.
void SetupChart(TMVChart* Chart, TAxisRange Bottom, TAxisRange Left, const QString& LeftCaption)
{
    Chart->TopAxis()->SetVisible(false);
    TMVHorzAxis* x = Chart->BottomAxis();
    x->SetMinAuto(false);
    x->SetMaxAuto(false);
    x->SetMin(Bottom.Min);
    x->SetMax(Bottom.Max);
    x->SetCaption(BrineCaption);
    x->SetSegmentCount(Bottom.Segments);
    x->SetMainGrid(true);
    TMVVertAxis* y = Chart->LeftAxis();
    y->SetMin(Left.Min);
    y->SetMax(Left.Max);
    y->SetCaption(LeftCaption);
    y->SetSegmentCount(Left.Segments);
    y->SetInvert(true);
    y->SetMainGrid(true);
}

// Left button drags, zooms and pans, middle button rotates; the large left and bottom margins
// leave room for the axis captions.
TMVChart* NewChart(QWidget* Parent)
{
    auto* chart = new TMVChart(Parent);
    chart->setMinimumSize(353, 220);
    chart->SetChartWidthAuto(true);
    chart->SetChartHeightAuto(true);
    chart->SetMarginLeft(150);
    chart->SetMarginTop(50);
    chart->SetMarginRight(50);
    chart->SetMarginBottom(100);
    chart->SetLegendVisible(false);
    chart->SetDrawTimeMarkings(false);
    chart->SetDragButton(mbLeft);
    chart->SetZoomButton(mbLeft);
    chart->SetPanButton(mbLeft);
    chart->SetRotateButton(mbMiddle);
    chart->SetMouseThreshold(10);
    return chart;
}

} // namespace

TDlgHeatPump::TDlgHeatPump(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgHeatPump"));
    setWindowTitle(QStringLiteral("Wärmepumpe"));
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    EdtName = AddLabelledEdit(nameRow, QStringLiteral("Bezeichnung"));
    EdtName->setPlaceholderText(QStringLiteral("Bezeichnung der Wärmepumpe eingeben"));
    layout->addLayout(nameRow);

    auto* groups = new QHBoxLayout;
    GroupHeat = new QGroupBox(QStringLiteral("Heizbetrieb"), this);
    auto* heat = new QVBoxLayout(GroupHeat);
    auto* heatTop = new QHBoxLayout;
    EdtWaterTemp = AddLabelledEdit(heatTop, QStringLiteral("Wasseraustrittstemperatur [°C]"), QStringLiteral("35"));
    heatTop->addStretch();
    heat->addLayout(heatTop);
    // AddLineRows takes the member pointers by reference and fills them, so BindLine below can use
    // them.
    AddLineRows(heat, Label3, QStringLiteral("Heizleistung"), ChartPower, Label1, EdtPowerA, EdtPowerB,
                BtnCalcPowerCoef);
    AddLineRows(heat, Label4, QStringLiteral("Leistungszahl"), ChartCOP, Label2, EdtCOPA, EdtCOPB, BtnCalCOPCoef);
    groups->addWidget(GroupHeat);

    GroupCool = new QGroupBox(QStringLiteral("Kühlbetrieb"), this);
    auto* cool = new QVBoxLayout(GroupCool);
    auto* coolTop = new QHBoxLayout;
    EdtCoolWaterTemp =
        AddLabelledEdit(coolTop, QStringLiteral("Wasseraustrittstemperatur [°C]"), QStringLiteral("18"));
    coolTop->addStretch();
    CheckBoxCooling = new QCheckBox(QStringLiteral("mit Kühlbetrieb"), GroupCool);
    CheckBoxCooling->setChecked(true);
    coolTop->addWidget(CheckBoxCooling);
    cool->addLayout(coolTop);
    AddLineRows(cool, Label7, QStringLiteral("Kühlleistung"), ChartCoolPower, Label5, EdtCoolPowerA,
                EdtCoolPowerB, BtnCoolPowerCalc);
    AddLineRows(cool, Label8, QStringLiteral("Leistungszahl"), ChartCoolCOP, Label6, EdtCoolCOPA, EdtCoolCOPB,
                BtnCoolCOPCalc);
    groups->addWidget(GroupCool);
    layout->addLayout(groups, 1);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);

    // Binding comes after all four AddLineRows calls, when every chart, edit and button pointer is
    // set.
    BindLine(ChartPower, EdtPowerA, EdtPowerB, BtnCalcPowerCoef);
    BindLine(ChartCOP, EdtCOPA, EdtCOPB, BtnCalCOPCoef);
    BindLine(ChartCoolPower, EdtCoolPowerA, EdtCoolPowerB, BtnCoolPowerCalc);
    BindLine(ChartCoolCOP, EdtCoolCOPA, EdtCoolCOPB, BtnCoolCOPCalc);
    SetupCharts();
    // At this point FStatic is still all false, so the A edit of every line is watched, including
    // ones SetData later marks static.
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);
    resize(800, 708);
}

std::array<TDlgHeatPump::TLineEdits, 4> TDlgHeatPump::LineEdits() const
{
    // The edits array below must list the lines in the same order as HeatpumpLineOrder and
    // FStatic.
    static_assert(std::size(HeatpumpLineOrder) == 4);
    const std::pair<QLineEdit*, QLineEdit*> edits[] = {{EdtPowerA, EdtPowerB},
                                                       {EdtCOPA, EdtCOPB},
                                                       {EdtCoolPowerA, EdtCoolPowerB},
                                                       {EdtCoolCOPA, EdtCoolCOPB}};
    std::array<TLineEdits, 4> lines{};
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = {HeatpumpLineOrder[i], edits[i].first, edits[i].second, FStatic[i]};
    return lines;
}

std::vector<TNumberField> TDlgHeatPump::RangeFields() const
{
    // Copies the range and the name shown in messages from the model's description of the number.
    auto field = [](QLineEdit* E, const THeatpumpNumber& N) {
        TNumberField f = TNumberField::Within(E, N.Min, N.Max);
        f.Name = N.Name;
        return f;
    };
    std::vector<TNumberField> fields;
    // Fields come in the order heating water temperature, heating lines, cooling water
    // temperature, cooling lines.
    for (const bool heating : {true, false}) {
        fields.push_back(field(heating ? EdtWaterTemp : EdtCoolWaterTemp, WaterTemperatureNumber(heating)));
        for (const TLineEdits& l : LineEdits()) {
            if (IsHeatingLine(l.Kind) != heating) continue;
            // A static line's A is left out: its edit is disabled and the run uses only B.
            if (!l.Static) fields.push_back(field(l.A, CoefficientNumber(l.Kind, true)));
            fields.push_back(field(l.B, CoefficientNumber(l.Kind, false)));
        }
    }
    return fields;
}

bool TDlgHeatPump::CheckValues()
{
    // The line check runs only after every field passed its own range check.
    if (!CheckNumberFields(RangeFields())) return false;
    // Each coefficient within its range still makes a line that can fall
    // below a COP of 1 or to a power of 0 within the charts' span (1 − 1·ϑ).
    for (const TLineEdits& l : LineEdits()) {
        double a = 0, b = 0;
        ReadNumberText(l.A->text(), a);
        ReadNumberText(l.B->text(), b);
        // The static flag is passed so a static line is judged by its constant B.
        const QString fault = HeatpumpLineFault(l.Kind, a, b, l.Static);
        if (fault.isEmpty()) continue;
        Prompter().ShowError(fault);
        // For a static line the disabled A cannot take focus, so B is focused instead.
        QLineEdit* edit = l.Static ? l.B : l.A;
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

void TDlgHeatPump::done(int R)
{
    // Only OK is checked; Cancel and closing the window end the dialog without a check.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}

QLineEdit* TDlgHeatPump::AddLabelledEdit(QLayout* Layout, const QString& Caption, const QString& Text)
{
    auto* label = new QLabel(Caption, this);
    auto* edit = new QLineEdit(Text, this);
    label->setBuddy(edit);
    Layout->addWidget(label);
    Layout->addWidget(edit);
    return edit;
}

void TDlgHeatPump::AddLineRows(QVBoxLayout* Box, QLabel*& Title, const QString& TitleText, TMVChart*& Chart,
                               QLabel*& CoefLabel, QLineEdit*& EdtA, QLineEdit*& EdtB, QPushButton*& Calc)
{
    // Title, Chart, CoefLabel, EdtA, EdtB and Calc are out-parameters; the caller's members
    // receive the new widgets.
    Title = new QLabel(TitleText, this);
    Box->addWidget(Title);
    Chart = NewChart(this);
    Box->addWidget(Chart, 1);
    auto* row = new QHBoxLayout;
    CoefLabel = new QLabel(QStringLiteral("Koeffizienten"), this);
    row->addWidget(CoefLabel);
    EdtA = AddLabelledEdit(row, QStringLiteral("A"));
    EdtB = AddLabelledEdit(row, QStringLiteral("B"));
    Calc = new QPushButton(QStringLiteral("Berechnen"), this);
    Calc->setToolTip(CalcHint);
    // Without this the button could become the dialog's default when focused and take the Enter
    // key.
    Calc->setAutoDefault(false);
    row->addWidget(Calc);
    Box->addLayout(row);
}

void TDlgHeatPump::BindLine(TMVChart* Chart, QLineEdit* EdtA, QLineEdit* EdtB, QPushButton* Calc)
{
    // The chart draws the line after each redraw from the texts current at that moment; the
    // textChanged connections below only request that redraw.
    Chart->SetAfterDrawChart([this, Chart, EdtA, EdtB](QObject*) { DrawCharacteristicLine(EdtA, EdtB, Chart); });
    auto repaint = [Chart] { Chart->PaintBox()->update(); };
    connect(EdtA, &QLineEdit::textChanged, this, repaint);
    connect(EdtB, &QLineEdit::textChanged, this, repaint);
    connect(Calc, &QPushButton::clicked, this, [this, EdtA, EdtB] { CalcCoefficientsFromTwoPoints(EdtA, EdtB); });
}

void TDlgHeatPump::SetupCharts()
{
    const QString power = QStringLiteral("Heizleistung [kW]");
    const QString cop = QStringLiteral("Leistungszahl");
    // The lines are checked over the temperatures the charts show.
    using namespace ModelRange;
    // Heating charts span the heating line temperatures in 8 segments, cooling charts the cooling
    // ones in 6.
    const TAxisRange heating{MinHeatingLineTemperature, MaxHeatingLineTemperature, 8},
        cooling{MinCoolingLineTemperature, MaxCoolingLineTemperature, 6};
    // Power charts span 0 to 30 kW; the COP charts span 0 to 8 for heating and 0 to 12 for
    // cooling.
    SetupChart(ChartPower, heating, {0, 30, 6}, power);
    SetupChart(ChartCoolPower, cooling, {0, 30, 6}, QStringLiteral("Kühlleistung [kW]"));
    SetupChart(ChartCOP, heating, {0, 8, 8}, cop);
    SetupChart(ChartCoolCOP, cooling, {0, 12, 6}, cop);
}

void TDlgHeatPump::SizeCharts()
{
    // Each chart adapts to its widget's current size and is then repainted.
    for (TMVChart* chart : {ChartPower, ChartCoolPower, ChartCoolCOP, ChartCOP}) {
        chart->AutoSize();
        chart->PaintBox()->update();
    }
}

void TDlgHeatPump::showEvent(QShowEvent* Event)
{
    // The base handler runs first so the charts size to the dialog's new geometry.
    QDialog::showEvent(Event);
    SizeCharts();
}

void TDlgHeatPump::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    SizeCharts();
}

void TDlgHeatPump::SetData(const THeatpumpEditData& Data)
{
    EdtName->setText(Data.Name);
    EdtWaterTemp->setText(Data.WaterTemp);
    EdtPowerA->setText(Data.PowerA);
    EdtPowerB->setText(Data.PowerB);
    EdtCOPA->setText(Data.COPA);
    EdtCOPB->setText(Data.COPB);
    EdtCoolWaterTemp->setText(Data.CoolWaterTemp);
    EdtCoolPowerA->setText(Data.CoolPowerA);
    EdtCoolPowerB->setText(Data.CoolPowerB);
    EdtCoolCOPA->setText(Data.CoolCOPA);
    EdtCoolCOPB->setText(Data.CoolCOPB);
    // The order power, COP, cooling power, cooling COP must match LineEdits.
    FStatic = {Data.PowerStatic, Data.COPStatic, Data.CoolPowerStatic, Data.CoolCOPStatic};
    for (const TLineEdits& l : LineEdits()) {
        l.A->setEnabled(!l.Static);
        // The tooltip is cleared for a line that is not static, so a second SetData leaves no
        // stale hint.
        l.A->setToolTip(l.Static
                            ? QStringLiteral("Die Kennlinie ist konstant: sie ergibt bei jeder Temperatur B.")
                            : QString());
    }
}

void TDlgHeatPump::GetData(THeatpumpEditData& Data) const
{
    Data.Name = EdtName->text();
    Data.WaterTemp = EdtWaterTemp->text();
    Data.PowerA = EdtPowerA->text();
    Data.PowerB = EdtPowerB->text();
    Data.COPA = EdtCOPA->text();
    Data.COPB = EdtCOPB->text();
    Data.CoolWaterTemp = EdtCoolWaterTemp->text();
    Data.CoolPowerA = EdtCoolPowerA->text();
    Data.CoolPowerB = EdtCoolPowerB->text();
    Data.CoolCOPA = EdtCoolCOPA->text();
    Data.CoolCOPB = EdtCoolCOPB->text();
    // The static flags are returned as they came in; the dialog never changes them.
    Data.PowerStatic = FStatic[0];
    Data.COPStatic = FStatic[1];
    Data.CoolPowerStatic = FStatic[2];
    Data.CoolCOPStatic = FStatic[3];
}

// Worked example: A = 0.5 and B = 10 give the points (−5, 7.5) and (25, 22.5).
bool TDlgHeatPump::CharacteristicLinePoints(const QString& A, const QString& B, std::array<ChartTypes::TDblPoint, 2>& Points)
{
    double a = 0, b = 0;
    if (!TryStrToFloat(A, a) || !TryStrToFloat(B, b)) return false;
    Points = {ChartTypes::TDblPoint{-5, -5 * a + b}, ChartTypes::TDblPoint{25, 25 * a + b}};
    return true;
}

void TDlgHeatPump::DrawCharacteristicLine(const QLineEdit* EdtA, const QLineEdit* EdtB, TMVChart* Chart)
{
    // A static line is drawn as the run computes with it: B at every temperature.
    bool flat = false;
    // Finds whether EdtA belongs to a static line; such a line is drawn with A taken as 0, so B =
    // 4 gives (−5, 4) and (25, 4).
    for (const TLineEdits& l : LineEdits()) flat = flat || (l.A == EdtA && l.Static);
    std::array<ChartTypes::TDblPoint, 2> points;
    // When either text is not a number no line is drawn and the chart stays empty.
    if (!CharacteristicLinePoints(flat ? QStringLiteral("0") : EdtA->text(), EdtB->text(), points)) return;
    Chart->DrawData(points, Chart->BottomAxis(), Chart->LeftAxis(), false, dlLine, 6, msCircle, 0, 0xFF0000,
                    0x701919);
}

void TDlgHeatPump::CalcCoefficientsFromTwoPoints(QLineEdit* EdtA, QLineEdit* EdtB)
{
    TDlgPointCorrd dlg(this);
    // Cancelling the point dialog leaves both edits as they were.
    if (Prompter().ExecDialog(dlg) != QDialog::Accepted) return;
    // The point dialog refuses OK for points that fix no line.
    double a = 0, b = 0;
    if (!dlg.Coefficients(a, b)) return;
    // setText fires textChanged, so the chart repaints with the new line through the connections
    // made in BindLine.
    EdtA->setText(FloatToStr(a));
    EdtB->setText(FloatToStr(b));
}
