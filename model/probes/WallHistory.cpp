#include "model/probes/WallHistory.h"

#include "model/fe/LineSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Index of τ in Tau to a relative 1e-9, or Tau.size().
std::size_t Find(const std::vector<double>& Tau, double V)
{
    for (std::size_t j = 0; j < Tau.size(); ++j)
        if (std::abs(Tau[j] - V) <= 1e-9 * V) return j;
    return Tau.size();
}

// The sums of Old's time constants, by New's; 0 for a constant Old lacks.
std::vector<double> Map(const std::vector<double>& Sums, const TWallSteps& Old, const TWallSteps& New)
{
    std::vector<double> mapped(New.Tau.size(), 0);
    for (std::size_t i = 0; i < New.Tau.size(); ++i) {
        const std::size_t j = Find(Old.Tau, New.Tau[i]);
        if (j < Sums.size()) mapped[i] = Sums[j];
    }
    return mapped;
}

} // namespace

void TLastChanges::Resize(std::size_t N)
{
    FValues.assign(2 * N, 0);
    FStart = 0;
    FNewest = N + 1;
}

void TLastChanges::Clear()
{
    std::fill(FValues.begin(), FValues.end(), 0);
    FNewest = Size() + 1;
}

TWallSteps::TWallSteps(std::vector<double> ATau, double AStepLength)
    : Tau(std::move(ATau)), StepLength(AStepLength)
{
    Decay.resize(Tau.size());
    StepMean.resize(Tau.size());
    for (std::size_t i = 0; i < Tau.size(); ++i) {
        const double x = StepLength / Tau[i];
        Decay[i] = std::exp(-x);
        // τ(1 − e^{−L/τ})/L, 1 where the step is nothing against τ.
        StepMean[i] = x > 1e-12 ? -std::expm1(-x) / x : 1;
    }
}

std::vector<double> SolveFactors(const std::vector<double>& Tau, double Span, bool Damped)
{
    std::vector<double> r(Tau.size());
    for (std::size_t i = 0; i < Tau.size(); ++i) {
        const double h = Span / Tau[i] / 2;
        r[i] = Damped ? 1 / ((1 + h) * (1 + h)) : std::max(0.0, (1 - h) / (1 + h));
    }
    return r;
}

void TWallHistory::Start(TWallKernel Kernel, const TWallSteps& Steps)
{
    FKernel = std::move(Kernel);
    WeighSteps(Steps);
    FLoad = 0;
    FLineSums.assign(FKernel.Line.size(), 0);
    FRecent.Resize(FKernel.LineLags.empty() ? 0 : FKernel.LineLags.size() - 1);
    FOlder.clear();
    FLineShift = 0;
    FSolveLoad = 0;
    FNodeSums.assign(FKernel.Node.size(), 0);
    FSolveChanges.Resize(FKernel.NodeLags.size());
    FSolveIntegral = 0;
    FSolveTime = 0;
    FNodeAnswer = 0;
}

void TWallHistory::Carry(TWallKernel Kernel, const TWallSteps& Old, const TWallSteps& New)
{
    // A term's sums depend on its time constant and the loads alone.
    FLineSums = Map(FLineSums, Old, New);
    FLineSums.resize(Kernel.Line.size(), 0);
    FNodeSums = Map(FNodeSums, Old, New);
    FNodeSums.resize(Kernel.Node.size(), 0);
    // The node's first solves after a change are what the old step made of
    // them; the new step's solves are taken by the terms alone.
    FSolveChanges.Resize(Kernel.NodeLags.size());
    if (New.StepLength != Old.StepLength) {
        AgeRecent(Old.StepLength);
        FRecent.Resize(Kernel.LineLags.empty() ? 0 : Kernel.LineLags.size() - 1);
    }
    FKernel = std::move(Kernel);
    WeighSteps(New);
    FLineShift = LineShift(New);
}

void TWallHistory::Reshape(const TWallSteps& S)
{
    if (S.StepLength == FKernel.StepLength) return;
    AgeRecent(FKernel.StepLength);
    FRecent.Clear();
    FLineShift = LineShift(S);
}

void TWallHistory::AgeRecent(double StepLength)
{
    // The last changes were taken over lags of StepLength; from now on by
    // their age.
    for (std::size_t l = 1; l <= FRecent.Size(); ++l)
        if (const double change = FRecent.At(l); change != 0)
            FOlder.push_back({static_cast<double>(l) * StepLength, change});
}

void TWallHistory::Advance(double Load, double Span, const TWallSteps& S)
{
    const double change = Load - FLoad;
    FLoad = Load;
    FRecent.Push(change);
    // The solve takes the mean of the loads since the last one.
    if (Span > 0) {
        FSolveIntegral += Load * Span;
        FSolveTime += Span;
    }
    const std::size_t n = std::min(FLineSums.size(), S.Decay.size());
    if (S.StepLength != FKernel.StepLength || !FOlder.empty() || FStepWeights.size() != n ||
        FKernel.LineLags.empty()) {
        for (std::size_t i = 0; i < n; ++i) FLineSums[i] = (FLineSums[i] + change) * S.Decay[i];
        for (TOlder& o : FOlder) o.Age += S.StepLength;
        std::erase_if(FOlder, [&](const TOlder& O) { return O.Age >= FKernel.Window; });
        FLineShift = LineShift(S);
        return;
    }
    // The usual step, for every probe and load step: each term takes the
    // change and decays to the next step's start, and the shift is formed
    // in the same pass.
    double shift = FRecent.Quiet() ? 0 : FRecent.Dot(FKernel.LineLags, 1);
    shift -= FKernel.LineLags[0] * Load;
    for (std::size_t i = 0; i < n; ++i) {
        const double sum = (FLineSums[i] + change) * S.Decay[i];
        FLineSums[i] = sum;
        shift += FStepWeights[i] * (Load - sum);
    }
    FLineShift = shift;
}

double TWallHistory::LineShift(const TWallSteps& S) const
{
    // The coming step's wall less Immediate·Q: Σ c_i·g_i·(Q − S_i) and the
    // corrections of the last changes.
    return LineTerms(S) + Corrections(S);
}

double TWallHistory::LineTerms(const TWallSteps& S) const
{
    const TWallKernel& k = FKernel;
    const std::size_t n = std::min({FLineSums.size(), k.Line.size(), S.StepMean.size()});
    double shift = 0;
    for (std::size_t i = 0; i < n; ++i) shift += k.Line[i] * S.StepMean[i] * (FLoad - FLineSums[i]);
    return shift;
}

void TWallHistory::WeighSteps(const TWallSteps& S)
{
    const TWallKernel& k = FKernel;
    const TWallSteps& own = S.StepLength == k.StepLength ? S : TWallSteps(S.Tau, k.StepLength);
    FStepWeights.resize(k.Line.size());
    for (std::size_t i = 0; i < k.Line.size(); ++i)
        FStepWeights[i] = i < own.StepMean.size() ? k.Line[i] * own.StepMean[i] : 0;
}

double TWallHistory::Corrections(const TWallSteps& S) const
{
    // The exact lags' corrections of the last changes, and D(0) taken back
    // from the loads before (Immediate holds it for the coming step's own
    // load). A load step of another length than the lags were made for (a
    // run's last) takes every change by its age.
    const TWallKernel& k = FKernel;
    if (k.LineLags.empty()) return 0;
    const bool own = S.StepLength == k.StepLength;
    double shift = -(own ? k.LineLags[0] : Correction(0, S)) * FLoad;
    if (own && !FRecent.Quiet()) shift += FRecent.Dot(k.LineLags, 1);
    for (const TOlder& o : FOlder) shift += o.Change * Correction(o.Age, S);
    return shift;
}

double TWallHistory::Correction(double Age, const TWallSteps& S) const
{
    // The line source's exact mean over the coming load step of a change
    // Age before its start, less the terms'.
    const TWallKernel& k = FKernel;
    const std::size_t n = std::min({k.Line.size(), S.StepMean.size(), S.Tau.size()});
    double fitted = k.Offset;
    for (std::size_t i = 0; i < n; ++i) fitted += k.Line[i] * (1 - S.StepMean[i] * std::exp(-Age / S.Tau[i]));
    return InfiniteLineSourceMean(1, k.Transmissivity, k.Storage, k.Radius, Age, S.StepLength) - fitted;
}

void TWallHistory::Solved(const std::vector<double>& Factors, bool Whole)
{
    if (!(FSolveTime > 0)) return;
    const double mean = FSolveIntegral / FSolveTime;
    FSolveIntegral = 0;
    FSolveTime = 0;
    const double change = mean - FSolveLoad;
    FSolveLoad = mean;
    const std::size_t n = std::min(FNodeSums.size(), Factors.size());
    for (std::size_t i = 0; i < n; ++i) FNodeSums[i] = (FNodeSums[i] + change) * Factors[i];
    if (Whole)
        FSolveChanges.Push(change);
    else
        FSolveChanges.Clear();
    FNodeAnswer = NodeAnswer();
}

double TWallHistory::NodeAnswer() const
{
    const std::size_t n = std::min(FNodeSums.size(), FKernel.Node.size());
    double answer = 0;
    for (std::size_t i = 0; i < n; ++i) answer += FKernel.Node[i] * (FSolveLoad - FNodeSums[i]);
    return FSolveChanges.Quiet() ? answer : answer + FSolveChanges.Dot(FKernel.NodeLags, 0);
}
