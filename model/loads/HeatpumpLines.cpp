/*
 * Checks a heat pump's characteristic lines (heating and cooling COP and power) and water
 * temperatures, and produces German fault messages, each paired with the text of the value it
 * refused. HeatpumpLinesFaults first checks each selected side's water temperature and the A and B
 * coefficients of each line against their ranges. It then checks, as a whole line, only those
 * lines whose numbers all passed: the line's lowest value over its side's temperature span must
 * reach the minimum. HeatpumpLinesFault reduces this list to its first message.
 */
#include "model/loads/HeatpumpLines.h"

#include "model/base/InputRange.h"
#include "model/base/NumberText.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/LoadInputRanges.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ModelRange;

bool IsCOP(THeatpumpLineKind Kind)
{
    return Kind == THeatpumpLineKind::COP || Kind == THeatpumpLineKind::CoolCOP;
}

QString Side(bool Heating)
{
    return Heating ? QStringLiteral(" (Heizbetrieb)") : QStringLiteral(" (Kühlbetrieb)");
}

// CoolPower, and any kind not listed, reaches the return after the switch.
const TCharline* LineOf(const THeatpump& HP, THeatpumpLineKind Kind)
{
    switch (Kind) {
    case THeatpumpLineKind::COP:
        return HP.COP();
    case THeatpumpLineKind::HeatPower:
        return HP.HeatPower();
    case THeatpumpLineKind::CoolCOP:
        return HP.CoolCOP();
    case THeatpumpLineKind::CoolPower:
        break;
    }
    return HP.CoolPower();
}

QString NumberFault(const THeatpumpNumber& N, double V)
{
    return RangeMessage(N.Name, V, N.Min, N.Max);
}

} // namespace

bool IsHeatingLine(THeatpumpLineKind Kind)
{
    return Kind == THeatpumpLineKind::COP || Kind == THeatpumpLineKind::HeatPower;
}

QString HeatpumpLineName(THeatpumpLineKind Kind)
{
    const QString what = IsCOP(Kind) ? QStringLiteral("Leistungszahl") : QStringLiteral("Leistung");
    return what + Side(IsHeatingLine(Kind));
}

THeatpumpNumber WaterTemperatureNumber(bool Heating)
{
    return {QStringLiteral("Wasseraustrittstemperatur") + Side(Heating), MinWaterTemperature,
            MaxWaterTemperature};
}

// The name starts with A for the slope and B for the value, so the range message says which
// coefficient failed.
THeatpumpNumber CoefficientNumber(THeatpumpLineKind Kind, bool Slope)
{
    // B is the value at 0 °C, A its change per kelvin. A power or a
    // coefficient of performance of 1E308 ran into the run's energies as
    // infinities.
    const QString name = (Slope ? QStringLiteral("A ") : QStringLiteral("B ")) + HeatpumpLineName(Kind);
    if (IsCOP(Kind))
        return Slope ? THeatpumpNumber{name, -MaxCOPSlope, MaxCOPSlope}
                     : THeatpumpNumber{name, MinCOP, MaxCOP};
    return Slope ? THeatpumpNumber{name, -MaxPowerSlope, MaxPowerSlope}
                 : THeatpumpNumber{name, 0, MaxLoadPower};
}

// A static line gives B at every temperature, so A plays no part then and the lowest value is B
// itself.
QString HeatpumpLineFault(THeatpumpLineKind Kind, double A, double B, bool Static)
{
    const bool heating = IsHeatingLine(Kind);
    const double from = heating ? MinHeatingLineTemperature : MinCoolingLineTemperature;
    const double to = heating ? MaxHeatingLineTemperature : MaxCoolingLineTemperature;
    // A straight line is lowest at one of the span's ends.
    const auto value = [&](double T) { return Static ? B : A * T + B; };
    // On a tie the lower end, from, is taken. For example, with A = 0,1 and B = 3 the value rises
    // with T, so the lowest value lies at from.
    const double at = value(from) <= value(to) ? from : to;
    const double lowest = value(at);
    // A COP of 1 is a plain electric heater: the ground gives nothing, which
    // the run computes with, as with a month's COP of 1. A power of 0 or
    // below is no heat pump.
    if (IsCOP(Kind) ? lowest >= MinCOP : lowest > 0) return QString();
    const QString what = IsCOP(Kind) ? QStringLiteral("die Leistungszahl") : QStringLiteral("die Leistung");
    const QString least = IsCOP(Kind) ? QStringLiteral("mindestens %1").arg(FloatToStr(MinCOP))
                                      : QStringLiteral("größer als 0");
    // A non-finite lowest value is reported as no valid number rather than as a temperature and a
    // value.
    const QString reached = std::isfinite(lowest) ? QStringLiteral("bei %1 °C den Wert %2")
                                                        .arg(FloatToStr(at), FloatToStr(lowest))
                                                  : QStringLiteral("keine gültige Zahl");
    return QStringLiteral(
               "Die Kennlinie „%1“ ergibt %2: %3 muss bei jeder Fluidtemperatur von %4 °C bis %5 °C "
               "%6 sein.")
        .arg(HeatpumpLineName(Kind), reached, what, FloatToStr(from), FloatToStr(to), least);
}

std::vector<THeatpumpFault> HeatpumpLinesFaults(const THeatpump& HP, bool WithHeating, bool WithCooling)
{
    std::vector<THeatpumpFault> faults;
    const auto number = [&](const THeatpumpNumber& N, double V) {
        // Each fault keeps the stored value's text next to its message.
        if (QString f = NumberFault(N, V); !f.isEmpty()) faults.push_back({f, StoredValueText(V)});
    };
    // The numbers first, as the dialog checks its fields before its lines;
    // a line with a number refused would only be refused again as a line.
    std::vector<THeatpumpLineKind> whole;
    for (const bool heating : {true, false}) {
        if (!(heating ? WithHeating : WithCooling)) continue;
        // Heating reads the heating water temperature, cooling the cooling one; a side not asked
        // for is skipped entirely.
        number(WaterTemperatureNumber(heating), heating ? HP.WaterTemperature() : HP.CoolWaterTemperature());
        for (const THeatpumpLineKind kind : HeatpumpLineOrder) {
            if (IsHeatingLine(kind) != heating) continue;
            const TCharline* line = LineOf(HP, kind);
            if (!line) {
                faults.push_back({QStringLiteral("Die Kennlinie „%1“ fehlt.").arg(HeatpumpLineName(kind)),
                                  QStringLiteral("keine Kennlinie")});
                continue;
            }
            // Counting the faults before and after tells whether this line's numbers all passed,
            // without a separate flag.
            const size_t before = faults.size();
            // A is checked only for lines that are not static, since a static line does not use
            // it.
            if (!line->IsStatic()) number(CoefficientNumber(kind, true), line->A());
            number(CoefficientNumber(kind, false), line->B());
            if (faults.size() == before) whole.push_back(kind);
        }
    }
    // A second pass, in HeatpumpLineOrder, puts every line fault after all number faults. Only
    // kinds in whole are checked, and those had a line, so line is not null here.
    for (const THeatpumpLineKind kind : HeatpumpLineOrder) {
        if (std::find(whole.begin(), whole.end(), kind) == whole.end()) continue;
        const TCharline* line = LineOf(HP, kind);
        if (QString f = HeatpumpLineFault(kind, line->A(), line->B(), line->IsStatic()); !f.isEmpty())
            faults.push_back({f, line->IsStatic() ? StoredValueText(line->B())
                                                  : QStringLiteral("A = %1; B = %2")
                                                        .arg(StoredValueText(line->A()),
                                                             StoredValueText(line->B()))});
    }
    return faults;
}

QString HeatpumpLinesFault(const THeatpump& HP, bool WithHeating, bool WithCooling)
{
    const std::vector<THeatpumpFault> faults = HeatpumpLinesFaults(HP, WithHeating, WithCooling);
    // The empty string means no fault on the sides asked for.
    return faults.empty() ? QString() : faults.front().Message;
}
