/*
 * Builds a probe field through the program's own model and runs it without a window. The
 * constructor sets the ground defaults, adds one probe per point on load profile 0, and meshes
 * with a temporarily changed ring radius. The load setters fill that single profile, which every
 * probe then reads. Run sets up the time engine and installs a TStepDisplay that hands each new
 * step to the caller; on a pause it drives the resume sequence. After a run, the readers (Wall,
 * Load, FieldAt, CircleMean) take the model's present state for comparison with the references.
 */
#include "tools/validation/ValidationField.h"

#include "model/base/DateTime.h"
#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumModel.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/run/BoreholeWall.h"
#include "model/run/MainLoopObj.h"
#include "model/run/RunDisplay.h"
#include "model/settings/ModelDefaults.h"

#include <cmath>
#include <numbers>

namespace validation {
namespace {

// The run calls the display after every step: the one place a headless
// caller sees each step.
class TStepDisplay : public TRunDisplay {
public:
    // AfterStep is held by reference, so the function must outlive the display; Run declares its
    // lambda before the display for that reason.
    TStepDisplay(const TTimeEngine& Engine, const std::function<void(double)>& AfterStep)
        : FEngine(Engine), FAfterStep(AfterStep)
    {
    }
    // A slow start (the probes' walls, also when they are fitted anew for a
    // paused run's new step) shows its progress through the same call: only
    // a step not seen before counts.
    void ProcessMessages() override
    {
        // ProcessMessages may be called several times at one step count. For example, calls at
        // counts 0, 0, 1, 1, 2 report only at 1 and 2, because FSeen starts at 0, so count 0 is
        // never reported.
        if (FEngine.NumTimeStep() <= FSeen) return;
        FSeen = FEngine.NumTimeStep();
        if (FAfterStep) FAfterStep(FEngine.CurrentTime());
    }

private:
    const TTimeEngine& FEngine;
    const std::function<void(double)>& FAfterStep;
    int FSeen = 0;
};

}  // namespace

// Row by row, x varying fastest: N = 2 with Spacing 6 gives (0,0), (6,0), (0,6), (6,6). N ≤ 0
// gives no probes.
std::vector<QPointF> SquareField(int N, double Spacing)
{
    std::vector<QPointF> probes;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) probes.emplace_back(i * Spacing, j * Spacing);
    return probes;
}

TFieldRun::TFieldRun(const std::vector<QPointF>& Probes, const TGround& Ground, double RingRadius, double InnerArea)
    : FProject(std::make_unique<TProject>()), FGround(Ground)
{
    TThermModel& m = Model();
    m.SetDefLambda(Ground.Lambda);
    // The model takes the heat capacity in MJ/(m³·K): 2e6 J becomes 2.
    m.SetDefRhoCP(Ground.RhoC / 1e6);
    m.SetDefThickness(Ground.Thickness);
    m.SetDefAlphaSurface(Ground.Alpha);
    // With no heat flux from below and every temperature at T0, the unloaded field stays at T0, so
    // any change is the load's.
    m.SetDefQEarth(0);
    m.SetDefFA(Ground.T0);
    m.SetDefAirTemperature(Ground.T0);
    m.SetInitalFluidTemperature(Ground.T0);
    TBHETypelist types;
    types.CreateDummy();
    for (const QPointF& p : Probes) {
        TBHE* b = m.AddBHE();
        b->AssignType(*types.Items(0));
        // The name is taken after the probe is added, so the first probe is "EWS 1".
        b->SetName(QStringLiteral("EWS %1").arg(m.BHEs().Count()));
        b->SetX(p.x());
        b->SetY(p.y());
        b->SetDepth(Ground.Thickness);
        b->SetCasingLength(Ground.Thickness);
        b->SetBoringRadius(Ground.BoreRadius);
        // Every probe uses profile 0, so one load profile drives the whole field.
        b->SetLoadProfilIndex(0);
    }
    if (InnerArea > 0) m.SetGridInnerArea(InnerArea);
    // NodeBHERadialDist is a global setting that the meshing reads. It is restored on success and
    // on exception alike, so later fields in the same process mesh with the program's value.
    const double ring = NodeBHERadialDist;
    NodeBHERadialDist = RingRadius;
    try {
        m.GridGenerate(nullptr, false);
    } catch (...) {
        NodeBHERadialDist = ring;
        throw;
    }
    NodeBHERadialDist = ring;
    // A probe without a node would have no wall temperature to read.
    if (!m.ProbesWithoutNode().isEmpty()) throw EKPError(QStringLiteral("A probe has no node of the mesh."));
}

TFieldRun::~TFieldRun() = default;

int TFieldRun::ProbeCount() const { return Model().BHEs().Count(); }

int TFieldRun::NodeCount() const { return Model().FieldModel()->NodeCount(); }

void TFieldRun::SetExtraction(double PerMetre)
{
    TLoadObj* p = FProject->LoadProfile();
    p->SetLoadType(ltConstant);
    // The profile takes the field's total in kW: 30 W/m × 100 m × 9 probes / 1000 = 27 kW.
    p->SetConstantLoad(PerMetre * FGround.Thickness * ProbeCount() / 1000);
}

void TFieldRun::SetLoadSeries(const std::function<double(double)>& PerMetre, double Fine, double Duration)
{
    TLoadObj* p = FProject->LoadProfile();
    p->SetLoadType(ltFile);
    const TDateTime start = EncodeDate(2021, 1, 1);
    // A NaN start makes !(q == last) true, so the first point is always written; after that only
    // changes are written.
    double last = std::nan("");
    // The 1e-6 margin keeps the last interval despite rounding. With Fine 3600 and Duration 7200,
    // the series is read at 1800 s and 5400 s.
    for (long n = 1; n * Fine <= Duration + 1e-6; ++n) {
        const double t = n * Fine - Fine / 2;
        const double q = PerMetre(t);
        if (!(q == last)) p->AddPoint(start + t / 86400, q * FGround.Thickness / 1000);
        last = q;
    }
}

void TFieldRun::SetDailyHeating(double DailyKWh)
{
    TLoadObj* p = FProject->LoadProfile();
    p->SetLoadType(ltYearProfile);
    p->AddPoint(1, 1, DailyKWh);
}

void TFieldRun::Run(double StepSeconds, double Days, const std::function<void(double)>& AfterStep, int Multiplier)
{
    // PauseAfter is left at 0, so the run never pauses.
    Run(TStepSetting{StepSeconds, Multiplier}, Days, AfterStep);
}

void TFieldRun::Run(TStepSetting Before, double Days, const std::function<void(double)>& AfterStep, int PauseAfter,
                    TStepSetting After)
{
    TThermModel& m = Model();
    TMainLoop& loop = *m.MainLoop();
    TTimeEngine& e = loop.TimeEngine();
    e.SetRealStartTime(EncodeDate(2021, 1, 1));
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetEndtime(Days * 86400.0);
    SetSteps(Before);
    loop.SetAdvekCounter(0);
    m.InitModel();
    long steps = 0;
    // A Pause, as the window's button sets it while the loop runs.
    const std::function<void(double)> afterStep = [&](double T) {
        if (AfterStep) AfterStep(T);
        // steps counts the reported steps from 1, so PauseAfter 0 never matches. Setting Aborted
        // mimics the Pause button.
        if (++steps == PauseAfter) e.SetAborted(true);
    };
    TStepDisplay display(e, afterStep);
    TModelUIScope<TRunDisplay> scope(&display);
    loop.Run();
    // The order matters. First, the loads since the last solve are solved at the old steps. Then
    // the new steps are set and the abort is cleared before the walls are refitted; a refit that
    // fails or aborts raises.
    if (PauseAfter > 0 && !e.Finished()) {
        loop.SolvePendingSteps();
        SetSteps(After);
        e.SetAborted(false);
        if (!loop.RefitWalls() || e.Aborted()) throw EKPError(QStringLiteral("The walls were not fitted anew."));
        e.Cont();
    }
    // Also catches a run that a step's own error stopped.
    if (!e.Finished()) throw EKPError(QStringLiteral("The run did not finish."));
}

void TFieldRun::SetSteps(TStepSetting S)
{
    // The clock and the ground step the same length, set together.
    TThermModel& m = Model();
    m.MainLoop()->SetFieldMultiplier(S.Multiplier);
    m.MainLoop()->TimeEngine().SetTimeStep(S.Step);
    // The ground step is the clock step times the multiplier: 3600 s × 24 gives one solve every
    // 86400 s.
    m.FieldModel()->SetDeltaTime(S.Step * S.Multiplier);
}

double TFieldRun::Wall(int I) const
{
    return Model().BHEDataList().ItemAs<TBHEDataWrapper>(I)->TempWall();
}

bool TFieldRun::Damped() const
{
    const TThermModel& m = Model();
    const TBoreholeWall wall(*m.FieldModel());
    const double dt = m.FieldModel()->DeltaTime(), step = m.MainLoop()->TimeEngine().TimeStep();
    for (int i = 0; i < m.BHEDataList().Count(); ++i) {
        const TBHEDataWrapper& w = *m.BHEDataList().ItemAs<TBHEDataWrapper>(i);
        // True as soon as any one probe's response swings beyond the limit.
        if (ProbeWallResponse(wall, w, dt, step).Response.Swing > TBoreholeWall::MostSwing) return true;
    }
    return false;
}

double TFieldRun::Load(int I) const
{
    const TBHEDataWrapper* w = Model().BHEDataList().ItemAs<TBHEDataWrapper>(I);
    // The node's stored value is negated.
    return -Model().FieldModel()->GetNodes(w->NodeIndex())->StoredQ();
}

double TFieldRun::MeanWall() const
{
    double sum = 0;
    for (int i = 0; i < ProbeCount(); ++i) sum += Wall(i);
    // With no probes this is 0/0, NaN.
    return sum / ProbeCount();
}

double TFieldRun::FieldAt(double X, double Y) const
{
    // If the call leaves f untouched, the result stays NaN.
    double f = std::nan("");
    Model().FieldModel()->GetFValueAt(X, Y, false, f);
    return f;
}

double TFieldRun::CircleMean(QPointF Centre, double R) const
{
    const int n = 72;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        // The half-step offset spaces the 72 points 5° apart, starting at 2.5°.
        const double a = 2 * std::numbers::pi * (k + 0.5) / n;
        sum += FieldAt(Centre.x() + R * std::cos(a), Centre.y() + R * std::sin(a));
    }
    return sum / n;
}

}  // namespace validation
