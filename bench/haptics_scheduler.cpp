// The real-time scheduler for 10 seconds with a device walking 1ubq: achieved rate and tick-interval spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "haptics/SensAbleHaptics.h"
#include "molecule/Protein.h"
#include "platform/hd/Simulator.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceWorker.h"

namespace {

// The vector is taken by value, so sorting leaves the caller's copy alone. The index is p x (n -
// 1) rounded to nearest: with n = 1000 and p = 0.99, 989.01 + 0.5 gives 989; p = 1 gives the
// maximum.
double percentile(std::vector<double> v, double p)
{
    // No intervals reports 0 rather than indexing an empty vector.
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_RealTimeScheduler(benchmark::State& state)
{
    // The molecule is loaded and its surface computed once, before timing; waitUntilFinished comes
    // before stop so the surface is complete.
    Protein protein;
    protein.init(std::string(TESSOMAR_SHARED_PDB) + "/1ubq.pdb");
    if (!protein.isInit()) {
        state.SkipWithError("1ubq.pdb not found in the shared PDB folder");
        return;
    }
    NullProgressWindow window;
    protein.initialLoop(window);
    SurfaceWorker worker;
    worker.start(&protein);
    worker.waitUntilFinished();
    worker.stop();

    // The hand goes into the molecule and out again, once a second.
    hd::sim::Config config;
    // With the real-time clock, ticks follow wall time, so the tick count over the sleep gives the
    // achieved rate.
    config.clock = hd::sim::Clock::RealTime;
    config.script.loop = true;
    // Each sample is a time, a position and a final field left at 0. The hand moves along z from
    // 260 to 200 and back over 1 s, repeated.
    config.script.samples = {{0.0, {0, 0, 260}, 0}, {0.5, {0, 0, 200}, 0}, {1.0, {0, 0, 260}, 0}};
    hd::sim::configure(config);
    const double seconds = double(state.range(0));
    for (auto _ : state) {
        // A fresh device is built and started on each iteration.
        SensAbleHaptics device(1280, 720, nullptr);
        if (!device.initHD()) {
            state.SkipWithError("the simulated device did not start");
            break;
        }
        device.resetProteinData(&protein, Vector3d(0, 0, 0));
        device.setReconfiguringMolecule(1);
        // Intervals are recorded only around the measured sleep.
        hd::sim::setIntervalRecording(true);
        const uint64_t before = hd::sim::stylus().tick;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // The rate uses the measured elapsed time, not the requested seconds.
        const uint64_t ticks = hd::sim::stylus().tick - before;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> intervals = hd::sim::takeIntervals();
        hd::sim::setIntervalRecording(false);
        // The protein is detached before the device goes out of scope.
        device.resetProteinData(nullptr);
        state.counters["rate_hz"] = double(ticks) / elapsed;
        state.counters["interval_p50_us"] = percentile(intervals, 0.5);
        state.counters["interval_p99_us"] = percentile(intervals, 0.99);
        state.counters["interval_p999_us"] = percentile(intervals, 0.999);
        state.counters["interval_max_us"] = percentile(intervals, 1.0);
        // This counts ticks whose interval exceeded 2000 µs.
        state.counters["late_over_2ms"] =
            double(std::count_if(intervals.begin(), intervals.end(), [](double us) { return us > 2000.0; }));
    }
    // The default configuration is restored for whatever runs next.
    hd::sim::configure(hd::sim::Config{});
}

} // namespace

BENCHMARK(BM_RealTimeScheduler)->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
