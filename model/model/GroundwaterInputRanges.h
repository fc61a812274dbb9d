#pragma once

// What the groundwater flow can be, for the groundwater dialog. Porosity
// is a fraction and the aquifer's thickness that of a ground layer
// (ModelInputRanges.h).
namespace ModelRange {

// Direction of the flow, degrees.
inline constexpr double MinGWDirection = 0;
inline constexpr double MaxGWDirection = 360;
// Hydraulic conductivity kf, m/s: clay about 1E-9, coarse gravel 1E-1; 0
// is still water.
inline constexpr double MaxKf = 1;
// Slope of the groundwater table: a few per mille; 1 is 45 degrees.
inline constexpr double MaxGradient = 1;
// Transport step, days: the grid moves the heat downstream once per step.
inline constexpr double MinGWTransportStep = 0.001;
inline constexpr double MaxGWTransportStep = 36500;
} // namespace ModelRange
