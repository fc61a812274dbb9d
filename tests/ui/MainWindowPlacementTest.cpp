// Where the main window first opens: its whole frame, title bar included,
// within the screen's free area, or maximised where its first size does not
// fit (a 1366 × 768 notebook under a window manager with title bars).
#include "ui/app/MainWindowPlacement.h"

#include <QScreen>

#include "MainWindowFixture.h"

namespace {

// Frames as window managers draw them: a thin one with a 20-pixel title bar
// and a heavier one with a 32-pixel title bar and 4-pixel borders.
const QMargins ThinFrame(1, 20, 1, 1);
const QMargins HeavyFrame(4, 32, 4, 4);

} // namespace

TEST(FirstWindowPlacement, TheWholeFrameLiesWithinTheFreeArea)
{
    const struct {
        const char* Name;
        QRect Available;
        QMargins Frame;
        QSize Minimum;
        bool Maximised;
    } cases[] = {
        {"notebook", {0, 0, 1366, 768}, ThinFrame, {900, 600}, true},
        {"notebook with a panel", {0, 0, 1366, 740}, HeavyFrame, {900, 600}, true},
        {"notebook, frame not known", {0, 0, 1366, 768}, {}, {900, 600}, true},
        {"large screen", {0, 0, 1920, 1080}, ThinFrame, {900, 600}, false},
        {"panel on the left", {64, 0, 1856, 1080}, HeavyFrame, {900, 600}, false},
        {"just fits", {0, 0, 1208, 836}, HeavyFrame, {900, 600}, false},
        {"one pixel short", {0, 0, 1208, 835}, HeavyFrame, {900, 600}, true},
        {"second screen", {1920, 0, 1280, 1024}, ThinFrame, {900, 600}, false},
    };
    const QSize wanted(1200, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TWindowPlacement p = FirstWindowPlacement(wanted, c.Minimum, c.Available, c.Frame);
        EXPECT_EQ(p.Maximised, c.Maximised);
        // The normal window fits with its frame (un-maximised too).
        EXPECT_TRUE(c.Available.contains(p.Geometry.marginsAdded(c.Frame)))
            << p.Geometry.x() << ',' << p.Geometry.y() << ' ' << p.Geometry.width() << 'x'
            << p.Geometry.height();
        if (!c.Maximised) {
            EXPECT_EQ(p.Geometry.size(), wanted);
            // Centred: the same room left and right.
            const QRect outer = p.Geometry.marginsAdded(c.Frame);
            EXPECT_LE(std::abs((outer.left() - c.Available.left()) - (c.Available.right() - outer.right())),
                      1);
        }
    }
}

// A screen smaller than the window's minimum: the window keeps its minimum
// and opens maximised, at the free area's top left.
TEST(FirstWindowPlacement, NeverBelowTheMinimum)
{
    const TWindowPlacement p = FirstWindowPlacement({1200, 800}, {900, 650}, {0, 0, 800, 600}, ThinFrame);
    EXPECT_TRUE(p.Maximised);
    EXPECT_EQ(p.Geometry, QRect(1, 20, 900, 650));
}

using MainWindowPlacement = MainWindowFixture;

// The main window itself, with all its pages, on a 1366 × 768 screen under a
// window manager with a title bar: opened maximised, and its normal frame fits.
TEST_F(MainWindowPlacement, TheMainWindowsFrameFitsA1366x768Screen)
{
    TFormLoad w;
    w.NewProject();
    const QSize minimum = w.minimumSizeHint().expandedTo(w.minimumSize());
    const QRect screen(0, 0, 1366, 768);
    const TWindowPlacement p = FirstWindowPlacement(w.size(), minimum, screen, ThinFrame);
    ShowPlaced(w, p);
    Settle();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(screen.contains(w.normalGeometry().marginsAdded(ThinFrame)));
    EXPECT_TRUE(screen.contains(p.Geometry.marginsAdded(ThinFrame)));
}

// The program's own call on the screen the test has: whatever its size, the
// window is maximised or lies within the free area.
TEST_F(MainWindowPlacement, TheProgramsPlacementKeepsTheWindowOnItsScreen)
{
    TFormLoad w;
    ShowMainWindow(w);
    Settle();
    ASSERT_TRUE(w.screen());
    const QRect available = w.screen()->availableGeometry();
    EXPECT_TRUE(w.isMaximized() || available.contains(w.frameGeometry()));
}
