// Values no simulation can run with, typed where they are typed: every dialog
// that takes a ground, probe, groundwater, heat-pump, isotherm or gauge number
// refuses them at OK with a German message naming the field, keeps the field
// focused and leaves the object it edits as it was.
#include <QLineEdit>
#include <QPushButton>

#include "ScriptedPrompter.h"
#include "gfx/Colors.h"
#include "model/base/ModelUI.h"
#include "model/fe/ParameterSet.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/settings/KPSettings.h"
#include "model/settings/ModelDefaults.h"
#include "ui/contours/ContoursDialog.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/dialogs/ToolsOptionsDlg.h"
#include "ui/groundwater/DlgGWFlow.h"
#include "ui/groundwater/GWGridDialogsUI.h"
#include "ui/heatpump/DlgHeatPump.h"
#include "ui/heatpump/DlgPointCorrd.h"
#include "ui/heatpump/HeatpumpDialogsUI.h"
#include "ui/mesh/DlgInitParams.h"
#include "ui/mesh/MeshDialogsUI.h"
#include "ui/params/DlgParameterSet.h"
#include "ui/params/ParameterSetDialogsUI.h"
#include "ui/probes/BHEDialogsUI.h"
#include "ui/probes/DlgBHE.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashScaling.h"

#include <QComboBox>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TOutcome {
    bool Open = false;     // still open after OK
    bool Focused = false;  // the refused field has the focus
};

// The next dialog of type D gets Text in the field Edit picks, then OK, then
// Cancel. A combo box's edit counts as focused when its combo is.
template <class D, class F>
void QueueRefusalIn(std::function<QLineEdit*(D&)> Edit, F* D::*Frame, const QString& Text, TOutcome& Out)
{
    // The handler is queued for the next dialog of type D that gets shown. Edit, Frame and Text
    // are copied into it, but Out is captured by reference, so the caller's TOutcome must outlive
    // the model call that shows the dialog.
    ScriptedPrompter().QueueShownDialog<D>([Edit, Frame, Text, &Out](D& d) {
        QLineEdit* edit = Edit(d);
        // The text goes in through setText, not as keystrokes, so OK is the first point where the
        // dialog can judge it.
        edit->setText(Text);
        (d.*Frame)->BtnOK->click();
        // Visibility is read between OK and Cancel; after Cancel the dialog is hidden whether or
        // not OK refused.
        Out.Open = d.isVisible();
        // The null test matters: with no focused widget and an edit without a focus proxy, nullptr
        // == nullptr would count as focused. For a combo's line edit the focus proxy check lets
        // the combo count as focused.
        Out.Focused = d.focusWidget() && (d.focusWidget() == edit || d.focusWidget() == edit->focusProxy());
        (d.*Frame)->BtnCancel->click();
    });
}

// Adapts the common case, a plain QLineEdit member and a TFrameOKCancel frame, to QueueRefusalIn.
// Frame types that differ, such as the isotherm dialog's frame, call QueueRefusalIn directly so
// that F can be deduced.
template <class D>
void QueueRefusal(QLineEdit* D::*Edit, TFrameOKCancel* D::*Frame, const QString& Text, TOutcome& Out)
{
    QueueRefusalIn<D>([Edit](D& d) { return d.*Edit; }, Frame, Text, Out);
}

class ImpossibleValues : public ::testing::Test
{
protected:
    // Program settings are reset and then reached once, and the prompter is emptied of queued
    // dialogs and recorded messages, so no case sees another test's state.
    void SetUp() override
    {
        ResetProgramSettings();
        ProgramSettings();
        ScriptedPrompter().Reset();
    }
    // The global settings and model defaults are restored after each test, because the cases
    // compare against globals such as DefaultLambda and DashHPMax.
    void TearDown() override
    {
        ResetProgramSettings();
        ResetModelDefaults();
    }

    // Each dialogs object is followed by a TModelUIScope that installs it for the fixture's
    // lifetime. Declaring the scope after its dialogs object means it is built after that object
    // and destroyed before it.
    TUIThermModelDialogs FModelDialogs;
    TModelUIScope<TThermModelDialogs> FModelScope{&FModelDialogs};
    TParameterSetDialogsUI FSetDialogs;
    TModelUIScope<TParameterSetDialogs> FSetScope{&FSetDialogs};
    TBHEDialogsUI FProbeDialogs;
    TModelUIScope<TBHEDialogs> FProbeScope{&FProbeDialogs};
    TUIGWGridDialogs FGWDialogs;
    TModelUIScope<TGWGridDialogs> FGWScope{&FGWDialogs};
    THeatpumpDialogsUI FHeatpumpDialogs;
    TModelUIScope<THeatpumpDialogs> FHeatpumpScope{&FHeatpumpDialogs};
};

} // namespace

TEST_F(ImpossibleValues, AreRefusedAtOKInEveryDialog)
{
    // Each object starts from known values, which the Unchanged checks compare against after the
    // refused OK.
    TThermModel model;
    TParameterSet set(QStringLiteral("Satz"), clRed);
    set.SetT(2.5);
    TBHE probe;
    probe.SetX(5);
    probe.SetY(7);
    probe.SetCasingLength(100);
    TGWGrid grid;
    grid.SetKF(2.5e-4);
    grid.SetGradient(0.005);
    grid.SetPorosity(0.2);
    grid.SetThickness(30);
    THeatpump hp(QStringLiteral("WP 10"), 35, 0.1, 4.6, 0.4, 10, -0.2, 9, -0.3, 14, 18);
    // Snapshot of the global defaults taken before any case runs. The options cases then check
    // that a refused OK left these globals alone.
    const double lambda = DefaultLambda, rhoCP = DefaultRhoCP;

    using TOptions = TToolsOptionsDlg;
    using TParams = TDlgInitalParams;
    using TSet = TDlgParameterSet;
    using TProbe = TDlgEditBHE;
    using TGW = TDialogGWFlow;
    using THP = TDlgHeatPump;
    using TDash = TFormDashScaling;
    // Its ImageSetupClick opens the gauge scaling dialog, which the last two cases script.
    TFormConceptAndValues gauges;
    // One row per refusal. Run queues the scripted dialog and starts the edit, Message is the
    // single prompt expected, and Unchanged checks the edited object afterwards.
    const struct {
        const char* Name;
        std::function<bool(TOutcome&)> Run;  // the model's edit; true when it took the dialog
        QString Message;
        // True when the object the dialog edits still holds its values from before the dialog.
        std::function<bool()> Unchanged;
    } cases[] = {
        {"options: λ = 1E308",
         [](TOutcome& O) {
             // "1E308" parses as a number, so it is refused by range and not as text that is no
             // number.
             QueueRefusal(&TOptions::EditLambda, &TOptions::Frame, QStringLiteral("1E308"), O);
             return ProgramSettings().Edit();
         },
         QStringLiteral("„Wärmeleitfähigkeit λ [W/m/K]“ muss zwischen 0,01 und 100 liegen."),
         [&] { return DefaultLambda == lambda; }},
        {"options: letters in ρ cp",
         [](TOutcome& O) {
             QueueRefusal(&TOptions::EditRhoCP, &TOptions::Frame, QStringLiteral("zwei"), O);
             return ProgramSettings().Edit();
         },
         QStringLiteral("Bitte für „vol. Wärmekapazität ρ cp [MJ/m³/K]“ eine Zahl eingeben."),
         [&] { return DefaultRhoCP == rhoCP; }},
        {"options: radial distance 0",
         [](TOutcome& O) {
             // The row has no value of its own to check, so its Unchanged check is always true;
             // only the open dialog, the focus and the message are tested.
             QueueRefusal(&TOptions::EdtRadialR, &TOptions::Frame, QStringLiteral("0"), O);
             return ProgramSettings().Edit();
         },
         QStringLiteral("„Abstand der Gitterpunkte um EWS [m]“ muss zwischen 0,01 und 100 liegen."),
         [] { return true; }},
        {"model parameters: λ = -1",
         [&](TOutcome& O) {
             QueueRefusal(&TParams::EdtLambda, &TParams::FrameOKCancel1, QStringLiteral("-1"), O);
             return model.GridParamsDlg();
         },
         QStringLiteral("„Wärmeleitfähigkeit W/m/K“ muss zwischen 0,01 und 100 liegen."),
         [&] { return model.DefLambda() == DefaultLambda; }},
        {"model parameters: ρ cp = 0",
         [&](TOutcome& O) {
             QueueRefusal(&TParams::EdtRhoCP, &TParams::FrameOKCancel1, QStringLiteral("0"), O);
             return model.GridParamsDlg();
         },
         QStringLiteral("„vol. Wärmekapazität MJ/m³/K“ muss zwischen 0,1 und 20 liegen."),
         [&] { return model.DefRhoCP() == DefaultRhoCP; }},
        {"model parameters: scale factor 0,5",
         [&](TOutcome& O) {
             // The dialog reads the German decimal comma, so "0,5" is 0.5, which is below the
             // minimum of 1.
             QueueRefusal(&TParams::EdtScaleFactorInner, &TParams::FrameOKCancel1, QStringLiteral("0,5"), O);
             return model.GridParamsDlg();
         },
         QStringLiteral("„Skalierungsfaktor innerer Bereich“ muss zwischen 1 und 100 liegen."),
         [&] { return model.GridScaleFactor() == DefaultGridScaleFactor; }},
        {"parameter set: λ = 1E308",
         [&](TOutcome& O) {
             QueueRefusal(&TSet::EdtLambda, &TSet::FrameOKCancel1, QStringLiteral("1E308"), O);
             return set.Edit();
         },
         QStringLiteral("„Wärmeleitfähigkeit W/(m K)“ muss zwischen 0,01 und 100 liegen."),
         [&] { return set.T() == 2.5; }},
        {"parameter set: thickness 0",
         [&](TOutcome& O) {
             // The set's thickness was never given, so it must still be NaN after the refused OK.
             QueueRefusal(&TSet::EdtThickness, &TSet::FrameOKCancel1, QStringLiteral("0"), O);
             return set.Edit();
         },
         QStringLiteral("„Mächtigkeit m“ muss zwischen 0,1 und 100000 liegen."),
         [&] { return std::isnan(set.Thickness()); }},
        {"probe: empty X",
         [&](TOutcome& O) {
             // The probe dialog's frame member is RzDialogButtons1. QString() makes the field
             // empty.
             QueueRefusal(&TProbe::EdtX, &TProbe::RzDialogButtons1, QString(), O);
             return probe.Edit();
         },
         QStringLiteral("Bitte für „X [m]“ eine Zahl eingeben."), [&] { return probe.X() == 5; }},
        {"probe: empty RB",
         [&](TOutcome& O) {
             QueueRefusal(&TProbe::EdtRB, &TProbe::RzDialogButtons1, QString(), O);
             return probe.Edit();
         },
         QStringLiteral("Bitte für „RB [m·K/W]“ eine Zahl eingeben."), [&] { return probe.RB() == 0.1; }},
        {"probe: empty length",
         [&](TOutcome& O) {
             // A single space is refused with the same message as an empty field.
             QueueRefusal(&TProbe::EdtDepth, &TProbe::RzDialogButtons1, QStringLiteral(" "), O);
             return probe.Edit();
         },
         QStringLiteral("Bitte für „Länge [m]“ eine Zahl eingeben."),
         [&] { return probe.CasingLength() == 100; }},
        {"probe: length 1E308",
         [&](TOutcome& O) {
             QueueRefusal(&TProbe::EdtDepth, &TProbe::RzDialogButtons1, QStringLiteral("1E308"), O);
             return probe.Edit();
         },
         QStringLiteral("„Länge [m]“ muss zwischen 1 und 5000 liegen."),
         [&] { return probe.CasingLength() == 100; }},
        {"groundwater: porosity 1,5",
         [&](TOutcome& O) {
             QueueRefusal(&TGW::EdtPorosity, &TGW::FrameOKCancel1, QStringLiteral("1,5"), O);
             return grid.Edit();
         },
         QStringLiteral("„Porosität“ muss größer als 0 und höchstens 1 sein."),
         [&] { return grid.Porosity() == 0.2; }},
        {"groundwater: negative conductivity",
         [&](TOutcome& O) {
             QueueRefusal(&TGW::EdtKf, &TGW::FrameOKCancel1, QStringLiteral("-1E-4"), O);
             return grid.Edit();
         },
         QStringLiteral("„Durchlässigkeitsbeiwert Kf m/s“ muss zwischen 0 und 1 liegen."),
         [&] { return grid.KF() == 2.5e-4; }},
        {"heat pump: letters in a coefficient",
         [&](TOutcome& O) {
             QueueRefusal(&THP::EdtCOPA, &THP::FrameOKCancel1, QStringLiteral("keine Zahl"), O);
             // hp.Edit returns a modal result rather than a bool, so the row turns it into true
             // only for mrOk.
             return hp.Edit() == THeatpumpDialogs::mrOk;
         },
         QStringLiteral("Bitte für „A Leistungszahl (Heizbetrieb)“ eine Zahl eingeben."),
         [&] { return hp.COP()->A() == 0.1; }},
        {"isotherms: letters as the minimum",
         [&](TOutcome& O) {
             // The isotherm fields are editable combos, so the line edit inside the combo is
             // filled. Its focus proxy lets the combo count as focused.
             QueueRefusalIn<TContoursDlg>([](TContoursDlg& d) { return d.ComboZMin->lineEdit(); },
                                          &TContoursDlg::FrameOKCancelHelp1, QStringLiteral("kalt"), O);
             return model.ContoursEdit();
         },
         QStringLiteral("Bitte für „Minimum“ eine Zahl oder „Auto“ eingeben."),
         [&] { return model.ContourMap()->ZAutoMin(); }},
        {"isotherms: spacing 0",
         [&](TOutcome& O) {
             // "0,0" reads as a spacing of zero.
             QueueRefusalIn<TContoursDlg>([](TContoursDlg& d) { return d.ComboZDelta->lineEdit(); },
                                          &TContoursDlg::FrameOKCancelHelp1, QStringLiteral("0,0"), O);
             return model.ContoursEdit();
         },
         QStringLiteral("„Abstand“ muss zwischen 0,01 und 2000 liegen."),
         [&] { return model.ContourMap()->ZAutoDist(); }},
        {"isotherms: maximum below the minimum",
         [&](TOutcome& O) {
             // A cross-field check: 12.5 and 8 are each valid alone, and only their order is
             // refused. The focus is therefore expected on ComboZMax itself. Both combos start at
             // "Auto", so Unchanged checks that both stay automatic.
             ScriptedPrompter().QueueShownDialog<TContoursDlg>([&O](TContoursDlg& d) {
                 d.ComboZMin->setCurrentText(QStringLiteral("12.5"));
                 d.ComboZMax->setCurrentText(QStringLiteral("8"));
                 d.FrameOKCancelHelp1->BtnOK->click();
                 O.Open = d.isVisible();
                 O.Focused = d.focusWidget() == d.ComboZMax;
                 d.FrameOKCancelHelp1->BtnCancel->click();
             });
             return model.ContoursEdit();
         },
         QStringLiteral("„Maximum“ muss größer als „Minimum“ sein."),
         [&] { return model.ContourMap()->ZAutoMin() && model.ContourMap()->ZAutoMax(); }},
        {"gauge scaling: letters as the power maximum",
         [&](TOutcome& O) {
             QueueRefusal(&TDash::MaxHP, &TDash::FrameOKCancel1, QStringLiteral("viel"), O);
             // ImageSetupClick returns nothing, so acceptance is judged by whether DashHPMax moved
             // off 20. That is the value the Unchanged check expects to remain.
             gauges.ImageSetupClick();
             return DashHPMax != 20;
         },
         QStringLiteral("Bitte für „Wärmepumpe Leistung, Max [kW]“ eine Zahl eingeben."),
         [&] { return DashHPMax == 20; }},
        {"gauge scaling: no segments",
         [&](TOutcome& O) {
             // "0" segments is below the integer range that starts at 1.
             QueueRefusal(&TDash::SecElec, &TDash::FrameOKCancel1, QStringLiteral("0"), O);
             gauges.ImageSetupClick();
             return DashElecSeg != 10;
         },
         QStringLiteral("„Elektrische Leistung, Segmente“ muss eine ganze Zahl von 1 bis 1000 sein."),
         [&] { return DashElecSeg == 10; }},
    };
    // Each case starts with an empty prompter and a fresh TOutcome, so Messages holds only this
    // case's prompts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        TOutcome out;
        // The edit must report not taken, because the Cancel clicked after the refusal is what
        // ends the dialog.
        EXPECT_FALSE(c.Run(out));
        EXPECT_TRUE(out.Open);
        EXPECT_TRUE(out.Focused);
        // Exactly one prompt is expected, with the exact wording.
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        EXPECT_TRUE(c.Unchanged());
    }
}

TEST_F(ImpossibleValues, TwoPointsAtOneTemperatureAreToldNotDropped)
{
    // Texts fill P1X, P1Y, P2X and P2Y in that order, so every row needs four entries. Focus names
    // the field expected to hold the focus after OK.
    const struct {
        const char* Name;
        QStringList Texts;
        QString Message;
        QLineEdit* TDlgPointCorrd::*Focus;
    } cases[] = {
        {"equal temperatures",
         {QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
         QStringLiteral("Die beiden Punkte haben dieselbe Soleeintrittstemperatur; durch sie lässt sich keine "
                        "Kennlinie legen."),
         &TDlgPointCorrd::EdtP2X},
        {"letters",
         {QStringLiteral("abc"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
         QStringLiteral("Bitte für „Soleeintrittstemperatur von Punkt 1“ eine Zahl eingeben."),
         &TDlgPointCorrd::EdtP1X},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        // A new dialog per case, shown directly without a model, so no text or focus carries over
        // between cases.
        TDlgPointCorrd dlg;
        dlg.show();
        QLineEdit* edits[] = {dlg.EdtP1X, dlg.EdtP1Y, dlg.EdtP2X, dlg.EdtP2Y};
        // In the first row both X fields read 5. The pair is refused as a whole, and the focus
        // lands on the second point's X.
        for (int i = 0; i < 4; ++i) edits[i]->setText(c.Texts[i]);
        dlg.FrameOKCancel1->BtnOK->click();
        // After the refusal the dialog must still be open.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.*c.Focus);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
    }
}
