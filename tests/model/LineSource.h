#pragma once

// The infinite line source, the analytic reference the physics tests hold the
// finite-element field to: ΔT(r, t) = q' / (4πλ) · E1(r²·ρc / (4λt)).

#include <cmath>
#include <numbers>

// Exponential integral E1(x) for x > 0: power series below 1, continued fraction above.
inline double E1(double x)
{
    if (x < 1) {
        double sum = 0, term = 1;
        for (int k = 1; k < 60; ++k) {
            term *= -x / k;
            sum -= term / k;
        }
        return -std::numbers::egamma - std::log(x) + sum;
    }
    // Lentz's method for e^-x · 1/(x + 1 − 1/(x + 3 − 4/(x + 5 − …))).
    double b = x + 1, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 200; ++i) {
        const double a = -double(i) * i;
        b += 2;
        d = 1 / (a * d + b);
        c = b + a / c;
        const double delta = c * d;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-16) break;
    }
    return h * std::exp(-x);
}

// Temperature change at radius r (m) after t seconds of a line source of
// PerMetre W/m in ground of conductivity Lambda (W/(m·K)) and heat capacity RhoC (J/(m³·K)).
inline double LineSource(double PerMetre, double Lambda, double RhoC, double r, double t)
{
    return PerMetre / (4 * std::numbers::pi * Lambda) * E1(r * r * RhoC / (4 * Lambda * t));
}
