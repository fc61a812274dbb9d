/*
 * Holds the thermal model of one probe field. The constructor makes each owned part, seeds the
 * ground, mesh and contour defaults, and ends with WireMainLoop, which hands the main loop the
 * addresses of those parts. Probe removal and meshing are refused by CheckNoRun while a run is
 * active. InitModel checks the run input, builds one data wrapper per probe in probe order and
 * resets the nodes, the groundwater cells and the loop's counters. BindDataWrappers depends on
 * that probe order to re-link the wrappers to the probes.
 */
#include "model/model/MainModelObj.h"

#include <QFile>

#include "model/base/FileBounds.h"
#include "model/base/KPError.h"
#include "model/model/ThermModelDialogs.h"
#include "model/probes/ThermUtil.h"
#include "model/settings/KPSettings.h"

namespace {

// A probe of the demonstration model: its name and its position in the plane of the mesh.
struct TDummyProbe {
    const char* Name;
    double X;
    double Y;
};

// MakeDummy adds one probe per entry, in this order, so the demonstration model has five probes.
constexpr TDummyProbe DummyProbes[] = {
    {"S 1", 0, 0}, {"S 2", 10, 5}, {"S 3", 20, -5}, {"S 4", 20, 5}, {"S 5", 15, 5},
};

}  // namespace

TThermModel::TThermModel()
{
    // The defaults below are the settings' globals as they stand: a model
    // never reads or resets the program's settings (start-up reads them).
    FBHEs = std::make_unique<TMVObjectList>(true);
    FBHEDataList = std::make_unique<TMVObjectList>(true);
    FParamsets = std::make_unique<TMVObjectList>(true);
    FMonitoringList = std::make_unique<TMonitoringList>();
    FMainLoop = std::make_unique<TMainLoop>();
    FFluxFluid = 0.001;
    FFluid = flWasser;
    FInitalFluidTemperature = 10;
    FHeatPump = CreateExampleHeatpump();
    FFieldModel = std::make_unique<T2DTriangleTransient>();
    FDefAirTemperature = DefaultAirTemperature;
    FDefRhoCP = DefaultRhoCP;
    FDefQEarth = DefaultQEarth;
    FDefAlphaSurface = DefaultAlphaSurface;
    FDefLambda = DefaultLambda;
    FDefThickness = DefaultThickness;
    FDefFA = DefaultFA;
    FGridOuterArea = DefaultGridOuterArea;
    FGridInnerArea = DefaultGridInnerArea;
    FGridScaleFactor = DefaultGridScaleFactor;
    FGridDeltaBorder = DefaultGridDeltaBorder;
    fGW = std::make_unique<TGWGrid>();
    fContourMap = std::make_unique<TMVContourMap>();
    FContourMapCols = 50;
    FContourMapRows = 50;
    FShowDeltaInContour = true;
    FContourMethod = lcFe;
    FNumModelDirty = false;
    FDataFileDir = DataDir;
    // Last on purpose: WireMainLoop passes the addresses of the heat pump, lists, field model and
    // groundwater grid, so each must exist before it runs.
    WireMainLoop();
}

// None of the parts are made here, and FMainLoop stays null until Read builds them; this is why
// RunActive and RunStepping test FMainLoop first.
TThermModel::TThermModel(TBlank) {}

// Members go in reverse order of declaration: everything that refers to the
// probes, nodes and elements (contour map, groundwater cells, monitoring
// items, run data, main loop) is gone before what it refers to.
TThermModel::~TThermModel() = default;

void TThermModel::WireMainLoop()
{
    TMainLoop& L = *FMainLoop;
    L.SetHeatPump(FHeatPump.get());
    // The inlet temperature starts at the fluid's initial temperature; InitModel sets it again
    // before each run.
    L.SetCurrentTemperatureIn(FInitalFluidTemperature);
    // The loop gets flow and fluid through callbacks, not copies, so it sees the values that
    // SetFluxFluid and SetFluid set later.
    L.OnGetFlux = [this] { return GetFluxFluid(); };
    L.OnGetFluid = [this] { return GetFluid(); };
    L.SetBHEDataList(FBHEDataList.get());
    L.SetMonitoringList(FMonitoringList.get());
    L.SetFieldModel(FFieldModel.get());
    fGW->SetModel(FFieldModel.get());
    L.SetGWModel(fGW.get());
}

TBHE* TThermModel::AddBHE()
{
    return FBHEs->Add(std::make_unique<TBHE>());
}

bool TThermModel::RunActive() const
{
    // A run counts as active until the time engine reports it finished, so a paused run is active
    // too.
    return FMainLoop && !FMainLoop->TimeEngine().Finished();
}

bool TThermModel::RunStepping() const
{
    return FMainLoop && FMainLoop->TimeEngine().Stepping();
}

void TThermModel::CheckNoRun(const char* What) const
{
    // What is the German subject of the message; for example "Das Entfernen einer Sonde" gives
    // "Das Entfernen einer Sonde ist während einer laufenden Simulation nicht möglich."
    if (RunActive())
        throw EKPError(QStringLiteral("%1 ist während einer laufenden Simulation nicht möglich.")
                           .arg(QString::fromUtf8(What)));
}

void TThermModel::RemoveBHE(TBHE* TheBHE)
{
    // A probe that is not in the list is ignored without any check, even during a run.
    if (FBHEs->IndexOf(TheBHE) < 0) return;
    CheckNoRun("Das Entfernen einer Sonde");
    // The fixed-flow condition that GridGenerate set on the probe's node is cleared. When no node
    // stands at the probe's position, no node changes.
    const int node = FFieldModel->FindNode(TheBHE->X(), TheBHE->Y());
    if (node >= 0) FFieldModel->GetNodes(node)->SetBorderCondition(bc0None);
    // Nothing may keep pointing at the probe once it is freed.
    for (int i = FBHEDataList->Count() - 1; i >= 0; --i)
        if (FBHEDataList->ItemAs<TBHEDataWrapper>(i)->BHE() == TheBHE) FBHEDataList->Delete(i);
    FMonitoringList->DeleteItemsOf(TheBHE);
    // The probe is removed last, because the steps above still read its coordinates and compare
    // its address.
    FBHEs->Remove(TheBHE);
}

void TThermModel::MakeDummy(const TBHETypelist* BHETypelist)
{
    FName = QStringLiteral("Dummy-Modell");
    // Without types of the user's the built-in ones stand in.
    TBHETypelist builtIn;
    // The local builtIn list lives until the method returns, which is as long as type points into
    // it.
    if (!BHETypelist || BHETypelist->Count() == 0) {
        builtIn.CreateDummy();
        BHETypelist = &builtIn;
    }
    const TBHE* type = BHETypelist->Items(0);
    for (const TDummyProbe& p : DummyProbes) {
        TBHE* bhe = AddBHE();
        bhe->SetX(p.X);
        bhe->SetY(p.Y);
        bhe->SetName(QString::fromUtf8(p.Name));
        bhe->AssignType(*type);
    }
    // GridGenerate runs without a drawing or a dialog, and it throws when the defaults or the
    // geometry are invalid.
    GridGenerate(nullptr, false);
    // After meshing, every node is set to 10. The element values are laid again from the defaults,
    // as in InitElementDefaults, but with a fixed leakage of 1e20.
    FFieldModel->InitTemperature(10);
    FFieldModel->InitElementParams(FDefLambda * FDefThickness, FDefQEarth, 1e20, FDefRhoCP * FDefThickness * 1000000,
                                   FDefThickness);
}

void TThermModel::CreateDummys()
{
    // Three probes with double-U tubes, placed 10 apart on the x axis (0, 10, 20). No mesh is made
    // for them.
    for (int i = 0; i < 3; ++i) {
        TBHE* bhe = AddBHE();
        bhe->SetTubeType(ttDoubleU);
        bhe->SetX(10.0 * i);
        bhe->SetY(0);
        bhe->SetDepth(100);
        bhe->SetCasingLength(100);
        bhe->SetName(QStringLiteral("Dummy %1").arg(i + 1));
        bhe->SetBoringRadius(0.075);
        bhe->SetCasingRadius(0.0125);
        bhe->SetTubeX(0.035);
        bhe->SetTubeY(0.025);
        bhe->SetMessagelist(FMessagelist);
    }
}

QStringList TThermModel::ProbesWithoutNode() const
{
    QStringList names;
    // FindNode gives a negative index when no node stands at the position.
    for (int i = 0; i < FBHEs->Count(); ++i)
        if (FFieldModel->FindNode(BHE(i)->X(), BHE(i)->Y()) < 0) names << BHE(i)->Name();
    return names;
}

void TThermModel::InitModel()
{
    if (const QString bad = InvalidRunInput(); !bad.isEmpty()) throw EKPError(bad);
    const int n = FBHEs->Count();
    // With no probes, the run data is emptied and only a warning is logged; the start is not
    // refused.
    if (n == 0) {
        FBHEDataList->Clear();
        if (FMessagelist) FMessagelist->append(QStringLiteral("Warnung: Keine Sonden im Modell vorhanden!"));
    } else {
        // A probe off the mesh would receive no load and give no wall
        // temperature; the run must not start with it.
        const QStringList missing = ProbesWithoutNode();
        if (!missing.isEmpty())
            throw EKPError(QStringLiteral("Die Sonde \"%1\" liegt auf keinem Knoten des FE-Netzes. "
                                          "Das FE-Netz muss neu erstellt werden.")
                               .arg(missing.first()));
        // The total flow is split evenly over the probes; for example, 0.001 over 5 probes gives
        // 0.0002 for each.
        const double q = FFluxFluid / n;
        // The fluid's volumetric heat capacity is taken once, at the initial fluid temperature,
        // for all probes.
        const double rhoCP = VolumetricHeatCapacity(FFluid, FInitalFluidTemperature);
        // The old wrappers are cleared only after the checks have passed, so a refused start keeps
        // them.
        FBHEDataList->Clear();
        for (int i = 0; i < n; ++i) {
            auto w = std::make_unique<TBHEDataWrapper>(BHE(i));
            w->SetFlux(q);
            w->SetRhoCP(rhoCP);
            w->SetTempIn(FInitalFluidTemperature);
            w->SetTempOut(FInitalFluidTemperature);
            w->SetTempWall(FInitalFluidTemperature);
            // The node index cannot be negative here, because ProbesWithoutNode found no probe off
            // the mesh.
            w->SetNodeIndex(FFieldModel->FindNode(BHE(i)->X(), BHE(i)->Y()));
            FBHEDataList->Add(std::move(w));
        }
    }
    TMainLoop& L = *FMainLoop;
    L.SetDailyHeatPower(0);
    L.SetDailyTimeCounter(0);
    L.SetDailyFieldEnergy(0);
    L.SetCurrentTemperatureIn(FInitalFluidTemperature);
    // The nodes go back to the start and air temperatures on every InitModel, which discards the
    // values of an earlier run.
    FFieldModel->InitNodeParams(FDefFA, FDefAirTemperature);
    // Groundwater cells are dropped with every new mesh; a run with
    // groundwater lays them over the current one.
    if (L.UseGW() && fGW->Count() == 0) fGW->GenerateOverMesh(FDefFA);
    fGW->InitTemperatures(FDefFA);
    L.ResetCounters();
}

void TThermModel::InitMonitoring()
{
    FMonitoringList->AddBHEs(*FBHEs);
}

void TThermModel::SaveInitConditions(const QString& AFilename)
{
    WriteFileStream(AFilename, [this](TStream& S) { FFieldModel->WriteTemperatures(S); });
}

void TThermModel::LoadInitConditons(const QString& AFilename)
{
    ReadFileStream(AFilename, TFileKind{QStringLiteral("Knotentemperaturdatei"), MaxNodeTemperatureFileBytes},
                   [this](TStream& S) { FFieldModel->ReadTemperatures(S); });
}

void TThermModel::StoreExtent()
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    FFieldModel->GetModelExtend(minX, maxX, minY, maxY);
    // These fields are kept because GridGenerate sizes the mesh drawing from them.
    FGridMinX = minX;
    FGridMaxX = maxX;
    FGridMinY = minY;
    FGridMaxY = maxY;
}

double TThermModel::GetArea()
{
    StoreExtent();
    // The bounding box area; for example, x from -20 to 40 and y from -10 to 15 give 60 · 25 =
    // 1500.
    return (FGridMaxX - FGridMinX) * (FGridMaxY - FGridMinY);
}

void TThermModel::BindDataWrappers()
{
    // The wrappers were written in probe order (InitModel builds them so);
    // wrappers beyond the probes would have nothing to compute with.
    for (int i = FBHEDataList->Count() - 1; i >= FBHEs->Count(); --i) FBHEDataList->Delete(i);
    // Wrapper i is bound to probe i. When there are fewer wrappers than probes, the remaining
    // probes get no wrapper.
    for (int i = 0; i < FBHEDataList->Count(); ++i) FBHEDataList->ItemAs<TBHEDataWrapper>(i)->SetBHE(BHE(i));
}
