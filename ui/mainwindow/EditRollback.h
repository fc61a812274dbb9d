#pragma once

// A page's number edit hands each keystroke's value to the model, so that the
// chart, the sums and the run follow what the user types. Text on its way to
// a number passes through values nobody meant: "1E3" on the way to "1E308",
// "2" on the way to "2x". When the edit is left (Enter, Tab, another page, a
// save) with text the model does not hold, the model gets back what it held
// before the edit began and the edit shows that value again, so that what
// the page shows is what is saved and what the run takes.

#include <QObject>

#include <functional>

class QLineEdit;

class TEditRollback : public QObject
{
    Q_OBJECT
public:
    // What the model holds now, as the call that puts it back.
    using TRemember = std::function<std::function<void()>()>;

    // Remember is called at the edit's first keystroke, before its handler
    // hands the value on (the rollback listens to textEdited first: create
    // it before connecting the handler). Holds tells whether the model holds
    // what the edit's text says; Show writes the model's value into the edit.
    TEditRollback(QLineEdit* Edit, TRemember Remember, std::function<bool()> Holds,
                  std::function<void()> Show);

    // The edit is left: a text the model does not hold is rolled back.
    void Finish();
    // The page was refreshed from the model: no edit is under way.
    void Forget() { FRestore = nullptr; }
    bool Editing() const { return static_cast<bool>(FRestore); }

    // The rollback of Edit, or null.
    static TEditRollback* Of(const QObject* Edit);

private:
    TRemember FRemember;
    std::function<bool()> FHolds;
    std::function<void()> FShow;
    std::function<void()> FRestore;
};
