#pragma once

// While a run is active the project, load, heat-pump, piping and run pages
// stay readable, but nothing there that the run depends on can be changed:
// the controller refuses such changes, and the pages show their controls
// read-only with the reason as tooltip and status tip. The pages apply the
// lock at the end of every refresh, so a refresh never undoes it.

#include <QList>
#include <QString>

class QWidget;

// The reason shown on every locked control.
QString RunLockHint();

// Line edits and spin or date boxes read-only, item views not editable,
// every other control disabled; each shows RunLockHint while locked and its
// own tooltip again afterwards. Unlocking enables the other controls again:
// a page whose controls have their own enabled state sets it afterwards.
void ApplyRunLock(const QList<QWidget*>& Controls, bool Locked);

// Only the hint, for a control whose enabled state the page sets itself
// (enabled = its own condition and not locked).
void ShowRunLockHint(QWidget* Control, bool Locked);
