#pragma once

// When the groundwater transport, as it is coupled to the finite-element
// model, stays bounded.
//
// One period of the grid is an explicit update of the ground: the cells take
// the temperature under them, move one row downstream and give each overlap
// hc·A·(T_upstream − T_ground), with hc the water column's heat capacity per
// area; the element shares it equally among its nodes and the next solve
// turns it into temperature through the element's storage S. Per period the
// ground under a cell therefore becomes
//     G_r ← (1 − γ)·G_r + γ·G_(r−1),  γ = hc / S = n·ρc_water·M / (ρc·thickness),
// an upwind step with the Courant number γ (the equal share and the
// consistent storage matrix give no mode a larger response than γ). Its
// amplification |1 − γ + γ·e^(−iθ)| stays at most 1 only for γ ≤ 1: above,
// a ripple from cell to cell grows while it travels with the water, and above
// 2 it grows in place.
//
// Where an element is longer along the flow than the cells, the water passes
// several cells inside it: what the element's upstream part gives the water
// comes back to the whole element, shared equally, and at the upstream edge
// of the mesh, where the inflowing water is the ground's own temperature, this
// feeds on itself and grows by a share of γ every period. Conduction in the
// element damps it by about a·τ/h² per period (a = T/S, h the element's
// length along the flow); cells at least twice as long as the elements let it
// die out. So every element needs
//     v·τ ≥ 2·h   or   a·τ / h² ≥ DiffusionMargin·γ.
// Finally each period's exchange must have reached the ground through a solve
// before the next period reads the ground: τ ≥ the solver's time step.
//
// These limits are sufficient, with a margin, and taken over every element,
// the coarse far-field ones included. Below them the mesh itself is
// measured: the growth factor of one period (TGWPeriodOperator) decides.
// The measure does not fall with the step everywhere: close to where growth
// sets in, factors of 1,0001 to 1,0004 come and go from one step to the
// next. So the measure only finds the shortest step, once per mesh and
// settings, and the rule is that step: every longer one is allowed, every
// shorter one refused, and the refusal names it. The steps between it and
// the sufficient limit are not measured one by one: where the factor came
// and went there it stayed within a few ten-thousandths a period, and runs
// of years at such steps did not grow.

#include <QString>

#include <functional>

class TNumModel;

// The groundwater values the check needs (SI units: radians, m/s, m, s).
struct TGWSettings {
    double Direction = 0;
    double KF = 0;
    double Gradient = 0;
    double Porosity = 0;
    double Thickness = 0;
    double TimeForGrid = 0;
    double WaterHeatCapacity = 0; // J/(m³·K)

    bool operator==(const TGWSettings&) const = default;
};

// Progress of a long check, Fraction from 0 to 1; false ends the check.
using TGWProgress = std::function<bool(double Fraction)>;

struct TGWStabilityLimits {
    // Largest γ of any element (0 without elements).
    double Courant = 0;
    // The largest saturated thickness that keeps γ ≤ 1 (m; infinite without elements).
    double MaxThickness = 0;
    // The shortest transport step the mesh and the solver allow (s).
    double MinTimeForGrid = 0;
};

// Damping per period against growth per period, with a margin of three over
// the smallest ratio seen to stay bounded.
inline constexpr double GWDiffusionMargin = 0.02;
// Cells at least this many element lengths long let the feedback die out.
inline constexpr double GWCellsPerElement = 2;

// The limits for these settings over the model's elements; SolveStep is the
// finite-element time step (s).
TGWStabilityLimits GWStabilityLimits(const TGWSettings& Settings, const TNumModel& Model, double SolveStep);

// A largest element area (m²), inner and outer, whose elements surely keep
// the limits above for the transport step typed: the cells at least two
// element lengths, or conduction damping enough, for a triangle of the
// generator of that area however it lies to the flow. Sure, not sharp: a
// sharp area would need the finer mesh itself. 0 when elements of that
// area in the mesh do not keep the limits (not of the generator's shape, and
// a finer mesh keeps them as they are).
double GWMaxElementArea(const TGWSettings& Settings, const TNumModel& Model);

// A period may grow deviations by at most this factor: far below what a
// run of decades would notice, far above the measuring error.
inline constexpr double GWGrowthTolerance = 1e-4;

// The growth factor of one period measured on the model's mesh; NaN when it
// cannot be measured (no transient element matrices, no solver step) or
// Progress ended it.
double GWGrowthFactor(const TGWSettings& Settings, const TNumModel& Model, double SolveStep,
                      const TGWProgress& Progress = {});

// The shortest transport step the mesh allows for these settings (their own
// step is not read), as a user types it: whole multiples of a unit of 1, 2
// or 5 times a power of ten of a day that cuts the range from the solver's
// step to the sufficient limit into at most GWStepSearchSteps, found by
// bisection with at most GWStepSearchMeasures growth factors. Nothing below
// the solver's step is allowed; Sure is the sufficient limit on whole
// units, which bounds the search. Searched once for each mesh, settings and
// solver step and then remembered (from any thread).
struct TGWShortestStep {
    double Days = 0;
    double Unit = 0; // d
    double Sure = 0; // d
    // Progress ended the search: Days says nothing.
    bool Cancelled = false;
};
TGWShortestStep GWShortestTransportStep(const TGWSettings& Settings, const TNumModel& Model, double SolveStep,
                                        const TGWProgress& Progress = {});

// Each measure costs a run of periods on the whole mesh, about half a second
// on 20 000 elements: the search is bounded by its measures, not its range.
inline constexpr int GWStepSearchSteps = 30;
inline constexpr int GWStepSearchMeasures = 5;

// Why settings are refused: a German message saying which value to change
// and to what, and that value.
struct TGWRefusal {
    // Cancelled: Progress ended the check before it knew; refused, as
    // nothing was shown to be bounded.
    enum TField { None, Thickness, TimeForGrid, Cancelled };
    TField Field = None;
    QString Message;
    bool Refused() const { return Field != None; }
};

// No refusal when the settings keep the transport bounded: a step no
// shorter than GWShortestTransportStep, or, where the water column holds
// more heat than the ground under it (no step is sure then), a growth
// factor measured at 1 for the step typed.
TGWRefusal GWStabilityRefusal(const TGWSettings& Settings, const TNumModel& Model, double SolveStep,
                              const TGWProgress& Progress = {});
