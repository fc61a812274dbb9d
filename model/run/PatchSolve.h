#pragma once

// The transient solve of the ground round one probe (its patch) under a unit
// heat flow at the probe's node, the patch's rim held at the line source:
// the node's own answer as the run's solve would give it, free of the rest
// of the field. Each step of h solves (K + R/h)·x = R/h·F_a + q on the
// unknowns, R the storage matrix over (1 − θ), as the field's solve does:
// Crank–Nicolson takes F = F_a + (x − F_a)/(1 − θ) with the rim at its mean
// over the step; damped, the same matrix makes two implicit half steps.

#include <Eigen/Sparse>

#include <map>
#include <vector>

struct TPatchSystem {
    // Over the patch's nodes, the unknowns first and the rim after them.
    Eigen::SparseMatrix<double> K, R;
    Eigen::Index Free = 0;
    Eigen::Index Centre = 0;
    // m, the rim nodes' distance from the probe, in their order.
    std::vector<double> RimRadius;
    // W/K and J/(m²·K): the ground the rim's line source runs in.
    double T = 0, S = 0;
};

class TPatchSolve
{
public:
    explicit TPatchSolve(const TPatchSystem& System) : FSystem(System) {}

    // The node after each of Steps steps of H (s): Crank–Nicolson, or two
    // implicit half steps where Damped; the rim at the line source, or at 0
    // where not Rim (the patch's own modes alone). False where a solve fails.
    bool Run(double H, int Steps, bool Damped, bool Rim, std::vector<double>& U);
    // The node at Times, from steps of First (s) doubled whenever they fall
    // below an 8th of the time, up to Horizon: the ground's own answer to
    // well within what a run reads of it.
    bool Continuous(double First, double Horizon, std::vector<double>& Times, std::vector<double>& U);

private:
    bool Factor(double H);
    const Eigen::VectorXd& RimAt(double Time);
    bool Step(Eigen::VectorXd& F, double Time, bool Damped, bool Rim);

    const TPatchSystem& FSystem;
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> FSolver;
    Eigen::SparseMatrix<double> FCoupling;
    double FStep = 0;
    bool FOrdered = false;
    std::map<double, Eigen::VectorXd> FRim;
};

// How much a node's answer U over equal steps (from rest, the rim at 0)
// swings, as a share of its last value: 0 where every rise is no larger
// than the one before and none is a fall, as where all the patch's modes
// decay without changing sign under the scheme.
double SwingShare(const std::vector<double>& U);
