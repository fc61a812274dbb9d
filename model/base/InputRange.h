#pragma once

// The words in which a number outside its range is refused, shared by the
// windows' fields and by the model's checks of what a project file, another
// window or the controller brought in: a value is refused in the same words
// wherever it comes in.

#include <QString>

// What V lacks to lie within [Min, Max] ("muss zwischen 1 und 5000
// liegen"); empty when it lies there.
QString OutsideRange(double V, double Min, double Max);

// What V lacks to be a fraction of a whole, above 0 and at most 1 (a
// porosity: no pores let no water through); empty when it is one.
QString OutsideFraction(double V);

// The request for a number in the field named Name: Bitte für „Name“ eine
// Zahl eingeben.
QString NoNumberMessage(const QString& Name);

// The refusal of the field named Name holding V: „Name“ muss zwischen 1 und
// 5000 liegen. — or, for a value that is no finite number, the request for
// a number. Empty when V lies within [Min, Max].
QString RangeMessage(const QString& Name, double V, double Min, double Max);

// The same for a field that holds a fraction (OutsideFraction).
QString FractionMessage(const QString& Name, double V);

// A value as a message names what a project holds: the number in the
// user's locale, "keine Zahl" for NaN (which the number text shows as
// nothing), "unendlich" and "minus unendlich".
QString StoredValueText(double V);

// Refusal, a sentence ending in a full stop, with "(gespeichert: Stored)"
// before that stop: the hints of a project opened name what it holds, for
// a value that no window shows (a probe's position far off the plan).
QString WithStoredValue(const QString& Refusal, const QString& Stored);
