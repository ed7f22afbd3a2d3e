// The full surface build (load pass and worker) of real structures, against the brute-force vertex count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BruteForceVertices.h"
#include "surface/Surface.h"
#include "surface/SurfaceStats.h"

namespace {

// The benchmark argument picks a file by index, and DenseRange(0, 3) below covers exactly these
// four entries, so a new file needs the range widened too.
const char* const kFiles[] = {"1ubq.pdb", "1tii.pdb", "4jsv.pdb", "2btv.pdb"};

// The protein is returned even when init fails, so every caller checks isInit before building on
// it.
std::unique_ptr<Protein> load(int file)
{
    auto protein = std::make_unique<Protein>();
    protein->init(std::string(TESSOMAR_SHARED_PDB) + "/" + kFiles[file]);
    return protein;
}

double msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_SurfaceBuild(benchmark::State& state)
{
    double loadMs = 0, workerMs = 0;
    SurfaceCounts counts;
    for (auto _ : state) {
        // Reading the file is left out of the timing, so the reported time covers only the load
        // pass and the worker.
        state.PauseTiming();
        auto protein = load(int(state.range(0)));
        if (!protein->isInit()) {
            state.SkipWithError("cannot read the file");
            return;
        }
        state.ResumeTiming();
        NullProgressWindow window;
        auto t0 = std::chrono::steady_clock::now();
        protein->initialLoop(window);
        // Both totals add up over the iterations and are divided by the iteration count below;
        // with Iterations(1) each is the time of the single build.
        loadMs += msSince(t0);
        auto t1 = std::chrono::steady_clock::now();
        SurfaceWorker worker;
        worker.start(protein.get());
        worker.waitUntilFinished();
        workerMs += msSince(t1);
        // Counting and destroying the protein stay out of the timing; counts keeps only the last
        // iteration's result.
        state.PauseTiming();
        counts = countSurface(*protein);
        protein.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kFiles[state.range(0)]);
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
    state.counters["worker_ms"] = benchmark::Counter(workerMs, benchmark::Counter::kAvgIterations);
    state.counters["atoms"] = double(counts.atoms);
    state.counters["vertices"] = double(counts.vertices);
}
// Iterations(1) builds each structure once, and UseRealTime reports wall time, which also counts
// the worker's own thread.
BENCHMARK(BM_SurfaceBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_BruteForceVertices(benchmark::State& state)
{
    auto protein = load(int(state.range(0)));
    if (!protein->isInit()) {
        state.SkipWithError("cannot read the file");
        return;
    }
    BruteForceCount count;
    // The brute-force count runs outside any pause, so the whole of bruteForceVertices is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(count = bruteForceVertices(*protein));
    state.SetLabel(kFiles[state.range(0)]);
    state.counters["triples"] = double(count.triples);
    state.counters["vertices"] = double(count.vertices());
}
BENCHMARK(BM_BruteForceVertices)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
