#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QLineEdit;

// Numbers the user types: one reading for every edit of the program. "2,5"
// and "2.5" both mean two and a half in every locale; a text that is only
// part of a number ("2,5x", "2,5.1") is no number at all, never its prefix.

enum class TNumberText { Empty, Number, Invalid };
// Value is set only for Number (always finite).
TNumberText ReadNumberText(const QString& Text, double& Value);

// What a field must hold: checked when its dialog is confirmed, and marked
// while the user types where the edit is watched with it.
enum class TNumberRange {
    Any,         // any finite number
    NotNegative, // ≥ 0
    Positive,    // > 0
    AtLeastOne,  // ≥ 1 (scale factors)
    Fraction,    // > 0 and ≤ 1 (porosity)
    Count,       // a whole number from 1 to MaxCount (divisions)
    Within       // from the field's Min to its Max (what the model can work with)
};
inline constexpr int MaxCount = 1000;

// While the edit's text is no number, or a number outside Range, it shows a
// red frame and a tooltip that says so; the value behind it is left alone by
// whoever reads it. Empty text is marked unless EmptyAllowed (fields where
// empty means "not set"). Word, when given, is taken as well, in any letter
// case (a combo's "Auto"). A disabled edit is not marked.
void WatchNumberEdit(QLineEdit* Edit, bool EmptyAllowed = false, const QString& Word = {},
                     TNumberRange Range = TNumberRange::Any);
bool NumberEditMarked(const QLineEdit* Edit);

struct TNumberField {
    TNumberField(QLineEdit* E, TNumberRange R = TNumberRange::Any, bool Empty = false, const QString& N = {},
                 const QString& W = {})
        : Edit(E), Range(R), EmptyAllowed(Empty), Name(N), Word(W)
    {
    }
    // A field whose number must lie from Min to Max.
    static TNumberField Within(QLineEdit* E, double Min, double Max)
    {
        TNumberField f(E, TNumberRange::Within);
        f.Min = Min;
        f.Max = Max;
        return f;
    }
    QLineEdit* Edit;
    TNumberRange Range;
    bool EmptyAllowed;
    QString Name;  // as the user reads it; empty: the edit's label
    QString Word;  // taken besides numbers, as WatchNumberEdit takes it
    double Min = 0; // for TNumberRange::Within
    double Max = 0;
};

// Marks the field's edit as WatchNumberEdit does, with the field's range
// (Within included) and its EmptyAllowed and Word.
void WatchNumberField(const TNumberField& Field);

// The German message for a field that cannot be taken; empty when it can.
QString NumberFieldError(const TNumberField& Field);
// The first field that cannot be taken gets its message and the focus; true
// when every field can be taken.
bool CheckNumberFields(std::initializer_list<TNumberField> Fields);
bool CheckNumberFields(const std::vector<TNumberField>& Fields);

// A field of a page that takes what is typed key by key (no OK to wait for):
// leaving it (focus elsewhere, Enter) with a text it cannot take shows the
// field's message, and Restore gets the text the field held when the user
// entered it, to take it again: on its way to a refused "100" the field
// took "10". The edit is watched as WatchNumberField does.
void RefuseWhenLeft(const TNumberField& Field, std::function<void(const QString& TextOnEntry)> Restore);
// The number of Text when it is one the field can take; false for empty or
// refused text (Value left alone).
bool TakeNumber(const TNumberField& Field, const QString& Text, double& Value);
// The text of the label that names Edit (its buddy), without "&" and ":".
QString EditLabelText(const QLineEdit* Edit);
