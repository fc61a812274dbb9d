#pragma once

// A heat pump's characteristic lines checked as lines: each coefficient may
// lie within its own range while the line between them gives a coefficient
// of performance of 1 or below (the ground would give more heat than the
// building gets) or a power of 0 or below somewhere over the fluid's
// temperatures. Shared by the heat-pump dialog at OK and the run's start.

#include <QString>

class THeatpump;

enum class THeatpumpLineKind { COP, HeatPower, CoolCOP, CoolPower };

// The line's name as the heat-pump dialog shows it ("Leistungszahl
// (Heizbetrieb)").
QString HeatpumpLineName(THeatpumpLineKind Kind);

// Empty when the line A · T + B (the constant B when Static) gives more than
// the least a line of its kind may give (a COP above 1, a power above 0)
// over the fluid temperatures the dialog's charts show; otherwise the
// refusal naming the line and the temperature where it fails.
QString HeatpumpLineFault(THeatpumpLineKind Kind, double A, double B, bool Static = false);

// The first line of the heat pump that fails, heating before cooling;
// empty when all four hold. WithCooling false skips the cooling lines.
QString HeatpumpLinesFault(const THeatpump& HP, bool WithHeating = true, bool WithCooling = true);
