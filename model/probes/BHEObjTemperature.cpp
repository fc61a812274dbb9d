// The two outlet-temperature models of a probe and the run-time wrapper that
// applies them each time step.
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHEObj.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

double TBHE::TemperatureOutAnalytic(double TemperatureIn, double WallTemperature, double Flux, double RhoCPFluid,
                                    double& QTransfer) const
{
    // RB is the borehole resistance per metre as the user types it (m·K/W):
    // the fluid's heat capacity flow C·V̇ meets the conductance L/RB of the
    // whole probe. RB 0 is no ideal probe but the usual RB. Evaluated left
    // to right: no flow gives an exponent of -inf and so the wall
    // temperature, without a special case.
    const double exponent = -(CasingLength() / EffectiveRB() / RhoCPFluid / Flux);
    const double tout = WallTemperature + (TemperatureIn - WallTemperature) * std::exp(exponent);
    QTransfer = RhoCPFluid * Flux * (tout - TemperatureIn);
    return tout;
}

namespace {

struct TSegmentHeat {
    double Q1;
    double Q2;
    double Theta;
};

// Heat exchanged by both legs over one segment. The coefficients are written
// over the temperature ratio theta; where a leg stands at the wall temperature
// theta is 0, infinite or 0/0, and the same products are formed without the
// division.
TSegmentHeat SegmentHeat(const TBHE& P, double T1, double T2, double Tw, double LambdaDL)
{
    const double d1 = T1 - Tw;
    const double d2 = T2 - Tw;
    const double theta = d1 / d2;
    if (std::isfinite(theta) && theta != 0)
        return {(P.S10A() / theta + P.S10B()) * LambdaDL * d1, (P.S20A() * theta + P.S20B()) * LambdaDL * d2, theta};
    return {(P.S10A() * d2 + P.S10B() * d1) * LambdaDL, (P.S20A() * d1 + P.S20B() * d2) * LambdaDL, theta};
}

QString Cell(double X) { return FormatFloat(QStringLiteral("##0.000"), X); }

void PrepareDebugGrid(TBHEDebugGrid& G, int N)
{
    G.Clear();
    G.SetSize(6, N + 2);
    const char* headers[] = {"T Vorlauf [°C]", "T Rücklauf [°C]", "Q Vorlauf [W]", "Q Rücklauf [W]", "Theta"};
    for (int c = 0; c < 5; ++c) G.SetCell(c + 1, 0, QString::fromUtf8(headers[c]));
}

void FinishDebugGrid(TBHEDebugGrid& G, int N, double T1, double T2)
{
    for (int k = 1; k <= N; ++k) G.SetCell(0, k, QString::number(k));
    G.SetCell(0, N + 1, QStringLiteral("top"));
    G.SetCell(1, N + 1, Cell(T1));
    G.SetCell(2, N + 1, Cell(T2));
    G.AutoSizeColumns(4);
}

}  // namespace

double TBHE::TemperatureOut(double TemperatureIn, double WallTemperature, double Flux, double RhoCPFluid,
                            int SegmentCount, double& BHEPower, double& TempIn, TBHEDebugGrid* DebugGrid) const
{
    const double L = CasingLength();
    const int n = SegmentCount > 0 ? SegmentCount : RoundEven(L);
    // Without a segment the iteration would settle on the inlet temperature
    // and report a power that no part of the probe exchanged.
    if (n < 1)
        throw EKPError(Format(QStringLiteral("Die Sonde \"%s\" ist mit %s m zu kurz für das Segmentmodell: "
                                             "es braucht mindestens einen Abschnitt (Länge ab 0,5 m)."),
                              {Name(), FloatToStr(L)}));
    if (std::isnan(FillConduc()))
        throw EKPError(QStringLiteral("Für die Sonde \"%1\" ist keine Wärmeleitfähigkeit der Verfüllung angegeben.")
                           .arg(Name()));
    const double lambdaDL = FillConduc() * (L / n);
    const double C = RhoCPFluid * Flux;
    const double Tw = WallTemperature;
    double Tb = (TemperatureIn + Tw) / 2;
    double T1 = Tb;
    double T2 = Tb;
    if (DebugGrid) PrepareDebugGrid(*DebugGrid, n);
    for (int pass = 1;; ++pass) {
        T1 = Tb;
        T2 = Tb;
        for (int k = 1; k <= n; ++k) {
            const TSegmentHeat h = SegmentHeat(*this, T1, T2, Tw, lambdaDL);
            if (DebugGrid) {
                const double row[] = {T1, T2, h.Q1, h.Q2, h.Theta};
                for (int c = 0; c < 5; ++c) DebugGrid->SetCell(c + 1, k, Cell(row[c]));
            }
            T1 += h.Q1 / C;
            T2 -= h.Q2 / C;
        }
        const double err = T1 - TemperatureIn;
        Tb -= err / 3;
        if (std::fabs(err) < SegmentTolerance) break;
        // A NaN or infinite error can never pass the test; a divergent set of
        // coefficients would otherwise loop for ever.
        if (!std::isfinite(err) || pass >= MaxSegmentPasses)
            throw EKPError(QStringLiteral("Die Austrittstemperatur der Sonde \"%1\" konvergiert nicht "
                                          "(Segmentmodell nach %2 Durchläufen abgebrochen).")
                               .arg(Name())
                               .arg(pass));
    }
    if (DebugGrid) FinishDebugGrid(*DebugGrid, n, T1, T2);
    TempIn = T1;
    BHEPower = C * (T2 - TemperatureIn);
    return T2;
}

TBHEDataWrapper::TBHEDataWrapper(TBHE* ABHE)
    : FBHE(ABHE),
      FDailyEnergyCounter(0),
      FDailyMinTemp(std::numeric_limits<double>::infinity()),
      FDailyMaxTemp(-std::numeric_limits<double>::infinity())
{
}

double TBHEDataWrapper::Outlet(bool UseAnalytic, double Inlet, double Wall, double& Power,
                               double& ModelTempIn) const
{
    if (!FBHE) throw EKPError(QStringLiteral("Den Sondendaten ist keine Sonde zugeordnet."));
    if (UseAnalytic) return FBHE->TemperatureOutAnalytic(Inlet, Wall, FFlux, FRhoCP, Power);
    return FBHE->TemperatureOut(Inlet, Wall, FFlux, FRhoCP, 0, Power, ModelTempIn);
}

double TBHEDataWrapper::CalculateTemperatureOut(bool UseAnalytic)
{
    FTempOut = Outlet(UseAnalytic, FTempIn, FTempWall, FPower, FModelTempIn);
    FDailyMinTemp = std::min(FDailyMinTemp, FTempOut);
    FDailyMaxTemp = std::max(FDailyMaxTemp, FTempOut);
    return FTempOut;
}

double TBHEDataWrapper::CalculateTemperatureOutAtNode(double NodeTemperature, bool UseAnalytic)
{
    // Both models take up a power G·(Tw − Tin) with G independent of the
    // temperatures (exactly the exponential model, the segment model to its
    // tolerance). With Tw = Tn − R·P that gives Tw = (Tn + R·G·Tin) / (1 + R·G)
    // = (Tn + (d − 1)·Tin) / d, d = 1 + R·G: the ground ring and RB in series,
    // solved within the step, so that the power the node loses is the power
    // the fluid takes up.
    double wall = NodeTemperature;
    if (StepWallResistance() != 0) {
        double power = 0, modelTempIn = 0;
        Outlet(UseAnalytic, FTempIn, NodeTemperature, power, modelTempIn);
        const double g = power / (NodeTemperature - FTempIn);
        if (std::isfinite(g)) {
            const double d = NodeShare(g);
            wall = (NodeTemperature + (d - 1) * FTempIn) / d;
        }
    }
    FTempWall = wall;
    return CalculateTemperatureOut(UseAnalytic);
}

double TBHEDataWrapper::Conductance(double NodeTemperature, bool UseAnalytic) const
{
    // Both models are linear in Tw − Tin, so any inlet apart from the wall
    // gives the conductance; a wide difference keeps the segment model's
    // absolute tolerance small against it.
    constexpr double Difference = 10;
    double power = 0, modelTempIn = 0;
    Outlet(UseAnalytic, NodeTemperature - Difference, NodeTemperature, power, modelTempIn);
    const double g = power / Difference;
    // As CalculateTemperatureOutAtNode: without a finite probe model the
    // fluid meets the node's temperature.
    if (StepWallResistance() == 0 || !std::isfinite(g)) return g;
    return g / NodeShare(g);
}

double TBHEDataWrapper::NodeShare(double G) const
{
    // (1/G + R)·G: the resistance between fluid and node over the probe's own.
    // A wall resistance that would take all of the probe's own away (a mesh
    // so fine that the node stands deep inside the borehole) is held here.
    // The main loop already limits R by the probe's RB at the start of the
    // run, which bounds the exponential model; the segment model's
    // conductance does not follow RB, and this holds it too.
    const double d = 1 + StepWallResistance() * G;
    return std::isnan(d) ? 1 : std::max(d, MinNodeShare);
}

void TBHEDataWrapper::Read(TStream& S) { FNodeIndex = S.ReadInt32(); }

void TBHEDataWrapper::Write(TStream& S) { S.WriteInt32(FNodeIndex); }
