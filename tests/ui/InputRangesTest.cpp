// Every number a dialog takes lies within what the model computes with: a
// typed value beyond the field's range is refused at OK with the German
// message that names the field and its range, the dialog stays open with the
// field focused; a value within the range closes it. The bounds are the
// model's own (model/model/*InputRanges.h), so the rows name them.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MainWindowFixture.h"
#include "ScriptedPrompter.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpDialogs.h"
#include "model/loads/LoadObject.h"
#include "model/model/DisplayInputRanges.h"
#include "model/model/GroundwaterInputRanges.h"
#include "model/model/LoadInputRanges.h"
#include "model/model/MainModelObj.h"
#include "model/model/ModelInputRanges.h"
#include "model/model/ProbeInputRanges.h"
#include "model/model/RunInputRanges.h"
#include "model/model/ThermModelDialogs.h"
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHETypelistObj.h"
#include "model/project/ProjectDialogs.h"
#include "model/run/MainLoopObj.h"
#include "model/settings/SettingsDialogs.h"
#include "model/time/TimeEngineObj.h"
#include "ui/common/NumberEdit.h"
#include "ui/contours/ContoursDialog.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/dialogs/ToolsOptionsDlg.h"
#include "ui/groundwater/DlgGWFlow.h"
#include "ui/heatpump/DlgHeatPump.h"
#include "ui/heatpump/DlgPointCorrd.h"
#include "ui/mainwindow/PipingCard.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/map/GeoRefDlg.h"
#include "ui/probes/BHEEditTypeDlg.h"
#include "ui/probes/BHEFieldCreateDlg.h"
#include "ui/probes/DlgBHE.h"
#include "ui/probes/TubePictures.h"
#include "ui/results/FormDashScaling.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace ModelRange;

// "„Name“ muss zwischen Min und Max liegen." with the bounds as the user
// reads them.
QString Outside(const QString& Name, double Min, double Max)
{
    // The bounds are formatted with FloatToStr, so the expected text follows that function's
    // output rather than a hard-coded form of the number.
    return QStringLiteral("„%1“ muss zwischen %2 und %3 liegen.").arg(Name, FloatToStr(Min), FloatToStr(Max));
}

// Each maker returns its dialog shown and filled with values it takes.
std::unique_ptr<QDialog> Probe()
{
    // The probe dialog is filled from a list of texts that are all valid, so only the field a case
    // edits can cause a refusal.
    auto d = std::make_unique<TDlgEditBHE>();
    d->SetData({QString(), QStringLiteral("EWS 1"), QStringLiteral("100"), QStringLiteral("0,1"),
                QStringLiteral("5"), QStringLiteral("7")});
    return d;
}

std::unique_ptr<QDialog> ProbeType()
{
    // The dialog receives the symbol list's address. Keeping the list static lets it outlive every
    // dialog made here.
    static const QList<QIcon> symbols = DefaultProbeSymbols();
    auto d = std::make_unique<TDlgBHEType>();
    d->UpdateImagelist(&symbols);
    d->SetData({QStringLiteral("STD"), QStringLiteral("0,1"), QStringLiteral("100"), 0, ttDoubleU});
    return d;
}

std::unique_ptr<QDialog> Field()
{
    static TBHETypelist types;
    // The type list is static and dummies are created only while it is empty, so repeated calls
    // reuse one set of types.
    if (types.Count() == 0) types.CreateDummy();
    auto d = std::make_unique<TDlgCreateBHEField>();
    d->SetSpacing(10);
    d->SetBHETypes(types);
    return d;
}

std::unique_ptr<QDialog> HeatPump()
{
    auto d = std::make_unique<TDlgHeatPump>();
    d->SetData({QStringLiteral("WP 10"), QStringLiteral("35"), QStringLiteral("0,4"), QStringLiteral("10"),
                QStringLiteral("0,1"), QStringLiteral("4,6"), QStringLiteral("18"), QStringLiteral("-0,3"),
                QStringLiteral("14"), QStringLiteral("-0,2"), QStringLiteral("9")});
    return d;
}

// The two points have different fluid temperatures, 0 and 10, so the pair itself is never the
// reason for a refusal.
std::unique_ptr<QDialog> Points()
{
    auto d = std::make_unique<TDlgPointCorrd>();
    d->EdtP1X->setText(QStringLiteral("0"));
    d->EdtP1Y->setText(QStringLiteral("4,5"));
    d->EdtP2X->setText(QStringLiteral("10"));
    d->EdtP2Y->setText(QStringLiteral("5,5"));
    return d;
}

std::unique_ptr<QDialog> Groundwater()
{
    auto d = std::make_unique<TDialogGWFlow>();
    TGWEditData g;
    g.Direction = QStringLiteral("30");
    g.Kf = QStringLiteral("1E-3");
    g.Gradient = QStringLiteral("0,001");
    g.Porosity = QStringLiteral("0,2");
    g.Thickness = QStringLiteral("30");
    g.GridTime = QStringLiteral("100");
    d->SetData(g);
    return d;
}

std::unique_ptr<QDialog> Options()
{
    auto d = std::make_unique<TToolsOptionsDlg>();
    TOptionsDialogData o;
    o.BHEMapSize = 8;
    o.NodeSize = 2;
    o.Lambda = QStringLiteral("2");
    o.RhoCP = QStringLiteral("2,5");
    o.RadialR = QStringLiteral("1");
    d->SetData(o);
    return d;
}

std::unique_ptr<QDialog> Georeference()
{
    auto d = std::make_unique<TGeoRefDlg>();
    TGeoreferenceEditData g;
    g.LLX = QStringLiteral("3500000");
    g.LLY = QStringLiteral("5400000");
    g.URX = QStringLiteral("3500100");
    g.URY = QStringLiteral("5400080");
    d->SetData(g);
    return d;
}

std::unique_ptr<QDialog> Gauges()
{
    auto d = std::make_unique<TFormDashScaling>();
    // A default-constructed TDashScalingValues serves as the starting state for the gauge dialog.
    d->SetValues(TDashScalingValues());
    return d;
}

std::unique_ptr<QDialog> Isotherms()
{
    auto d = std::make_unique<TContoursDlg>();
    TContoursEditData c;
    c.NumCols = 100;
    c.NumRows = 100;
    c.ValueFormat = QStringLiteral("0.0");
    c.MinDistance = 50;
    // All three range combos start at "Auto", so only the combo a case edits holds a number.
    c.ZMin = c.ZMax = c.ZDelta = QStringLiteral("Auto");
    c.Standard = TContourStyleRow{QStringLiteral("Standard"), 0, QStringLiteral("1")};
    d->SetData(c);
    return d;
}

// The edit of one of the isotherm dialog's range combos.
std::function<QLineEdit*(QDialog&)> IsothermCombo(QComboBox* TContoursDlg::*C)
{
    // The static_cast relies on the row pairing this accessor with the Isotherms maker; any other
    // dialog type would be cast wrongly.
    return [C](QDialog& Dlg) { return (static_cast<TContoursDlg&>(Dlg).*C)->lineEdit(); };
}

template <class D> std::function<QLineEdit*(QDialog&)> Edit(QLineEdit* D::*E)
{
    // Same pairing rule: D must be the type that the row's maker builds.
    return [E](QDialog& Dlg) { return static_cast<D&>(Dlg).*E; };
}

} // namespace

TEST(InputRanges, ValuesBeyondWhatTheModelComputesWithAreRefusedAtOKWithinAreTaken)
{
    ScriptedPrompter().Reset();
    const QString length = QStringLiteral("Länge [m]");
    const QString hpCOP = QStringLiteral("B Leistungszahl (Heizbetrieb)");
    // Make builds the dialog in a valid state, and Field picks the line edit. Refused must be
    // turned away at OK with Message, while Taken in the same field must close the dialog as
    // accepted.
    const struct {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
        std::function<QLineEdit*(QDialog&)> Field;
        QString Refused;
        QString Message;
        QString Taken;
    } cases[] = {
        // The probe's length: 1E308 was taken and shown in the overview as
        // "1000000000…"; a probe without length takes no heat.
        {"probe: length 1E308", Probe, Edit(&TDlgEditBHE::EdtDepth), QStringLiteral("1E308"),
         Outside(length, MinProbeLength, MaxProbeLength), QStringLiteral("5000")},
        {"probe: length 0", Probe, Edit(&TDlgEditBHE::EdtDepth), QStringLiteral("0"),
         Outside(length, MinProbeLength, MaxProbeLength), QStringLiteral("1")},
        {"probe: length just beyond", Probe, Edit(&TDlgEditBHE::EdtDepth), QStringLiteral("5000,5"),
         Outside(length, MinProbeLength, MaxProbeLength), QStringLiteral("250,5")},
        {"probe: RB 10", Probe, Edit(&TDlgEditBHE::EdtRB), QStringLiteral("10"),
         Outside(QStringLiteral("RB [m·K/W]"), MinRB, MaxRB), QStringLiteral("0")},
        {"probe: X beyond any map", Probe, Edit(&TDlgEditBHE::EdtX), QStringLiteral("1E9"),
         Outside(QStringLiteral("X [m]"), -MaxCoordinate, MaxCoordinate), QStringLiteral("32500000")},
        {"probe: Y beyond any map", Probe, Edit(&TDlgEditBHE::EdtY), QStringLiteral("-1E9"),
         Outside(QStringLiteral("Y [m]"), -MaxCoordinate, MaxCoordinate), QStringLiteral("-5")},
        {"probe type: length 1E308", ProbeType, Edit(&TDlgBHEType::EdtLength), QStringLiteral("1E308"),
         Outside(length, MinProbeLength, MaxProbeLength), QStringLiteral("150")},
        {"probe type: RB 6", ProbeType, Edit(&TDlgBHEType::EdtRB), QStringLiteral("6"),
         Outside(QStringLiteral("RB [m·K/W]"), MinRB, MaxRB), QStringLiteral("0,08")},
        {"probe field: spacing 5 km", Field, Edit(&TDlgCreateBHEField::EdtBHEDist), QStringLiteral("5000"),
         Outside(QStringLiteral("Sondenabstand [m]"), MinProbeSpacing, MaxProbeSpacing), QStringLiteral("6")},
        {"probe field: spacing 1 cm", Field, Edit(&TDlgCreateBHEField::EdtBHEDist), QStringLiteral("0,01"),
         Outside(QStringLiteral("Sondenabstand [m]"), MinProbeSpacing, MaxProbeSpacing),
         QStringLiteral("0,5")},
        {"heat pump: COP below 1", HeatPump, Edit(&TDlgHeatPump::EdtCOPB), QStringLiteral("0,5"),
         // The line must stay above 1 down to -10 °C with its slope of 0,1.
         Outside(hpCOP, MinCOP, MaxCOP), QStringLiteral("2,5")},
        {"heat pump: power 1E308", HeatPump, Edit(&TDlgHeatPump::EdtPowerB), QStringLiteral("1E308"),
         Outside(QStringLiteral("B Leistung (Heizbetrieb)"), 0, MaxLoadPower), QStringLiteral("2500")},
        {"heat pump: power slope", HeatPump, Edit(&TDlgHeatPump::EdtCoolPowerA), QStringLiteral("-5000"),
         Outside(QStringLiteral("A Leistung (Kühlbetrieb)"), -MaxPowerSlope, MaxPowerSlope),
         QStringLiteral("-0,4")},
        {"heat pump: COP slope", HeatPump, Edit(&TDlgHeatPump::EdtCoolCOPA), QStringLiteral("3"),
         Outside(QStringLiteral("A Leistungszahl (Kühlbetrieb)"), -MaxCOPSlope, MaxCOPSlope),
         QStringLiteral("-0,15")},
        {"heat pump: water boils", HeatPump, Edit(&TDlgHeatPump::EdtWaterTemp), QStringLiteral("150"),
         Outside(QStringLiteral("Wasseraustrittstemperatur (Heizbetrieb)"), MinWaterTemperature,
                 MaxWaterTemperature),
         QStringLiteral("55")},
        {"characteristic point: fluid at 200 °C", Points, Edit(&TDlgPointCorrd::EdtP2X),
         QStringLiteral("200"),
         Outside(QStringLiteral("Soleeintrittstemperatur von Punkt 2"), MinFluidTemperature,
                 MaxFluidTemperature),
         QStringLiteral("-10")},
        {"groundwater: kf of 5 m/s", Groundwater, Edit(&TDialogGWFlow::EdtKf), QStringLiteral("5"),
         Outside(QStringLiteral("Durchlässigkeitsbeiwert Kf m/s"), 0, MaxKf), QStringLiteral("1E-5")},
        {"groundwater: negative gradient", Groundwater, Edit(&TDialogGWFlow::EdtGradient),
         QStringLiteral("-0,01"), Outside(QStringLiteral("Gradient"), 0, MaxGradient),
         QStringLiteral("0,01")},
        {"groundwater: direction 400°", Groundwater, Edit(&TDialogGWFlow::EdtDirection),
         QStringLiteral("400"), Outside(QStringLiteral("Richtung °"), MinGWDirection, MaxGWDirection),
         QStringLiteral("360")},
        {"groundwater: thickness 1E308", Groundwater, Edit(&TDialogGWFlow::EdtThickness),
         QStringLiteral("1E308"),
         Outside(QStringLiteral("wasserdurchströmte Mächtigkeit m"), MinThickness, MaxThickness),
         QStringLiteral("12")},
        {"groundwater: transport step 1E6 d", Groundwater, Edit(&TDialogGWFlow::EdtGridTime),
         QStringLiteral("1E6"),
         Outside(QStringLiteral("Transportschritt d"), MinGWTransportStep, MaxGWTransportStep),
         QStringLiteral("0,25")},
        {"options: node ring 1 km", Options, Edit(&TToolsOptionsDlg::EdtRadialR), QStringLiteral("1000"),
         Outside(QStringLiteral("Abstand der Gitterpunkte um EWS [m]"), MinRingRadius, MaxRingRadius),
         QStringLiteral("0,5")},
        // The map shares the probes' coordinates.
        {"georeference: X beyond any map", Georeference, Edit(&TGeoRefDlg::edtllx), QStringLiteral("-1E9"),
         Outside(QStringLiteral("X links unten"), -MaxCoordinate, MaxCoordinate), QStringLiteral("-1E8")},
        {"georeference: Y beyond any map", Georeference, Edit(&TGeoRefDlg::edtury), QStringLiteral("1E300"),
         Outside(QStringLiteral("Y rechts oben"), -MaxCoordinate, MaxCoordinate), QStringLiteral("1E8")},
        {"gauges: heat pump 1E308 kW", Gauges, Edit(&TFormDashScaling::MaxHP), QStringLiteral("1E308"),
         Outside(QStringLiteral("Wärmepumpe Leistung, Max [kW]"), MinGaugePower, MaxGaugePower),
         QStringLiteral("100000")},
        {"gauges: heat pump 0 kW", Gauges, Edit(&TFormDashScaling::MaxHP), QStringLiteral("0"),
         Outside(QStringLiteral("Wärmepumpe Leistung, Max [kW]"), MinGaugePower, MaxGaugePower),
         QStringLiteral("0,1")},
        {"gauges: COP 1000", Gauges, Edit(&TFormDashScaling::MaxCOP), QStringLiteral("1000"),
         Outside(QStringLiteral("Wärmepumpe COP, Max"), 3, MaxGaugeCOP), QStringLiteral("100")},
        {"gauges: electric power negative", Gauges, Edit(&TFormDashScaling::MaxElec), QStringLiteral("-20"),
         Outside(QStringLiteral("Elektrische Leistung, Max [kW]"), MinGaugePower, MaxGaugePower),
         QStringLiteral("12,5")},
        {"isotherms: minimum beyond any temperature", Isotherms, IsothermCombo(&TContoursDlg::ComboZMin),
         QStringLiteral("-1000,5"), Outside(QStringLiteral("Minimum"), -MaxIsothermLevel, MaxIsothermLevel),
         QStringLiteral("-1000")},
        {"isotherms: maximum 1E308", Isotherms, IsothermCombo(&TContoursDlg::ComboZMax),
         QStringLiteral("1E308"), Outside(QStringLiteral("Maximum"), -MaxIsothermLevel, MaxIsothermLevel),
         QStringLiteral("1000")},
        {"isotherms: spacing 0", Isotherms, IsothermCombo(&TContoursDlg::ComboZDelta), QStringLiteral("0"),
         Outside(QStringLiteral("Abstand"), MinIsothermStep, MaxIsothermStep), QStringLiteral("0,01")},
        {"isotherms: spacing finer than the labels", Isotherms, IsothermCombo(&TContoursDlg::ComboZDelta),
         QStringLiteral("0,001"), Outside(QStringLiteral("Abstand"), MinIsothermStep, MaxIsothermStep),
         QStringLiteral("0,5")},
        {"isotherms: spacing 1E6 K", Isotherms, IsothermCombo(&TContoursDlg::ComboZDelta),
         QStringLiteral("1E6"), Outside(QStringLiteral("Abstand"), MinIsothermStep, MaxIsothermStep),
         QStringLiteral("2000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        // A new dialog per row, so the second half of one row cannot leave state for the next.
        std::unique_ptr<QDialog> dlg = c.Make();
        dlg->show();
        QLineEdit* edit = c.Field(*dlg);
        // Every dialog here is expected to carry a TFrameOKCancel. The ASSERT ends the test if one
        // does not, instead of dereferencing null.
        auto* frame = dlg->findChild<TFrameOKCancel*>();
        ASSERT_NE(frame, nullptr);
        edit->setText(c.Refused);
        // The out-of-range text is marked as soon as it is set, before OK is pressed.
        EXPECT_TRUE(NumberEditMarked(edit)) << "marked while it is typed";
        frame->BtnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        // A combo's edit hands its focus to the combo.
        EXPECT_EQ(dlg->focusWidget(), edit->focusProxy() ? edit->focusProxy() : edit);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});

        // The prompter is emptied again, so the accepting half must raise no prompt of its own.
        ScriptedPrompter().Reset();
        edit->setText(c.Taken);
        // A value inside the range clears the mark while it is typed.
        EXPECT_FALSE(NumberEditMarked(edit));
        frame->BtnOK->click();
        EXPECT_FALSE(dlg->isVisible());
        // Closing must come from accepting, not from a rejection.
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    }
}

namespace {

class PageRanges : public MainWindowFixture
{
};

} // namespace

// The run page and the piping page take what is typed key by key: a value
// beyond the field's range is not taken, and leaving the field says so and
// takes the value it had on entry again.
TEST_F(PageRanges, ValuesBeyondTheRangeAreRefusedWhenTheFieldIsLeft)
{
    Window().NewProject();
    W->Project()->LoadProfile()->SetLoadType(ltYearProfile);
    // Key presses and the Tab that leaves a field reach the edit's focus handling only when the
    // window is the active one.
    QApplication::setActiveWindow(W.get());
    // The model, run card and piping card are fetched once; each case then names the card and
    // field to use.
    TThermModel& model = *W->Project()->Model();
    TSimulationCard* run = W->SimulationCard();
    TPipingCard* piping = W->PipingCard();
    // Value reads the model back in the field's unit. Endtime / 86400 turns seconds into days,
    // DeltaTime / 60 turns seconds into minutes, and FluxFluid * 3600 turns m³/s into m³/h.
    const struct {
        const char* Name;
        TMainCard Card;
        QLineEdit* Edit;
        std::function<double()> Value;
        QString Taken;
        double TakenValue;
        QString Refused;
        QString Message;
    } cases[] = {
        {"duration of 1E308 days", mcMonitoring, run->EditDuration,
         [&] { return model.MainLoop()->TimeEngine().Endtime() / 86400; }, QStringLiteral("730"), 730,
         QStringLiteral("1E308"), Outside(QStringLiteral("Dauer [d]"), MinRunDays, MaxRunDays)},
        {"step of a year", mcMonitoring, run->EdtDeltaTime,
         [&] { return model.FieldModel()->DeltaTime() / 60; }, QStringLiteral("60"), 60,
         QStringLiteral("525600"),
         Outside(QStringLiteral("Δt Untergrundmodell [min]"), MinFieldStepMinutes, MaxFieldStepMinutes)},
        {"flow of 1E6 m³/h", mcPiping, piping->EditFlux, [&] { return model.FluxFluid() * 3600; },
         QStringLiteral("2,5"), 2.5, QStringLiteral("1E6"),
         Outside(QStringLiteral("Durchfluß [m³/h]"), MinFieldFlow, MaxFieldFlow)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The card that holds the field is shown and events are let through before the edit gets
        // the focus.
        W->SetActiveCard(c.Card);
        Settle();
        c.Edit->setFocus();
        // Everything is selected so the typed keys replace the old text instead of adding to it.
        c.Edit->selectAll();
        QTest::keyClicks(c.Edit, c.Taken);
        // Tab leaves the field, which is when the page takes the value.
        QTest::keyClick(c.Edit, Qt::Key_Tab);
        // Relative tolerance: for 730 days the read-back may differ by at most 7.3e-7.
        EXPECT_NEAR(c.Value(), c.TakenValue, 1e-9 * c.TakenValue);
        c.Edit->setFocus();
        c.Edit->selectAll();
        // The prompter is emptied right before the refused text, so the check below sees only the
        // message from leaving the field.
        ScriptedPrompter().Reset();
        QTest::keyClicks(c.Edit, c.Refused);
        EXPECT_TRUE(NumberEditMarked(c.Edit));
        QTest::keyClick(c.Edit, Qt::Key_Tab);
        // Events are let through so the message and the restored text are in place before they are
        // checked.
        Settle();
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        // On leaving, the field shows the value it had on entry again, unmarked, and the model
        // still holds the value taken before.
        EXPECT_EQ(c.Edit->text(), c.Taken);
        EXPECT_FALSE(NumberEditMarked(c.Edit));
        EXPECT_NEAR(c.Value(), c.TakenValue, 1e-9 * c.TakenValue);
    }
}
