#pragma once

// Dates and times the user types: one reading for every date field and every
// date cell of the program, so that what is typed is what is kept.
//
// A date is typed day, month, year separated by dots, with or without
// leading zeros and with a two- or four-digit year ("15.12.2027", "1.2.2027",
// "01.02.27"), or as 2027-12-15. Text that is no such date, or names a day
// that does not exist (31.02.2027), is refused as a whole: it never becomes
// some other date. Dates are shown as "dd.MM.yyyy" in every locale.
//
// The editor is a plain line edit on purpose: a sectioned date-time editor
// routes each key into a day, month or year section and jumps sections on
// its own, so that a typed "15.12.2027" ends up as a date nobody typed.

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QTime>

class QAction;

enum class TDateText { Empty, Valid, Invalid };

// Date is set only for Valid. Two-digit years lie within fifty years of
// Today's year (27 is 2027; with Today in 2025, 80 is 1980). Years before
// 1900 are refused: no date of the program lies there.
TDateText ReadDateText(const QString& Text, QDate& Date, QDate Today = QDate::currentDate());
// A time of day "h:mm" or "h:mm:ss", or a whole hour "h" (0–23).
TDateText ReadTimeText(const QString& Text, QTime& Time);

// "dd.MM.yyyy" and "hh:mm".
QString DateText(QDate Date);
QString TimeText(QTime Time);

// The German message for a text that is not taken (also for empty text).
QString DateTextError(const QString& Text);
QString TimeTextError(const QString& Text);

// A date field: the text is taken when the user presses Enter or leaves
// the field, or refused with a message and the previous date shown again.
// A button at its end opens a calendar. While the text is no date the field
// is framed red. In the Cell kind (the editor of a grid's date cells) the
// field neither takes nor refuses anything itself and has no calendar: its
// item delegate reads the text.
class TDateEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class TKind { Field, Cell };
    explicit TDateEdit(QWidget* Parent = nullptr, TKind Kind = TKind::Field);

    // The date last taken.
    QDate date() const { return FDate; }
    // Shows Date; dateChanged when it differs from the date before.
    void setDate(QDate Date);

    // Takes the text now: true when it is the date shown (taken, or not
    // changed); otherwise the message, the previous date again and false.
    // Commands that read the date call it first, so that a date typed
    // without leaving the field is not lost.
    bool Commit();

signals:
    void dateChanged(QDate Date);

protected:
    void changeEvent(QEvent* Event) override;

private:
    void MarkText();
    void ShowCalendar();

    TKind FKind;
    QDate FDate;
    QAction* FCalendar = nullptr;
    bool FMarked = false;
    QString FOwnToolTip;
    // The message box of a refusal takes the focus: no second commit then.
    bool FCommitting = false;
};
