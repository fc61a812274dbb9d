#pragma once

// The infinite line source: a constant heat rate q' (W/m, positive into the
// ground) from t = 0 on a vertical line in ground of conductivity λ and
// volumetric heat capacity ρc raises the temperature at radius r by
//   ΔT(r, t) = q' / (4πλ) · E1(r²·ρc / (4λt)).
// The probe's wall correction takes its reference from it; the tests and the
// validation program hold the field to it.

// Exponential integral E1(x) for x > 0.
double E1(double X);

// ΔT in K at radius R (m) after T seconds; 0 for T ≤ 0.
double InfiniteLineSource(double PerMetre, double Lambda, double RhoC, double R, double T);

// The mean of ΔT at radius R over the times T to T + Span (s), from the
// antiderivative ∫E1(a/s) ds = (s + a)·E1(a/s) − s·e^(−a/s), a = R²ρc/(4λ),
// which is 0 at s = 0.
double InfiniteLineSourceMean(double PerMetre, double Lambda, double RhoC, double R, double T, double Span);
