// The load page's chart as the user sees it: every month named under its
// bars and every date whole, also in the smallest window, and with values
// whose long labels leave the plot less room.
#include "ui/mainwindow/LoadChart.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QCheckBox>
#include <QMessageBox>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "ScriptedPrompter.h"
#include "Screenshot.h"
#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "ui/app/MainWindowPlacement.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/common/DateEdit.h"

#include <functional>

namespace {

// The texts the chart's scene shows (labels, titles, legend).
QStringList DrawnTexts(TLoadChart& Chart)
{
    Chart.grab();
    QStringList texts;
    for (QGraphicsItem* item : Chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

// The texts that reach past the chart's edges, cut by the view.
QStringList TextsPastTheEdge(TLoadChart& Chart)
{
    const QRectF area(QPointF(0, 0), Chart.chart()->size());
    QStringList texts;
    for (QGraphicsItem* item : Chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && !text->toPlainText().isEmpty()) {
            // The text's own ink, not the margin of its text document.
            const QRectF ink = text->mapRectToScene(text->boundingRect()).adjusted(2, 2, -2, -2);
            if (!area.contains(ink)) texts << text->toPlainText();
        }
    return texts;
}

// Every month under the bars, all by number or all by name.
bool NamesEveryMonth(const QStringList& Texts)
{
    bool numbers = true, names = true;
    for (int m = 1; m <= 12; ++m) {
        numbers = numbers && Texts.contains(QString::number(m));
        names = names && Texts.contains(QLocale().standaloneMonthName(m, QLocale::ShortFormat));
    }
    return numbers || names;
}

// Qt Charts writes "..." for what it cuts.
bool NothingCut(const QStringList& Texts)
{
    for (const QString& t : Texts)
        if (t.contains(QStringLiteral("...")) || t.contains(QChar(0x2026))) return false;
    return true;
}

void FillMonths(TLoadObj& L, double Heat, double Cool)
{
    for (int m = 1; m <= 12; ++m) {
        L.MonthEntry(m)->SetHeatLoad(Heat + 1000 * m);
        L.MonthEntry(m)->SetCoolingLoad(Cool);
    }
}

} // namespace

using LoadChartFit = MainWindowFixture;

// Qt Charts cuts a label wider than its category to "…": the month profile
// read "1 … 9 … … …" in a narrow chart, the year profile "… … …" and the
// time series "01.01… 30.03…".
TEST_F(LoadChartFit, TheMonthChartNamesEveryMonthInTheSmallestWindow)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcLoad);
    TLoadCard& card = *w.LoadCard();
    const struct {
        const char* Case;
        QRadioButton* Kind;
        std::function<void(TLoadObj&)> Fill;
        bool Months; // the chart names the months (else it shows dates)
    } cases[] = {
        {"empty month profile", card.RBLoadMonthPower, [](TLoadObj&) {}, true},
        {"month profile of a large field: long value labels", card.RBLoadMonthPower,
         [](TLoadObj& L) { FillMonths(L, 1250000, 620000); }, true},
        {"year profile", card.RBLoadYearly,
         [](TLoadObj& L) {
             for (int m = 1; m <= 12; ++m) L.AddPoint(15, m, 4000.0 + 300 * m);
         },
         true},
        {"empty time series", card.RBloadVariable, [](TLoadObj&) {}, false},
        {"time series over a year", card.RBloadVariable,
         [](TLoadObj& L) {
             for (int i = 0; i < 60; ++i) L.AddPoint(EncodeDate(2013, 1, 1) + 6 * i, 350.5 - 10 * i);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Kind->click();
        w.Control().EditLoadValues(c.Fill);
        w.RefreshLoadPage();
        Settle();
        for (const QSize size : {w.minimumSizeHint().expandedTo(w.minimumSize()), QSize(1366, 740)}) {
            SCOPED_TRACE(size.width());
            w.resize(size);
            Settle();
            const QStringList texts = DrawnTexts(*card.ChartLoad);
            if (c.Months) EXPECT_TRUE(NamesEveryMonth(texts)) << texts.join(u'|').toStdString();
            EXPECT_TRUE(NothingCut(texts)) << texts.join(u'|').toStdString();
            const QStringList past = TextsPastTheEdge(*card.ChartLoad);
            EXPECT_TRUE(past.isEmpty()) << past.join(u'|').toStdString();
        }
    }
    // The room the chart takes still leaves a window that fits a 1366 pixel
    // wide screen with its frame.
    EXPECT_LE(w.minimumSizeHint().width(), 1366 - 2 * AssumedFrameMargins().left());
}

using ScreenshotsLoadPage = MainWindowFixture;

// The load page in every kind, in the smallest window and as a 1280 × 1024
// and a 1366 × 768 screen show it maximised.
TEST_F(ScreenshotsLoadPage, EveryKindAtTheLeastAndCommonSizes)
{
    SkipWithoutScreenshotDir();
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcLoad);
    TLoadCard& card = *w.LoadCard();
    const struct {
        const char* Name;
        QRadioButton* Kind;
        std::function<void(TLoadObj&)> Fill;
    } kinds[] = {
        {"year", card.RBLoadYearly,
         [](TLoadObj& L) {
             for (int m = 1; m <= 12; ++m) L.AddPoint(15, m, 4000.0 + 300 * m);
         }},
        {"month", card.RBLoadMonthPower, [](TLoadObj& L) { FillMonths(L, 250000, 120000); }},
        {"series", card.RBloadVariable,
         [](TLoadObj& L) {
             for (int i = 0; i < 60; ++i) L.AddPoint(EncodeDate(2013, 1, 1) + 6 * i, 350.5 - 10 * i);
         }},
        // A constant profile keeps the month grid and shows its power.
        {"constant", card.RBLoadConstant, [](TLoadObj& L) { L.SetConstantLoad(6.5); }},
    };
    for (const auto& k : kinds) {
        // The switch drops the rows of the kind before: yes.
        if (w.Project()->LoadProfile()->Count() > 0) ScriptedPrompter().QueueButton(QMessageBox::Ok);
        k.Kind->click();
        w.Control().EditLoadValues(k.Fill);
        w.RefreshLoadPage();
        for (const QSize size :
             {w.minimumSizeHint().expandedTo(w.minimumSize()), QSize(1280, 990), QSize(1366, 715)}) {
            w.resize(size);
            Settle();
            SaveScreenshot(w,
                           QStringLiteral("loadpage-%1-%2.png").arg(QLatin1String(k.Name)).arg(size.width()));
        }
        // With a start date: the run's first year with the profile.
        card.DateTimeLoadStart->setDate(QDate(2027, 3, 1));
        card.CBoxStartDate->click();
        Settle();
        SaveScreenshot(w, QStringLiteral("loadpage-%1-startdate-1366.png").arg(QLatin1String(k.Name)));
        card.CBoxStartDate->click();
    }
}
