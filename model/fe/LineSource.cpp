#include "model/fe/LineSource.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// ∫₀^S E1(A/s) ds.
double IntegralOfE1(double A, double S)
{
    if (!(S > 0)) return 0;
    const double x = A / S;
    return (S + A) * E1(x) - S * std::exp(-x);
}

} // namespace

double E1(double X)
{
    if (X < 1) {
        // The terms fall below the last bits of any sum (the result is
        // above 0.2 here) within some twenty; the probes' walls ask for
        // this often.
        double sum = 0, term = 1;
        for (int k = 1; k < 60; ++k) {
            term *= -X / k;
            sum -= term / k;
            if (std::fabs(term) < 1e-18) break;
        }
        return -std::numbers::egamma - std::log(X) + sum;
    }
    // e^−x is nothing in a double.
    if (X > 750) return 0;
    // Lentz's continued fraction for e^−x / (x + 1 − 1/(x + 3 − 4/(x + 5 − …))).
    double b = X + 1, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 200; ++i) {
        const double a = -double(i) * i;
        b += 2;
        d = 1 / (a * d + b);
        c = b + a / c;
        const double delta = c * d;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-16) break;
    }
    return h * std::exp(-X);
}

double InfiniteLineSource(double PerMetre, double Lambda, double RhoC, double R, double T)
{
    if (!(T > 0)) return 0;
    return PerMetre / (4 * Pi * Lambda) * E1(R * R * RhoC / (4 * Lambda * T));
}

double InfiniteLineSourceMean(double PerMetre, double Lambda, double RhoC, double R, double T, double Span)
{
    if (!(Span > 0)) return InfiniteLineSource(PerMetre, Lambda, RhoC, R, T);
    const double a = R * R * RhoC / (4 * Lambda);
    const double integral = IntegralOfE1(a, T + Span) - IntegralOfE1(a, T);
    return PerMetre / (4 * Pi * Lambda) * integral / Span;
}
