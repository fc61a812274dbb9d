#pragma once

// Least squares with non-negative unknowns: min ‖A·x − b‖ over x ≥ 0
// (Lawson and Hanson's active set). A step response made of decaying terms
// with non-negative weights stays within the range its terms allow for any
// sequence of loads; free weights of terms the samples barely see come out
// large with alternating signs instead.

#include <Eigen/Core>

// The weights; zeros where there is nothing to fit (no row or no column).
Eigen::VectorXd NonNegativeLeastSquares(const Eigen::MatrixXd& A, const Eigen::VectorXd& B);
