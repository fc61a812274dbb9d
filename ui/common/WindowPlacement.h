#pragma once

// Where the program's own windows open: the lists and result windows beside
// the main window. Each opens where it belongs (centred on the main window or
// on the screen) and always within the free area of its screen, title bar and
// frame included: a window whose bottom edge or caption lies off screen
// cannot be read, moved or closed.
//
// The rectangles below are frames (title bar and borders included); the
// window is given the client geometry inside. Frame margins are the window
// manager's; before a window is first mapped they are not known and are
// taken from its owner, which the same window manager decorates.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

enum class TPlacement {
    CentreOnOwner,  // centred on the main window (on the screen without one)
    CentreOnScreen, // centred on the screen's free area
};

// The frame rectangle of a window of FrameSize centred on Anchor, then moved
// (and, where it is larger, shrunk, though never below MinFrameSize) to lie
// within Available. An empty Available leaves it centred on Anchor.
QRect CentredFrame(QSize FrameSize, QSize MinFrameSize, const QRect& Anchor, const QRect& Available);

// Frame moved (and shrunk where larger than Available, never below
// MinFrameSize) to lie within Available; a frame inside stays where it is.
QRect FrameWithin(const QRect& Frame, QSize MinFrameSize, const QRect& Available);

// The margins the window manager adds around Window's client area; those of
// its owner while Window has none yet; none without either.
QMargins WindowFrameMargins(const QWidget& Window);

// The free area of the screen the window opens on (its owner's).
QRect AvailableScreenArea(const QWidget& Window);

// Window places itself each time it is shown: the first time by How, later
// where the user left it; always within its screen's free area, frame
// included. Once the window manager has framed it, the real frame is checked
// once more.
void PlaceOnShow(QWidget& Window, TPlacement How);

// Places Window now as PlaceOnShow does at its first show, within Available.
void PlaceWindow(QWidget& Window, TPlacement How, const QRect& Available);

// A dialog at least as wide as its title needs, so that the window manager
// does not elide the caption ("Skalierun…trumente"): the title's width in a
// bold caption font plus room for the title bar's icon and buttons.
void FitWidthToTitle(QWidget& Window);
