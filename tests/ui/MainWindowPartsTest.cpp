// Small parts of the main window a user sees: the view bar's highlight,
// hints, the run page's surface title and the end-of-run note's icon.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/mainwindow/ViewBar.h"
#include "ui/results/SurfaceView.h"

using MainWindowParts = MainWindowFixture;

namespace {

// The colour in the middle of the top edge of Button as the bar draws it.
QColor ButtonBackground(TViewBar& Bar, int Tag)
{
    const QImage bar = Bar.grab().toImage();
    const QRect r = Bar.Button(Tag)->geometry();
    return bar.pixelColor(r.center().x(), r.top() + 3);
}

} // namespace

// A button whose leave event Qt missed (a modal dialog opened from a menu
// entry that lay over it) stayed drawn highlighted beside the page shown.
TEST_F(MainWindowParts, OnlyTheViewButtonOfThePageShownIsHighlighted)
{
    TFormLoad& w = Window();
    w.NewProject();
    Settle();
    TViewBar& bar = *w.ViewBar();
    w.SetActiveCard(mcHeatpump);
    Settle();
    const QColor plain = ButtonBackground(bar, mcPiping);
    const QColor down = ButtonBackground(bar, mcHeatpump);
    ASSERT_NE(plain, down);

    // The mouse goes on to the page: Qt sends the page an enter event and
    // the button none.
    QCursor::setPos(w.mapToGlobal(QPoint(w.width() / 2, w.height() - 10)));
    bar.Button(mcProject)->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.centralWidget(), &enter);
    Settle();
    EXPECT_EQ(ButtonBackground(bar, mcProject), plain);
    EXPECT_EQ(ButtonBackground(bar, mcHeatpump), down);

    // Another page shown (by a command, the mouse elsewhere).
    bar.Button(mcPiping)->setAttribute(Qt::WA_UnderMouse, true);
    w.SetActiveCard(mcLoad);
    Settle();
    EXPECT_EQ(ButtonBackground(bar, mcPiping), plain);
    EXPECT_EQ(ButtonBackground(bar, mcHeatpump), plain);
    EXPECT_EQ(ButtonBackground(bar, mcLoad), down);
}

TEST_F(MainWindowParts, TheOverviewCommandHasItsHintAndTheRunPageItsSurfaceTitle)
{
    TFormLoad& w = Window();
    EXPECT_EQ(w.Actions()->BHEOverview->toolTip(), QStringLiteral("Liste der Sonden anzeigen"));
    w.NewProject();
    w.SetActiveCard(mcMonitoring);
    Settle();
    const TSimulationCard& card = *w.SimulationCard();
    ASSERT_NE(card.LblSurfaceTitle, nullptr);
    EXPECT_EQ(card.LblSurfaceTitle->text(), QStringLiteral("Temperaturfeld"));
    EXPECT_TRUE(card.LblSurfaceTitle->isVisible());
    // Above the surface, over its middle.
    const QRect title(card.LblSurfaceTitle->mapTo(&w, QPoint()), card.LblSurfaceTitle->size());
    const QRect surface(card.ChartSurface->mapTo(&w, QPoint()), card.ChartSurface->size());
    EXPECT_LE(title.bottom(), surface.top());
    EXPECT_NEAR(title.center().x(), surface.center().x(), 2);
}

// The note at the end of a run showed an empty gap where its icon belongs.
TEST_F(MainWindowParts, TheEndOfRunNoteShowsItsIcon)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcMonitoring);
    QLabel& note = *w.SimulationCard()->LblSmartMessage;
    note.setText(QStringLiteral("Simulationsende erreicht"));
    note.show();
    Settle();
    const QImage image = note.grab().toImage();
    const QColor ground(0xff, 0xf8, 0xd0);
    int drawn = 0;
    for (int x = 4; x < 44; ++x)
        for (int y = 4; y < image.height() - 4; ++y) drawn += image.pixelColor(x, y) != ground;
    EXPECT_GT(drawn, 60) << "no icon left of the text";
    EXPECT_EQ(note.text(), QStringLiteral("Simulationsende erreicht"));
}
