// Simulated years in hourly steps for a square probe field with a constant
// load and no display. The mesh is the one the thermal model makes by default
// (the builder's input with the default mesh parameters, meshed by our
// generator); without the generator a structured mesh of 3 m squares with
// the same 50 m border stands in, and the counter "generator" reads 0.

#include "model/base/KPError.h"
#include "model/fe/NumModel.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/mesh/MeshInputBuilder.h"
#include "model/mesh/TriangleComp.h"
#include "model/probes/BHEObj.h"
#include "model/probes/ThermUtil.h"
#include "model/run/BoreholeWall.h"
#include "model/run/MainLoopObj.h"
#include "model/run/SideBySide.h"
#include "model/settings/ModelDefaults.h"

#include "bench/BenchFields.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr double ProbeSpacing = 6;
constexpr double ProbeKW = 3;

// The thermal model's meshing: builder input, generator, read-back.
bool GeneratorMesh(T2DTriangleTransient& Model, TDblPointList& Probes)
{
    TTriangleWrapper w;
    w.SetPathToExe(BenchGeneratorPath());
    if (!QFileInfo(w.PathToExe()).isFile()) return false;
    QTemporaryDir dir;
    w.SetCommandLineParams(QStringLiteral("-pqa"));
    w.SetInputFile(dir.filePath(QStringLiteral("KPMOD.poly")));
    GeneratePolyFile(Probes, DefaultGridScaleFactor, DefaultGridDeltaBorder, DefaultGridInnerArea,
                     DefaultGridOuterArea, NodeBHERadialDist0, w.InputFile());
    if (w.Execute() != TTriangleWrapper::mrOk) return false;
    Model.GenerateGridFromTriangle(w.OutputNodeFile());
    return true;
}

void StructuredMesh(T2DTriangleTransient& Model, const TDblPointList& Probes)
{
    const double h = 3;
    double extent = 0;
    for (const TDblPoint& p : Probes) extent = std::max(extent, p.X());
    // The probes, 6 m apart from 0, fall on nodes.
    const double x0 = -h * std::ceil(DefaultGridDeltaBorder / h);
    const int n = static_cast<int>(std::lround((extent - 2 * x0) / h));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) Model.NodesList().Add(std::make_unique<TNode>(x0 + i * h, x0 + j * h));
    const int row = n + 1;
    auto add = [&](int a, int b, int c) {
        const int index[3] = {a, b, c};
        auto e = std::make_unique<TTransientTriangle>(Model.GetNodes(a), Model.GetNodes(b), Model.GetNodes(c), 1, 0,
                                                      1e30, 1);
        e->PresetNodeIndices(index);
        e->UpdateNodeIndices(&Model.NodesList());
        Model.ElementsList().Add(std::move(e));
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int n0 = j * row + i;
            add(n0, n0 + 1, n0 + row + 1);
            add(n0, n0 + row + 1, n0 + row);
        }
}

struct TBenchField {
    T2DTriangleTransient Model;
    TMVObjectList BHEs;
    TMVObjectList Data;
    TMVObjectList Profiles;
    TMainLoop Loop;
    std::unique_ptr<THeatpump> HeatPump;
    bool FromGenerator = false;

    // Multiplier 0 keeps the loop's default; the model's Δt spans the steps
    // of one solve.
    TBenchField(int P, int Multiplier, int Years)
    {
        TDblPointList probes = SquareProbeField(P, ProbeSpacing);
        FromGenerator = GeneratorMesh(Model, probes);
        if (!FromGenerator) StructuredMesh(Model, probes);
        Model.InitElementParams(DefaultThickness * DefaultLambda0, DefaultQEarth, 1e30,
                                DefaultRhoCP0 * 1e6 * DefaultThickness, DefaultThickness);
        auto* profile = Profiles.Add(std::make_unique<TLoadObj>());
        profile->SetLoadType(ltConstant);
        profile->SetConstantLoad(ProbeKW * static_cast<double>(probes.size()));
        for (const TDblPoint& p : probes) {
            auto* bhe = BHEs.Add(std::make_unique<TBHE>());
            bhe->SetX(p.X());
            bhe->SetY(p.Y());
            bhe->SetLoadProfilIndex(0);
            auto* w = Data.Add(std::make_unique<TBHEDataWrapper>(bhe));
            w->SetNodeIndex(Model.FindNode(p.X(), p.Y()));
            if (w->NodeIndex() < 0) throw EKPError(QStringLiteral("probe off the mesh"));
            Model.GetNodes(w->NodeIndex())->SetBorderCondition(bc2FixedFlow);
        }
        Loop.SetFieldModel(&Model);
        Loop.SetBHEDataList(&Data);
        Loop.SetLoadProfils(&Profiles);
        Loop.SetLoadProfile(profile);
        if (Multiplier > 0) Loop.SetFieldMultiplier(Multiplier);
        TTimeEngine& e = Loop.TimeEngine();
        e.SetRealStartTime(EncodeDate(2021, 1, 1));
        e.SetStartTime(0);
        e.SetTimeStep(3600);
        e.SetEndtime(Years * 365 * 86400.0);
        Model.SetDeltaTime(3600.0 * Loop.FieldMultiplier());
    }

    // Loads that change every hour without a long time series (whose power
    // is looked up by a scan over its points): a year profile of heating
    // served by the example heat pump scaled to the field. The pump runs at
    // full power until the day's demand is met, so each day it runs some
    // hours, one hour in part, and then stands: the probes' load changes
    // hour by hour inside a day. Winter days about 10 h, spring and autumn
    // about 5 h, summer (hot water) about 1 h; at full power the probes give
    // about 22 W/m, over the year about 50 kWh/m.
    void ServeByHeatPump()
    {
        auto* profile = Profiles.ItemAs<TLoadObj>(0);
        profile->SetLoadType(ltYearProfile);
        // Day, month, kWh of heating a day, each holding until the next date.
        profile->AddPoint(1, 1, 720);
        profile->AddPoint(1, 4, 360);
        profile->AddPoint(1, 6, 72);
        profile->AddPoint(15, 9, 360);
        profile->AddPoint(1, 11, 720);
        // The example pump at two fifths per probe of λ 4 W/(m·K), halved for λ 2.
        const double scale = 0.2 * Data.Count();
        HeatPump = std::make_unique<THeatpump>(QStringLiteral("HP"), 35, 0.1, 4.6, 0.35 * scale, 14.5 * scale, -0.2,
                                               9.0, -0.15 * scale, 20.0 * scale, 18);
        Loop.SetHeatPump(HeatPump.get());
        Loop.OnGetFlux = [this] { return HeatPumpFlow * Data.Count(); };
        Loop.OnGetFluid = [] { return flPE25; };
        for (int i = 0; i < BHEs.Count(); ++i) {
            auto* bhe = BHEs.ItemAs<TBHE>(i);
            bhe->SetDepth(DefaultThickness);
            bhe->SetCasingLength(DefaultThickness);
            bhe->SetRB(0.1);
            bhe->SetBoringRadius(DefaultBoreholeRadius);
        }
    }

    void Reset()
    {
        Model.InitNodeParams(DefaultFA, DefaultAirTemperature);
        if (HeatPump) {
            // The fluid at the ground's temperature, as a run's preparation sets it.
            for (int i = 0; i < Data.Count(); ++i) {
                auto* w = Data.ItemAs<TBHEDataWrapper>(i);
                w->SetFlux(HeatPumpFlow);
                w->SetRhoCP(VolumetricHeatCapacity(flPE25, DefaultFA));
                w->SetTempIn(DefaultFA);
                w->SetTempOut(DefaultFA);
                w->SetTempWall(DefaultFA);
            }
            Loop.SetDailyHeatPower(0);
            Loop.SetDailyTimeCounter(0);
            Loop.SetDailyFieldEnergy(0);
            Loop.SetCurrentTemperatureIn(DefaultFA);
        }
        Loop.ResetCounters();
    }

    // Load steps of Step seconds, the ground solved every Multiplier-th.
    void SetSteps(double Step, int Multiplier)
    {
        Loop.SetFieldMultiplier(Multiplier);
        Loop.TimeEngine().SetTimeStep(Step);
        Model.SetDeltaTime(Step * Multiplier);
    }

    static constexpr double HeatPumpFlow = 0.6 / 3600;  // m³/s through each probe

    // Runs once; returns the wall-clock seconds of the run and adds the
    // CPU seconds of the whole process, helper threads included, to Cpu.
    double TimedRun(double& Cpu)
    {
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        Loop.Run();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Cpu += ProcessCpuSeconds() - cpu0;
        return wall;
    }

    static double ProcessCpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }
};

// The bare symmetric solve of the field's step matrix with a kept factor, µs:
// the model's own, or CHOLMOD's routine on the same factor. Also gives the
// entries of the factor.
double BareSolveMicroseconds(const T2DTriangleTransient& Model, bool CholmodsOwn, long& FactorNonzeros)
{
    TSparseMtx a;
    FillTransientMatrix(Model, a);
    TCholmodSolver solver;
    solver.SetCopyFactor(!CholmodsOwn);
    FactorizeSymmetric(a, solver);
    FactorNonzeros = solver.FactorNonzeros();
    Eigen::VectorXd b = Eigen::VectorXd::Constant(Model.NodeCount(), 1.0), x(Model.NodeCount());
    solver.Solve(b.data(), x.data());
    constexpr int Repeats = 2000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < Repeats; ++k) {
        solver.Solve(b.data(), x.data());
        benchmark::DoNotOptimize(x.data());
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / Repeats;
}

// Seconds of wall time and of the process's CPU time over the timed runs.
void SetRunCounters(benchmark::State& State, const TBenchField& Field, double Seconds, double CpuSeconds,
                    std::int64_t Steps)
{
    const double solves = static_cast<double>(Steps / Field.Loop.FieldMultiplier());
    State.counters["us/step"] = Seconds * 1e6 / static_cast<double>(Steps);
    State.counters["wall_s"] = Seconds;
    State.counters["cpu_s"] = CpuSeconds;
    State.counters["cpu/wall"] = Seconds > 0 ? CpuSeconds / Seconds : 0;
    // On a machine busy with other work the CPU time per step is the
    // steadier figure: the wall time counts the waits for a core.
    State.counters["cpu_us/step"] = CpuSeconds * 1e6 / static_cast<double>(Steps);
    State.counters["us/solve"] = solves > 0 ? Seconds * 1e6 / solves : 0;
    State.counters["multiplier"] = Field.Loop.FieldMultiplier();
    State.counters["nodes"] = Field.Model.NodeCount();
    State.counters["generator"] = Field.FromGenerator ? 1 : 0;
    State.counters["reused"] = Field.Model.LastSolveReusedFactorization();
}

// Arguments: probes, multiplier. Also times the bare solve of the step's
// matrix, the floor a step's cost is measured against.
void BM_RunYear(benchmark::State& State)
{
    try {
        TBenchField field(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)), 1);
        std::int64_t steps = 0;
        double seconds = 0, cpu = 0;
        for (auto _ : State) {
            State.PauseTiming();
            field.Reset();
            State.ResumeTiming();
            seconds += field.TimedRun(cpu);
            steps += field.Loop.TimeEngine().NumTimeStep();
        }
        SetRunCounters(State, field, seconds, cpu, steps);
        long factorNonzeros = 0;
        const double bare = BareSolveMicroseconds(field.Model, false, factorNonzeros);
        const double cholmod = BareSolveMicroseconds(field.Model, true, factorNonzeros);
        State.counters["nnzL"] = static_cast<double>(factorNonzeros);
        State.counters["us/baresolve"] = bare;
        State.counters["solve/baresolve"] = State.counters["us/solve"].value / bare;
        State.counters["us/cholmodsolve"] = cholmod;
        State.counters["solve/cholmodsolve"] = State.counters["us/solve"].value / cholmod;
    } catch (const EKPError& E) {
        State.SkipWithError(E.what());
    }
}

// 20 years hourly; the multiplier (solves every M-th step) is 1 by default.
void Run20Years(benchmark::State& State, int Multiplier)
{
    try {
        TBenchField field(static_cast<int>(State.range(0)), Multiplier, 20);
        std::int64_t steps = 0;
        double seconds = 0, cpu = 0;
        for (auto _ : State) {
            State.PauseTiming();
            field.Reset();
            State.ResumeTiming();
            seconds += field.TimedRun(cpu);
            steps += field.Loop.TimeEngine().NumTimeStep();
        }
        SetRunCounters(State, field, seconds, cpu, steps);
    } catch (const EKPError& E) {
        State.SkipWithError(E.what());
    }
}

void BM_Run20Years(benchmark::State& State)
{
    Run20Years(State, 1);
}

// The same with the loop's default multiplier.
void BM_Run20YearsDefaultMultiplier(benchmark::State& State)
{
    Run20Years(State, 0);
}

// 20 years of a heat pump's hourly loads (a year profile), solved once a day
// (Δt 1440 min, multiplier 24): the fast way to long runs with hourly loads.
// Goal: at most a third of BM_Run20YearsHeatpumpDefaultSteps's CPU.
void Run20YearsHeatpump(benchmark::State& State, double Step, int Multiplier)
{
    try {
        TBenchField field(static_cast<int>(State.range(0)), Multiplier, 20);
        field.ServeByHeatPump();
        field.SetSteps(Step, Multiplier);
        std::int64_t steps = 0;
        double seconds = 0, cpu = 0;
        for (auto _ : State) {
            State.PauseTiming();
            field.Reset();
            State.ResumeTiming();
            seconds += field.TimedRun(cpu);
            steps += field.Loop.TimeEngine().NumTimeStep();
        }
        SetRunCounters(State, field, seconds, cpu, steps);
        if (!field.Loop.TimeEngine().Finished()) State.SkipWithError("the run stopped before its end");
    } catch (const EKPError& E) {
        State.SkipWithError(E.what());
    }
}

void BM_Run20YearsDailySolve(benchmark::State& State)
{
    Run20YearsHeatpump(State, 3600, 24);
}

// The same loads at a new project's steps: solved every 60 min, loads every
// 20 min (multiplier 3).
void BM_Run20YearsHeatpumpDefaultSteps(benchmark::State& State)
{
    Run20YearsHeatpump(State, 1200, 3);
}

// What a run's start spends on the probes' walls: each probe's step response
// from the mesh round it (a transient solve on a patch of a few metres).
void BM_WallResponses(benchmark::State& State)
{
    try {
        TBenchField field(static_cast<int>(State.range(0)), 1, 1);
        for (auto _ : State) {
            const TBoreholeWall wall(field.Model);
            for (int i = 0; i < field.Data.Count(); ++i) {
                const auto* w = field.Data.ItemAs<TBHEDataWrapper>(i);
                benchmark::DoNotOptimize(ProbeWallResponse(wall, *w, 3600, 3600));
            }
        }
    } catch (const EKPError& E) {
        State.SkipWithError(E.what());
    }
}

// A run's start up to its first solve done (the probes' walls, the first
// factorisation and solve) for a regular field of a new project's mesh and
// steps (60 min, multiplier 3). Goal: 400 probes within a second.
void BM_RunStart(benchmark::State& State)
{
    try {
        TBenchField field(static_cast<int>(State.range(0)), 3, 1);
        constexpr double DeltaTime = 3600, LoadStep = DeltaTime / 3;
        field.Loop.TimeEngine().SetTimeStep(LoadStep);
        field.Loop.TimeEngine().SetEndtime(DeltaTime);
        field.Model.SetDeltaTime(DeltaTime);
        double seconds = 0, cpu = 0;
        for (auto _ : State) {
            State.PauseTiming();
            field.Reset();
            field.Model.InvalidateFactorization();
            State.ResumeTiming();
            seconds += field.TimedRun(cpu);
        }
        State.counters["s/start"] = seconds / static_cast<double>(State.iterations());
        State.counters["cpu_s/start"] = cpu / static_cast<double>(State.iterations());
        State.counters["nodes"] = field.Model.NodeCount();
        // The walls' share of it, solved the way the run's start does.
        std::vector<TWallRequest> requests;
        for (int i = 0; i < field.Data.Count(); ++i)
            requests.push_back({field.Data.ItemAs<TBHEDataWrapper>(i)->NodeIndex(), DefaultBoreholeRadius});
        const double cpu0 = TBenchField::ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const TBoreholeWall wall(field.Model);
        wall.Prepare(requests, DeltaTime, LoadStep, SideBySideThreads(), [](int, int) { return true; });
        State.counters["walls_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        State.counters["walls_cpu_s"] = TBenchField::ProcessCpuSeconds() - cpu0;
        State.counters["shapes"] = wall.SolvedResponses();
        State.counters["threads"] = SideBySideThreads();
    } catch (const EKPError& E) {
        State.SkipWithError(E.what());
    }
}

}  // namespace

// 400 probes: a factor large enough for the solve to share among threads.
BENCHMARK(BM_RunYear)
    ->Args({1, 1})
    ->Args({1, 3})
    ->Args({25, 1})
    ->Args({25, 3})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run20Years)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run20YearsDefaultMultiplier)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run20YearsDailySolve)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run20YearsHeatpumpDefaultSteps)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallResponses)->Arg(25)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunStart)->Arg(400)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
