/*
 * Ties a rollback to a line edit: the first keystroke of an edit remembers the model's value, and
 * leaving the edit runs Finish.
 */
#include "ui/mainwindow/EditRollback.h"

#include <QLineEdit>

#include "ui/common/CommandGuard.h"
#include "ui/common/EditLeave.h"

TEditRollback::TEditRollback(QLineEdit* Edit, TRemember Remember, std::function<bool()> Holds,
                             std::function<void()> Show)
    : QObject(Edit), FRemember(std::move(Remember)), FHolds(std::move(Holds)), FShow(std::move(Show))
{
    connect(Edit, &QLineEdit::textEdited, this, [this] {
        if (!FRestore) FRestore = FRemember();
    });
    OnEditLeft(Edit, this, Guarded([this] { Finish(); }));
}

void TEditRollback::Finish()
{
    if (!FRestore) return;
    // Cleared before Holds and the restore run, so a Finish reached again meanwhile finds nothing
    // to do.
    const std::function<void()> restore = std::move(FRestore);
    FRestore = nullptr;
    if (FHolds()) return;
    restore();
    FShow();
}

TEditRollback* TEditRollback::Of(const QObject* Edit)
{
    return Edit ? Edit->findChild<TEditRollback*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
