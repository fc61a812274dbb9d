// Building the contour lines of a grid map: contouring the cells and joining
// the segments of every level into polylines, on a field with many small
// rings per level (the case where joining by rescanning grows quadratically);
// sampling the map's grid from a finite-element mesh; and a model's refresh of
// its isotherms on a meshed probe field, made on the window's thread or
// requested from a worker thread. The CPU column is the calling (window's)
// thread's time, process_cpu_ms counts the worker too.

#include "bench/BenchFields.h"
#include "bench/BenchProbeProject.h"

#include "model/contours/MVContourObj.h"
#include "model/fe/NumModel.h"
#include "model/project/ProjectObj.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <ctime>

namespace {

void FillBumpyGrid(TMVContourMap& Map, int N)
{
    Map.X().resize(N);
    Map.Y().resize(N);
    for (int i = 0; i < N; ++i) Map.X()[i] = Map.Y()[i] = i;
    Map.Data().resize(N, N);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) Map.Data()(r, c) = std::sin(c * 0.37) * std::cos(r * 0.29) + 0.002 * c;
    Map.Z().resize(9);
    for (int k = 0; k < 9; ++k) Map.Z()[k] = -0.8 + 0.2 * k;
}

void BM_BuildContourLines(benchmark::State& State)
{
    TMVContourMap map;
    FillBumpyGrid(map, static_cast<int>(State.range(0)));
    for (auto _ : State) {
        map.BuildContourLines();
        benchmark::DoNotOptimize(map.TheLines.Count());
    }
    State.counters["lines"] = map.TheLines.Count();
}
BENCHMARK(BM_BuildContourLines)->Arg(51)->Arg(201)->Arg(1001)->Unit(benchmark::kMillisecond);

// A square of Side × Side nodes, 1 m apart, each cell split into two
// triangles, with a bump of custom values around its middle. The rows are
// slightly skewed so that grid points rarely fall on element edges.
void BuildSquareMesh(T2DTriangleTransient& Model, int Side)
{
    for (int j = 0; j < Side; ++j)
        for (int i = 0; i < Side; ++i) {
            auto node = std::make_unique<TNode>(i + 0.1 * std::sin(j * 0.7), j + 0.1 * std::cos(i * 0.3));
            const double r = std::hypot(i - Side / 2.0, j - Side / 2.0);
            node->SetFCustom(10 + 5 * std::exp(-r * r / (Side * Side / 16.0)));
            Model.NodesList().Add(std::move(node));
        }
    auto add = [&Model](int A, int B, int C) {
        const int index[3] = {A, B, C};
        auto element = std::make_unique<TTransientTriangle>(Model.GetNodes(A), Model.GetNodes(B), Model.GetNodes(C),
                                                            100, 0, 1e30, 2.5e8);
        element->PresetNodeIndices(index);
        element->UpdateNodeIndices(&Model.NodesList());
        Model.ElementsList().Add(std::move(element));
    };
    for (int j = 0; j + 1 < Side; ++j)
        for (int i = 0; i + 1 < Side; ++i) {
            const int n0 = j * Side + i;
            add(n0, n0 + 1, n0 + Side + 1);
            add(n0, n0 + Side + 1, n0 + Side);
        }
}

// Sampling the contour grid (cells per axis: second argument) from a mesh of
// about the first argument's nodes; the first sampling of a mesh included.
void BM_ContourGridSampling(benchmark::State& State)
{
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(State.range(0)))));
    const int cells = static_cast<int>(State.range(1));
    TVec x, y;
    TMtx f;
    for (auto _ : State) {
        State.PauseTiming();
        T2DTriangleTransient model;
        BuildSquareMesh(model, side);
        State.ResumeTiming();
        model.GenerateContourGrid(&x, &y, &f, cells, cells);
        benchmark::DoNotOptimize(f.data());
        State.PauseTiming();
        model.ElementsList().Clear();
        model.NodesList().Clear();
        State.ResumeTiming();
    }
    State.counters["nodes"] = side * side;
    State.counters["points"] = static_cast<double>(f.size());
}
BENCHMARK(BM_ContourGridSampling)
    ->Args({446, 50})
    ->Args({446, 200})
    ->Args({446, 1000})
    ->Args({30000, 50})
    ->Args({30000, 1000})
    ->Unit(benchmark::kMillisecond);

// P probes 6 m apart, meshed by our generator, with a trough at every probe.
struct TContourField {
    QTemporaryDir Work;
    TProject Project;

    explicit TContourField(int P)
    {
        PrepareBenchProject(Work.path());
        TThermModel& m = *Project.Model();
        AddSquareProbes(m, P);
        m.GridGenerate(nullptr, false);
        SetProbeTroughs(*m.FieldModel());
        m.ContourMap()->SetConvertFunction(ToPlan);
    }
    static QPointF ToPlan(QPointF P) { return QPointF(40 * P.x() + 300, 500 - 40 * P.y()); }
    void Report(benchmark::State& State, double CpuStart) const
    {
        const double n = State.iterations() > 0 ? double(State.iterations()) : 1.0;
        State.counters["process_cpu_ms"] = (ProcessCpuSeconds() - CpuStart) * 1e3 / n;
        State.counters["elements"] = Project.Model()->FieldModel()->ElementCount();
        State.counters["lines"] = Project.Model()->ContourMap()->TheLines.Count();
    }
};

// The former way: the whole refresh on the window's thread.
void BM_ContourRefreshOnWindowThread(benchmark::State& State)
{
    TContourField field(static_cast<int>(State.range(0)));
    TThermModel& m = *field.Project.Model();
    const double cpu = ProcessCpuSeconds();
    for (auto _ : State) {
        m.RefreshContourMap();
        benchmark::DoNotOptimize(m.ContourMap()->TheLines.Count());
    }
    field.Report(State, cpu);
}
BENCHMARK(BM_ContourRefreshOnWindowThread)->Arg(25)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// A request: the snapshot on the window's thread, the lines on the worker, then
// the window's thread takes them over. Waiting costs the window's thread no CPU;
// in the program it keeps handling events meanwhile.
void BM_ContourRefreshRequested(benchmark::State& State)
{
    TContourField field(static_cast<int>(State.range(0)));
    TThermModel& m = *field.Project.Model();
    const double cpu = ProcessCpuSeconds();
    for (auto _ : State) {
        m.RequestContourRefresh(TContourField::ToPlan);
        m.WaitForContours();
        benchmark::DoNotOptimize(m.ContourMap()->TheLines.Count());
    }
    field.Report(State, cpu);
}
BENCHMARK(BM_ContourRefreshRequested)->Arg(25)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
