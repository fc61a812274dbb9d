/*
 * Sets the flags that keep a tool window above its owner, and brings such a window back to the
 * front.
 */
#include "ui/common/ToolWindow.h"

#include <QWidget>

void KeepAboveOwner(QWidget& Window, QWidget& Owner, bool WithMinMax)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (WithMinMax) flags |= Qt::WindowMinMaxButtonsHint;
    // Reparenting hides the widget in Qt, so the window needs show() again afterwards.
    Window.setParent(&Owner, flags);
}

void BringForward(QWidget& Window)
{
    // Only the minimised bit is cleared, so a window that was maximised before comes back
    // maximised.
    if (Window.isMinimized()) Window.setWindowState(Window.windowState() & ~Qt::WindowMinimized);
    Window.show();
    Window.raise();
    Window.activateWindow();
}
