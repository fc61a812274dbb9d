/*
 * Reads and writes dates as dd.MM.yyyy (also yyyy-m-d and two-digit years) and times as hh:mm,
 * with German error texts, and builds TDateEdit on them. While typing, MarkText outlines text that
 * does not read as a date. When editing finishes, Commit takes a valid date through setDate, or
 * restores the last date and shows an error. The trailing button's calendar also sets dates
 * through setDate. FDate holds the last accepted date, which the text may differ from while
 * typing.
 */
#include "ui/common/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOption>
#include <QWidgetAction>

#include "ui/common/Prompter.h"

namespace {

constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("hh:mm");

// Two digits: the year of that ending which lies within fifty years of the
// current one (the century window of the usual date entry).
int FullYear(int TwoDigits, int ThisYear)
{
    // With ThisYear 2025 the window is 1976 to 2075. Ending 80 gives 2080, which is above 2075, so
    // it becomes 1980. Ending 75 stays 2075.
    int year = ThisYear - ThisYear % 100 + TwoDigits;
    if (year > ThisYear + 50)
        year -= 100;
    else if (year <= ThisYear - 50)
        year += 100;
    return year;
}

// An arrow like a drop-down box's, for the calendar button.
QIcon ArrowIcon(const QWidget& Owner)
{
    const qreal ratio = Owner.devicePixelRatioF();
    // The pixmap is drawn in device pixels and keeps 16 logical pixels, so the arrow stays sharp
    // on high-density screens.
    QPixmap pm(QSize(16, 16) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOption opt;
    opt.initFrom(&Owner);
    opt.rect = QRect(3, 4, 10, 8);
    Owner.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, &Owner);
    return QIcon(pm);
}

} // namespace

TDateText ReadDateText(const QString& Text, QDate& Date, QDate Today)
{
    const QString s = Text.trimmed();
    if (s.isEmpty()) return TDateText::Empty;
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    int y = 0, m = 0, d = 0;
    if (const QRegularExpressionMatch k = dotted.match(s); k.hasMatch()) {
        d = k.captured(1).toInt();
        m = k.captured(2).toInt();
        y = k.captured(3).toInt();
        // Without a valid Today, 2000 serves as the reference year.
        if (k.capturedLength(3) == 2) y = FullYear(y, Today.isValid() ? Today.year() : 2000);
    } else if (const QRegularExpressionMatch k = iso.match(s); k.hasMatch()) {
        y = k.captured(1).toInt();
        m = k.captured(2).toInt();
        d = k.captured(3).toInt();
    } else {
        return TDateText::Invalid;
    }
    // Out-of-range years and impossible days such as 31.02.2024 are Invalid, and Date is left
    // untouched.
    if (y < FirstYear || y > LastYear || !QDate::isValid(y, m, d)) return TDateText::Invalid;
    Date = QDate(y, m, d);
    return TDateText::Valid;
}

TDateText ReadTimeText(const QString& Text, QTime& Time)
{
    const QString s = Text.trimmed();
    if (s.isEmpty()) return TDateText::Empty;
    // Accepts the hour alone, h:mm or h:mm:ss; "7" reads as 07:00. Values like 24:00 fail
    // QTime::isValid.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2})(?::(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch k = time.match(s);
    if (!k.hasMatch()) return TDateText::Invalid;
    const int h = k.captured(1).toInt();
    const int m = k.captured(2).isEmpty() ? 0 : k.captured(2).toInt();
    const int sec = k.captured(3).isEmpty() ? 0 : k.captured(3).toInt();
    if (!QTime::isValid(h, m, sec)) return TDateText::Invalid;
    Time = QTime(h, m, sec);
    return TDateText::Valid;
}

QString DateText(QDate Date)
{
    return Date.isValid() ? Date.toString(DateFormat) : QString();
}

QString TimeText(QTime Time)
{
    return Time.isValid() ? Time.toString(TimeFormat) : QString();
}

QString DateTextError(const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return QStringLiteral("Bitte ein Datum als TT.MM.JJJJ eingeben, z.\u00A0B. 15.12.2027.");
    return QStringLiteral(
               "\"%1\" ist kein gültiges Datum. Bitte als TT.MM.JJJJ eingeben, z.\u00A0B. 15.12.2027.")
        .arg(Text.trimmed());
}

QString TimeTextError(const QString& Text)
{
    return QStringLiteral("\"%1\" ist keine gültige Uhrzeit. Bitte als hh:mm eingeben, z.\u00A0B. 06:30.")
        .arg(Text.trimmed());
}

// ---------------------------------------------------------------- editor

TDateEdit::TDateEdit(QWidget* Parent, TKind Kind) : QLineEdit(Parent), FKind(Kind)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    connect(this, &QLineEdit::textChanged, this, [this] { MarkText(); });
    // A Cell field gets no button and no commit on finishing; it only marks bad text.
    if (FKind == TKind::Cell) return;
    // Wide enough for a date and the button, as a date box is.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    FCalendar = addAction(ArrowIcon(*this), QLineEdit::TrailingPosition);
    FCalendar->setToolTip(QStringLiteral("Kalender"));
    connect(FCalendar, &QAction::triggered, this, [this] { ShowCalendar(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
}

void TDateEdit::setDate(QDate Date)
{
    // dateChanged fires only on a real change, but the text is always rewritten.
    const bool changed = Date != FDate;
    FDate = Date;
    setText(DateText(Date));
    if (changed) emit dateChanged(FDate);
}

bool TDateEdit::Commit()
{
    // FCommitting stops a nested Commit while the error is being shown.
    if (FKind == TKind::Cell || FCommitting) return true;
    // Unchanged text is accepted without reading. An empty field passes only while FDate is
    // invalid.
    if (text() == DateText(FDate)) return true;
    QDate d;
    if (ReadDateText(text(), d) == TDateText::Valid) {
        setDate(d);
        return true;
    }
    FCommitting = true;
    const QString typed = text();
    // The text is restored before the message, and the typed text is kept for it. Emptying a field
    // that holds a date therefore restores that date and shows the empty-text error.
    setText(DateText(FDate));
    Prompter().ShowError(DateTextError(typed));
    FCommitting = false;
    return false;
}

void TDateEdit::MarkText()
{
    QDate d;
    // Empty text is never marked.
    const bool marked = !text().isEmpty() && ReadDateText(text(), d) != TDateText::Valid;
    // The style is touched only when the state flips, so the field's own tooltip is saved once,
    // before it is replaced.
    if (marked == FMarked) return;
    FMarked = marked;
    if (marked) {
        FOwnToolTip = toolTip();
        setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; background: #fff0f0; }"));
        setToolTip(DateTextError(text()));
    } else {
        setStyleSheet(QString());
        setToolTip(FOwnToolTip);
    }
}

void TDateEdit::changeEvent(QEvent* Event)
{
    // A field locked read-only offers no calendar either.
    if (Event->type() == QEvent::ReadOnlyChange && FCalendar) FCalendar->setEnabled(!isReadOnly());
    QLineEdit::changeEvent(Event);
}

void TDateEdit::ShowCalendar()
{
    if (isReadOnly() || !isEnabled()) return;
    // A popup owned by the field, so that it counts as part of it for focus.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget(menu);
    calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setMinimumDate(QDate(FirstYear, 1, 1));
    calendar->setMaximumDate(QDate(LastYear, 12, 31));
    calendar->setGridVisible(true);
    QDate shown;
    // The calendar falls back to the last accepted date, then to today.
    if (ReadDateText(text(), shown) != TDateText::Valid)
        shown = FDate.isValid() ? FDate : QDate::currentDate();
    calendar->setSelectedDate(shown);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(calendar);
    menu->addAction(action);
    // A click and an activation both take the date and close the popup.
    connect(calendar, &QCalendarWidget::clicked, this, [this, menu](QDate D) {
        setDate(D);
        menu->close();
    });
    connect(calendar, &QCalendarWidget::activated, this, [this, menu](QDate D) {
        setDate(D);
        menu->close();
    });
    // The popup opens below the field's bottom left corner.
    menu->popup(mapToGlobal(rect().bottomLeft()));
    calendar->setFocus();
}
