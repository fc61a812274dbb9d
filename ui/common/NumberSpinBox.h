#pragma once

// Spin boxes that read a typed number as every number field of the program
// does (ui/common/NumberEdit.h): "2,5" and "2.5" are two and a half in every
// locale. Qt's own spin boxes drop the locale's group separator, so that a
// "2.5" typed under a German locale became 25, and "2,5" in a whole-number
// box became 25 in every locale.
//
// A text that is no number the box can take (letters after digits, "1,234.5",
// a fraction in a whole-number box, a value outside the range, nothing at
// all) stays visible and marked while it is typed; Enter or leaving the box
// refuses it with a German message and shows the previous value again. The
// value changes only then, never while the user is still typing: a "2" on
// its way to "2,5" is not taken.

#include <QDoubleSpinBox>
#include <QSpinBox>

class TIntSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TIntSpinBox(QWidget* Parent = nullptr);

    QValidator::State validate(QString& Text, int& Pos) const override;
    void fixup(QString& Text) const override;
    // A text is marked as not taken (red frame, tinted field, the reason as tooltip).
    bool Marked() const;

protected:
    int valueFromText(const QString& Text) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FRefusing = false;
};

class TNumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TNumberSpinBox(QWidget* Parent = nullptr);

    QValidator::State validate(QString& Text, int& Pos) const override;
    void fixup(QString& Text) const override;
    // A text is marked as not taken (red frame, tinted field, the reason as tooltip).
    bool Marked() const;

protected:
    double valueFromText(const QString& Text) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FRefusing = false;
};

// The German message for a spin box text that is not taken; empty when it is.
QString SpinTextError(const QString& Text, bool Whole, double Min, double Max);
