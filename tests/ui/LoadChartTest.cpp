// The load page's chart as the user sees it: every month named under its
// bars, also in the smallest window.
#include "ui/mainwindow/LoadChart.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "ui/app/MainWindowPlacement.h"
#include "ui/mainwindow/LoadCard.h"

namespace {

// The texts the chart's scene draws (labels, titles, legend).
QStringList DrawnTexts(TLoadChart& Chart)
{
    Chart.grab();
    QStringList texts;
    for (QGraphicsItem* item : Chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) texts << text->toPlainText();
    return texts;
}

} // namespace

using LoadChartFit = MainWindowFixture;

// Qt Charts cuts a label wider than its category to "…": the month profile
// read "1 … 9 … … …" in a narrow chart.
TEST_F(LoadChartFit, TheMonthChartNamesEveryMonthInTheSmallestWindow)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcLoad);
    w.LoadCard()->RBLoadMonthPower->click();
    Settle();
    for (const QSize size : {w.minimumSizeHint().expandedTo(w.minimumSize()), QSize(1366, 740)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        Settle();
        const QStringList texts = DrawnTexts(*w.LoadCard()->ChartLoad);
        for (int m = 1; m <= 12; ++m)
            EXPECT_TRUE(texts.contains(QString::number(m))) << texts.join(u'|').toStdString();
    }
    // The room the chart takes still leaves a window that fits a 1366 pixel
    // wide screen with its frame.
    EXPECT_LE(w.minimumSizeHint().width(), 1366 - 2 * AssumedFrameMargins().left());
}
