#pragma once

// The infinite line source and E1 are the model's own: the wall correction
// takes its reference from them.
#include "model/fe/LineSource.h"

// The analytic references the validation holds the program's field to, all
// for a constant heat rate per metre q' (W/m, positive into the ground) in
// ground of conductivity Lambda (W/(m·K)) and volumetric heat capacity RhoC
// (J/(m³·K)), starting at t = 0 s. Each returns the temperature change in K.

namespace validation {

// Finite line source of length H (m) from the surface down, held at the
// undisturbed temperature by its mirror image above the surface, averaged
// over the same length at radius R (the mean wall temperature of a probe,
// or the mean effect of one probe on another at distance R):
//   ΔT = q' / (4πλ) · ∫_{1/√(4at)}^∞ exp(−R²s²) / (H·s²) · (4·ierf(Hs) − ierf(2Hs)) ds,
//   ierf(x) = x·erf(x) − (1 − exp(−x²)) / √π,  a = λ / ρc,
// the point-source solution integrated twice over the length (Claesson and
// Javed, "An analytical method to calculate borehole fluid temperatures for
// time-scales from minutes to decades", ASHRAE Transactions 117(2), 2011,
// with burial depth 0). Its limit for H → ∞ is the infinite line source.
double FiniteLineSourceMean(double PerMetre, double Lambda, double RhoC, double H, double R, double T);

// Moving infinite line source in ground water flowing along +x with Darcy
// velocity Darcy (m/s), water of volumetric heat capacity RhoCWater:
//   ΔT = q' / (4πλ) · exp(U·x / (2a)) · ∫_{r²/(4at)}^∞ exp(−ψ − U²r² / (16a²ψ)) / ψ dψ,
//   U = Darcy · ρc_w / ρc,  r² = x² + y²
// (Diao, Li and Fang, "Improvement in modeling of heat transfer in vertical
// ground heat exchangers", Int. Comm. Heat Mass Transfer 31, 2004).
double MovingLineSource(double PerMetre, double Lambda, double RhoC, double Darcy, double RhoCWater, double X,
                        double Y, double T);

}  // namespace validation
