// The status window with its gauges and scaling dialog, the dashboard, the
// time graph and the lifetime of the result windows around a running run.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QToolButton>
#include <QtCharts/QLineSeries>

#include "ScriptedPrompter.h"
#include "model/base/ModelUI.h"
#include "model/monitoring/MonitoringList.h"
#include "model/settings/KPSettings.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/common/NumberEdit.h"
#include "ui/results/FormDashScaling.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/LEDDisplay.h"
#include "ui/results/SmoothGauge.h"

#include <cmath>
#include <numbers>

namespace {

// Tests the COP scaling dialog opened from the status window, with the prompter answering the
// dialog and collecting the messages.
class DashScaling : public ::testing::Test {
protected:
    // The scaling is stored: every case starts from the built-in scale, also
    // when an earlier case in this process stored another.
    DashScaling() { ForgetStoredScaling(); }
    // Clears dialogs and messages queued or recorded by an earlier case.
    void SetUp() override { ScriptedPrompter().Reset(); }
    void TearDown() override { ForgetStoredScaling(); }

    static void ForgetStoredScaling()
    {
        // The stored dashboard group is removed from both the user and the system scope, so
        // neither can bring back an earlier scale.
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings(scope, QStringLiteral("Mirvatek"), QStringLiteral("KP")).remove(QStringLiteral("2.0/Dashboard"));
        ResetProgramSettings();
        // The settings are built once more from the cleared store before the case runs.
        ProgramSettings();
    }

    // Runs the scaling command with the dialog's COP edits set; the result of
    // the OK click is the dialog's.
    void Scale(const QString& MaxCOP, const QString& SecCOP)
    {
        // The handler captures the two strings by reference. This holds only because
        // ImageSetupClick runs it before Scale returns.
        ScriptedPrompter().QueueDialog([&](QDialog& d) {
            auto& dlg = dynamic_cast<TFormDashScaling&>(d);
            dlg.MaxCOP->setText(MaxCOP);
            dlg.SecCOP->setText(SecCOP);
            dlg.FrameOKCancel1->BtnOK->click();
            return dlg.result();
        });
        Window.ImageSetupClick();
    }

    TFormConceptAndValues Window;
};

} // namespace

TEST_F(DashScaling, AcceptsValidValuesWithEitherDecimalMark)
{
    // The minimum stays at 3. Both the gauge and the global DashCOPMax take the new maximum of 12.
    Scale(QStringLiteral("12"), QStringLiteral("6"));
    EXPECT_EQ(Window.GaugeCOP->Minimum(), 3);
    EXPECT_EQ(Window.GaugeCOP->Maximum(), 12);
    EXPECT_EQ(Window.GaugeCOP->Divisions(), 6);
    EXPECT_EQ(DashCOPMax, 12);

    // A point and a comma are both accepted as the decimal mark, and "4,0" counts as the whole
    // number 4.
    Scale(QStringLiteral("9.5"), QStringLiteral("4,0"));
    EXPECT_EQ(Window.GaugeCOP->Maximum(), 9.5);
    EXPECT_EQ(Window.GaugeCOP->Divisions(), 4);
    Scale(QStringLiteral("10,5"), QStringLiteral("7"));
    EXPECT_EQ(Window.GaugeCOP->Maximum(), 10.5);
    // Valid values open no message box at all.
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}

TEST_F(DashScaling, MarksAndRefusesTextThatIsNoNumberOrAnImpossibleScale)
{
    // Marked while typed: what is no number or beyond the field's range; a
    // maximum just on the gauge's minimum lies within it, OK refuses it.
    const struct {
        const char* Max;
        const char* Seg;
        bool Marked;
        const char* Message;
    } cases[] = {
        {"abc", "5", true, "Bitte für „Wärmepumpe COP, Max“ eine Zahl eingeben."},
        {"", "5", true, "Bitte für „Wärmepumpe COP, Max“ eine Zahl eingeben."},
        {"9", "x", true, "Bitte für „Wärmepumpe COP, Segmente“ eine Zahl eingeben."},
        {"3", "5", false, "„Wärmepumpe COP, Max“ muss größer als 3 sein."},
        {"2,5", "5", true, "„Wärmepumpe COP, Max“ muss zwischen 3 und 100 liegen."},
        {"9", "0", true, "„Wärmepumpe COP, Segmente“ muss eine ganze Zahl von 1 bis 1000 sein."},
        {"9", "-2", true, "„Wärmepumpe COP, Segmente“ muss eine ganze Zahl von 1 bis 1000 sein."},
        {"9", "2,5", true, "„Wärmepumpe COP, Segmente“ muss eine ganze Zahl von 1 bis 1000 sein."},
    };
    // Each case types its values, clicks OK and expects the dialog to stay open with focus on the
    // offending edit, then cancels. That way exactly one message is recorded per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Max + std::string(" / ") + c.Seg);
        ScriptedPrompter().Reset();
        bool marked = false;
        ScriptedPrompter().QueueShownDialog<TFormDashScaling>([&](TFormDashScaling& dlg) {
            dlg.MaxCOP->setText(QString::fromUtf8(c.Max));
            dlg.SecCOP->setText(QString::fromUtf8(c.Seg));
            marked = NumberEditMarked(dlg.MaxCOP) || NumberEditMarked(dlg.SecCOP);
            dlg.FrameOKCancel1->BtnOK->click();
            EXPECT_TRUE(dlg.isVisible());
            // The expected focus is the segments edit whenever the message names "Segmente", and
            // the maximum edit otherwise.
            QLineEdit* focused = QString::fromUtf8(c.Message).contains(QStringLiteral("Segmente")) ? dlg.SecCOP
                                                                                                  : dlg.MaxCOP;
            EXPECT_EQ(dlg.focusWidget(), focused);
            dlg.FrameOKCancel1->BtnCancel->click();
        });
        Window.ImageSetupClick();
        EXPECT_EQ(marked, c.Marked);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QString::fromUtf8(c.Message)});
        // After the refusal and Cancel, the built-in scale of maximum 8 with 5 divisions is
        // untouched.
        EXPECT_EQ(Window.GaugeCOP->Maximum(), 8);
        EXPECT_EQ(Window.GaugeCOP->Divisions(), 5);
        EXPECT_EQ(DashCOPMax, 8);
    }
}

TEST(SmoothGauge, NeedleSweepsTheScaleAndStopsAtItsEnds)
{
    TSmoothGauge g(QStringLiteral("COP"), 3, 8);
    const struct {
        double Value;
        double Angle;
    } cases[] = {{3, 225}, {8, -45}, {5.5, 90}, {-100, 225}, {100, -45}, {std::nan(""), 225}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(g.AngleOf(c.Value), c.Angle) << c.Value;
    g.SetValue(4.256);
    // 4.256 is shown zero-padded to two integer digits and rounded to two decimals with a comma:
    // "04,26".
    EXPECT_EQ(g.ValueText(), QStringLiteral("04,26"));
}

namespace {

// Pixels of the gauge's needle (its red) in the gauge as painted.
int NeedlePixels(TSmoothGauge& G)
{
    const QImage img = G.grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A pixel counts as needle red when its red channel is above 150 and its green and
            // blue channels are below 100.
            n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    return n;
}

} // namespace

// A gauge without a value shows no needle: one resting at the minimum would
// read as the minimum's value. The status window starts with every gauge so.
TEST(SmoothGauge, AGaugeWithoutAValueDrawsNoNeedleAndNoText)
{
    const struct {
        double Value;
        bool Needle;
    } cases[] = {{std::nan(""), false}, {-10, true}, {0, true}, {40, true}, {1e9, true}};
    TSmoothGauge g(QStringLiteral("T ein [°C]"), -10, 40);
    g.resize(150, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        g.SetValue(c.Value);
        EXPECT_EQ(g.HasValue(), c.Needle);
        // More than 50 red pixels counts as a drawn needle, so stray antialiased pixels don't
        // count.
        EXPECT_EQ(NeedlePixels(g) > 50, c.Needle);
        EXPECT_EQ(g.ValueText().isEmpty(), !c.Needle);
    }
    TFormConceptAndValues w;
    // A freshly built status window has no gauge with a value.
    for (TSmoothGauge* gauge : w.findChildren<TSmoothGauge*>()) {
        SCOPED_TRACE(gauge->Caption().toStdString());
        EXPECT_FALSE(gauge->HasValue());
        gauge->resize(150, 150);
        EXPECT_EQ(NeedlePixels(*gauge), 0);
    }
}

// The scale's first and last numbers stand beside the value's box, not
// under it, and the caption under the dial.
TEST(SmoothGauge, TheScalesEndNumbersAndTheCaptionAreInView)
{
    TSmoothGauge g(QStringLiteral("T worst [°C]"), -10, 40);
    for (const QSize size : {QSize(110, 126), QSize(150, 166), QSize(200, 180)}) {
        SCOPED_TRACE(size.width());
        g.resize(size);
        g.SetValue(12.5);
        const QImage img = g.grab().toImage();
        const QRectF dial = g.DialRect();
        // The end numbers are looked for at 0.64 of a radius that lies 4 px inside the dial, at
        // the scale's end angles.
        const double radius = dial.width() / 2 - 4;
        for (const double degrees : {225.0, -45.0}) {
            SCOPED_TRACE(degrees);
            const double a = degrees * std::numbers::pi / 180;
            const QPointF at =
                dial.center() + QPointF(0.64 * radius * std::cos(a), -0.64 * radius * std::sin(a));
            int face = 0, ink = 0;
            // In a 13 × 9 pixel window around that point, pixels lighter than gray 200 count as
            // the dial face and pixels darker than 120 as ink. Both are needed: face shows the
            // value's box doesn't cover the spot, ink shows a number is there.
            for (int y = int(at.y()) - 4; y <= int(at.y()) + 4; ++y)
                for (int x = int(at.x()) - 6; x <= int(at.x()) + 6; ++x) {
                    const int v = qGray(img.pixel(x, y));
                    face += v > 200;
                    ink += v < 120;
                }
            EXPECT_GT(face, 20) << "the number lies under the value's box";
            EXPECT_GT(ink, 3) << "no number drawn";
        }
        // A caption line of 0.9 of the font height must fit below the dial, with 1 px of
        // tolerance.
        EXPECT_LE(dial.bottom() + QFontMetricsF(g.font()).height() * 0.9, g.height() + 1);
    }
}

TEST(FormConceptAndValues, ShowsTheRunsValuesAndHidesProbeGaugesOnRequest)
{
    TFormConceptAndValues w;
    // The window is shown so that isVisible reflects the gauges hidden by ShowValues.
    w.show();
    TGaugeValues v;
    v.LblDateTime = QStringLiteral("12:00:00 01.02.2024");
    v.GaugeCOP = 4.5;
    v.GaugeHeatpumpIn = 2.25;
    v.LEDDisplayAnnualEnergy = QStringLiteral("12345 kWh");
    // This hides only the "worst" gauges, while the "best" gauge stays visible.
    v.WorstGaugesVisible = false;
    w.ShowValues(v);
    EXPECT_EQ(w.LblDateTime->text(), v.LblDateTime);
    EXPECT_EQ(w.GaugeCOP->Value(), 4.5);
    EXPECT_EQ(w.GaugeHeatpumpIn->Value(), 2.25);
    EXPECT_EQ(w.LEDDisplayAnnualEnergy->Text(), v.LEDDisplayAnnualEnergy);
    EXPECT_TRUE(w.GaugeBHEBestT->isVisible());
    EXPECT_FALSE(w.GaugeBHEWorstT->isVisible());
    EXPECT_FALSE(w.GaugeBHEWorstP->isVisible());
}

TEST(FormDashboard, GridHasItsTitlesAndTakesTheRunsCounters)
{
    TFormDashboard d;
    // Column 0 and row 0 hold titles, so the counters sit one row and one column further in.
    EXPECT_EQ(d.GridEnergyCounter->columnCount(), 5);
    EXPECT_EQ(d.GridEnergyCounter->rowCount(), 10);
    EXPECT_EQ(d.Cell(0, 0), QStringLiteral("Energy [kWh]"));
    EXPECT_EQ(d.Cell(4, 0), QStringLiteral("Sum"));
    EXPECT_EQ(d.Cell(0, 4), QStringLiteral("Enthalpie of thermal model"));
    EXPECT_EQ(d.Cell(0, 7), QStringLiteral("ΔH (since t=0)"));
    EXPECT_EQ(d.Cell(0, 8), QString());
    TDashboardValues v;
    v.Counters[1][2] = QStringLiteral("-12,50");
    v.DeltaQuantity = QStringLiteral("3,00");
    d.ShowValues(v);
    // Counters[1][2] therefore lands in Cell(3, 2), and DeltaQuantity lands in the third column of
    // the ΔH row 7.
    EXPECT_EQ(d.Cell(3, 2), QStringLiteral("-12,50"));
    EXPECT_EQ(d.Cell(3, 7), QStringLiteral("3,00"));
}

TEST(FormGraph, SeriesSkipMissingValuesAndDeleteAllEmptiesTheChart)
{
    TFormGraph g;
    g.BtnDeleteAll->click();  // on an empty chart: nothing happens
    EXPECT_EQ(g.SeriesCount(), 0);
    const TDateTime day = EncodeDate(2024, 3, 1);
    // The NaN point is dropped, leaving two points with the third value at index 1.
    QLineSeries* s = g.AddSeries(QStringLiteral("T"), {{day, 1}, {day + 1, std::nan("")}, {day + 2, 3}});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), 2);
    EXPECT_EQ(s->at(1).y(), 3);
    // X values are milliseconds since the epoch, and the TDateTime of 1 March maps to local
    // midnight.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(s->at(0).x())),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // A series without points still counts as a series.
    g.AddSeries(QStringLiteral("U"), {});
    EXPECT_EQ(g.SeriesCount(), 2);
    g.BtnDeleteAll->click();
    EXPECT_EQ(g.SeriesCount(), 0);
}

TEST(ResultWindows, ReleaseWaitsForTheRunOnTheStackAndCloseTellsTheEngineOnce)
{
    TResultWindows w;
    w.InstallHooks(true);
    ASSERT_NE(TModelHooks<TDashboardHooks>::Installed(), nullptr);
    int closed = 0;
    // The callback counts how often the dashboard reports that it was closed.
    ModelUI<TDashboardHooks>().ShowDashboard([&] { ++closed; });
    EXPECT_TRUE(ModelUI<TDashboardHooks>().IsDashboardVisible());
    w.FormConceptAndValues()->close();
    // The second close must not call the callback again.
    w.FormConceptAndValues()->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ModelUI<TDashboardHooks>().IsDashboardVisible());
    {
        // Releasing the windows is deferred while any run on the stack still uses them. It takes
        // effect only when the outermost TRunOnStack is destroyed.
        TResultWindows::TRunOnStack outer(w);
        {
            TResultWindows::TRunOnStack inner(w);
            w.ReleaseWindows();
        }
        EXPECT_FALSE(w.Released());  // the outer run still uses them
        EXPECT_NE(w.FormConceptAndValues(), nullptr);
    }
    EXPECT_TRUE(w.Released());
    // Releasing also uninstalls both the dashboard hooks and the monitoring window hooks.
    EXPECT_EQ(TModelHooks<TDashboardHooks>::Installed(), nullptr);
    EXPECT_EQ(TModelHooks<TMonitoringWindow>::Installed(), nullptr);
}
