#pragma once

// The program's non-modal windows beside the main window (probe overview,
// parameter sets, fluid table, result windows). As plain top-level windows
// they fell behind the maximised main window at the first click into it,
// and a menu command that toggled them then hid the window the user could
// no longer see. They are of the dialog type, which window managers keep
// above their owner, and their menu commands bring them forward.

class QWidget;

// Makes Window an own window of Owner that stays above it, with a close
// button, and with minimise and maximise buttons where WithMinMax is set.
void KeepAboveOwner(QWidget& Window, QWidget& Owner, bool WithMinMax);

// Shows Window, restores it when minimised, and raises and activates it: a
// window already open but hidden behind others comes to the front.
void BringForward(QWidget& Window);
