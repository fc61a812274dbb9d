/*
 * Tests the fluid functions in ThermUtil. The density and heat-capacity fits are compared with an
 * independent least-squares fit of their tables, and fluid display names and XML tokens with their
 * lookup. Other tests check values at chosen temperatures, range errors with their German
 * messages, and the one-byte stream form of a fluid. TOrthogonalFit builds the reference
 * polynomial from the same table points and degree. The first test also fits one degree lower and
 * one higher, to show that the tolerance would catch a fit of the wrong degree.
 */
#include "TestLocale.h"
#include "model/probes/ThermUtil.h"

#include "model/base/Stream.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The least-squares polynomial of a degree through a table, evaluated by
// Forsythe's orthogonal polynomials on the table's points in long double: a
// way of fitting that shares nothing with the program's.
class TOrthogonalFit {
public:
    // Builds orthogonal polynomials on the points by p(k+1)(x) = (x − alpha k)·p k(x) − beta
    // k·p(k−1)(x). Here alpha k = Σx·p k²/Σp k² and beta k is the ratio of successive norms. Each
    // coefficient is the residual's projection on p k. Degree + 1 polynomials are made, and the
    // table needs more points than Degree, or a norm becomes zero.
    TOrthogonalFit(const std::vector<double>& X, const std::vector<double>& Y, int Degree)
    {
        const size_t n = X.size();
        // Starting values: p(−1) is 0 and p0 is 1 at every point; the residual starts as the data
        // Y.
        std::vector<long double> prev(n, 0), cur(n, 1), residual(Y.begin(), Y.end());
        long double prevNorm = 1;
        for (int k = 0; k <= Degree; ++k) {
            long double norm = 0, xp = 0, proj = 0;
            for (size_t i = 0; i < n; ++i) {
                norm += cur[i] * cur[i];
                xp += X[i] * cur[i] * cur[i];
                proj += residual[i] * cur[i];
            }
            FCoef.push_back(proj / norm);
            // Removing each projection from the residual before the next one keeps later
            // coefficients accurate even when the polynomials are only nearly orthogonal in
            // floating point.
            for (size_t i = 0; i < n; ++i) residual[i] -= FCoef.back() * cur[i];
            FAlpha.push_back(xp / norm);
            // beta0 is 0 because p(−1) vanishes, so prevNorm's starting value of 1 is never used.
            FBeta.push_back(k == 0 ? 0 : norm / prevNorm);
            std::vector<long double> next(n);
            for (size_t i = 0; i < n; ++i) next[i] = (X[i] - FAlpha[k]) * cur[i] - FBeta[k] * prev[i];
            prev = std::move(cur);
            cur = std::move(next);
            prevNorm = norm;
        }
    }
    // Runs the same recurrence at X, using only the stored alpha and beta, and sums coef k·p k(X).
    // This works between table points as well as on them.
    double operator()(double X) const
    {
        long double prev = 0, cur = 1, sum = 0;
        for (size_t k = 0; k < FCoef.size(); ++k) {
            sum += FCoef[k] * cur;
            const long double next = (X - FAlpha[k]) * cur - FBeta[k] * prev;
            prev = cur;
            cur = next;
        }
        return static_cast<double>(sum);
    }

private:
    // One entry per degree 0 to Degree: the projection coefficients and the recurrence constants.
    std::vector<long double> FCoef, FAlpha, FBeta;
};

// Count temperatures 10 °C apart from From; Steps(−10, 12) gives −10, 0, … 100.
std::vector<double> Steps(double From, int Count)
{
    std::vector<double> v;
    for (int i = 0; i < Count; ++i) v.push_back(From + 10.0 * i);
    return v;
}

}  // namespace

TEST(Fluids, FitsAreTheLeastSquaresPolynomialsOfTheirTablesAndDegrees)
{
    struct Case {
        const char* What;
        std::function<double(double)> Fitted;  // the program's fit, in the table's unit
        std::vector<double> T, Values;
        // The degree the program's fit must have; the test also shows that degrees one lower and
        // one higher differ measurably.
        int Degree;
    } cases[] = {
        {"density PG25", [](double T) { return FluidDensity(flPE25, T) / 1000; }, Steps(-10, 12),
         {1.034, 1.033, 1.030, 1.026, 1.021, 1.016, 1.010, 1.003, 0.996, 0.989, 0.981, 0.974}, 4},
        {"density PG33", [](double T) { return FluidDensity(flPE33, T) / 1000; }, Steps(-10, 12),
         {1.044, 1.042, 1.038, 1.034, 1.028, 1.022, 1.016, 1.009, 1.002, 0.995, 0.987, 0.979}, 4},
        {"density EG25", [](double T) { return FluidDensity(flEE25, T) / 1000; }, Steps(-10, 12),
         {1.051, 1.050, 1.047, 1.044, 1.040, 1.035, 1.030, 1.024, 1.019, 1.012, 1.006, 1.000}, 4},
        {"density EG33", [](double T) { return FluidDensity(flEE33, T) / 1000; }, Steps(-10, 12),
         {1.067, 1.065, 1.061, 1.057, 1.053, 1.048, 1.042, 1.036, 1.030, 1.024, 1.018, 1.011}, 4},
        {"heat capacity of water", [](double T) { return WaterHeatCapacity(T); }, Steps(0, 11),
         {4.218, 4.192, 4.182, 4.179, 4.179, 4.181, 4.184, 4.190, 4.196, 4.205, 4.216}, 7},
    };
    // Far below what a fit of another degree is off (checked below), far above rounding.
    const double tolerance = 1e-9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TOrthogonalFit expected(c.T, c.Values, c.Degree);
        const TOrthogonalFit lower(c.T, c.Values, c.Degree - 1), higher(c.T, c.Values, c.Degree + 1);
        double lowerOff = 0, higherOff = 0;
        // Sampled every 2.5 °C from the first to the last table point, so points between table
        // entries are compared too.
        for (double t = c.T.front(); t <= c.T.back(); t += 2.5) {
            EXPECT_NEAR(c.Fitted(t), expected(t), tolerance) << t << " °C";
            lowerOff = std::max(lowerOff, std::abs(lower(t) - expected(t)));
            higherOff = std::max(higherOff, std::abs(higher(t) - expected(t)));
        }
        // Both neighbouring degrees must differ somewhere by more than 1e-6, so a fit of the wrong
        // degree could not pass the 1e-9 check.
        EXPECT_GT(lowerOff, 1000 * tolerance);
        EXPECT_GT(higherOff, 1000 * tolerance);
    }
}

TEST(Fluids, NamesTokensAndLookup)
{
    struct Case {
        TFluid Fluid;
        const char* Name;
        const char* Token;
    } cases[] = {
        {flWasser, "Wasser", "Water"},         {flPE25, "Propylenglykol 25 %", "PG25"},
        {flPE33, "Propylenglykol 33 %", "PG33"}, {flEE25, "Ethylenglykol 25 %", "EG25"},
        {flEE33, "Ethylenglykol 33 %", "EG33"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FluidName(c.Fluid), QString::fromUtf8(c.Name));
        EXPECT_EQ(FluidXMLName(c.Fluid), QString::fromUtf8(c.Token));
        EXPECT_EQ(FluidFromName(QString::fromUtf8(c.Token)), c.Fluid);
    }
    // Lookup accepts only the exact XML token, so wrong case, an added space, empty text and the
    // display name all raise.
    for (const char* bad : {"water", "PG 33", "", "Wasser"}) {
        try {
            FluidFromName(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const EKPError& e) {
            // The message quotes the rejected text as given, even when it is empty.
            EXPECT_EQ(e.Message(), QStringLiteral("Unbekannter Wärmeträger \"%1\"").arg(QString::fromUtf8(bad)));
        }
    }
}

TEST(Fluids, DensityAndHeatCapacityAtKnownTemperatures)
{
    // Water gets tight tolerances around tabulated values. Glycol heat capacities are linear,
    // written as slope·T + intercept, hence 1e-12.
    struct Case {
        TFluid Fluid;
        double T;
        double Density;     // kg/m³
        double DensityTol;
        double HeatCapacity;  // kJ/(kg K)
        double HeatCapacityTol;
    } cases[] = {
        {flWasser, 0, 999.840, 0.002, 4.218, 0.002},
        {flWasser, 10, 999.700, 0.002, 4.192, 0.002},
        {flWasser, 20, 998.204, 0.002, 4.182, 0.002},
        {flWasser, 100, 958.35, 0.05, 4.216, 0.002},
        {flPE25, 20, 1026.1, 0.3, 0.0015 * 20 + 3.9321, 1e-12},
        {flPE33, 20, 1033.6, 0.3, 0.0022 * 20 + 3.7984, 1e-12},
        {flEE25, 20, 1044.0, 0.3, 0.0017 * 20 + 3.7862, 1e-12},
        {flEE33, 20, 1057.3, 0.3, 0.0022 * 20 + 3.6202, 1e-12},
        {flPE25, -10, 1034.0, 0.5, 0.0015 * -10 + 3.9321, 1e-12},
        {flEE33, 100, 1011.0, 0.5, 0.0022 * 100 + 3.6202, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << FluidXMLName(c.Fluid).toStdString() << " at " << c.T);
        EXPECT_NEAR(FluidDensity(c.Fluid, c.T), c.Density, c.DensityTol);
        EXPECT_NEAR(FluidHeatCapacity(c.Fluid, c.T), c.HeatCapacity, c.HeatCapacityTol);
        // Density in kg/m³ times specific heat in kJ/(kg K), times 1000, gives J/(m³ K). For water
        // at 0 °C: 999.84 × 4.218 × 1000 ≈ 4.2173e6, the value checked below.
        EXPECT_DOUBLE_EQ(VolumetricHeatCapacity(c.Fluid, c.T),
                         FluidDensity(c.Fluid, c.T) * FluidHeatCapacity(c.Fluid, c.T) * 1000);
    }
}

TEST(Fluids, WaterHeatCapacityFitFollowsItsTable)
{
    // The degree-7 fit through eleven points stays within a few thousandths of
    // every tabulated value; a badly conditioned fit would not.
    const double table[] = {4.218, 4.192, 4.182, 4.179, 4.179, 4.181, 4.184, 4.190, 4.196, 4.205, 4.216};
    // Checked at each table temperature 0, 10, … 100 against the table entry.
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(WaterHeatCapacity(10.0 * i), table[i], 0.002) << 10 * i;
    FitGlycolDensities();  // a second call changes nothing
    EXPECT_NEAR(WaterHeatCapacity(0), 4.218, 0.002);
}

TEST(Fluids, VolumetricHeatCapacityClampsColdWater)
{
    // Below 0 °C water's value is held at the 0 °C value instead of raising, though 101 °C raises
    // in the range test.
    EXPECT_EQ(VolumetricHeatCapacity(flWasser, -5), VolumetricHeatCapacity(flWasser, 0));
    EXPECT_NEAR(VolumetricHeatCapacity(flWasser, 0), 4.2173e6, 0.002e6);
    // The glycol range ends −10 and 100 are inclusive.
    EXPECT_NO_THROW(VolumetricHeatCapacity(flPE25, -10));
    EXPECT_NO_THROW(VolumetricHeatCapacity(flEE33, 100));
}

TEST(Fluids, RangeErrorsNameTheTemperature)
{
    // A German locale makes temperatures print with a decimal comma, e.g. −10,5.
    TLocaleScope german(QLocale(QLocale::German));
    struct Case {
        std::function<double()> Call;
        const char* Message;
    } cases[] = {
        {[] { return VolumetricHeatCapacity(flWasser, 101); },
         "Die Fluidtemperatur [°C] muss zwischen 0 und 100 liegen, um die volumetrische Wärmekapazität zu bestimmen: 101 °C"},
        {[] { return VolumetricHeatCapacity(flPE25, -10.5); },
         "Die Fluidtemperatur [°C] muss zwischen -10 und 100 liegen, um die volumetrische Wärmekapazität zu bestimmen: -10,5 °C"},
        {[] { return VolumetricHeatCapacity(flEE25, 100.25); },
         "Die Fluidtemperatur [°C] muss zwischen -10 und 100 liegen, um die volumetrische Wärmekapazität zu bestimmen: 100,25 °C"},
        // a temperature that is not a number is out of range for every fluid
        {[] { return VolumetricHeatCapacity(flWasser, std::nan("")); },
         "Die Fluidtemperatur [°C] muss zwischen 0 und 100 liegen, um die volumetrische Wärmekapazität zu bestimmen: keine Zahl"},
        {[] { return VolumetricHeatCapacity(flPE33, std::nan("")); },
         "Die Fluidtemperatur [°C] muss zwischen -10 und 100 liegen, um die volumetrische Wärmekapazität zu bestimmen: keine Zahl"},
        {[] { return WaterDensity(-1); },
         "Die Fluidtemperatur [°C] muss zwischen 0 und 100 liegen, um die Dichte von flüssigem Wasser zu bestimmen: -1 °C"},
        {[] { return WaterDensity(100.5); },
         "Die Fluidtemperatur [°C] muss zwischen 0 und 100 liegen, um die Dichte von flüssigem Wasser zu bestimmen: 100,5 °C"},
        {[] { return WaterHeatCapacity(-0.5); },
         "Die Fluidtemperatur [°C] muss zwischen 0 und 100 liegen, um die Wärmekapazität von flüssigem Wasser zu bestimmen: -0,5 °C"},
        {[] { return FluidDensity(static_cast<TFluid>(5), 20); }, "Die Dichte eines unbekannten Wärmeträgers kann nicht berechnet werden."},
        {[] { return FluidHeatCapacity(static_cast<TFluid>(7), 20); },
         "Die Wärmekapazität eines unbekannten Wärmeträgers kann nicht berechnet werden."},
    };
    // Each call must throw EFluidError with exactly this text; a call that returns is recorded as
    // a failure.
    for (const Case& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.Message;
        } catch (const EFluidError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
}

TEST(Fluids, StoredAsOneCheckedByte)
{
    TMemoryStream s;
    // Each fluid from ordinal 0 to FluidMaxOrdinal is written as one byte equal to its ordinal, so
    // the bytes come out in order.
    for (int i = 0; i <= FluidMaxOrdinal; ++i) WriteFluidToStream(s, static_cast<TFluid>(i));
    EXPECT_EQ(s.Data(), QByteArray("\x00\x01\x02\x03\x04", 5));
    TMemoryStream in(s.Data());
    for (int i = 0; i <= FluidMaxOrdinal; ++i) EXPECT_EQ(ReadFluidFromStream(in), static_cast<TFluid>(i));
    // The byte just past the last ordinal and the highest byte must both raise a read error
    // instead of yielding a fluid.
    for (char bad : {'\x05', '\xFF'}) {
        TMemoryStream b(QByteArray(1, bad));
        EXPECT_THROW(ReadFluidFromStream(b), EReadError);
    }
}
