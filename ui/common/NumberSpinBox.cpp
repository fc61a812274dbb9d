#include "ui/common/NumberSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "model/base/NumberText.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"

#include <cmath>
#include <functional>

namespace {

// The typed part of a spin box's text, without prefix and suffix.
QString Typed(const QString& Prefix, const QString& Suffix, const QString& Text)
{
    QString t = Text;
    if (!Prefix.isEmpty() && t.startsWith(Prefix)) t.remove(0, Prefix.size());
    if (!Suffix.isEmpty() && t.endsWith(Suffix)) t.chop(Suffix.size());
    return t.trimmed();
}

// Characters a number may hold on its way to being typed.
bool NumberCharacters(const QString& Text)
{
    for (QChar c : Text)
        if (!c.isDigit() && !QStringLiteral("+-,.eE ").contains(c)) return false;
    return true;
}

int DecimalsOf(const QString& Text)
{
    const qsizetype mark = std::max(Text.lastIndexOf(QLatin1Char(',')), Text.lastIndexOf(QLatin1Char('.')));
    if (mark < 0) return 0;
    int n = 0;
    for (qsizetype i = mark + 1; i < Text.size() && Text[i].isDigit(); ++i) ++n;
    return n;
}

// Acceptable: the number the box takes; Intermediate: kept and marked, refused
// when committed; Invalid: the key is not taken (a letter, or a decimal more
// than the box shows, as Qt's own box does).
QValidator::State SpinTextState(const QString& Text, bool Whole, int Decimals, double Min, double Max)
{
    double v = 0;
    const TNumberText r = ReadNumberText(Text, v);
    if (r == TNumberText::Empty) return QValidator::Intermediate;
    if (r == TNumberText::Invalid)
        return NumberCharacters(Text) ? QValidator::Intermediate : QValidator::Invalid;
    if (!Whole && !Text.contains(QLatin1Char('e'), Qt::CaseInsensitive) && DecimalsOf(Text) > Decimals)
        return QValidator::Invalid;
    if (Whole && v != std::floor(v)) return QValidator::Intermediate;
    if (v < Min || v > Max) return QValidator::Intermediate;
    return QValidator::Acceptable;
}

const char* const MarkedProperty = "kpSpinMarked";

// The mark is a painted frame and a tinted field, not a style sheet: a style
// sheet gives the box another frame and with it another size, and every row
// below it moved by some pixels while a refused text was marked.
void MarkBox(QAbstractSpinBox& Box, const QString& Error)
{
    const bool marked = !Error.isEmpty();
    if (marked != Box.property(MarkedProperty).toBool()) {
        Box.setProperty(MarkedProperty, marked);
        auto* edit = Box.findChild<QLineEdit*>();
        if (marked) {
            Box.setProperty("kpSpinToolTip", Box.toolTip());
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, QColor(0xff, 0xf0, 0xf0));
            edit->setPalette(p);
        } else {
            edit->setPalette(QPalette());
            Box.setToolTip(Box.property("kpSpinToolTip").toString());
        }
        Box.update();
    }
    if (marked) Box.setToolTip(Error);
}

// The box's mark for the text it shows now.
template <typename TBox> void Remark(TBox& Box, bool Whole)
{
    MarkBox(Box, SpinTextError(Typed(Box.prefix(), Box.suffix(), Box.text()), Whole, Box.minimum(),
                               Box.maximum()));
}

void PaintMark(QAbstractSpinBox& Box)
{
    if (!Box.property(MarkedProperty).toBool()) return;
    QPainter painter(&Box);
    painter.setPen(QPen(QColor(0xd0, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(Box.rect()).adjusted(1, 1, -1, -1));
}

// Runs Base (which shows the previous value again for a text it cannot
// take), then says why the typed text was not taken.
template <typename TBox>
void CommitWithMessage(TBox& Box, bool& Refusing, bool Whole, const std::function<void()>& Base)
{
    const QString typed = Typed(Box.prefix(), Box.suffix(), Box.text());
    const QString error = Refusing ? QString() : SpinTextError(typed, Whole, Box.minimum(), Box.maximum());
    Base();
    // Qt writes the previous value back with the editor's signals blocked:
    // the mark of the refused text would stay over the valid value.
    Remark(Box, Whole);
    if (error.isEmpty()) return;
    Refusing = true;
    Prompter().ShowError(error);
    Refusing = false;
}

template <typename TBox> void WatchBox(TBox* Box, bool Whole)
{
    Box->setKeyboardTracking(false);
    // The editor's own signal: the box's textChanged waits for the value,
    // which without keyboard tracking comes only when the user is done.
    auto* edit = Box->template findChild<QLineEdit*>();
    QObject::connect(edit, &QLineEdit::textChanged, Box, [Box, Whole] { Remark(*Box, Whole); });
    // A value set by the program is written the same way.
    QObject::connect(Box, &TBox::valueChanged, Box, [Box, Whole] { Remark(*Box, Whole); });
}

} // namespace

QString SpinTextError(const QString& Text, bool Whole, double Min, double Max)
{
    double v = 0;
    const TNumberText r = ReadNumberText(Text, v);
    if (r == TNumberText::Empty)
        return QStringLiteral("Bitte eine Zahl eingeben: das Feld zeigt wieder den vorigen Wert.");
    if (r == TNumberText::Invalid)
        return QStringLiteral("„%1“ ist keine gültige Zahl (z.\u00A0B. 2,5 oder 2.5): der Wert wird nicht "
                              "übernommen.")
            .arg(Text.trimmed());
    if (Whole && v != std::floor(v))
        return QStringLiteral("„%1“ ist keine ganze Zahl: der Wert wird nicht übernommen.")
            .arg(Text.trimmed());
    if (v < Min || v > Max)
        return QStringLiteral("Der Wert muss zwischen %1 und %2 liegen: „%3“ wird nicht übernommen.")
            .arg(FloatToStr(Min), FloatToStr(Max), Text.trimmed());
    return QString();
}

// ---------------------------------------------------------------- whole numbers

TIntSpinBox::TIntSpinBox(QWidget* Parent) : QSpinBox(Parent)
{
    WatchBox(this, true);
}

QValidator::State TIntSpinBox::validate(QString& Text, int& Pos) const
{
    (void)Pos;
    return SpinTextState(Typed(prefix(), suffix(), Text), true, 0, minimum(), maximum());
}

void TIntSpinBox::fixup(QString& Text) const
{
    // Qt's fixup drops group separators: "2.5" would become 25.
    (void)Text;
}

int TIntSpinBox::valueFromText(const QString& Text) const
{
    double v = 0;
    if (ReadNumberText(Typed(prefix(), suffix(), Text), v) != TNumberText::Number) return value();
    return static_cast<int>(std::lround(v));
}

void TIntSpinBox::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter)
        return QSpinBox::keyPressEvent(Event);
    CommitWithMessage(*this, FRefusing, true, [this, Event] { QSpinBox::keyPressEvent(Event); });
}

void TIntSpinBox::focusOutEvent(QFocusEvent* Event)
{
    CommitWithMessage(*this, FRefusing, true, [this, Event] { QSpinBox::focusOutEvent(Event); });
}

void TIntSpinBox::paintEvent(QPaintEvent* Event)
{
    QSpinBox::paintEvent(Event);
    PaintMark(*this);
}

bool TIntSpinBox::Marked() const
{
    return property(MarkedProperty).toBool();
}

// ---------------------------------------------------------------- decimals

TNumberSpinBox::TNumberSpinBox(QWidget* Parent) : QDoubleSpinBox(Parent)
{
    WatchBox(this, false);
}

QValidator::State TNumberSpinBox::validate(QString& Text, int& Pos) const
{
    (void)Pos;
    return SpinTextState(Typed(prefix(), suffix(), Text), false, decimals(), minimum(), maximum());
}

void TNumberSpinBox::fixup(QString& Text) const
{
    (void)Text;
}

double TNumberSpinBox::valueFromText(const QString& Text) const
{
    double v = 0;
    if (ReadNumberText(Typed(prefix(), suffix(), Text), v) != TNumberText::Number) return value();
    return v;
}

void TNumberSpinBox::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter)
        return QDoubleSpinBox::keyPressEvent(Event);
    CommitWithMessage(*this, FRefusing, false, [this, Event] { QDoubleSpinBox::keyPressEvent(Event); });
}

void TNumberSpinBox::focusOutEvent(QFocusEvent* Event)
{
    CommitWithMessage(*this, FRefusing, false, [this, Event] { QDoubleSpinBox::focusOutEvent(Event); });
}

void TNumberSpinBox::paintEvent(QPaintEvent* Event)
{
    QDoubleSpinBox::paintEvent(Event);
    PaintMark(*this);
}

bool TNumberSpinBox::Marked() const
{
    return property(MarkedProperty).toBool();
}
