#include "tools/validation/ValidationField.h"

#include "model/base/DateTime.h"
#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumModel.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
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
    TStepDisplay(const TTimeEngine& Engine, const std::function<void(double)>& AfterStep)
        : FEngine(Engine), FAfterStep(AfterStep)
    {
    }
    // A slow start (the probes' walls) shows its progress through the same
    // call before the first step: only the steps count.
    void ProcessMessages() override
    {
        if (FAfterStep && FEngine.NumTimeStep() > 0) FAfterStep(FEngine.CurrentTime());
    }

private:
    const TTimeEngine& FEngine;
    const std::function<void(double)>& FAfterStep;
};

}  // namespace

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
    m.SetDefRhoCP(Ground.RhoC / 1e6);
    m.SetDefThickness(Ground.Thickness);
    m.SetDefAlphaSurface(Ground.Alpha);
    m.SetDefQEarth(0);
    m.SetDefFA(Ground.T0);
    m.SetDefAirTemperature(Ground.T0);
    m.SetInitalFluidTemperature(Ground.T0);
    TBHETypelist types;
    types.CreateDummy();
    for (const QPointF& p : Probes) {
        TBHE* b = m.AddBHE();
        b->AssignType(*types.Items(0));
        b->SetName(QStringLiteral("EWS %1").arg(m.BHEs().Count()));
        b->SetX(p.x());
        b->SetY(p.y());
        b->SetDepth(Ground.Thickness);
        b->SetCasingLength(Ground.Thickness);
        b->SetBoringRadius(Ground.BoreRadius);
        b->SetLoadProfilIndex(0);
    }
    if (InnerArea > 0) m.SetGridInnerArea(InnerArea);
    const double ring = NodeBHERadialDist;
    NodeBHERadialDist = RingRadius;
    try {
        m.GridGenerate(nullptr, false);
    } catch (...) {
        NodeBHERadialDist = ring;
        throw;
    }
    NodeBHERadialDist = ring;
    if (!m.ProbesWithoutNode().isEmpty()) throw EKPError(QStringLiteral("A probe has no node of the mesh."));
}

TFieldRun::~TFieldRun() = default;

int TFieldRun::ProbeCount() const { return Model().BHEs().Count(); }

int TFieldRun::NodeCount() const { return Model().FieldModel()->NodeCount(); }

void TFieldRun::SetExtraction(double PerMetre)
{
    TLoadObj* p = FProject->LoadProfile();
    p->SetLoadType(ltConstant);
    p->SetConstantLoad(PerMetre * FGround.Thickness * ProbeCount() / 1000);
}

void TFieldRun::SetDailyHeating(double DailyKWh)
{
    TLoadObj* p = FProject->LoadProfile();
    p->SetLoadType(ltYearProfile);
    p->AddPoint(1, 1, DailyKWh);
}

void TFieldRun::Run(double StepSeconds, double Days, const std::function<void(double)>& AfterStep, int Multiplier)
{
    TThermModel& m = Model();
    TTimeEngine& e = m.MainLoop()->TimeEngine();
    e.SetRealStartTime(EncodeDate(2021, 1, 1));
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetTimeStep(StepSeconds);
    e.SetEndtime(Days * 86400.0);
    m.FieldModel()->SetDeltaTime(StepSeconds * Multiplier);
    m.MainLoop()->SetFieldMultiplier(Multiplier);
    m.MainLoop()->SetAdvekCounter(0);
    m.InitModel();
    TStepDisplay display(e, AfterStep);
    TModelUIScope<TRunDisplay> scope(&display);
    m.MainLoop()->Run();
    if (!e.Finished()) throw EKPError(QStringLiteral("The run did not finish."));
}

double TFieldRun::Wall(int I) const
{
    return Model().BHEDataList().ItemAs<TBHEDataWrapper>(I)->TempWall();
}

double TFieldRun::MeanWall() const
{
    double sum = 0;
    for (int i = 0; i < ProbeCount(); ++i) sum += Wall(i);
    return sum / ProbeCount();
}

double TFieldRun::FieldAt(double X, double Y) const
{
    double f = std::nan("");
    Model().FieldModel()->GetFValueAt(X, Y, false, f);
    return f;
}

double TFieldRun::CircleMean(QPointF Centre, double R) const
{
    const int n = 72;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * (k + 0.5) / n;
        sum += FieldAt(Centre.x() + R * std::cos(a), Centre.y() + R * std::sin(a));
    }
    return sum / n;
}

}  // namespace validation
