/*
 * Helpers shared by several windows: opening tool-button menus, adding captioned tool buttons,
 * reading the date from saved file names, and fitting a window into the screen. None of them keeps
 * any state between calls.
 */
#include "ui/common/UIUtilities.h"

#include "ui/common/CommonNonVisuals.h"

#include <QDate>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

void DropDownToolButton(QToolButton* AButton)
{
    if (!AButton || !AButton->menu()) return;
    AButton->showMenu();
}

bool ParseDataFileDate(const QString& AFileName, int& Year, int& Month, int& Day, int& Hour, int& Minute)
{
    // Drops the last four characters as the extension without checking them. The date is read from
    // the last five "_" parts, so a stem that holds underscores of its own still works.
    if (AFileName.size() < 4) return false;
    const QStringList parts = AFileName.left(AFileName.size() - 4).split(QLatin1Char('_'));
    if (parts.size() < 5) return false;
    int v[5];  // year, month, day, hour, minute
    for (int k = 0; k < 5; ++k) {
        bool ok = false;
        v[k] = parts.at(parts.size() - 5 + k).toInt(&ok, 10);
        if (!ok) return false;
    }
    // QDate checks the month and the day, leap years included, but also accepts years below 1, so
    // those are refused separately.
    if (!QDate::isValid(v[0], v[1], v[2]) || v[0] < 1 || v[3] < 0 || v[3] > 23 || v[4] < 0 || v[4] > 59)
        return false;
    Year = v[0];
    Month = v[1];
    Day = v[2];
    Hour = v[3];
    Minute = v[4];
    return true;
}

QToolButton* AddCaptionedToolButton(QToolBar* Bar, const QString& Caption, TImageIndex Image)
{
    auto* b = new QToolButton(Bar);
    b->setText(Caption);
    b->setIcon(KPIcon(Image));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Bar->addWidget(b);
    return b;
}

void FitWindowInto(QWidget& Window, const QRect& Available)
{
    if (Available.isEmpty()) return;
    // The size is bounded by the free area raised to the window's minimum, so a minimum larger
    // than the screen wins.
    Window.resize(Window.size().boundedTo(Available.size().expandedTo(Window.minimumSize())));
    // Example: an area 1920 wide starting at 0 and a window 2000 wide give right = max(0, -80) =
    // 0, so the window's left edge is pinned to the area.
    const int right = std::max(Available.left(), Available.right() + 1 - Window.width());
    const int bottom = std::max(Available.top(), Available.bottom() + 1 - Window.height());
    Window.move(std::clamp(Window.x(), Available.left(), right),
                std::clamp(Window.y(), Available.top(), bottom));
}

void FitWindowToScreen(QWidget& Window)
{
    // Does nothing while the window has no screen.
    if (const QScreen* s = Window.screen()) FitWindowInto(Window, s->availableGeometry());
}
