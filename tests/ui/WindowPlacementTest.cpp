// Windows open where they can be seen: centred on the main window and always
// within the screen's free area, title bar and frame included; captions not
// cut by a dialog narrower than its title.
#include "MainWindowFixture.h"

#include <QAction>
#include <QScreen>

#include "model/model/MainModelObj.h"
#include "ui/common/WindowPlacement.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ParamSetCommands.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/params/FormParamsSet.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/results/FormConceptAndValues.h"
#include "ui/results/FormDashScaling.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SurfaceForm.h"

#include <functional>

// Frames of a title bar 31 high and borders of 1 on the screens the program
// meets: every frame lies within the free area, centred on the main window
// where there is room.
TEST(WindowPlacement, FramesCentredOnTheMainWindowAndWithinTheScreen)
{
    const struct {
        const char* Case;
        QSize Frame, Minimum;
        QRect Anchor, Available, Want;
    } cases[] = {
        {"room enough: centred",
         {600, 400},
         {0, 0},
         {100, 50, 1200, 800},
         {0, 0, 1600, 1000},
         {400, 250, 600, 400}},
        {"main window low on the screen: the bottom edge stays on it",
         {1002, 672},
         {0, 0},
         {300, 400, 1300, 600},
         {0, 0, 1600, 1000},
         {449, 328, 1002, 672}},
        {"main window in the corner: moved in",
         {1002, 672},
         {0, 0},
         {0, 0, 400, 300},
         {0, 0, 1600, 1000},
         {0, 0, 1002, 672}},
        {"taller than a small screen with a panel: shrunk to it",
         {1002, 800},
         {850, 614},
         {0, 27, 1366, 741},
         {0, 27, 1366, 741},
         {182, 27, 1002, 741}},
        {"minimum larger than the screen: title and menu in view",
         {1002, 700},
         {900, 650},
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         {0, 0, 900, 650}},
        {"second screen to the right",
         {600, 400},
         {0, 0},
         {1700, 100, 1000, 600},
         {1600, 0, 1366, 768},
         {1900, 200, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QRect got = CentredFrame(c.Frame, c.Minimum, c.Anchor, c.Available);
        EXPECT_EQ(got, c.Want);
        if (c.Minimum.width() <= c.Available.width() && c.Minimum.height() <= c.Available.height())
            EXPECT_TRUE(c.Available.contains(got));
    }
    // Where the user left a window it stays, pulled back onto the screen.
    EXPECT_EQ(FrameWithin({900, 700, 600, 400}, {}, {0, 0, 1600, 1000}), QRect(900, 600, 600, 400));
    EXPECT_EQ(FrameWithin({-50, -20, 600, 400}, {}, {0, 0, 1600, 1000}), QRect(0, 0, 600, 400));
    EXPECT_EQ(FrameWithin({200, 100, 600, 400}, {}, {0, 0, 1600, 1000}), QRect(200, 100, 600, 400));
}

namespace {

using PlacedWindows = MainWindowFixture;

// The frame lies within the free area; a window whose minimum is larger
// than the screen keeps its top-left corner there.
void ExpectWithin(const QWidget& W, const QRect& Available)
{
    const QRect frame = W.frameGeometry();
    const QMargins m = WindowFrameMargins(W);
    const QSize minFrame = W.minimumSizeHint().expandedTo(W.minimumSize()).grownBy(m);
    const auto within = [](int Start, int Length, int MinLength, int AvStart, int AvLength) {
        if (MinLength > AvLength) return Start == AvStart;
        return Start >= AvStart && Start + Length <= AvStart + AvLength;
    };
    EXPECT_TRUE(within(frame.x(), frame.width(), minFrame.width(), Available.x(), Available.width()) &&
                within(frame.y(), frame.height(), minFrame.height(), Available.y(), Available.height()))
        << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height() << " on "
        << Available.width() << 'x' << Available.height();
}

} // namespace

// Each window opened by its command: within the screen, centred on the main
// window where it fits; one the user moved half off the screen comes back
// whole at its next show.
TEST_F(PlacedWindows, ListsAndResultWindowsOpenCentredOnTheMainWindowWithinTheScreen)
{
    TFormLoad& w = Window();
    w.NewProject();
    const QRect available = w.screen()->availableGeometry();
    w.move(available.topLeft() + QPoint(40, 30));
    w.resize(available.size() * 3 / 4);
    Settle();
    TResultWindows& results = w.RunControl()->ResultWindows();
    TResultCommands& r = w.RunControl()->ResultCommands();
    TMainActions& a = *w.Actions();
    a.UpdateActions();
    const struct {
        const char* Caption;
        std::function<void()> Open;
        QWidget* Window;
    } windows[] = {
        {"Sonden", [&] { w.ProbeCommands()->ShowBHEOverview(); }, w.ProbeCommands()->FormBHEs()},
        {"Monitored items", [&] { r.BtnMonitoredClick(); }, results.FormMonitoring()},
        {"Parametersätze", [&] { w.ProbeCommands()->ParamSets()->Parameterstze1Click(); },
         w.ProbeCommands()->ParamSets()->FormParamsSet()},
        {"Dashboard", [&] { r.Zhler1Click(); }, results.FormDashboard()},
        {"Status (Konzeptmodell und Werte)", [&] { a.ActionShowDashboard->trigger(); },
         results.FormConceptAndValues()},
        {"Temperaturfeld", [&] { r.emperaturfelder1Click(); }, results.SurfaceForm()},
        {"Graphen", [&] { r.Graphanzeigen1Click(); }, results.FormGraph()},
    };
    const QPoint mainCentre = w.frameGeometry().center();
    for (const auto& c : windows) {
        SCOPED_TRACE(c.Caption);
        ASSERT_NE(c.Window, nullptr);
        EXPECT_EQ(c.Window->windowTitle(), QString::fromUtf8(c.Caption));
        c.Open();
        Settle();
        ASSERT_TRUE(c.Window->isVisible());
        ExpectWithin(*c.Window, available);
        const QRect frame = c.Window->frameGeometry();
        // Centred where that keeps it on the screen.
        QRect centred(QPoint(), frame.size());
        centred.moveCenter(mainCentre);
        if (available.contains(centred)) EXPECT_EQ(frame, centred);
        c.Window->hide();
        c.Window->move(available.right() - 100, available.bottom() - 50);
        c.Open();
        Settle();
        ExpectWithin(*c.Window, available);
        c.Window->close();
    }
    w.Control().SetIsChanged(false);
}

// The gauge-scaling dialog is wide enough for its title.
TEST(WindowTitles, ADialogIsAsWideAsItsCaptionNeeds)
{
    TFormDashScaling d;
    QFont bold = d.font();
    bold.setBold(true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Skalierung Zeigerinstrumente"));
    EXPECT_GT(d.minimumWidth(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()));
    d.show();
    EXPECT_GT(d.width(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()));
}
