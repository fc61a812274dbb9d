#include "model/base/InputRange.h"

#include "model/base/NumberText.h"

#include <cmath>

QString OutsideRange(double V, double Min, double Max)
{
    if (V >= Min && V <= Max) return QString();
    return QStringLiteral("muss zwischen %1 und %2 liegen").arg(FloatToStr(Min), FloatToStr(Max));
}

QString RangeMessage(const QString& Name, double V, double Min, double Max)
{
    if (!std::isfinite(V)) return QStringLiteral("Bitte für „%1“ eine Zahl eingeben.").arg(Name);
    const QString fault = OutsideRange(V, Min, Max);
    return fault.isEmpty() ? QString() : QStringLiteral("„%1“ %2.").arg(Name, fault);
}
