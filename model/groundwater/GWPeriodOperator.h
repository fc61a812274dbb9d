#pragma once

// One groundwater period as the linear map it is on temperature deviations,
// built on the actual mesh, grid and solver step, and its growth factor.
//
// The state x = (F, T) holds the deviations of the free nodes' temperatures
// and of the cells' water temperatures from a uniform field (loads, fixed
// temperatures and the air are the same in every period and drop out). One
// period, as the main loop runs it:
//     T'_c = Σ_a A_a·(w_a·F) / g² + T_c·(g² − Σ_a A_a) / g²     take the ground
//     T''_r = T'_(r−1) (r ≥ 1),  T''_0 = T'_0                   move one row
//     q = Σ_a P_a · hc·A_a·(T''_c − w_a·F) / Δt                 exchange
//     m solves  A·F* = (R/Δt)·F + q (first solve only),  F ← 2F* − F
// with a an overlap of cell c and an element, w_a the mean of the element's
// shape functions over the overlap's outline, P_a the equal share onto the
// element's free nodes, A = K + L + R/Δt (+α at semi-pervious nodes) the
// Crank–Nicolson matrix and m the solves in one period. A deviation grows
// from period to period exactly when the spectral radius of this map exceeds
// one. It is measured by applying the map period after period to a random
// field and taking the rate at which the field's peak changes over the later
// half: the slow modes of conduction lie close below one, a uniform shift is
// kept exactly, and the growing modes lie just above, so the rate over many
// periods is what tells them apart (Ritz values of a short Krylov space
// missed growth of 1 % a period).
//
// A period of more solves than MaxSolves is measured with MaxSolves equal
// solves: Crank–Nicolson damps the fine ripples less with longer steps, so
// the measure errs on the side of refusing, and its cost stays bounded.

#include "model/groundwater/GWStability.h"

#include <Eigen/Core>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <memory>
#include <vector>

class TGWGrid;
class TNumModel;

class TGWPeriodOperator
{
public:
    // False from Valid() when the model has no transient elements with
    // matrices, the step is not positive or the settings give no grid.
    TGWPeriodOperator(const TGWSettings& Settings, const TNumModel& Model, double SolveStep);
    ~TGWPeriodOperator();

    bool Valid() const { return FValid; }
    int Size() const { return FFree + FCells; }
    // Solves of the finite-element model inside one period.
    int Solves() const { return FSolves; }
    // Cells of the trial grid.
    int Cells() const { return FCells; }
    // y = the state one period after x.
    void Apply(const Eigen::VectorXd& X, Eigen::VectorXd& Y) const;

    // The growth of the field's peak per period over the second half of
    // Periods periods, from a random field of the nodes (over all of them
    // when the peak ended above its start). Progress hears after every
    // period; NaN when it ends the measure.
    double GrowthFactor(int Periods = DefaultPeriods, const TGWProgress& Progress = {}) const;

    static constexpr int DefaultPeriods = 80;
    static constexpr int MaxSolves = 24;
    // Grids of more cells are not measured: their intersection alone would
    // take seconds; the sufficient limits decide then.
    static constexpr int MaxCells = 100000;

private:
    struct TOverlap {
        int Cell = 0;
        double Area = 0;
        int Node[3] = {-1, -1, -1}; // free-node rows, −1 for a fixed node
        double Weight[3] = {0, 0, 0};
        int FreeNodes = 0;
    };

    bool Build(const TGWSettings& Settings, const TNumModel& Model, double SolveStep);

    bool FValid = false;
    int FFree = 0;
    int FCells = 0;
    int FRows = 0;
    int FCols = 0;
    int FSolves = 0;
    double FCellArea = 0;
    double FHeatCapacity = 0; // of the water column per area, J/(m²·K)
    double FDeltaTime = 0;
    std::vector<TOverlap> FOverlaps;
    std::vector<double> FCovered;         // per cell
    Eigen::SparseMatrix<double> FStorage; // R/Δt over the free nodes
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> FSolver;
};
