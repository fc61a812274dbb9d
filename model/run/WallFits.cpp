/*
 * Fits step responses with sums of saturating terms w·(1 − e^(−t/τ)) whose weights stay
 * non-negative, then measures what the sums miss. FitRise fits sampled values and may pin the
 * weights' total. FitLineSource fits the line source from Window to Horizon plus an offset of
 * either sign. LineLags and NodeLags give, per step, the true answer minus the fitted one: the
 * line source's step mean against the terms' step means, and a node's stepped values against terms
 * shrinking by a fixed factor each step.
 */
#include "model/run/WallFits.h"

#include "model/fe/LineSource.h"
#include "model/run/NonNegativeFit.h"

#include <cmath>
#include <limits>

Eigen::VectorXd FitRise(const std::vector<double>& Times, const std::vector<double>& Values,
                        const std::vector<double>& Tau, double Sum)
{
    // As much weight to the first hours as to the years. The sum's row
    // outweighs the samples.
    const bool sum = std::isfinite(Sum);
    const auto samples = static_cast<Eigen::Index>(Times.size()), cols = static_cast<Eigen::Index>(Tau.size());
    Eigen::MatrixXd a(samples + (sum ? 1 : 0), cols);
    Eigen::VectorXd b(a.rows());
    for (Eigen::Index s = 0; s < samples; ++s) {
        const auto row = static_cast<size_t>(s);
        const double earlier = row > 0 ? Times[row - 1] : Times[row] / 2;
        // Each sample weighs the square root of the log-time it covers, so every decade counts
        // alike in the squared error. The first covers from half its time, giving √ln 2 ≈ 0.83;
        // samples at 10 and 100 s give the second √ln 10 ≈ 1.52. Positive, rising Times keep every
        // weight real.
        const double w = std::sqrt(std::log(Times[row] / earlier));
        // Column i is term i's unit rise at the sample; expm1 keeps it accurate when t ≪ τ.
        for (Eigen::Index i = 0; i < cols; ++i) a(s, i) = w * -std::expm1(-Times[row] / Tau[static_cast<size_t>(i)]);
        b[s] = w * Values[row];
    }
    if (sum) {
        constexpr double Weight = 100;
        // Every column has the same entry here, so this row pulls the weights' total, the rise's
        // final value, towards Sum.
        a.row(samples).setConstant(Weight);
        b[samples] = Weight * Sum;
    }
    return NonNegativeLeastSquares(a, b);
}

TLineFit FitLineSource(double T, double S, double Radius, double Window, const std::vector<double>& Tau,
                       double Horizon)
{
    // Past the window the line source rises like a logarithm, which decaying
    // terms follow closely; its delay before lies in the lags. The offset
    // takes either sign: two columns of opposite signs.
    std::vector<double> at;
    // Samples lie 10 % apart, about 24 per decade; with Window above Horizon there are none, and
    // every weight comes out zero.
    for (double t = Window; t <= Horizon; t *= 1.1) at.push_back(t);
    const auto samples = static_cast<Eigen::Index>(at.size()), terms = static_cast<Eigen::Index>(Tau.size());
    Eigen::MatrixXd a(samples, terms + 2);
    Eigen::VectorXd b(samples);
    for (Eigen::Index s = 0; s < samples; ++s) {
        const double t = at[static_cast<size_t>(s)];
        a(s, 0) = 1;
        a(s, 1) = -1;
        for (Eigen::Index i = 0; i < terms; ++i) a(s, i + 2) = -std::expm1(-t / Tau[static_cast<size_t>(i)]);
        b[s] = InfiniteLineSource(1, T, S, Radius, t);
    }
    const Eigen::VectorXd x = NonNegativeLeastSquares(a, b);
    TLineFit fit;
    // Both columns are kept non-negative, so their difference takes either sign.
    fit.Offset = x[0] - x[1];
    fit.Weights = x.tail(terms);
    return fit;
}

std::vector<double> LineLags(double T, double S, double Radius, const TLineFit& Fit, const std::vector<double>& Tau,
                             double StepLength, double Window)
{
    std::vector<double> lags;
    if (!(StepLength > 0) || !std::isfinite(StepLength)) return lags;
    // Bounded for a step a million times shorter than the window.
    constexpr double MostLags = 1 << 16;
    // For example, Window 3600 s and steps of 600 s give 6, so lags 0 to 6 are computed, seven in
    // all.
    const double last = std::min(std::max(std::ceil(Window / StepLength), 1.0), MostLags);
    for (int l = 0; l <= static_cast<int>(last); ++l) {
        const double start = l * StepLength;
        double fitted = Fit.Offset;
        for (size_t i = 0; i < Tau.size(); ++i) {
            const double x = StepLength / Tau[i];
            // The step mean of e^(−t/τ) from start is e^(−start/τ)·(1 − e^(−x))/x; for tiny x its
            // limit 1 is used.
            const double mean = x > 1e-12 ? -std::expm1(-x) / x : 1;
            fitted += Fit.Weights[static_cast<Eigen::Index>(i)] * (1 - mean * std::exp(-start / Tau[i]));
        }
        lags.push_back(InfiniteLineSourceMean(1, T, S, Radius, start, StepLength) - fitted);
    }
    return lags;
}

std::vector<double> NodeLags(const std::vector<double>& U, const Eigen::VectorXd& Weights,
                             const std::vector<double>& Factors)
{
    std::vector<double> lags;
    std::vector<double> power(Factors.size(), 1);
    for (const double u : U) {
        double terms = 0;
        for (size_t i = 0; i < Factors.size() && static_cast<Eigen::Index>(i) < Weights.size(); ++i) {
            // After n steps power[i] is Factors[i]^n. With weight 2 and factor 0.5, the term gives
            // 1 after one step and 1.5 after two. Only as many terms as both Factors and Weights
            // hold are used.
            power[i] *= Factors[i];
            terms += Weights[static_cast<Eigen::Index>(i)] * (1 - power[i]);
        }
        lags.push_back(u - terms);
    }
    return lags;
}
