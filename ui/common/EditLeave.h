#pragma once

// When the user leaves a line edit: Enter, or the focus going to another
// control of the edit's window. A message box, another window or another
// program taking the focus is no leaving: the edit keeps the focus in its
// window and has it again when the window comes back. Qt reports both as
// the edit's editingFinished, once per text typed; a check that answered
// the second with its message showed the message of the command that
// opened the box a second time, and put back the text the user was typing.

#include <functional>

class QLineEdit;
class QObject;

// Left runs (as long as Context lives) each time the user leaves Edit after
// typing, once per text typed; a leaving by another window is taken up when
// the user then leaves the edit in its window.
void OnEditLeft(QLineEdit* Edit, QObject* Context, std::function<void()> Left);

// True for the focus reasons that mean another window (or a popup) took or
// gave back the focus, not that the user moved it to or from the edit.
bool IsWindowFocusReason(int Reason);
