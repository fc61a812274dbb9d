/*
 * Fits weights x ≥ 0 that minimise |Ax − B| by growing a set of free ("passive") columns.
 * NonNegativeLeastSquares frees the bound column whose gradient A^T(B − Ax) most exceeds a
 * tolerance. It then calls SolvePassive for an unconstrained fit over the free columns only. If
 * that fit has a non-positive weight, it steps partway toward the fit and binds the weights that
 * reach zero. Empty or non-finite input yields all zeros.
 */
#include "model/run/NonNegativeFit.h"

#include <Eigen/QR>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Least squares over the columns in Passive, zero elsewhere.
Eigen::VectorXd SolvePassive(const Eigen::MatrixXd& A, const Eigen::VectorXd& B,
                             const std::vector<bool>& Passive)
{
    std::vector<Eigen::Index> columns;
    for (Eigen::Index j = 0; j < A.cols(); ++j)
        if (Passive[static_cast<size_t>(j)]) columns.push_back(j);
    Eigen::MatrixXd sub(A.rows(), static_cast<Eigen::Index>(columns.size()));
    for (size_t k = 0; k < columns.size(); ++k) sub.col(static_cast<Eigen::Index>(k)) = A.col(columns[k]);
    // Column-pivoting QR still gives a least-squares answer when the chosen columns are dependent
    // or outnumber the rows.
    const Eigen::VectorXd s = sub.colPivHouseholderQr().solve(B);
    Eigen::VectorXd z = Eigen::VectorXd::Zero(A.cols());
    for (size_t k = 0; k < columns.size(); ++k) z[columns[k]] = s[static_cast<Eigen::Index>(k)];
    return z;
}

} // namespace

Eigen::VectorXd NonNegativeLeastSquares(const Eigen::MatrixXd& A, const Eigen::VectorXd& B)
{
    const Eigen::Index n = A.cols();
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    if (A.rows() == 0 || n == 0 || !A.allFinite() || !B.allFinite()) return x;
    std::vector<bool> passive(static_cast<size_t>(n), false);
    // Scaling by the largest entries and the row count keeps rounding noise in the gradient from
    // freeing columns; e.g. max|A|=2, max|B|=5 and 3 rows give 1e-12·10·3 = 3e-11.
    const double tolerance = 1e-12 * std::max(1.0, A.cwiseAbs().maxCoeff() * B.cwiseAbs().maxCoeff()) *
                             static_cast<double>(A.rows());
    // Every pass frees one weight; the inner loop binds at least one again.
    // A bound well above n passes ends the search on rounding's stalemates.
    for (int outer = 0; outer < 3 * static_cast<int>(n) + 10; ++outer) {
        const Eigen::VectorXd w = A.transpose() * (B - A * x);
        Eigen::Index best = -1;
        double largest = tolerance;
        for (Eigen::Index j = 0; j < n; ++j)
            if (!passive[static_cast<size_t>(j)] && w[j] > largest) {
                largest = w[j];
                best = j;
            }
        // No bound column improves the fit by more than the tolerance, so x is final.
        if (best < 0) break;
        passive[static_cast<size_t>(best)] = true;
        for (int inner = 0; inner <= static_cast<int>(n); ++inner) {
            const Eigen::VectorXd z = SolvePassive(A, B, passive);
            bool feasible = true;
            for (Eigen::Index j = 0; j < n; ++j)
                if (passive[static_cast<size_t>(j)] && !(z[j] > 0)) feasible = false;
            if (feasible) {
                x = z;
                break;
            }
            // Step from x toward z as far as every weight stays non-negative,
            // and bind those that reach zero.
            double alpha = 1;
            for (Eigen::Index j = 0; j < n; ++j)
                if (passive[static_cast<size_t>(j)] && !(z[j] > 0)) {
                    const double denominator = x[j] - z[j];
                    // E.g. x[j]=0.4, z[j]=−0.1 limits alpha to 0.4/0.5 = 0.8; a weight at zero
                    // with z[j] ≤ 0 forces alpha to 0, so the pass only binds.
                    if (denominator > 0)
                        alpha = std::min(alpha, x[j] / denominator);
                    else
                        alpha = 0;
                }
            x += alpha * (z - x);
            for (Eigen::Index j = 0; j < n; ++j)
                if (passive[static_cast<size_t>(j)] && !(x[j] > 1e-300)) {
                    passive[static_cast<size_t>(j)] = false;
                    x[j] = 0;
                }
        }
    }
    // Clears rounding leftovers so every returned weight is finite and non-negative.
    for (Eigen::Index j = 0; j < n; ++j)
        if (!std::isfinite(x[j]) || x[j] < 0) x[j] = 0;
    return x;
}
