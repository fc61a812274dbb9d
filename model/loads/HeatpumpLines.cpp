#include "model/loads/HeatpumpLines.h"

#include "model/base/NumberText.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/LoadInputRanges.h"

#include <cmath>

namespace {

bool IsCOP(THeatpumpLineKind Kind)
{
    return Kind == THeatpumpLineKind::COP || Kind == THeatpumpLineKind::CoolCOP;
}

bool IsHeating(THeatpumpLineKind Kind)
{
    return Kind == THeatpumpLineKind::COP || Kind == THeatpumpLineKind::HeatPower;
}

} // namespace

QString HeatpumpLineName(THeatpumpLineKind Kind)
{
    const QString what = IsCOP(Kind) ? QStringLiteral("Leistungszahl") : QStringLiteral("Leistung");
    return what + (IsHeating(Kind) ? QStringLiteral(" (Heizbetrieb)") : QStringLiteral(" (Kühlbetrieb)"));
}

QString HeatpumpLineFault(THeatpumpLineKind Kind, double A, double B, bool Static)
{
    using namespace ModelRange;
    const double from = IsHeating(Kind) ? MinHeatingLineTemperature : MinCoolingLineTemperature;
    const double to = IsHeating(Kind) ? MaxHeatingLineTemperature : MaxCoolingLineTemperature;
    const double least = IsCOP(Kind) ? 1 : 0;
    // A straight line is lowest at one of the span's ends.
    const auto value = [&](double T) { return Static ? B : A * T + B; };
    const double at = value(from) <= value(to) ? from : to;
    const double lowest = value(at);
    if (lowest > least) return QString();
    const QString what = IsCOP(Kind) ? QStringLiteral("die Leistungszahl") : QStringLiteral("die Leistung");
    const QString reached = std::isfinite(lowest) ? QStringLiteral("bei %1 °C den Wert %2")
                                                        .arg(FloatToStr(at), FloatToStr(lowest))
                                                  : QStringLiteral("keine gültige Zahl");
    return QStringLiteral("Die Kennlinie „%1“ ergibt %2: %3 muss bei jeder Fluidtemperatur von %4 °C bis %5 °C "
                          "größer als %6 sein.")
        .arg(HeatpumpLineName(Kind), reached, what, FloatToStr(from), FloatToStr(to), FloatToStr(least));
}

QString HeatpumpLinesFault(const THeatpump& HP, bool WithHeating, bool WithCooling)
{
    const struct {
        THeatpumpLineKind Kind;
        const TCharline* Line;
        bool Checked;
    } lines[] = {{THeatpumpLineKind::COP, HP.COP(), WithHeating},
                 {THeatpumpLineKind::HeatPower, HP.HeatPower(), WithHeating},
                 {THeatpumpLineKind::CoolCOP, HP.CoolCOP(), WithCooling},
                 {THeatpumpLineKind::CoolPower, HP.CoolPower(), WithCooling}};
    for (const auto& l : lines) {
        if (!l.Checked) continue;
        if (!l.Line) return QStringLiteral("Die Kennlinie „%1“ fehlt.").arg(HeatpumpLineName(l.Kind));
        if (QString f = HeatpumpLineFault(l.Kind, l.Line->A(), l.Line->B(), l.Line->IsStatic()); !f.isEmpty())
            return f;
    }
    return QString();
}
