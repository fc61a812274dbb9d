#pragma once

// Where the main window first opens. Its whole frame, the window manager's
// title bar and borders included, lies within the screen's free area; where
// the window's first size does not fit there with its frame (a 1366 × 768
// notebook), it opens maximised, and un-maximising gives a window that fits.
//
// The frame is known only after the window manager has decorated the shown
// window: the first placement assumes a typical frame, and a watch corrects
// the placement once, as soon as the real frame is known.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

struct TWindowPlacement {
    // The client area (without the frame) of the normal, not maximised window.
    QRect Geometry;
    bool Maximised = false;
};

// A title bar and thin borders as most window managers draw them; used while
// the real frame is not known yet.
QMargins AssumedFrameMargins();

// Wanted: the window's first client size; Minimum: the least client size its
// pages need; Available: the screen's free area; Frame: the decoration
// around the client area. A window that fits with its frame is centred;
// otherwise it is maximised, its normal geometry the largest that fits (never
// below Minimum) at the free area's top left.
TWindowPlacement FirstWindowPlacement(QSize Wanted, QSize Minimum, const QRect& Available,
                                      const QMargins& Frame);

// Gives Window the placement (the normal geometry first) and shows it.
void ShowPlaced(QWidget& Window, const TWindowPlacement& Placement);

// The program's main window on its screen: placed with the assumed frame,
// shown, and placed again with the real frame once the window manager has
// framed it and the frame reaches past the free area.
void ShowMainWindow(QWidget& Window);
