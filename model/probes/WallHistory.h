#pragma once

// A probe's borehole wall between solves, carried from step to step as a
// few numbers per probe (how the main loop finds them: model/run/BoreholeWall.h):
//   T_wall = T_node(t_s) − own(t_s) + line(t).
// line(t) is the infinite line source at the borehole radius superposed over
// every change ΔQ_k of the probe's load, its mean over the coming load step:
//   line = Σ ΔQ_k·Ī(t − t_k),  Ī(a) the line source's mean over [a, a + L]
// after a unit load began. own(t_s) is the node's own answer to the mean
// loads its solves took, up to the last solve t_s:
//   own = Σ ΔQ̄_j·u_j,  u_j the node's answer as the run's own steps give it.
//
// Both are sums of decaying terms on one ladder of time constants τ_i, so
// that every change is carried by a sum per τ_i, and exact values for the
// most recent changes, where the terms cannot follow: the line source at the
// wall answers a change only after r_b²/(4α), decaying terms at once; and the
// node's first solves after a change are what the scheme makes of them.
//
// Line source: F(τ) = Offset + Σ c_i·(1 − e^{−τ/τ_i}) at the wall τ after a
// unit load began, so that Ī(a) = Offset + Σ c_i·(1 − g_i·e^{−a/τ_i}) for a
// load step of any length L, g_i = τ_i·(1 − e^{−L/τ_i})/L. For the last
// changes, D(a) = exact − fitted is added; past the window in which F does
// not yet look like its terms it is nothing.
//
// The node's own answer: each τ_i stands for a mode of the node's patch,
// whose share of a load's change the solve multiplies by r_i, the scheme's
// factor over the solve (Crank–Nicolson (1 − z/2)/(1 + z/2), two implicit
// half steps 1/(1 + z/2)², z = Δt/τ_i). After n whole solve steps of the run
// u = Σ b_i·(1 − r_i^n) + Du(n): Du the exact answer of the run's own steps
// beyond that, for the first solves; after a step of another length it is
// left out.

#include <algorithm>
#include <cstddef>
#include <vector>

// The wall response of one probe, for one load step and solve step.
struct TWallKernel {
    // K/W: the line source's mean over the load step in which a change
    // began (the exact Ī(0)), and D(ℓ·L) for ℓ = 0, 1, … up to the window.
    double Immediate = 0;
    std::vector<double> LineLags;
    // K/W: Offset and c_i of F.
    double Offset = 0;
    std::vector<double> Line;
    // K/W: b_i of the node's own answer, and Du(ℓ) for ℓ = 1, 2, … solves
    // of the run's own step and scheme.
    std::vector<double> Node;
    std::vector<double> NodeLags;
    // The line source's ground at the wall (W/K, J/(m²·K), m) and the load
    // step the lags were made for (s); the window (s) within which a change
    // is taken exactly after the load step changed.
    double Transmissivity = 0, Storage = 0, Radius = 0, StepLength = 0, Window = 0;
};

// The time constants of a run and what each term does over its load step,
// the same for every probe.
struct TWallSteps {
    std::vector<double> Tau;
    double StepLength = 0;
    // e^{−L/τ_i} and g_i.
    std::vector<double> Decay;
    std::vector<double> StepMean;

    TWallSteps() = default;
    TWallSteps(std::vector<double> Tau, double StepLength);
};

// r_i of a solve of Span seconds: Crank–Nicolson, or two implicit half
// steps where Damped. A term that Crank–Nicolson would swing stands for no
// mode of the patch (the run damps where one would swing): it is taken as
// settled within the solve.
std::vector<double> SolveFactors(const std::vector<double>& Tau, double Span, bool Damped);

// The last changes of a load, newest first (lag 1 the last one). Each is
// kept twice, Size() apart, so that the last Size() lie side by side from
// FStart on.
class TLastChanges
{
public:
    void Resize(std::size_t N);
    void Clear();
    void Push(double Change)
    {
        const std::size_t m = Size();
        if (m == 0) return;
        FStart = FStart == 0 ? m - 1 : FStart - 1;
        FValues[FStart] = FValues[FStart + m] = Change;
        FNewest = Change != 0 ? 1 : std::min(FNewest + 1, m + 1);
    }
    std::size_t Size() const { return FValues.size() / 2; }
    // No change within the last Size() pushes that was not 0.
    bool Quiet() const { return FNewest > Size(); }
    double At(std::size_t Lag) const { return FValues[FStart + Lag - 1]; }
    // Σ change(ℓ)·Values[First + ℓ − 1] over the lags ℓ Values has.
    double Dot(const std::vector<double>& Values, std::size_t First) const
    {
        // Only from the newest change that was not 0 on: a load that stays
        // the same costs nothing here.
        const std::size_t last = Values.size() > First ? std::min(Size(), Values.size() - First) : 0;
        const double* change = FValues.data() + FStart;
        const double* value = Values.data() + First;
        double sum = 0;
        for (std::size_t l = FNewest; l <= last; ++l) sum += change[l - 1] * value[l - 1];
        return sum;
    }

private:
    std::vector<double> FValues;
    std::size_t FStart = 0;
    // The lag of the newest change that was not 0, Size() + 1 for none.
    std::size_t FNewest = 1;
};

class TWallHistory
{
public:
    // Starts with no load so far, in the steps S.
    void Start(TWallKernel Kernel, const TWallSteps& S);
    // Goes on with the response for another step: each sum whose time
    // constant both ladders have goes on as it stands (a term new to the
    // ladder starts settled); the last changes of the loads are taken
    // exactly for as long as the window lasts, now over the new load step;
    // the node's answer stays until the next solve, which takes only the
    // terms.
    void Carry(TWallKernel Kernel, const TWallSteps& Old, const TWallSteps& New);
    // The coming load step is S.StepLength long, not the kernel's (a run's
    // last step, cut at its end): the last changes are taken by their age.
    void Reshape(const TWallSteps& S);
    // Ends a load step whose load was Load (W into the ground): the wall's
    // shift for the next load step of S.StepLength.
    void Advance(double Load, double Span, const TWallSteps& S);
    // The node has just been solved with the mean of the loads since the
    // last solve; Factors are the solve's r_i; Whole: a whole solve step of
    // the run's own length and scheme, as the exact lags were made for.
    void Solved(const std::vector<double>& Factors, bool Whole);

    // K: the wall of a load step is node + Shift + Immediate·Q.
    double Shift() const { return FLineShift - FNodeAnswer; }
    const TWallKernel& Kernel() const { return FKernel; }

private:
    struct TOlder {
        double Age; // s, at the start of the coming load step
        double Change;
    };
    double LineShift(const TWallSteps& S) const;
    void WeighSteps(const TWallSteps& S);
    double LineTerms(const TWallSteps& S) const;
    double Corrections(const TWallSteps& S) const;
    double Correction(double Age, const TWallSteps& S) const;
    void AgeRecent(double StepLength);
    double NodeAnswer() const;

    TWallKernel FKernel;
    // Line source: the last load, Σ ΔQ_k·e^{−a_k/τ_i}, the last changes
    // newest first (one a load step), and changes made before the load step
    // changed that are still within the window.
    double FLoad = 0;
    std::vector<double> FLineSums;
    TLastChanges FRecent;
    std::vector<TOlder> FOlder;
    double FLineShift = 0;
    // c_i·g_i for the kernel's own load step.
    std::vector<double> FStepWeights;
    // The node: the mean load of the last solve, what each mode still lacks
    // of the changes, the changes of the last whole solves newest first, and
    // the loads since the last solve (W·s, s).
    double FSolveLoad = 0;
    std::vector<double> FNodeSums;
    TLastChanges FSolveChanges;
    double FSolveIntegral = 0;
    double FSolveTime = 0;
    double FNodeAnswer = 0;
};
