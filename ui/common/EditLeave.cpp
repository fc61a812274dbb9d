#include "ui/common/EditLeave.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <vector>

namespace {

// One per edit, so that its handlers run in the order they were added also
// when a leaving held back is handed on: holds back an editingFinished that
// another window caused, and hands it on when the edit is left in its window
// or Enter is pressed (Qt does not report that text again: it was reported).
class TLeaveWatcher : public QObject
{
public:
    explicit TLeaveWatcher(QLineEdit* Edit) : QObject(Edit), FEdit(Edit)
    {
        Edit->installEventFilter(this);
        connect(Edit, &QLineEdit::editingFinished, this, [this] { Finished(); });
    }

    void Add(QObject* Context, std::function<void()> Left) { FHandlers.push_back({Context, std::move(Left)}); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // Seen before the edit's own handler, which reports editingFinished.
        if (Event->type() == QEvent::FocusOut) {
            FWindowReason = IsWindowFocusReason(static_cast<QFocusEvent*>(Event)->reason());
            if (!FWindowReason) TakeUpLater();
        } else if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) TakeUpLater();
        }
        return false;
    }

private:
    struct THandler {
        QPointer<QObject> Context;
        std::function<void()> Left;
    };

    void Finished()
    {
        if (!FEdit->hasFocus() && FWindowReason) {
            FHeldBack = true;
            return;
        }
        Hand();
    }
    void Hand()
    {
        FHeldBack = false;
        // A handler may add none but may show a message that runs events.
        const std::vector<THandler> handlers = FHandlers;
        for (const THandler& h : handlers)
            if (h.Context) h.Left();
    }
    // Once the edit's own handling of the event is over, unless it reported
    // the text anew meanwhile.
    void TakeUpLater()
    {
        if (!FHeldBack) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FHeldBack) Hand();
            },
            Qt::QueuedConnection);
    }

    QLineEdit* FEdit;
    std::vector<THandler> FHandlers;
    bool FWindowReason = false;
    bool FHeldBack = false;
};

} // namespace

bool IsWindowFocusReason(int Reason)
{
    return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason;
}

void OnEditLeft(QLineEdit* Edit, QObject* Context, std::function<void()> Left)
{
    TLeaveWatcher* watcher = nullptr;
    for (QObject* child : Edit->children())
        if (!watcher) watcher = dynamic_cast<TLeaveWatcher*>(child);
    if (!watcher) watcher = new TLeaveWatcher(Edit);
    watcher->Add(Context, std::move(Left));
}
