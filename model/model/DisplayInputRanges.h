#pragma once

// What the result displays can be set to: the isotherm levels of the plan
// and the gauges of the status window, shared by their dialogs and by the
// code that reads the values back.
namespace ModelRange {

// Isotherm levels, their range and the automatic range's ends, °C, or K for
// a change against the start: a field file holds no temperature beyond
// ±1000 °C, so no level beyond it is ever drawn.
inline constexpr double MaxIsothermLevel = 1000;
// Spacing of the levels, K: the labels show two decimals, a finer spacing
// would draw lines they cannot tell apart; a spacing above the widest range
// draws one line at most.
inline constexpr double MinIsothermStep = 0.01;
inline constexpr double MaxIsothermStep = 2 * MaxIsothermLevel;

// The maxima of the power gauges, kW: a small heat pump gives some kW, the
// largest fields some MW; a gauge over less than 0,1 kW shows no needle
// movement worth reading.
inline constexpr double MinGaugePower = 0.1;
inline constexpr double MaxGaugePower = 100000;
// The maximum of the COP gauge (its minimum is 3): heat pumps reach 4 to 6,
// ten times that is no heat pump.
inline constexpr double MaxGaugeCOP = 100;
} // namespace ModelRange
