#include "ui/common/NumberEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>

#include "model/base/InputRange.h"
#include "model/base/NumberText.h"
#include "ui/common/EditLeave.h"
#include "ui/common/Prompter.h"

#include <cmath>
#include <functional>

namespace {

const char* const MarkedProperty = "kpNumberMarked";
const char* const CheckedTextProperty = "kpNumberCheckedText";

// Sees the edit about to be painted with a text the check has not seen and
// runs the check once the paint is over (a style changed inside a paint
// would only show at the next one); checks again when the edit is enabled
// or disabled.
class TTextChangeWatcher : public QObject
{
public:
    TTextChangeWatcher(QLineEdit* Edit, std::function<void()> Check)
        : QObject(Edit), FEdit(Edit), FCheck(std::move(Check))
    {
        Edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FEdit && Event->type() == QEvent::EnabledChange) FCheck();
        if (Watched == FEdit && Event->type() == QEvent::Paint && !FQueued &&
            FEdit->property(CheckedTextProperty).toString() != FEdit->text()) {
            FQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FQueued = false;
                    FCheck();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QLineEdit* FEdit;
    std::function<void()> FCheck;
    bool FQueued = false;
};
const char* const ToolTipProperty = "kpNumberToolTip";
const char* const EntryTextProperty = "kpNumberEntryText";

class TFocusInWatcher : public QObject
{
public:
    TFocusInWatcher(QLineEdit* Edit, std::function<void()> Seen) : QObject(Edit), FSeen(std::move(Seen))
    {
        Edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // The focus coming back with the window (a message closed) is no
        // entering: the text on entry stays the one the user began with.
        if (Event->type() == QEvent::FocusIn && !IsWindowFocusReason(static_cast<QFocusEvent*>(Event)->reason()))
            FSeen();
        return false;
    }

private:
    std::function<void()> FSeen;
};

bool IsWord(const QString& Text, const QString& Word)
{
    return !Word.isEmpty() && Text.trimmed().compare(Word, Qt::CaseInsensitive) == 0;
}

// What V lacks to lie in Range ("muss größer als 0 sein"); empty when it
// lies there.
QString RangeFault(double V, TNumberRange Range, double Min, double Max)
{
    switch (Range) {
    case TNumberRange::Any:
        break;
    case TNumberRange::NotNegative:
        if (V < 0) return QStringLiteral("darf nicht kleiner als 0 sein");
        break;
    case TNumberRange::Positive:
        if (V <= 0) return QStringLiteral("muss größer als 0 sein");
        break;
    case TNumberRange::AtLeastOne:
        if (V < 1) return QStringLiteral("muss mindestens 1 sein");
        break;
    case TNumberRange::Fraction:
        return OutsideFraction(V);
    case TNumberRange::Count:
        if (V < 1 || V > MaxCount || V != std::floor(V))
            return QStringLiteral("muss eine ganze Zahl von 1 bis %1 sein").arg(MaxCount);
        break;
    case TNumberRange::Within:
        return OutsideRange(V, Min, Max);
    }
    return QString();
}

// Why the edit's text is not taken; empty when it is.
QString WatchFault(const QString& Text, const TNumberField& Field)
{
    if (IsWord(Text, Field.Word)) return QString();
    double v = 0;
    const TNumberText r = ReadNumberText(Text, v);
    if (r == TNumberText::Empty && Field.EmptyAllowed) return QString();
    if (r != TNumberText::Number)
        return QStringLiteral("Keine gültige Zahl (z. B. 2,5 oder 2.5): der Wert wird nicht übernommen.");
    const QString fault = RangeFault(v, Field.Range, Field.Min, Field.Max);
    if (fault.isEmpty()) return QString();
    return QStringLiteral("Der Wert %1: er wird nicht übernommen.").arg(fault);
}

void Mark(QLineEdit* Edit, const QString& Reason)
{
    const bool marked = !Reason.isEmpty();
    if (Edit->property(MarkedProperty).toBool() != marked) {
        Edit->setProperty(MarkedProperty, marked);
        if (marked) {
            Edit->setProperty(ToolTipProperty, Edit->toolTip());
            Edit->setStyleSheet(
                QStringLiteral("QLineEdit { border: 2px solid #d00000; background: #fff0f0; }"));
        } else {
            Edit->setStyleSheet(QString());
            Edit->setToolTip(Edit->property(ToolTipProperty).toString());
        }
    }
    if (marked) Edit->setToolTip(Reason);
}

QString Plain(QString Text)
{
    Text.remove(QLatin1Char('&'));
    Text = Text.trimmed();
    if (Text.endsWith(QLatin1Char(':'))) Text.chop(1);
    return Text;
}

// A field on a page the user cannot see could not take the focus.
void ShowPageOf(QWidget* Edit)
{
    for (QWidget* w = Edit; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && qobject_cast<QStackedWidget*>(stack)) tabs->setCurrentWidget(w);
    }
}

} // namespace

TNumberText ReadNumberText(const QString& Text, double& Value)
{
    if (Text.trimmed().isEmpty()) return TNumberText::Empty;
    double v = 0;
    if (!TryStrToFloat(Text, v) || !std::isfinite(v)) return TNumberText::Invalid;
    Value = v;
    return TNumberText::Number;
}

void WatchNumberEdit(QLineEdit* Edit, bool EmptyAllowed, const QString& Word, TNumberRange Range)
{
    WatchNumberField(TNumberField(Edit, Range, EmptyAllowed, {}, Word));
}

void WatchNumberField(const TNumberField& Field)
{
    QLineEdit* edit = Field.Edit;
    auto check = [edit, Field] {
        edit->setProperty(CheckedTextProperty, edit->text());
        // A field the user cannot type in holds nothing for the user to correct.
        Mark(edit, edit->isEnabled() ? WatchFault(edit->text(), Field) : QString());
    };
    // textChanged covers typing and filling by the program, but not a page's
    // refresh, which fills its edits with their signals blocked: a text the
    // last check did not see is checked before it is shown.
    QObject::connect(edit, &QLineEdit::textChanged, edit, check);
    new TTextChangeWatcher(edit, check);
    check();
}

bool NumberEditMarked(const QLineEdit* Edit)
{
    return Edit->property(MarkedProperty).toBool();
}

QString EditLabelText(const QLineEdit* Edit)
{
    for (QWidget* w = Edit->parentWidget(); w; w = w->parentWidget()) {
        const auto labels = w->findChildren<QLabel*>();
        for (const QLabel* l : labels)
            if (l->buddy() == Edit) return Plain(l->text());
        if (w->isWindow()) break;
    }
    return Edit->objectName();
}

QString NumberFieldError(const TNumberField& Field)
{
    const QString name = Field.Name.isEmpty() ? EditLabelText(Field.Edit) : Field.Name;
    if (IsWord(Field.Edit->text(), Field.Word)) return QString();
    double v = 0;
    const TNumberText r = ReadNumberText(Field.Edit->text(), v);
    if (r == TNumberText::Empty && Field.EmptyAllowed) return QString();
    if (r != TNumberText::Number) {
        if (!Field.Word.isEmpty())
            return QStringLiteral("Bitte für „%1“ eine Zahl oder „%2“ eingeben.").arg(name, Field.Word);
        return NoNumberMessage(name);
    }
    const QString fault = RangeFault(v, Field.Range, Field.Min, Field.Max);
    if (fault.isEmpty()) return QString();
    return QStringLiteral("„%1“ %2.").arg(name, fault);
}

bool CheckNumberFields(std::initializer_list<TNumberField> Fields)
{
    return CheckNumberFields(std::vector<TNumberField>(Fields));
}

bool CheckNumberFields(const std::vector<TNumberField>& Fields)
{
    for (const TNumberField& f : Fields) {
        const QString error = NumberFieldError(f);
        if (error.isEmpty()) continue;
        ShowPageOf(f.Edit);
        Prompter().ShowError(error);
        f.Edit->setFocus();
        f.Edit->selectAll();
        return false;
    }
    return true;
}

bool TakeNumber(const TNumberField& Field, const QString& Text, double& Value)
{
    double v = 0;
    if (ReadNumberText(Text, v) != TNumberText::Number) return false;
    if (!RangeFault(v, Field.Range, Field.Min, Field.Max).isEmpty()) return false;
    Value = v;
    return true;
}

void RefuseWhenLeft(const TNumberField& Field, std::function<void(const QString& TextOnEntry)> Restore)
{
    WatchNumberField(Field);
    QLineEdit* edit = Field.Edit;
    // The text on entry: what the field shows when it gets the focus, and
    // what the program writes into it while the user is elsewhere.
    edit->setProperty(EntryTextProperty, edit->text());
    new TFocusInWatcher(edit, [edit] { edit->setProperty(EntryTextProperty, edit->text()); });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (!edit->hasFocus()) edit->setProperty(EntryTextProperty, edit->text());
    });
    // Left once for each text typed (Enter, then the focus going elsewhere,
    // does not ask twice); a command's message box taking the focus is no
    // leaving (OnEditLeft). The text goes back before the message shows: the
    // message box takes the focus, and the edit must not be left again with
    // the refused text.
    // A text taken with Enter is the one to go back to from then on.
    OnEditLeft(edit, edit, [Field, Restore] {
        const QString error = NumberFieldError(Field);
        if (error.isEmpty()) {
            Field.Edit->setProperty(EntryTextProperty, Field.Edit->text());
            return;
        }
        if (Restore) Restore(Field.Edit->property(EntryTextProperty).toString());
        Prompter().ShowError(error);
    });
}
