// The heat-pump dialog as the heat pump drives it: the line texts, the
// coefficients from two points, and the live line of each chart.
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "ScriptedPrompter.h"
#include "chart/MVChart.h"
#include "chart/MVPaintBox.h"
#include "model/base/ModelUI.h"
#include "model/loads/HeatpumpLines.h"
#include "model/loads/HeatpumpObj.h"
#include "tests/model/TestLocale.h"
#include "ui/common/NumberEdit.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/heatpump/CharlineText.h"
#include "ui/heatpump/DlgHeatPump.h"
#include "ui/heatpump/DlgPointCorrd.h"
#include "ui/heatpump/HeatpumpDialogsUI.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each call builds a new heat pump with the same values, so a test can edit one copy and then
// check it against a freshly built one through Match.
THeatpump ExampleHeatpump()
{
    // COP 0,1×ϑ+4,6, heating power 0,4×ϑ+10, cooling COP −0,2×ϑ+9, cooling power −0,3×ϑ+14.
    return THeatpump(QStringLiteral("WP 10"), 35, 0.1, 4.6, 0.4, 10, -0.2, 9, -0.3, 14, 18);
}

// Pixels of the characteristic line's colour ($701919) in the painted chart.
int LinePixels(TMVChart* Chart)
{
    // grab() renders the paint box as it looks now, so the count follows text typed into the edits
    // since the dialog was shown.
    const QImage image = Chart->PaintBox()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0x19, 0x19, 0x70)) ++n;
    return n;
}

// Clicking OK runs the dialog's own acceptance check, so result() is Accepted only if that check
// let the dialog close; callers return it as the dialog's answer.
int ClickOK(QDialog& D, TFrameOKCancel* Frame)
{
    Frame->BtnOK->click();
    return D.result();
}

} // namespace

// Each case is checked twice: once in the test's default German locale and once inside a C-locale
// scope. Only the decimal separator changes between the two, and the sign handling stays the same.
TEST(CharlineText, SignAwareInGermanAndCLocales)
{
    // A NaN in either coefficient must give an empty text, not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        double A, B;
        const char16_t* German;
        const char16_t* C;
    } cases[] = {
        {0.1, 4.6, u"4,60+0,10×ϑ", u"4.60+0.10×ϑ"},     // heating line as given
        {-0.2, 9, u"9,00-0,20×ϑ", u"9.00-0.20×ϑ"},      // cooling line as given
        {-0.1, 4.6, u"4,60-0,10×ϑ", u"4.60-0.10×ϑ"},    // falling heating line: no "+-"
        {0.2, 9, u"9,00+0,20×ϑ", u"9.00+0.20×ϑ"},       // rising cooling line: a sign between
        {-0.001, -1.5, u"-1,50+0,00×ϑ", u"-1.50+0.00×ϑ"}, // a slope rounding to zero has no minus
        {nan, 4.6, u"", u""},
        {0.1, nan, u"", u""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CharlineText(c.A, c.B), QString::fromUtf16(c.German)) << c.A << " " << c.B;
        // The scope ends with each loop pass, so the next case's German check runs in the default
        // locale again.
        TLocaleScope scope{QLocale::c()};
        EXPECT_EQ(CharlineText(c.A, c.B), QString::fromUtf16(c.C)) << c.A << " " << c.B;
    }
}

// SetUp empties the prompter queue before each test, and FScope registers FDialogs, so
// THeatpump::Edit opens the real TDlgHeatPump. Its modal run is then answered by the queued
// callbacks.
class HeatPumpDlg : public ::testing::Test {
protected:
    void SetUp() override { ScriptedPrompter().Reset(); }

    // The heat pump's Edit with Work acting on the shown dialog.
    int Edit(THeatpump& Heatpump, const std::function<int(TDlgHeatPump&)>& Work)
    {
        // The callback runs when the dialog is shown, and its return value becomes the dialog's
        // result. A dialog of another type fails the test and counts as rejected.
        ScriptedPrompter().QueueDialog([&](QDialog& d) {
            auto* dlg = dynamic_cast<TDlgHeatPump*>(&d);
            EXPECT_NE(dlg, nullptr);
            return dlg ? Work(*dlg) : int(QDialog::Rejected);
        });
        // Edit returns THeatpumpDialogs codes (mrOk, mrCancel), not QDialog codes, and the tests
        // compare against those.
        return Heatpump.Edit();
    }

    // Queues the point dialog's answer: the four texts, then OK or Cancel.
    static void QueuePoints(const QStringList& Texts, bool Ok)
    {
        // Texts is captured by value because the callback runs later, when a button in the
        // heat-pump dialog opens the point dialog.
        ScriptedPrompter().QueueDialog([Texts, Ok](QDialog& d) {
            auto* dlg = dynamic_cast<TDlgPointCorrd*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(QDialog::Rejected);
            // Texts must hold four entries, in the order P1X, P1Y, P2X, P2Y.
            dlg->EdtP1X->setText(Texts[0]);
            dlg->EdtP1Y->setText(Texts[1]);
            dlg->EdtP2X->setText(Texts[2]);
            dlg->EdtP2Y->setText(Texts[3]);
            if (!Ok) {
                // Cancel closes the dialog without the OK check, so the points are never read.
                dlg->FrameOKCancel1->BtnCancel->click();
                return dlg->result();
            }
            return ClickOK(*dlg, dlg->FrameOKCancel1);
        });
    }

    // FDialogs is declared before FScope, so it is built first and destroyed last, and it outlives
    // the scope that refers to it.
    THeatpumpDialogsUI FDialogs;
    TModelUIScope<THeatpumpDialogs> FScope{&FDialogs};
};

TEST_F(HeatPumpDlg, ShowsTheHeatpumpAndTakesTheEditedValuesOnOK)
{
    THeatpump hp = ExampleHeatpump();
    // The texts are read inside the callback while the dialog is open, and compared only after
    // Edit has returned.
    QString shownName, shownCOPA, shownCoolCOPA, shownCoolWater;
    EXPECT_EQ(Edit(hp,
                   [&](TDlgHeatPump& d) {
                       shownName = d.EdtName->text();
                       shownCOPA = d.EdtCOPA->text();
                       shownCoolCOPA = d.EdtCoolCOPA->text();
                       shownCoolWater = d.EdtCoolWaterTemp->text();
                       d.EdtName->setText(QStringLiteral("WP 12"));
                       d.EdtPowerB->setText(QStringLiteral("12,5"));
                       d.EdtCOPA->setText(QStringLiteral("0.1"));  // a decimal point is understood too
                       return ClickOK(d, d.FrameOKCancel1);
                   }),
              THeatpumpDialogs::mrOk);
    EXPECT_EQ(shownName, QStringLiteral("WP 10"));
    // The edits show the stored coefficients as plain German numbers (0,1 and -0,2), not in the
    // two-decimal line text of CharlineText.
    EXPECT_EQ(shownCOPA, QStringLiteral("0,1"));
    EXPECT_EQ(shownCoolCOPA, QStringLiteral("-0,2"));
    EXPECT_EQ(shownCoolWater, QStringLiteral("18"));
    EXPECT_EQ(hp.Name(), QStringLiteral("WP 12"));
    EXPECT_DOUBLE_EQ(hp.HeatPower()->B(), 12.5);
    EXPECT_DOUBLE_EQ(hp.COP()->A(), 0.1);
}

TEST_F(HeatPumpDlg, CancelChangesNothing)
{
    THeatpump hp = ExampleHeatpump();
    EXPECT_EQ(Edit(hp,
                   [](TDlgHeatPump& d) {
                       d.EdtName->setText(QStringLiteral("anders"));
                       d.FrameOKCancel1->BtnCancel->click();
                       return d.result();
                   }),
              THeatpumpDialogs::mrCancel);
    const THeatpump original = ExampleHeatpump();
    // Match against a freshly built heat pump shows that the name typed before Cancel never
    // reached hp.
    EXPECT_TRUE(hp.Match(&original));
}

// The points (0, 4,6) and (10, 5,6) give a slope of (5,6 − 4,6) / (10 − 0) = 0,1 and an intercept
// of 4,6 − 0,1 × 0 = 4,6.
TEST_F(HeatPumpDlg, TwoPointsGiveTheCoefficients)
{
    // Only the heating COP is empty (0 is no coefficient of performance).
    THeatpump hp(QStringLiteral("leer"), 35, 0, 0, 0, 10, -0.2, 9, -0.3, 14, 18);
    QString a, b;
    // The point dialog's answer is queued behind the heat-pump dialog's.
    ScriptedPrompter().QueueDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgHeatPump&>(d);
        // The click opens the point dialog and returns after it closes, so EdtCOPA and EdtCOPB
        // already hold the computed coefficients when they are read.
        dlg.BtnCalCOPCoef->click();
        a = dlg.EdtCOPA->text();
        b = dlg.EdtCOPB->text();
        return ClickOK(dlg, dlg.FrameOKCancel1);
    });
    QueuePoints({QStringLiteral("0"), QStringLiteral("4,6"), QStringLiteral("10"), QStringLiteral("5,6")}, true);
    EXPECT_EQ(hp.Edit(), THeatpumpDialogs::mrOk);
    EXPECT_EQ(a, QStringLiteral("0,1"));
    EXPECT_EQ(b, QStringLiteral("4,6"));
    // NEAR rather than exact equality, since the slope comes from a division.
    EXPECT_NEAR(hp.COP()->A(), 0.1, 1e-12);
    EXPECT_NEAR(hp.COP()->B(), 4.6, 1e-12);
    // No answer is left over, which shows that both queued dialogs were opened.
    EXPECT_EQ(ScriptedPrompter().Unanswered(), 0);
}

// Equal temperatures would divide by zero, and "abc" parses to no number. Both are answered with
// OK and must give one message. Cancel must give none, and the edits keep -0,3 and 14 in all three
// cases.
TEST_F(HeatPumpDlg, PointsThatFixNoLineKeepTheCoefficientsAndSaySo)
{
    struct TCase {
        const char* What;
        QStringList Texts;
        bool Ok;
    } cases[] = {
        {"equal temperatures", {QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
         true},
        {"no number", {QStringLiteral("abc"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}, true},
        {"cancelled", {QStringLiteral("0"), QStringLiteral("4,6"), QStringLiteral("10"), QStringLiteral("5,6")},
         false},
    };
    for (const TCase& c : cases) {
        // The dialog is built here directly rather than through THeatpump::Edit and is never
        // shown. The button still opens the point dialog through the prompter.
        TDlgHeatPump dlg;
        dlg.EdtCoolPowerA->setText(QStringLiteral("-0,3"));
        dlg.EdtCoolPowerB->setText(QStringLiteral("14"));
        // Resetting the prompter in each case makes the message count cover only that case.
        ScriptedPrompter().Reset();
        QueuePoints(c.Texts, c.Ok);
        dlg.BtnCoolPowerCalc->click();
        EXPECT_EQ(dlg.EdtCoolPowerA->text(), QStringLiteral("-0,3")) << c.What;
        EXPECT_EQ(dlg.EdtCoolPowerB->text(), QStringLiteral("14")) << c.What;
        EXPECT_EQ(ScriptedPrompter().Messages().size(), c.Ok ? 1 : 0) << c.What;
        EXPECT_EQ(ScriptedPrompter().Unanswered(), 0) << c.What;
    }
}

TEST_F(HeatPumpDlg, EachChartDrawsItsLineOnlyForNumbers)
{
    std::array<ChartTypes::TDblPoint, 2> p;
    // The line is evaluated at ϑ = −5 and ϑ = 25: 0,1 × (−5) + 4,6 = 4,1 and 0,1 × 25 + 4,6 = 7,1.
    ASSERT_TRUE(TDlgHeatPump::CharacteristicLinePoints(QStringLiteral("0,1"), QStringLiteral("4,6"), p));
    EXPECT_DOUBLE_EQ(p[0].x, -5);
    EXPECT_DOUBLE_EQ(p[0].y, 4.1);
    EXPECT_DOUBLE_EQ(p[1].x, 25);
    EXPECT_DOUBLE_EQ(p[1].y, 7.1);
    // The function gives false when either text is not a number, and an empty text counts as not a
    // number.
    EXPECT_FALSE(TDlgHeatPump::CharacteristicLinePoints(QStringLiteral("abc"), QStringLiteral("4,6"), p));
    EXPECT_FALSE(TDlgHeatPump::CharacteristicLinePoints(QStringLiteral("0,1"), QString(), p));

    TDlgHeatPump dlg;
    THeatpumpEditData data;
    data.COPA = QStringLiteral("0,1");
    data.COPB = QStringLiteral("4,6");
    data.PowerA = QStringLiteral("abc");
    data.PowerB = QStringLiteral("10");
    // PowerA holds "abc", so the power chart gets no line while the COP chart gets one.
    dlg.SetData(data);
    dlg.show();
    EXPECT_GT(LinePixels(dlg.ChartCOP), 0);
    EXPECT_EQ(LinePixels(dlg.ChartPower), 0);  // and no message either
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    // Typing a number draws the line at the next paint.
    dlg.EdtPowerA->setText(QStringLiteral("0,4"));
    EXPECT_GT(LinePixels(dlg.ChartPower), 0);
    // Showing the dialog again fits the charts to their windows.
    dlg.hide();
    dlg.resize(1000, 800);
    dlg.show();
    // The width is shrunk after the show, so the check at the end measures the fit done by the
    // later show.
    dlg.ChartCOP->SetChartWidth(10);
    dlg.hide();
    dlg.show();
    EXPECT_GT(dlg.ChartCOP->ChartWidth(), 500);  // 0.1 mm: the chart spans its window again
}

// A static line gives its B at every temperature: its chart shows that,
// not the slope its A would give.
TEST_F(HeatPumpDlg, AStaticLineIsDrawnAtItsValue)
{
    THeatpumpEditData level;
    level.COPA = QStringLiteral("0");
    level.COPB = QStringLiteral("4");
    // Both lines give 4 at every temperature. The static one ignores its slope of 5, so the two
    // charts must paint identical images.
    THeatpumpEditData fixed = level;
    fixed.COPA = QStringLiteral("5");
    fixed.COPStatic = true;
    TDlgHeatPump a, b;
    a.SetData(level);
    b.SetData(fixed);
    a.show();
    b.show();
    EXPECT_GT(LinePixels(a.ChartCOP), 0);
    EXPECT_EQ(a.ChartCOP->PaintBox()->grab().toImage(), b.ChartCOP->PaintBox()->grab().toImage());
}

// Each coefficient within its range, the line between them not: refused at
// OK with the line named and where it fails over the charts' span (heating
// −10 to 30 °C, cooling 0 to 30 °C), figured by hand.
TEST_F(HeatPumpDlg, LinesThatFallBelowACOPOfOneOrToAPowerOfZeroAreRefused)
{
    const struct {
        const char* Case;
        // Pointers to members let one table drive any of the four coefficient edit pairs of the
        // dialog.
        QLineEdit* TDlgHeatPump::*A;
        QLineEdit* TDlgHeatPump::*B;
        QString TextA, TextB, Message;
    } cases[] = {
        {"COP 1 − 1·ϑ", &TDlgHeatPump::EdtCOPA, &TDlgHeatPump::EdtCOPB, QStringLiteral("-1"),
         QStringLiteral("1"),
         QStringLiteral(
             "Die Kennlinie „Leistungszahl (Heizbetrieb)“ ergibt bei 30 °C den Wert -29: die "
             "Leistungszahl muss bei jeder Fluidtemperatur von -10 °C bis 30 °C mindestens 1 sein.")},
        {"power 0 + 0,35·ϑ", &TDlgHeatPump::EdtPowerA, &TDlgHeatPump::EdtPowerB, QStringLiteral("0,35"),
         QStringLiteral("0"),
         QStringLiteral(
             "Die Kennlinie „Leistung (Heizbetrieb)“ ergibt bei -10 °C den Wert -3,5: die Leistung "
             "muss bei jeder Fluidtemperatur von -10 °C bis 30 °C größer als 0 sein.")},
        {"cooling COP -0,5 at 30 °C", &TDlgHeatPump::EdtCoolCOPA, &TDlgHeatPump::EdtCoolCOPB,
         QStringLiteral("-0,25"), QStringLiteral("7"),
         QStringLiteral(
             "Die Kennlinie „Leistungszahl (Kühlbetrieb)“ ergibt bei 30 °C den Wert -0,5: die "
             "Leistungszahl muss bei jeder Fluidtemperatur von 0 °C bis 30 °C mindestens 1 sein.")},
        {"cooling power 0 at 30 °C", &TDlgHeatPump::EdtCoolPowerA, &TDlgHeatPump::EdtCoolPowerB,
         QStringLiteral("-0,5"), QStringLiteral("15"),
         QStringLiteral(
             "Die Kennlinie „Leistung (Kühlbetrieb)“ ergibt bei 30 °C den Wert 0: die Leistung muss "
             "bei jeder Fluidtemperatur von 0 °C bis 30 °C größer als 0 sein.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Resetting the prompter in each case keeps the message check to this case's single
        // refusal.
        ScriptedPrompter().Reset();
        THeatpump hp = ExampleHeatpump();
        bool open = false, focused = false;
        EXPECT_EQ(Edit(hp,
                       [&](TDlgHeatPump& d) {
                           (d.*c.A)->setText(c.TextA);
                           (d.*c.B)->setText(c.TextB);
                           // A refused OK leaves the dialog open and moves the focus to the slope
                           // edit of the failing line. Cancel then closes the dialog, so Edit
                           // returns mrCancel.
                           d.FrameOKCancel1->BtnOK->click();
                           open = d.result() != QDialog::Accepted;
                           focused = d.focusWidget() == d.*c.A;
                           d.FrameOKCancel1->BtnCancel->click();
                           return d.result();
                       }),
                  THeatpumpDialogs::mrCancel);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        const THeatpump original = ExampleHeatpump();
        // After a refused OK and a Cancel, hp must still equal a freshly built heat pump.
        EXPECT_TRUE(hp.Match(&original));
    }
}

// The dialog takes and refuses a heat pump as the run's start does: a static
// line (from a file) by its value alone, whatever its slope, and a COP of 1
// as the least a line may reach, as a month's COP may be 1.
TEST_F(HeatPumpDlg, TakesAndRefusesWhatTheRunTakesAndRefuses)
{
    // Taken must agree with HeatpumpLinesFault, the check the run applies. A sloped line of −0,125
    // × 30 + 4,75 = 1 reaches exactly the least COP of 1 and is taken, while 1 − ϑ falls below it.
    const struct {
        const char* Case;
        bool Static;
        double A, B;
        bool Taken;
    } cases[] = {
        {"static COP 4 with slope 5", true, 5, 4, true},
        {"static COP 1,2, a line 1,2 + 0,1·ϑ would give 0,2", true, 0.1, 1.2, true},
        {"static COP 0,5", true, 0, 0.5, false},
        {"COP line reaching 1 at 30 °C", false, -0.125, 4.75, true},
        {"COP line 1 − ϑ", false, -1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ScriptedPrompter().Reset();
        THeatpump hp = ExampleHeatpump();
        hp.COP()->SetIsStatic(c.Static);
        hp.COP()->SetA(c.A);
        hp.COP()->SetB(c.B);
        THeatpump stored = ExampleHeatpump();
        // stored is a copy of the prepared heat pump taken before Edit. An accepted OK must leave
        // hp equal to it, static flag included.
        stored.Assign(&hp);
        // The run's fault text is also the message the dialog must show when it refuses.
        const QString runFault = HeatpumpLinesFault(hp);
        EXPECT_EQ(runFault.isEmpty(), c.Taken) << runFault.toStdString();
        bool slopeEditable = true, slopeMarked = true;
        const int result = Edit(hp, [&](TDlgHeatPump& d) {
            // For a static line the slope edit is disabled, and it is never marked, even when the
            // line is refused.
            slopeEditable = d.EdtCOPA->isEnabled();
            slopeMarked = NumberEditMarked(d.EdtCOPA);
            d.FrameOKCancel1->BtnOK->click();
            // A refused OK leaves the dialog open, so Cancel closes it, and the result becomes
            // Rejected.
            if (d.result() != QDialog::Accepted) d.FrameOKCancel1->BtnCancel->click();
            return d.result();
        });
        EXPECT_EQ(result, c.Taken ? THeatpumpDialogs::mrOk : THeatpumpDialogs::mrCancel);
        EXPECT_EQ(ScriptedPrompter().Messages(), c.Taken ? QStringList() : QStringList{runFault});
        EXPECT_EQ(slopeEditable, !c.Static);
        EXPECT_EQ(slopeMarked, false);
        EXPECT_TRUE(hp.Match(&stored)) << "OK keeps the line as it was, static or not";
    }
}
