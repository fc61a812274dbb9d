// Groundwater grid over a realistic mesh: the intersection runs whenever the
// grid is (re)generated, the transport period every TimeForGrid of a run.
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/groundwater/GWLimitCache.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

// N × N squares of 5 m, two triangles each, at georeferenced coordinates.
void BuildMesh(T2DTriangleTransient& M, int N)
{
    const double X0 = 3.5e6, Y0 = 5.8e6, Size = 5;
    for (int j = 0; j <= N; ++j)
        for (int i = 0; i <= N; ++i) {
            auto* node = new TNode(X0 + i * Size, Y0 + j * Size);
            node->SetF(10 + 0.01 * i);
            M.NodesList().Add(node);
        }
    auto n = [&](int i, int j) { return M.Nodes(j * (N + 1) + i); };
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            M.ElementsList().Add(new TTransientTriangle(n(i, j), n(i + 1, j), n(i + 1, j + 1), 1, 0, 1e30, 2.5e8));
            M.ElementsList().Add(new TTransientTriangle(n(i, j), n(i + 1, j + 1), n(i, j + 1), 1, 0, 1e30, 2.5e8));
        }
}

// The mesh of N × N squares with a grid over it.
struct TGriddedMesh {
    TGriddedMesh(int N, double DirectionDegrees)
    {
        BuildMesh(Model, N);
        Grid.SetModel(&Model);
        Grid.SetDirection(DirectionDegrees * std::numbers::pi / 180);
    }
    T2DTriangleTransient Model;
    TGWGrid Grid;
};

void BM_GWIntersectMesh(benchmark::State& State)
{
    TGriddedMesh m(static_cast<int>(State.range(0)), 30);
    for (auto _ : State) benchmark::DoNotOptimize(m.Grid.GenerateOverMesh(10));
    State.counters["elements"] = m.Model.ElementCount();
    State.counters["cells"] = m.Grid.Count();
}
BENCHMARK(BM_GWIntersectMesh)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GWTransportPeriod(benchmark::State& State)
{
    TGriddedMesh m(100, 0);
    m.Grid.GenerateOverMesh(10);
    for (auto _ : State) {
        m.Grid.UpdateTemperature();
        m.Grid.MoveCells();
        m.Grid.CalculateHCapacity();
        m.Model.ResetQGWload();
        m.Grid.TransferEnergy(false, 3600);
    }
}
BENCHMARK(BM_GWTransportPeriod)->Unit(benchmark::kMillisecond);

// A slow flow (0,58 m/d) with a transport step of Days over the mesh, the
// solver stepping hourly: what the dialog and the run start check. Search
// anew: the shortest step each time, as for new values; else the one found
// before is taken (the dialog's answer to a step typed after it).
void BM_GWStability(benchmark::State& State, double Days, bool Search = true)
{
    TGriddedMesh m(static_cast<int>(State.range(0)), 30);
    m.Grid.SetKF(1e-3);
    m.Grid.SetGradient(0.001);
    m.Grid.SetPorosity(0.15);
    m.Grid.SetThickness(80);
    m.Grid.SetTimeForGrid(Days * 86400);
    bool refused = false;
    GWClearLimitCache();
    // The remembered answer is timed, not the search that fills it.
    if (!Search) m.Grid.StabilityRefusal(10, 3600);
    for (auto _ : State) {
        if (Search) GWClearLimitCache();
        benchmark::DoNotOptimize(refused = m.Grid.StabilityRefusal(10, 3600).Refused());
    }
    State.counters["elements"] = m.Model.ElementCount();
    State.counters["measured"] =
        GWStabilityLimits(m.Grid.Settings(10), m.Model, 3600).MinTimeForGrid > m.Grid.TimeForGrid();
    State.counters["refused"] = refused;
}

// A step below the sufficient limits, so that the period is measured on the
// mesh (grid, intersection, factorisation and the periods of the growth
// measure).
void BM_GWStabilityCheck(benchmark::State& State) { BM_GWStability(State, 5); }
BENCHMARK(BM_GWStabilityCheck)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

// A step the mesh refuses: the search for the shortest step allowed,
// measuring at most GWStepSearchMeasures steps; 173 is 60 000 elements.
void BM_GWStabilityRefusal(benchmark::State& State) { BM_GWStability(State, 0.5); }
BENCHMARK(BM_GWStabilityRefusal)->Arg(40)->Arg(100)->Arg(173)->Unit(benchmark::kMillisecond);

// The same once the search is known: the mesh's fingerprint and the message.
void BM_GWStabilityRefusalKnown(benchmark::State& State) { BM_GWStability(State, 0.5, false); }
BENCHMARK(BM_GWStabilityRefusalKnown)->Arg(40)->Arg(173)->Unit(benchmark::kMillisecond);

}  // namespace
