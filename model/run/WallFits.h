#pragma once

// The fits that carry a probe's wall response as decaying terms on a ladder
// of time constants τ_i (see model/probes/WallHistory.h), and the exact
// values of the first load steps and solves after a change, where the terms
// alone miss.

#include <Eigen/Core>

#include <vector>

// A rise sampled at Times (s) as Σ c_i·(1 − exp(−τ/τ_i)) with c_i ≥ 0, each
// sample weighted by the stretch of ln τ it stands for. Where Sum is finite
// the weights add up to it as well.
Eigen::VectorXd FitRise(const std::vector<double>& Times, const std::vector<double>& Values,
                        const std::vector<double>& Tau, double Sum);

// The infinite line source at Radius after a unit heat flow (W) began, from
// Window (s) to Horizon, as Offset + Σ c_i·(1 − exp(−τ/τ_i)), c_i ≥ 0.
struct TLineFit {
    double Offset = 0;
    Eigen::VectorXd Weights;
};
TLineFit FitLineSource(double T, double S, double Radius, double Window, const std::vector<double>& Tau,
                       double Horizon);

// The line source's exact mean over load steps of StepLength that start ℓ
// steps after the load began, less the fit's, for ℓ = 0 up to the first
// step that starts past Window (at least ℓ = 1).
std::vector<double> LineLags(double T, double S, double Radius, const TLineFit& Fit, const std::vector<double>& Tau,
                             double StepLength, double Window);

// The node's answer U after ℓ = 1, 2, … equal solves, less what the terms
// b_i with the solve's factors r_i make of it: Σ b_i·(1 − r_i^ℓ).
std::vector<double> NodeLags(const std::vector<double>& U, const Eigen::VectorXd& Weights,
                             const std::vector<double>& Factors);
