#include "model/run/PatchSolve.h"

#include "model/fe/LineSource.h"
#include "model/fe/NumElements.h"

#include <algorithm>
#include <cmath>

bool TPatchSolve::Factor(double H)
{
    if (H == FStep) return true;
    const Eigen::SparseMatrix<double> a = FSystem.K + FSystem.R / H;
    const Eigen::Index free = FSystem.Free, rim = a.rows() - free;
    const Eigen::SparseMatrix<double> unknowns = a.block(0, 0, free, free);
    // Every step length gives the same pattern: ordered once.
    if (!FOrdered) {
        FSolver.analyzePattern(unknowns);
        FOrdered = true;
    }
    FSolver.factorize(unknowns);
    if (FSolver.info() != Eigen::Success) return false;
    FCoupling = a.block(0, free, free, rim);
    FStep = H;
    return true;
}

const Eigen::VectorXd& TPatchSolve::RimAt(double Time)
{
    // The runs of one patch meet the same times; the line source at the rim
    // is the dearest part of a step.
    const auto known = FRim.find(Time);
    if (known != FRim.end()) return known->second;
    Eigen::VectorXd g(static_cast<Eigen::Index>(FSystem.RimRadius.size()));
    for (Eigen::Index b = 0; b < g.size(); ++b)
        g[b] = InfiniteLineSource(1, FSystem.T, FSystem.S, FSystem.RimRadius[static_cast<size_t>(b)], Time);
    return FRim.emplace(Time, std::move(g)).first->second;
}

bool TPatchSolve::Step(Eigen::VectorXd& F, double Time, bool Damped, bool Rim)
{
    const double h = FStep;
    const Eigen::Index free = FSystem.Free, rim = F.size() - free;
    auto rimAt = [&](double T) -> Eigen::VectorXd { return Rim ? RimAt(T) : Eigen::VectorXd::Zero(rim); };
    auto solve = [&](const Eigen::VectorXd& G) -> Eigen::VectorXd {
        Eigen::VectorXd rhs = (FSystem.R * F).head(free) / h - FCoupling * G;
        rhs[FSystem.Centre] += 1;
        return FSolver.solve(rhs);
    };
    if (Damped) {
        // Two implicit Euler steps of h/2 on the same matrix.
        for (const double end : {Time + h / 2, Time + h}) {
            const Eigen::VectorXd g = rimAt(end);
            const Eigen::VectorXd x = solve(g);
            if (FSolver.info() != Eigen::Success || !x.allFinite()) return false;
            F.head(free) = x;
            F.tail(rim) = g;
        }
        return true;
    }
    const Eigen::VectorXd g = rimAt(Time + h);
    const Eigen::VectorXd x = solve(F.tail(rim) + (g - F.tail(rim)) * (1 - FETheta));
    if (FSolver.info() != Eigen::Success || !x.allFinite()) return false;
    F.head(free) += (x - F.head(free)) / (1 - FETheta);
    F.tail(rim) = g;
    return true;
}

bool TPatchSolve::Run(double H, int Steps, bool Damped, bool Rim, std::vector<double>& U)
{
    U.clear();
    if (!(H > 0) || !std::isfinite(H) || !Factor(H)) return false;
    Eigen::VectorXd f = Eigen::VectorXd::Zero(FSystem.K.rows());
    for (int n = 0; n < Steps; ++n) {
        if (!Step(f, n * H, Damped, Rim)) return false;
        U.push_back(f[FSystem.Centre]);
    }
    return true;
}

bool TPatchSolve::Continuous(double First, double Horizon, std::vector<double>& Times, std::vector<double>& U)
{
    // Crank–Nicolson, each step short against the time so far: the modes
    // that such a step would swing have settled long before.
    Times.clear();
    U.clear();
    if (!(First > 0) || !std::isfinite(First)) return false;
    Eigen::VectorXd f = Eigen::VectorXd::Zero(FSystem.K.rows());
    double t = 0, h = First;
    while (t < Horizon) {
        if (h < t / 8) h *= 2;
        if (!Factor(h) || !Step(f, t, false, true)) return false;
        t += h;
        Times.push_back(t);
        U.push_back(f[FSystem.Centre]);
    }
    return true;
}

double SwingShare(const std::vector<double>& U)
{
    // A mode that decays without changing sign makes each rise no larger
    // than the one before; one that changes sign from step to step makes
    // some rise larger, or a fall. What the rises grow, or fall, over all
    // steps, against the answer.
    if (U.size() < 2 || !(std::abs(U.back()) > 0)) return 0;
    double before = U[0], swing = std::max(0.0, -U[0]);
    for (size_t n = 1; n < U.size(); ++n) {
        const double rise = U[n] - U[n - 1];
        swing += std::max(0.0, -rise) + std::max(0.0, rise - std::max(before, 0.0));
        before = rise;
    }
    return swing / std::abs(U.back());
}
