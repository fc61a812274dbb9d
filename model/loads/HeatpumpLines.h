#pragma once

// What a heat pump may hold, checked number by number and line by line:
// each coefficient within what the run can compute with, and each line
// within its coefficients' ranges still may give a coefficient of
// performance below 1 (the ground would give more heat than the building
// gets) or a power of 0 or below somewhere over the fluid's temperatures.
// Shared by the heat-pump dialog at OK, the hints of a project opened and
// the run's start, so that all three take and refuse the same heat pumps.

#include <QString>

#include <vector>

class THeatpump;

enum class THeatpumpLineKind { COP, HeatPower, CoolCOP, CoolPower };

// The lines in the order the dialog shows them: heating power and COP,
// then cooling power and COP.
inline constexpr THeatpumpLineKind HeatpumpLineOrder[] = {
    THeatpumpLineKind::HeatPower, THeatpumpLineKind::COP, THeatpumpLineKind::CoolPower,
    THeatpumpLineKind::CoolCOP};

bool IsHeatingLine(THeatpumpLineKind Kind);

// The line's name as the heat-pump dialog shows it ("Leistungszahl
// (Heizbetrieb)").
QString HeatpumpLineName(THeatpumpLineKind Kind);

// One number of the heat-pump dialog: the name its refusal gives it and
// the range the run can compute with.
struct THeatpumpNumber {
    QString Name;
    double Min;
    double Max;
};

// The water outlet temperature of heating or of cooling.
THeatpumpNumber WaterTemperatureNumber(bool Heating);
// Coefficient A (the slope) or B of a line.
THeatpumpNumber CoefficientNumber(THeatpumpLineKind Kind, bool Slope);

// Empty when the line A · T + B (the constant B when Static) gives at least
// what a line of its kind may give (a COP of 1, a power above 0) over the
// fluid temperatures the dialog's charts show; otherwise the refusal naming
// the line and the temperature where it fails. A static line is its value:
// its A plays no part.
QString HeatpumpLineFault(THeatpumpLineKind Kind, double A, double B, bool Static = false);

// One fault of a heat pump, and what the heat pump holds there: the
// number refused, or the refused line's coefficients.
struct THeatpumpFault {
    QString Message;
    QString Stored;
};

// Every fault of the heat pump, in the dialog's order: its numbers (water
// temperatures and coefficients, the A of a static line left out), then
// its lines, each line only when its own numbers hold. WithHeating or
// WithCooling false skips that side's water temperature and lines.
std::vector<THeatpumpFault> HeatpumpLinesFaults(const THeatpump& HP, bool WithHeating = true,
                                                bool WithCooling = true);

// The first of them; empty when all hold.
QString HeatpumpLinesFault(const THeatpump& HP, bool WithHeating = true, bool WithCooling = true);
