/*
 * Locks and unlocks page controls during a run. Each control's own tooltip, and an item view's own
 * edit triggers, are saved in dynamic properties and restored on unlock. A saved property also
 * marks the control as locked, so locking twice keeps the first saved value. ApplyRunLock chooses
 * the lock by widget type and shows the hint on each control.
 */
#include "ui/mainwindow/RunLock.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

// The control's own tooltip while the hint replaces it.
constexpr const char* OwnToolTip = "kpOwnToolTip";
// An item view's own edit triggers while it is locked.
constexpr const char* OwnEditTriggers = "kpOwnEditTriggers";

// Locking an already locked view, or unlocking an unlocked one, does nothing.
void LockItemView(QAbstractItemView& View, bool Locked)
{
    const QVariant own = View.property(OwnEditTriggers);
    if (Locked && !own.isValid()) {
        // The triggers are stored as an int and cast back to EditTriggers on unlock.
        View.setProperty(OwnEditTriggers, int(View.editTriggers()));
        View.setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else if (!Locked && own.isValid()) {
        View.setEditTriggers(QAbstractItemView::EditTriggers(own.toInt()));
        View.setProperty(OwnEditTriggers, QVariant());
    }
}

} // namespace

QString RunLockHint()
{
    return QStringLiteral(
        "Während eines angehaltenen Laufs nicht änderbar. Zum Ändern die Simulation beenden (Stop).");
}

void ShowRunLockHint(QWidget* Control, bool Locked)
{
    if (!Control) return;
    const QVariant own = Control->property(OwnToolTip);
    if (Locked) {
        // Saved only once, so a second lock never stores the hint as the control's own tooltip.
        if (!own.isValid()) Control->setProperty(OwnToolTip, Control->toolTip());
        Control->setToolTip(RunLockHint());
        Control->setStatusTip(RunLockHint());
    } else if (own.isValid()) {
        Control->setToolTip(own.toString());
        // Cleared, not restored: no own status tip was saved.
        Control->setStatusTip(QString());
        Control->setProperty(OwnToolTip, QVariant());
    }
}

void ApplyRunLock(const QList<QWidget*>& Controls, bool Locked)
{
    for (QWidget* w : Controls) {
        // Null entries are skipped.
        if (!w) continue;
        ShowRunLockHint(w, Locked);
        // A read-only date box still opens its calendar: it is disabled.
        if (qobject_cast<QDateTimeEdit*>(w))
            w->setEnabled(!Locked);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(Locked);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            s->setReadOnly(Locked);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            LockItemView(*v, Locked);
        else
            w->setEnabled(!Locked);
    }
}
