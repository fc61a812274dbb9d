#pragma once

// What a run can last and step with, for the run page. The multiplier's
// range stays with the run's checks (model/control/RunChecks.h).
namespace ModelRange {

// Duration of a run, days: a century of operation is far beyond any
// planning; a run of no duration would end before its first step.
inline constexpr double MinRunDays = 0.001;
inline constexpr double MaxRunDays = 36500;
// Time step of the ground model, minutes: from some seconds to a month.
inline constexpr double MinFieldStepMinutes = 0.1;
inline constexpr double MaxFieldStepMinutes = 43200;
} // namespace ModelRange
