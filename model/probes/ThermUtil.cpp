/*
 * Provides the heat-transfer fluids' names and their density, specific heat capacity and
 * volumetric heat capacity by temperature. Water's density is a closed rational formula in T.
 * Water's heat capacity and the four glycol mixtures' densities are least-squares polynomials,
 * fitted once to tables at 10 °C steps and kept in one static built on first use. The glycols'
 * heat capacities are straight lines. VolumetricHeatCapacity checks the temperature range for each
 * fluid, then multiplies density by heat capacity; a temperature out of range or NaN throws
 * EFluidError with a German message.
 */
#include "model/probes/ThermUtil.h"

#include "model/base/NumberText.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A least-squares polynomial kept in the scaled variable x = (T - Center) / Scale.
// Fitting the degree-7 water curve in raw degrees would square a condition number
// of about 1e14 into the normal equations; on [-1, 1] the problem is benign.
struct TPolyFit {
    // Center and Scale map the fitted range onto [-1, 1]; for the glycol table (-10 to 100 °C)
    // they are 45 and 55, so 100 °C gives x = 1.
    double Center = 0;
    double Scale = 1;
    std::vector<double> Coeffs;  // lowest power first

    double Eval(double T) const
    {
        const double x = (T - Center) / Scale;
        double r = 0;
        // Horner's scheme from the highest power down: one multiply and one add per coefficient.
        for (auto it = Coeffs.rbegin(); it != Coeffs.rend(); ++it) r = r * x + *it;
        return r;
    }
};

// Expects T and Y of equal length, at least Degree + 1 points and two different temperatures;
// column k of A holds x^k for each point.
TPolyFit FitPolynomial(const std::vector<double>& T, const std::vector<double>& Y, int Degree)
{
    TPolyFit fit;
    const auto [lo, hi] = std::minmax_element(T.begin(), T.end());
    fit.Center = (*lo + *hi) / 2;
    fit.Scale = (*hi - *lo) / 2;
    const Eigen::Index n = static_cast<Eigen::Index>(T.size());
    Eigen::MatrixXd A(n, Degree + 1);
    Eigen::VectorXd b(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double x = (T[i] - fit.Center) / fit.Scale;
        double p = 1;
        for (int k = 0; k <= Degree; ++k, p *= x) A(i, k) = p;
        b(i) = Y[i];
    }
    // Pivoted QR solves the least-squares problem on A itself, without forming the normal
    // equations.
    const Eigen::VectorXd c = A.colPivHouseholderQr().solve(b);
    fit.Coeffs.assign(c.data(), c.data() + c.size());
    return fit;
}

struct TFluidFits {
    std::array<TPolyFit, 4> GlycolDensity;  // flPE25 .. flEE33, g/cm³
    TPolyFit WaterHeatCapacity;             // kJ/(kg K)
};

std::vector<double> Steps(double From, int Count)
{
    std::vector<double> t(Count);
    for (int i = 0; i < Count; ++i) t[i] = From + 10.0 * i;
    return t;
}

TFluidFits MakeFits()
{
    // Each row is one glycol mixture in enum order from flPE25, with twelve densities at -10, 0,
    // …, 100 °C; waterCp holds eleven values at 0 … 100 °C.
    static const double glycol[4][12] = {
        {1.034, 1.033, 1.030, 1.026, 1.021, 1.016, 1.010, 1.003, 0.996, 0.989, 0.981, 0.974},
        {1.044, 1.042, 1.038, 1.034, 1.028, 1.022, 1.016, 1.009, 1.002, 0.995, 0.987, 0.979},
        {1.051, 1.050, 1.047, 1.044, 1.040, 1.035, 1.030, 1.024, 1.019, 1.012, 1.006, 1.000},
        {1.067, 1.065, 1.061, 1.057, 1.053, 1.048, 1.042, 1.036, 1.030, 1.024, 1.018, 1.011},
    };
    static const double waterCp[11] = {4.218, 4.192, 4.182, 4.179, 4.179, 4.181,
                                       4.184, 4.190, 4.196, 4.205, 4.216};
    TFluidFits f;
    const std::vector<double> tg = Steps(-10, 12);
    for (int i = 0; i < 4; ++i)
        f.GlycolDensity[i] = FitPolynomial(tg, std::vector<double>(glycol[i], glycol[i] + 12), 4);
    f.WaterHeatCapacity = FitPolynomial(Steps(0, 11), std::vector<double>(waterCp, waterCp + 11), 7);
    return f;
}

const TFluidFits& Fits()
{
    // Built on the first call; C++ runs the initialisation of a function-local static only once,
    // even when the first calls are concurrent.
    static const TFluidFits fits = MakeFits();
    return fits;
}

// "Die Fluidtemperatur [°C] muss zwischen Low und 100 liegen, um … zu
// bestimmen: T °C"; a temperature that is no number is said to be none.
[[noreturn]] void RangeError(int Low, const char* What, double T)
{
    // A NaN temperature is reported as "keine Zahl" rather than being formatted as a number.
    const QString value = std::isnan(T) ? QStringLiteral("keine Zahl") : Format(QStringLiteral("%g °C"), {T});
    throw EFluidError(Format(QStringLiteral("Die Fluidtemperatur [°C] muss zwischen %d und 100 liegen, um %s zu "
                                            "bestimmen: %s"),
                             {std::int64_t{Low}, QString::fromUtf8(What), value}));
}

}  // namespace

// Forces the fits to be built now rather than at the first density or heat-capacity lookup.
void FitGlycolDensities() { (void)Fits(); }

QString FluidName(TFluid Fluid)
{
    // German display names; FluidXMLName gives the tokens stored in files.
    switch (Fluid) {
    case flWasser: return QStringLiteral("Wasser");
    case flPE25: return QStringLiteral("Propylenglykol 25 %");
    case flPE33: return QStringLiteral("Propylenglykol 33 %");
    case flEE25: return QStringLiteral("Ethylenglykol 25 %");
    case flEE33: return QStringLiteral("Ethylenglykol 33 %");
    }
    return QString();
}

QString FluidXMLName(TFluid Fluid)
{
    switch (Fluid) {
    case flWasser: return QStringLiteral("Water");
    case flPE25: return QStringLiteral("PG25");
    case flPE33: return QStringLiteral("PG33");
    case flEE25: return QStringLiteral("EG25");
    case flEE33: return QStringLiteral("EG33");
    }
    return QString();
}

TFluid FluidFromName(const QString& Name)
{
    // Tries each ordinal and matches its XML token exactly, so a display name or "pg25" throws
    // EKPError.
    for (int i = 0; i <= FluidMaxOrdinal; ++i)
        if (FluidXMLName(static_cast<TFluid>(i)) == Name) return static_cast<TFluid>(i);
    throw EKPError(QStringLiteral("Unbekannter Wärmeträger \"%1\"").arg(Name));
}

double WaterDensity(double T)
{
    // Written as !(in range) so that NaN is refused as well.
    if (!(T >= 0 && T <= 100))
        RangeError(0, "die Dichte von flüssigem Wasser", T);
    // At T = 0 the quotient is 999.83952 / 1, about 999.84 kg/m³.
    const double num = 999.83952 + 16.952577 * T - 7.9905127e-3 * T * T - 4.6241757e-5 * T * T * T +
                       1.0584601e-7 * T * T * T * T - 2.8103006e-10 * T * T * T * T * T;
    return num / (1 + 0.0168872 * T);
}

double WaterHeatCapacity(double T)
{
    if (!(T >= 0 && T <= 100))
        RangeError(0, "die Wärmekapazität von flüssigem Wasser", T);
    return Fits().WaterHeatCapacity.Eval(T);
}

double FluidDensity(TFluid Fluid, double T)
{
    switch (Fluid) {
    case flWasser: return WaterDensity(T);
    case flPE25:
    case flPE33:
    case flEE25:
    // The table is in g/cm³, so ×1000 gives kg/m³; the index Fluid − flPE25 needs the four glycols
    // to be consecutive from flPE25. No range is checked here.
    case flEE33: return Fits().GlycolDensity[Fluid - flPE25].Eval(T) * 1000;
    }
    throw EFluidError(QStringLiteral("Die Dichte eines unbekannten Wärmeträgers kann nicht berechnet werden."));
}

double FluidHeatCapacity(TFluid Fluid, double T)
{
    switch (Fluid) {
    case flWasser: return WaterHeatCapacity(T);
    // Linear in T, in kJ/(kg K); for PE25 at 20 °C this gives 0.03 + 3.9321 = 3.9621.
    case flPE25: return 0.0015 * T + 3.9321;
    case flPE33: return 0.0022 * T + 3.7984;
    case flEE25: return 0.0017 * T + 3.7862;
    case flEE33: return 0.0022 * T + 3.6202;
    }
    throw EFluidError(QStringLiteral("Die Wärmekapazität eines unbekannten Wärmeträgers kann nicht berechnet werden."));
}

double VolumetricHeatCapacity(TFluid Fluid, double T)
{
    // A temperature that is not a number is out of every range.
    if (Fluid == flWasser) {
        // Water below 0 °C is taken at 0 °C, so −5 °C yields the 0 °C value; NaN fails T < 0 and
        // is refused by the range check.
        if (T < 0) T = 0;
        if (!(T >= 0 && T <= 100))
            RangeError(0, "die volumetrische Wärmekapazität", T);
    } else if (!(T >= -10 && T <= 100)) {
        RangeError(-10, "die volumetrische Wärmekapazität", T);
    }
    // kg/m³ × kJ/(kg K) × 1000 gives J/(m³ K); water at 0 °C gives about 999.84 × 4.218 × 1000 ≈
    // 4.22e6.
    return FluidDensity(Fluid, T) * FluidHeatCapacity(Fluid, T) * 1000;
}

void WriteFluidToStream(TStream& S, TFluid Fluid) { S.WriteEnum(Fluid); }

// ReadEnum is given the largest valid ordinal and a label for the value.
TFluid ReadFluidFromStream(TStream& S) { return S.ReadEnum<TFluid>(FluidMaxOrdinal, "Wärmeträger"); }
