// The temperature surface's triangles for the nodes of a large field's mesh
// (the run page and the "Temperaturfeld" window triangulate the points they
// are given): scattered points as dense as a fine mesh's nodes. Goal: a
// field of 150 000 nodes in about a second, the window waiting meanwhile.

#include "ui/results/Delaunay.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

void BM_SurfaceTriangulate(benchmark::State& State)
{
    const int n = static_cast<int>(State.range(0));
    std::vector<double> xs, ys;
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        xs.push_back(300 * next());
        ys.push_back(200 * next());
    }
    std::size_t triangles = 0;
    for (auto _ : State) triangles = DelaunayTriangulate(xs, ys).size();
    State.counters["triangles"] = static_cast<double>(triangles);
}

} // namespace

BENCHMARK(BM_SurfaceTriangulate)->Arg(30000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1);
