#include "ui/common/WindowPlacement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Room a title bar takes beside its text: the window icon, the buttons for
// minimise, maximise and close, and the padding between them.
constexpr int TitleBarChrome = 170;

QSize Grow(QSize S, const QMargins& M)
{
    return {S.width() + M.left() + M.right(), S.height() + M.top() + M.bottom()};
}

QSize Shrink(QSize S, const QMargins& M)
{
    return {std::max(0, S.width() - M.left() - M.right()), std::max(0, S.height() - M.top() - M.bottom())};
}

QWidget* Owner(const QWidget& Window)
{
    return Window.parentWidget() ? Window.parentWidget()->window() : nullptr;
}

QSize ClientSize(const QWidget& Window)
{
    // A window that never got a size takes the one its layout asks for.
    QSize s = Window.testAttribute(Qt::WA_Resized) ? Window.size() : Window.sizeHint();
    return s.expandedTo(Window.minimumSize()).boundedTo(Window.maximumSize());
}

QSize MinimumClientSize(const QWidget& Window)
{
    // The layout's minimum counts only where it binds the window.
    const bool layoutBinds = Window.layout() && Window.layout()->sizeConstraint() != QLayout::SetNoConstraint;
    return layoutBinds ? Window.minimumSize().expandedTo(Window.minimumSizeHint()) : Window.minimumSize();
}

void ApplyFrame(QWidget& Window, const QRect& Frame, const QMargins& Margins)
{
    // The client area's geometry: a window's position (move) includes its
    // frame only once the window system knows the frame, which it does not
    // before the first show.
    Window.setGeometry(QRect(Frame.topLeft() + QPoint(Margins.left(), Margins.top()), Shrink(Frame.size(), Margins)));
}

// Places its window at each show and checks the real frame once the window
// manager has framed it.
class TPlacer : public QObject
{
public:
    TPlacer(QWidget& Window, TPlacement How) : QObject(&Window), FWindow(Window), FHow(How)
    {
        Window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != &FWindow) return false;
        switch (Event->type()) {
        case QEvent::Show:
            if (!Event->spontaneous()) Place();
            break;
        case QEvent::Resize:
            // The layout may still grow the window as it settles after its
            // first show: centred again with its final size.
            if (FSettling && static_cast<QResizeEvent*>(Event)->size() != FPlacedSize) {
                FSettling = false;
                PlaceWindow(FWindow, FHow, AvailableScreenArea(FWindow));
            }
            [[fallthrough]];
        case QEvent::Move:
            if (FCheckFrame && FWindow.frameGeometry() != FWindow.geometry()) {
                FCheckFrame = false;
                KeepWithin();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Place()
    {
        const QRect available = AvailableScreenArea(FWindow);
        if (!FPlaced) {
            FPlaced = true;
            PlaceWindow(FWindow, FHow, available);
            FPlacedSize = FWindow.size();
            FSettling = true;
            QTimer::singleShot(0, this, [this] { FSettling = false; });
        } else {
            KeepWithin();
        }
        FCheckFrame = FWindow.frameGeometry() == FWindow.geometry();
    }

    void KeepWithin()
    {
        const QRect available = AvailableScreenArea(FWindow);
        const QMargins m = WindowFrameMargins(FWindow);
        const QRect frame(FWindow.pos(), Grow(FWindow.size(), m));
        const QRect fitted = FrameWithin(frame, Grow(MinimumClientSize(FWindow), m), available);
        if (fitted != frame) ApplyFrame(FWindow, fitted, m);
    }

    QWidget& FWindow;
    TPlacement FHow;
    bool FPlaced = false;
    bool FSettling = false;
    QSize FPlacedSize;
    bool FCheckFrame = false;
};

} // namespace

QRect FrameWithin(const QRect& Frame, QSize MinFrameSize, const QRect& Available)
{
    if (Available.isEmpty()) return Frame;
    const QSize size = Frame.size().boundedTo(Available.size()).expandedTo(MinFrameSize);
    // Larger than the screen even at its minimum: its top-left corner (title
    // and menu) stays in view.
    const int right = std::max(Available.left(), Available.right() + 1 - size.width());
    const int bottom = std::max(Available.top(), Available.bottom() + 1 - size.height());
    return {QPoint(std::clamp(Frame.x(), Available.left(), right),
                   std::clamp(Frame.y(), Available.top(), bottom)),
            size};
}

QRect CentredFrame(QSize FrameSize, QSize MinFrameSize, const QRect& Anchor, const QRect& Available)
{
    QRect frame(QPoint(0, 0), FrameSize);
    frame.moveCenter(Anchor.center());
    return FrameWithin(frame, MinFrameSize, Available);
}

QMargins WindowFrameMargins(const QWidget& Window)
{
    const auto margins = [](const QWidget& W) {
        const QRect f = W.frameGeometry(), g = W.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (Window.frameGeometry() != Window.geometry()) return margins(Window);
    if (const QWidget* owner = Owner(Window); owner && owner->isVisible()) return margins(*owner);
    return {};
}

QRect AvailableScreenArea(const QWidget& Window)
{
    const QWidget* owner = Owner(Window);
    const QScreen* screen = owner && owner->isVisible() ? owner->screen() : Window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void PlaceWindow(QWidget& Window, TPlacement How, const QRect& Available)
{
    const QMargins m = WindowFrameMargins(Window);
    const QWidget* owner = Owner(Window);
    const bool onOwner = How == TPlacement::CentreOnOwner && owner && owner->isVisible();
    const QRect anchor = onOwner ? owner->frameGeometry() : Available;
    const QRect frame =
        CentredFrame(Grow(ClientSize(Window), m), Grow(MinimumClientSize(Window), m),
                     anchor.isEmpty() ? QRect(Window.pos(), Window.size()) : anchor, Available);
    ApplyFrame(Window, frame, m);
}

void PlaceOnShow(QWidget& Window, TPlacement How)
{
    new TPlacer(Window, How);
}

void FitWidthToTitle(QWidget& Window)
{
    QFont font = Window.font();
    font.setBold(true);
    int width = QFontMetrics(font).horizontalAdvance(Window.windowTitle()) + TitleBarChrome;
    if (const QScreen* s = Window.screen()) width = std::min(width, s->availableGeometry().width());
    if (width > Window.minimumWidth()) Window.setMinimumWidth(width);
}
