#include "tools/validation/LineSources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace validation {
namespace {

constexpr double Pi = std::numbers::pi;

// Composite Simpson's rule over [A, B] with N (even) intervals.
double Simpson(const std::function<double(double)>& F, double A, double B, int N)
{
    if (!(B > A)) return 0;
    const double h = (B - A) / N;
    double sum = F(A) + F(B);
    for (int i = 1; i < N; ++i) sum += F(A + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// Integral of the error function, ierf(x) = x·erf(x) − (1 − exp(−x²)) / √π,
// written with expm1 and, for tiny x, its series, where the two terms cancel.
double Ierf(double X)
{
    if (X < 1e-4) return X * X / std::sqrt(Pi);
    return X * std::erf(X) + std::expm1(-X * X) / std::sqrt(Pi);
}

}  // namespace

double FiniteLineSourceMean(double PerMetre, double Lambda, double RhoC, double H, double R, double T)
{
    if (!(T > 0)) return 0;
    const double a = Lambda / RhoC;
    const double s0 = 1 / std::sqrt(4 * a * T);
    // Beyond R·s = 8 the factor exp(−R²s²) is below 1e-27.
    const double s1 = 8 / R;
    if (s1 <= s0) return 0;
    // In u = ln s the integrand is smooth over many decades of s.
    const auto f = [&](double u) {
        const double s = std::exp(u);
        return std::exp(-R * R * s * s) / (H * s) * (4 * Ierf(H * s) - Ierf(2 * H * s));
    };
    return PerMetre / (4 * Pi * Lambda) * Simpson(f, std::log(s0), std::log(s1), 2000);
}

double MovingLineSource(double PerMetre, double Lambda, double RhoC, double Darcy, double RhoCWater, double X,
                        double Y, double T)
{
    if (!(T > 0)) return 0;
    const double a = Lambda / RhoC;
    const double u = Darcy * RhoCWater / RhoC;
    const double r2 = X * X + Y * Y;
    const double b = u * u * r2 / (16 * a * a);
    // exp(−ψ − b/ψ) is below 1e-26 for ψ > 60 and for ψ < b/60.
    const double lower = std::max(r2 / (4 * a * T), b / 60);
    const double upper = 60;
    if (lower >= upper) return 0;
    const auto f = [&](double v) {
        const double psi = std::exp(v);
        return std::exp(-psi - b / psi);
    };
    return PerMetre / (4 * Pi * Lambda) * std::exp(u * X / (2 * a)) * Simpson(f, std::log(lower), std::log(upper), 4000);
}

}  // namespace validation
