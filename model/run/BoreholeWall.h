#pragma once

// The ground between a probe's borehole wall and the probe's mesh node.
//
// A probe's heat flow is fixed at one node of linear triangles. The node then
// shows the line source's temperature not at the borehole wall but at an
// effective radius that the elements around it set (about 0.155 m with the
// ring of twelve nodes at 1 m of a new project). On a mesh finer round the
// probe (a ring closer than about half a metre, small inner elements) the
// effective radius lies inside the borehole.
//
// Steady, the wall stands behind the node by the heat flow times the signed
// resistance ln(r_eff / r_b) / (2π·T), T the layer's transmissivity. The
// effective radius is found the way reservoir models find a well's: the
// steady flow from a unit source at the node is solved on the elements within
// PatchRadius, with the line source's values on the patch's rim.
//
// Until then the difference is not steady: the wall follows a load within
// hours, the node only as the elements round it fill, and where the ring is
// much finer than the elements beyond it those coarse elements add their
// error over weeks. So the wall is taken as the node without its own
// probe's answer, plus the line source's answer at the borehole radius:
//   T_wall(t) = T_node(t_s) − Σ ΔQ̄_j·u(t_s − s_j) + Σ ΔQ_k·Ī_rb(t − t_k),
// Ī_rb the line source's mean over a load step at the borehole radius τ
// after a unit heat flow (W) began, ΔQ_k the changes of the loads from step
// to step; u the node's own answer to a unit load on its patch (its
// transient solve with the run's time step and the line source's values on
// the rim), t_s the last solve and ΔQ̄_j the changes of the mean loads the
// solves took, from solve to solve. The node has taken exactly those
// means, so that between solves, where the loads change every load step
// and the node stands still, nothing of the node's answer is guessed; where
// the node followed its patch the wall is the line source itself.
// The line source at the wall is fitted from a window of some r_b²/α on
// as Offset + Σ c_i·(1 − exp(−τ/τ_i)) on a fixed ladder of time constants,
// c_i ≥ 0; before, where it shows its delay, the lags of the first load
// steps are taken exactly. The node's own answer is the patch's solve with
// steps short against the time (the ground's own answer), fitted as
// Σ b_i·(1 − exp(−τ/τ_i)), b_i ≥ 0, each term a mode that the run's scheme
// multiplies by its own factor over each solve; the first solves of the
// run's own step and scheme are taken exactly (TWallKernel). The wall then
// stays within the range the two answers allow for any sequence of loads
// and of steps, and beyond the horizon the two stand apart by the steady
// resistance K∞. Where Crank–Nicolson at the run's Δt swings at a probe's
// node (a mode of its patch decaying faster than Δt/2 changes sign from
// solve to solve), the run takes implicit half steps.

#include "model/probes/WallHistory.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBHEDataWrapper;
struct TPatchSystem;
class TNumModel;

// A probe's step response (see TWallKernel for how a run takes it).
struct TWallResponse {
    // K/W: K∞, the steady resistance between node and wall.
    double Steady = 0;
    // K/W: the line source's mean over the load step a load begins in (K∞
    // where there is no transient patch).
    double Immediate = 0;
    // K/W: the line source at the wall τ after a unit load began, from
    // Window on: Offset + Σ Amplitudes[i]·(1 − exp(−τ/τ_i)), c_i ≥ 0, one
    // for each of the run's time constants; empty where the wall is steady
    // from the first step (no transient patch).
    double Offset = 0;
    std::vector<double> Amplitudes;
    // K/W, b_i ≥ 0 of the node's own answer, one for each time constant;
    // empty with Amplitudes.
    std::vector<double> NodeAmplitudes;
    // K/W: the line source's exact mean over the ℓ-th load step after a
    // load began less the terms', ℓ = 0, 1, … up to Window.
    std::vector<double> LineLags;
    // K/W: the node's answer after ℓ = 1, 2, … solves of the run's step less
    // the terms', by Crank–Nicolson and by implicit half steps.
    std::vector<double> NodeLags;
    std::vector<double> DampedNodeLags;
    // How much Crank–Nicolson at the run's step swings at the node (a share
    // of its answer): where it does, the run takes implicit half steps.
    double Swing = 0;
    // The patch's ground the line source is taken in, W/K and J/(m²·K), the
    // load step (s) and the window (s); 0 without amplitudes.
    double Transmissivity = 0;
    double Storage = 0;
    double StepLength = 0;
    double Window = 0;
};

// The kernel a probe of Radius runs with, for the run's scheme.
TWallKernel WallKernel(const TWallResponse& R, double Radius, bool Damped);

// A probe's node and the radius of its borehole, m.
struct TWallRequest {
    int Node = -1;
    double BoreholeRadius = 0;
};

class TBoreholeWall
{
public:
    // Within a few metres the ground around a probe runs steady after the
    // first weeks; the elements there decide the node's temperature.
    static constexpr double PatchRadius = 5;
    // The step response is followed this long (s); beyond it the node and
    // the wall stand apart by the steady resistance.
    static constexpr double ResponseHorizon = 4 * 365 * 86400.0;
    // Solves of the run's own step taken exactly after a change of load:
    // at least OwnSolves, and as many as the line source's window spans,
    // up to MostOwnSolves.
    static constexpr int OwnSolves = 64;
    static constexpr int MostOwnSolves = 1024;
    // The line source's window over r_b²/α.
    static constexpr double WindowFactor = 1;
    // s: the longest first step of the ground's own answer round the node.
    static constexpr double FirstContinuousStep = 3600;
    // Crank–Nicolson swinging by more than this share of the node's answer
    // over its first SwingSolves solves is damped: a mode that changes sign
    // from solve to solve shows at once.
    static constexpr double MostSwing = 1e-3;
    static constexpr int SwingSolves = 16;

    // Keeps a reference to the model; its mesh must not change meanwhile.
    explicit TBoreholeWall(const TNumModel& Model);
    ~TBoreholeWall();

    // Radius, m, at which the line source has the node's temperature; NaN for
    // a node that is no inner node of the mesh or an index out of range.
    double EffectiveRadius(int Node) const;
    // K/W, signed: the steady K∞. The wall is colder than the node by this
    // times the heat the probe takes out of the ground, warmer where it is
    // negative (the node stands for a radius inside the borehole). 0 (the
    // node stands for the wall) without a positive borehole radius and for a
    // node without an effective radius.
    double Resistance(int Node, double BoreholeRadius) const;
    // The step response of a run whose solve steps DeltaTime (s) and whose
    // loads change every StepLength (s): Ī_rb is the mean over StepLength.
    // Only the steady part (Immediate = Steady, no amplitudes) where the
    // patch has no transient elements or its solve fails; all 0 where
    // Resistance is. Probes whose patches have the same shape and ground
    // (a regular field has a handful) share one solve.
    TWallResponse StepResponse(int Node, double BoreholeRadius, double DeltaTime, double StepLength) const;
    // How many step responses were solved, not taken from a probe before.
    int SolvedResponses() const { return FSolved; }
    // Solves the step responses of a field's probes ahead, side by side on
    // up to Threads threads (the results are the same for any number);
    // StepResponse then takes them from here. Progress(done, total) is
    // called on the calling thread now and then, at the start and at the
    // end; false from it stops the solves: Prepare then returns false and
    // keeps none of this call's.
    bool Prepare(const std::vector<TWallRequest>& Requests, double DeltaTime, double StepLength, int Threads,
                 const std::function<bool(int, int)>& Progress) const;

    // s: the window within which the line source at the wall is taken
    // exactly after a change of load, for load steps of StepLength.
    static double LineWindow(double BoreholeRadius, double T, double S, double StepLength);

    // The time constants τ_i (s) of a run whose loads change every
    // StepLength: powers of three seconds from a twentieth of a step on, up
    // to half the horizon.
    static std::vector<double> TimeConstants(double StepLength);

private:
    struct TPatch;
    // The elements within PatchRadius round the node and their nodes, the
    // rim last; false for a node without such a patch.
    bool Patch(int Node, TPatch& P) const;
    // The node's temperature over a unit source, −ln(r_eff)/(2π·T).
    bool SteadyResponse(const TPatch& P, double& U) const;
    // The node's temperature at the end of each step after a unit source
    // began (times in Times); false where the patch gives none.
    bool TransientSystem(const TPatch& P, TPatchSystem& System) const;

    // The patch's shape and ground seen from its centre, the same for two
    // patches that give the same response.
    std::vector<double> Shape(const TPatch& P) const;
    std::vector<double> ResponseKey(const TPatch& P, double BoreholeRadius, double DeltaTime,
                                    double StepLength) const;
    TWallResponse Solve(const TPatch& P, double BoreholeRadius, double DeltaTime, double StepLength) const;

    const TNumModel& FModel;
    std::vector<std::vector<int>> FElementsOfNode;
    std::vector<std::vector<int>> FNodesOfElement;
    struct TShared;
    std::unique_ptr<TShared> FShared;
    mutable int FSolved = 0;
};

// The radius, m, a probe's wall is taken at: its own, or the default where
// it has none (ProbeWallResponse notes that).
double ProbeWallRadius(const TBHEDataWrapper& W);

// Borehole radius, m, a probe runs with when it has none: that of the
// built-in probe types. A type made in the type dialog carries no radius, and
// neither dialog lets the user give one.
inline constexpr double DefaultBoreholeRadius = 0.075;

// The wall response one probe runs with, and the log line that tells the
// user what it assumed or limited (empty when nothing).
struct TProbeWall {
    TWallResponse Response;
    QString Note;
};

// A negative steady resistance takes part of the probe's own borehole
// resistance RB / L away between the fluid and the node. Where the mesh is so
// fine that it would take all of it, the fluid would meet the node's
// temperature or a warmer one for good: the whole response is raised until
// its steady part is −(1 − MinNodeShare)·RB / L, and the user is told.
TProbeWall ProbeWallResponse(const TBoreholeWall& Wall, const TBHEDataWrapper& W, double DeltaTime,
                             double StepLength);
