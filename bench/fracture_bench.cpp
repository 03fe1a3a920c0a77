// The structure check of a fractured building: it must grow linearly with the number of
// chunks. Buildings are grids of chunks (w × h × d) anchored on their bottom layer; the
// benchmark knocks out a chunk of the second layer and checks the structure.
#include <benchmark/benchmark.h>

#include "engine/fracture/ChunkGraph.h"

namespace {

engine::ChunkGraph Building(int chunks) {
    const int w = 10, d = 10;
    const int h = chunks / (w * d);
    engine::ChunkGraph g;
    g.Resize(w * d * h);
    auto id = [&](int x, int y, int z) { return (y * d + z) * w + x; };
    for (int y = 0; y < h; ++y)
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x) {
                if (y == 0) g.SetSupport(id(x, y, z), true);
                if (x + 1 < w) g.Connect(id(x, y, z), id(x + 1, y, z));
                if (z + 1 < d) g.Connect(id(x, y, z), id(x, y, z + 1));
                if (y + 1 < h) g.Connect(id(x, y, z), id(x, y + 1, z));
            }
    g.Detach(id(5, 1, 5));
    return g;
}

void BM_StructureCheck(benchmark::State& state) {
    const engine::ChunkGraph g = Building(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(g.FindUnsupported());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StructureCheck)->Arg(200)->Arg(2000)->Complexity(benchmark::oN);

} // namespace
