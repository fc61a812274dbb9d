#pragma once

// What a load profile, the fluid in the probes and a heat pump can be,
// shared by the load page and the heat-pump dialog, so that they refuse
// what the run could not compute with.
namespace ModelRange {

// A building's power, kW, heating positive and cooling negative: ten
// megawatts is beyond any field of borehole heat exchangers.
inline constexpr double MaxLoadPower = 10000;
// The energies of a day (kWh/d) and of a month (kWh) at that power.
inline constexpr double MaxDailyEnergy = MaxLoadPower * 24;
inline constexpr double MaxMonthlyEnergy = MaxLoadPower * 24 * 31;
// Coefficient of performance: the ground gives (COP − 1)/COP of the heat,
// so a COP below 1 would heat the ground while heating the building; 1 is
// a plain electric heater. Real machines reach 3 to 8, free cooling more.
inline constexpr double MinCOP = 1;
inline constexpr double MaxCOP = 30;
// Temperature of the fluid in the probes, °C: the fluids' properties are
// known from −10 °C (glycol mixtures) to 100 °C.
inline constexpr double MinFluidTemperature = -10;
inline constexpr double MaxFluidTemperature = 100;
// Water leaving the heat pump into the building, °C: liquid water.
inline constexpr double MinWaterTemperature = 0;
inline constexpr double MaxWaterTemperature = 100;
// A heat pump's characteristic line is A · T + B over the fluid's
// temperature T (°C). B is the value at 0 °C, A its change per kelvin:
// a coefficient of performance changes by about 0,1 per kelvin, a power by
// a few per cent of itself.
inline constexpr double MaxCOPSlope = 1;
inline constexpr double MaxPowerSlope = 1000;
// The fluid temperatures over which the heat-pump dialog draws the lines,
// °C: a line must give a coefficient of performance above 1 and a power
// above 0 over all of them, or the run books more heat from the ground than
// the building got, or power running backwards.
inline constexpr double MinHeatingLineTemperature = -10;
inline constexpr double MaxHeatingLineTemperature = 30;
inline constexpr double MinCoolingLineTemperature = 0;
inline constexpr double MaxCoolingLineTemperature = 30;
} // namespace ModelRange
