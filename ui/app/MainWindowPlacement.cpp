#include "ui/app/MainWindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QSize FrameExtent(const QMargins& Frame)
{
    return {Frame.left() + Frame.right(), Frame.top() + Frame.bottom()};
}

QSize MinimumOf(const QWidget& Window)
{
    return Window.minimumSizeHint().expandedTo(Window.minimumSize());
}

bool FrameKnown(const QWidget& Window)
{
    return Window.frameGeometry() != Window.geometry();
}

// Places the window once more when the window manager's real frame reaches
// past the free area; then leaves the window to the user. A window manager
// that never reports a frame leaves the first placement as it is.
class TFrameWatch : public QObject
{
public:
    explicit TFrameWatch(QWidget& Window) : QObject(&Window), FWindow(&Window)
    {
        Window.installEventFilter(this);
        // Window managers frame a new window within moments; later moves are
        // the user's own.
        QTimer::singleShot(5000, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type t = Event->type();
        if (Watched == FWindow && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) &&
            FWindow->isVisible() && FrameKnown(*FWindow))
            // After the event: the frame geometry is complete only then.
            QTimer::singleShot(0, this, [this] { Check(); });
        return false;
    }

private:
    void Check()
    {
        if (!FWindow || FDone || !FrameKnown(*FWindow)) return;
        FDone = true;
        deleteLater();
        if (FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const QScreen* screen = FWindow->screen();
        if (!screen) return;
        const QRect available = screen->availableGeometry();
        if (available.contains(FWindow->frameGeometry())) return;
        const QRect g = FWindow->geometry(), f = FWindow->frameGeometry();
        const QMargins frame(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                             f.bottom() - g.bottom());
        ShowPlaced(*FWindow, FirstWindowPlacement(FWindow->size(), MinimumOf(*FWindow), available, frame));
    }

    QPointer<QWidget> FWindow;
    bool FDone = false;
};

} // namespace

QMargins AssumedFrameMargins()
{
    // Rather too much than too little: once maximised, the window is not
    // placed again, and its normal geometry must fit with the real frame.
    return {8, 40, 8, 8};
}

TWindowPlacement FirstWindowPlacement(QSize Wanted, QSize Minimum, const QRect& Available,
                                      const QMargins& Frame)
{
    TWindowPlacement p;
    const QSize extent = FrameExtent(Frame);
    const QSize outer = Wanted + extent;
    if (outer.width() <= Available.width() && outer.height() <= Available.height()) {
        const QPoint topLeft(Available.left() + (Available.width() - outer.width()) / 2,
                             Available.top() + (Available.height() - outer.height()) / 2);
        p.Geometry = QRect(topLeft + QPoint(Frame.left(), Frame.top()), Wanted);
        return p;
    }
    p.Maximised = true;
    const QSize room = (Available.size() - extent).expandedTo(QSize(0, 0));
    p.Geometry = QRect(Available.topLeft() + QPoint(Frame.left(), Frame.top()),
                       Wanted.boundedTo(room).expandedTo(Minimum));
    return p;
}

void ShowPlaced(QWidget& Window, const TWindowPlacement& Placement)
{
    Window.setGeometry(Placement.Geometry);
    if (Placement.Maximised)
        Window.showMaximized();
    else
        Window.show();
}

void ShowMainWindow(QWidget& Window)
{
    const QScreen* screen = Window.screen();
    if (!screen) {
        Window.show();
        return;
    }
    ShowPlaced(Window, FirstWindowPlacement(Window.size(), MinimumOf(Window), screen->availableGeometry(),
                                            AssumedFrameMargins()));
    new TFrameWatch(Window);
}
