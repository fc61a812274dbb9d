/*
 * Builds the German refusal texts for numeric fields. The Outside functions give the fault phrase,
 * Refusal turns it into a sentence naming the field, and the Message functions join the two.
 */
#include "model/base/InputRange.h"

#include "model/base/NumberText.h"

#include <cmath>

namespace {

QString Refusal(const QString& Name, double V, const QString& Fault)
{
    // NaN fails every comparison, so without this check it would be reported as outside the range.
    // A value that is not finite asks for a number instead.
    if (!std::isfinite(V)) return NoNumberMessage(Name);
    return Fault.isEmpty() ? QString() : QStringLiteral("„%1“ %2.").arg(Name, Fault);
}

} // namespace

QString OutsideRange(double V, double Min, double Max)
{
    // Inclusive at both ends: a V equal to Min or to Max passes.
    if (V >= Min && V <= Max) return QString();
    return QStringLiteral("muss zwischen %1 und %2 liegen").arg(FloatToStr(Min), FloatToStr(Max));
}

QString OutsideFraction(double V)
{
    if (V > 0 && V <= 1) return QString();
    return QStringLiteral("muss größer als 0 und höchstens 1 sein");
}

QString NoNumberMessage(const QString& Name)
{
    return QStringLiteral("Bitte für „%1“ eine Zahl eingeben.").arg(Name);
}

QString RangeMessage(const QString& Name, double V, double Min, double Max)
{
    return Refusal(Name, V, OutsideRange(V, Min, Max));
}

QString FractionMessage(const QString& Name, double V)
{
    return Refusal(Name, V, OutsideFraction(V));
}

QString StoredValueText(double V)
{
    if (std::isnan(V)) return QStringLiteral("keine Zahl");
    if (std::isinf(V)) return V > 0 ? QStringLiteral("unendlich") : QStringLiteral("minus unendlich");
    return FloatToStr(V);
}

QString WithStoredValue(const QString& Refusal, const QString& Stored)
{
    // One trailing stop is dropped so that the parenthesis comes before it: "X." becomes "X
    // (gespeichert: 5).".
    const QString sentence = Refusal.endsWith(QLatin1Char('.')) ? Refusal.chopped(1) : Refusal;
    return QStringLiteral("%1 (gespeichert: %2).").arg(sentence, Stored);
}
