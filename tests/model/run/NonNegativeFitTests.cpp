// Least squares with non-negative weights: the optimality conditions of the
// bounded problem hold, a sum of decaying terms is found again from its
// samples, and nothing to fit gives zeros.

#include "model/run/NonNegativeFit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// At the optimum every weight is ≥ 0; the gradient Aᵀ(b − A·x) is 0 where a
// weight is free and ≤ 0 where it is held at 0.
void ExpectOptimal(const Eigen::MatrixXd& A, const Eigen::VectorXd& B, const Eigen::VectorXd& X)
{
    const Eigen::VectorXd g = A.transpose() * (B - A * X);
    const double scale = 1e-9 * (1 + A.norm() * B.norm());
    for (Eigen::Index j = 0; j < X.size(); ++j) {
        EXPECT_GE(X[j], 0) << j;
        if (X[j] > 0) {
            EXPECT_NEAR(g[j], 0, scale) << j;
        } else {
            EXPECT_LE(g[j], scale) << j;
        }
    }
}

} // namespace

TEST(NonNegativeFit, FindsTheWeightsOrTheBoundedOptimum)
{
    // Rises 1 − exp(−t/τ) with τ = 1, 3, 9, 27 sampled at 0.5 … 100.
    std::vector<double> tau{1, 3, 9, 27};
    std::vector<double> times;
    for (double t = 0.5; t < 100; t *= 1.3) times.push_back(t);
    Eigen::MatrixXd a(static_cast<Eigen::Index>(times.size()), 4);
    for (size_t s = 0; s < times.size(); ++s)
        for (size_t i = 0; i < tau.size(); ++i)
            a(static_cast<Eigen::Index>(s), static_cast<Eigen::Index>(i)) = 1 - std::exp(-times[s] / tau[i]);
    struct Case {
        const char* Name;
        Eigen::Vector4d Weights;
        bool Exact; // the weights themselves come back
    };
    const Case cases[] = {
        {"all positive", {0.5, 1.0, 0.25, 2.0}, true},
        {"some zero", {0.0, 1.5, 0.0, 0.75}, true},
        {"a negative one asked for", {1.0, -0.5, 2.0, 0.3}, false},
        {"all negative", {-1.0, -1.0, -1.0, -1.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Eigen::VectorXd b = a * c.Weights;
        const Eigen::VectorXd x = NonNegativeLeastSquares(a, b);
        ASSERT_EQ(x.size(), 4);
        ExpectOptimal(a, b, x);
        if (c.Exact) {
            for (Eigen::Index j = 0; j < 4; ++j) EXPECT_NEAR(x[j], c.Weights[j], 1e-8) << j;
        }
    }
    EXPECT_EQ(NonNegativeLeastSquares(a, -a.rowwise().sum()), Eigen::VectorXd::Zero(4));
}

TEST(NonNegativeFit, NothingToFitGivesZeros)
{
    EXPECT_EQ(NonNegativeLeastSquares(Eigen::MatrixXd(0, 3), Eigen::VectorXd(0)), Eigen::VectorXd::Zero(3));
    EXPECT_EQ(NonNegativeLeastSquares(Eigen::MatrixXd(5, 0), Eigen::VectorXd::Ones(5)).size(), 0);
    Eigen::MatrixXd a = Eigen::MatrixXd::Ones(3, 2);
    a(1, 1) = std::nan("");
    EXPECT_EQ(NonNegativeLeastSquares(a, Eigen::VectorXd::Ones(3)), Eigen::VectorXd::Zero(2));
}
