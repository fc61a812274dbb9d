// The model-parameter dialog as the thermal model drives it: the values shown,
// the built-in defaults, OK refused for values the mesh cannot be built
// from, nothing taken on Cancel.
#include <QLineEdit>
#include <QPushButton>

#include "ScriptedPrompter.h"
#include "model/model/MainModelObj.h"
#include "model/settings/ModelDefaults.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/mesh/DlgInitParams.h"
#include "ui/mesh/MeshDialogsUI.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class InitalParamsDlg : public ::testing::Test
{
protected:
    // Clears queued dialogs and recorded messages before each test.
    void SetUp() override { ScriptedPrompter().Reset(); }
    // One test sets the global DefaultLambda, so the defaults are restored for later tests.
    void TearDown() override { ResetModelDefaults(); }

    // The model's parameter dialog with Work acting on the shown dialog.
    bool Edit(const std::function<void(TDlgInitalParams&)>& Work)
    {
        ScriptedPrompter().QueueShownDialog<TDlgInitalParams>(Work);
        return Model.GridParamsDlg();
    }

    // The dialogs object comes first, so the scope that installs it for Model's GridParamsDlg is
    // built after it and destroyed before it.
    TUIThermModelDialogs Dialogs;
    TModelUIScope<TThermModelDialogs> Scope{&Dialogs};
    TThermModel Model;
};

TEST_F(InitalParamsDlg, ShowsTheModelsValuesAndTakesTheEditsOnOK)
{
    // Values the dialog must show when it opens, as a check that it reads from the model.
    Model.SetDefLambda(3.1);
    Model.SetGridInnerArea(7.5);
    QString lambda, inner;
    ASSERT_TRUE(Edit([&](TDlgInitalParams& d) {
        lambda = d.EdtLambda->text();
        inner = d.EdtMaxInnerArea->text();
        d.EdtThickness->setText(QStringLiteral("150,5"));
        d.EdtMinDistance->setText(QStringLiteral("40"));
        d.FrameOKCancel1->BtnOK->click();
    }));
    // Values are shown with a German decimal comma, so 3.1 appears as "3,1".
    EXPECT_EQ(lambda, QStringLiteral("3,1"));
    EXPECT_EQ(inner, QStringLiteral("7,5"));
    EXPECT_DOUBLE_EQ(Model.DefThickness(), 150.5);
    // The minimum-distance field is stored as the model's GridDeltaBorder.
    EXPECT_DOUBLE_EQ(Model.GridDeltaBorder(), 40);
    // A field left untouched keeps the model's value through OK.
    EXPECT_DOUBLE_EQ(Model.DefLambda(), 3.1);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}

TEST_F(InitalParamsDlg, DefaultValuesAreWrittenInGermanAndTakenOnlyOnOK)
{
    // The global default differs from the model's own value of 3, so the fields show whether the
    // default button reads the global or the model.
    DefaultLambda = 2.4;
    Model.SetDefLambda(3);
    Model.SetDefAlphaSurface(5);
    QStringList shown;
    EXPECT_FALSE(Edit([&](TDlgInitalParams& d) {
        d.BtnDefaultValues->click();
        // The order of the fields here fixes the order of the expected texts below.
        for (QLineEdit* e :
             {d.EdtLambda, d.EdtRhoCP, d.EdtThickness, d.EdtAirTemperature, d.EdtAlpha, d.EdtQEarth, d.EdtFA,
              d.EdtMaxInnerArea, d.EdtMaxOuterArea, d.EdtScaleFactorInner, d.EdtMinDistance})
            shown << e->text();
        d.FrameOKCancel1->BtnCancel->click();
    }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2,4"), QStringLiteral("2,5"), QStringLiteral("100"),
                                  QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0,05"),
                                  QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("50"),
                                  QStringLiteral("3"), QStringLiteral("50")}));
    // Cancel after pressing the default button leaves the model with 3 and 5.
    EXPECT_DOUBLE_EQ(Model.DefLambda(), 3);
    EXPECT_DOUBLE_EQ(Model.DefAlphaSurface(), 5);

    // Default button followed by OK: now the model takes the defaults, 2.4 and 0.
    ASSERT_TRUE(Edit([&](TDlgInitalParams& d) {
        d.BtnDefaultValues->click();
        d.FrameOKCancel1->BtnOK->click();
    }));
    EXPECT_DOUBLE_EQ(Model.DefLambda(), 2.4);
    EXPECT_DOUBLE_EQ(Model.DefAlphaSurface(), 0);
}

TEST_F(InitalParamsDlg, OKIsRefusedUntilEveryValueCanBeTaken)
{
    const struct {
        const char* Name;
        QLineEdit* TDlgInitalParams::*Edit;
        QString Text;
        QString Message;
    } cases[] = {
        {"thickness 0", &TDlgInitalParams::EdtThickness, QStringLiteral("0"),
         QStringLiteral("„Mächtigkeit m“ muss zwischen 0,1 und 100000 liegen.")},
        {"negative thickness", &TDlgInitalParams::EdtThickness, QStringLiteral("-5"),
         QStringLiteral("„Mächtigkeit m“ muss zwischen 0,1 und 100000 liegen.")},
        // Values the model refuses at "Erzeugen" and at run start are refused
        // here, where they are typed.
        {"heat capacity of no ground", &TDlgInitalParams::EdtRhoCP, QStringLiteral("25"),
         QStringLiteral("„vol. Wärmekapazität MJ/m³/K“ muss zwischen 0,1 und 20 liegen.")},
        {"inner area 1E308", &TDlgInitalParams::EdtMaxInnerArea, QStringLiteral("1E308"),
         QStringLiteral("„Innerer Bereich: Max. Elementfläche [m²]“ muss zwischen 0,01 und 10000 liegen.")},
        {"scale factor 101", &TDlgInitalParams::EdtScaleFactorInner, QStringLiteral("101"),
         QStringLiteral("„Skalierungsfaktor innerer Bereich“ muss zwischen 1 und 100 liegen.")},
        {"lambda no number", &TDlgInitalParams::EdtLambda, QStringLiteral("abc"),
         QStringLiteral("Bitte für „Wärmeleitfähigkeit W/m/K“ eine Zahl eingeben.")},
        {"empty inner area", &TDlgInitalParams::EdtMaxInnerArea, QString(),
         QStringLiteral("Bitte für „Innerer Bereich: Max. Elementfläche [m²]“ eine Zahl eingeben.")},
        {"outer area 0", &TDlgInitalParams::EdtMaxOuterArea, QStringLiteral("0"),
         QStringLiteral("„Äußerer Bereich: Max. Elementfläche [m²]“ muss zwischen 0,01 und 1000000 liegen.")},
        {"initial temperature with two separators", &TDlgInitalParams::EdtFA, QStringLiteral("1,2,3"),
         QStringLiteral("Bitte für „Temperatur bei t=0 [°C]“ eine Zahl eingeben.")},
        {"air temperature infinite", &TDlgInitalParams::EdtAirTemperature, QStringLiteral("1e400"),
         QStringLiteral("Bitte für „Lufttemperatur °C“ eine Zahl eingeben.")},
        {"negative heat-transfer coefficient", &TDlgInitalParams::EdtAlpha, QStringLiteral("-1"),
         QStringLiteral("„Wärmeübergangskoeffizient W/m²/K“ muss zwischen 0 und 10000 liegen.")},
        // Taken here, 1E308 as the conductivity meshed and was refused only
        // by "Run" as "keine gültige Zahl".
        {"lambda 1E308", &TDlgInitalParams::EdtLambda, QStringLiteral("1E308"),
         QStringLiteral("„Wärmeleitfähigkeit W/m/K“ muss zwischen 0,01 und 100 liegen.")},
        {"lambda 0", &TDlgInitalParams::EdtLambda, QStringLiteral("0"),
         QStringLiteral("„Wärmeleitfähigkeit W/m/K“ muss zwischen 0,01 und 100 liegen.")},
        {"geothermal flow 1E308", &TDlgInitalParams::EdtQEarth, QStringLiteral("1E308"),
         QStringLiteral("„geotherm. Wärmestrom W/m²“ muss zwischen -1000 und 1000 liegen.")},
        {"initial temperature 1E308", &TDlgInitalParams::EdtFA, QStringLiteral("1E308"),
         QStringLiteral("„Temperatur bei t=0 [°C]“ muss zwischen -100 und 100 liegen.")},
        {"no border", &TDlgInitalParams::EdtMinDistance, QStringLiteral("0"),
         QStringLiteral(
             "„Mindestabstand \"Bounding Box\" innen/außen [m]“ muss zwischen 0,01 und 10000 liegen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        // Each case starts from a lambda of 2 and a thickness of 100, with rhoCP snapshotted, so a
        // partial assignment would show.
        Model.SetDefLambda(2);
        Model.SetDefThickness(100);
        const double rhoCP = Model.DefRhoCP();
        bool stayedOpen = false, focused = false;
        EXPECT_FALSE(Edit([&](TDlgInitalParams& d) {
            // A valid rhoCP is typed in first, so only the case's own field is wrong. In the
            // heat-capacity row that same field is then overwritten with 25.
            d.EdtRhoCP->setText(QStringLiteral("3"));
            (d.*c.Edit)->setText(c.Text);
            d.FrameOKCancel1->BtnOK->click();
            stayedOpen = d.isVisible();
            focused = d.focusWidget() == d.*c.Edit;
            d.FrameOKCancel1->BtnCancel->click();
        }));
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(focused);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        // The valid "3" typed into rhoCP must not be taken either: the refusal discards the whole
        // dialog, not just the bad field.
        EXPECT_DOUBLE_EQ(Model.DefRhoCP(), rhoCP); // nothing assigned
        EXPECT_DOUBLE_EQ(Model.DefThickness(), 100);
    }
}

// The first OK is refused and leaves the dialog open. Correcting the field and pressing OK again
// is taken, so the model holds 80 and exactly one message was shown.
TEST_F(InitalParamsDlg, ABadValueCorrectedThenOKIsTaken)
{
    ASSERT_TRUE(Edit([&](TDlgInitalParams& d) {
        d.EdtThickness->setText(QStringLiteral("0"));
        d.FrameOKCancel1->BtnOK->click();
        d.EdtThickness->setText(QStringLiteral("80"));
        d.FrameOKCancel1->BtnOK->click();
    }));
    EXPECT_DOUBLE_EQ(Model.DefThickness(), 80);
    EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
}

} // namespace
