// A hand script of a million samples (a circle, one sample a microsecond, so that the servo's first second
// goes through all of it): parsing it, looking up the hand each tick, and the real-time scheduler's rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/hd/HandScript.h"
#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"

namespace {

constexpr size_t kLines = 1000000;

const std::string& millionLines()
{
    static const std::string text = [] {
        std::string out;
        out.reserve(kLines * 32);
        char line[96];
        for (size_t i = 0; i < kLines; ++i) {
            const double t = double(i) * 1e-6;
            const int n = std::snprintf(line, sizeof line, "%.6f %.3f %.3f 5.000 %d\n", t, 20.0 * std::sin(6.0 * t),
                                        20.0 * std::cos(6.0 * t), int(i / 250000 % 2));
            out.append(line, size_t(n));
        }
        return out;
    }();
    return text;
}

const hd::sim::HandScript& millionSamples()
{
    static const hd::sim::HandScript script = [] {
        hd::sim::HandScript s;
        std::string error;
        if (!hd::sim::parseHandScript(millionLines(), s, error))
            std::fprintf(stderr, "hand_script: %s\n", error.c_str());
        s.loop = true;
        return s;
    }();
    return script;
}

void BM_ParseMillionLines(benchmark::State& state)
{
    const std::string& text = millionLines();
    for (auto _ : state) {
        hd::sim::HandScript s;
        std::string error;
        if (!hd::sim::parseHandScript(text, s, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(s.samples.data());
    }
    state.counters["bytes"] = double(text.size());
}

// The servo's lookup, one tick after the other through the script, looping.
void BM_LookupPerTick(benchmark::State& state)
{
    const hd::sim::HandScript& s = millionSamples();
    uint64_t tick = 0;
    size_t compared = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.at(double(tick) * 0.001, &compared));
        ++tick;
    }
    state.counters["compared_per_tick"] =
        benchmark::Counter(double(compared), benchmark::Counter::kAvgIterations);
}

hd::HDCallbackCode readPosition(void*)
{
    const hd::HHD h = hd::hdGetCurrentDevice();
    hd::hdBeginFrame(h);
    double p[3];
    hd::hdGetDoublev(hd::HD_CURRENT_POSITION, p);
    hd::hdEndFrame(h);
    return hd::HD_CALLBACK_CONTINUE;
}

// The rate the real-time scheduler keeps while the script drives the hand.
void BM_RealTimeSchedulerOnMillionSamples(benchmark::State& state)
{
    hd::sim::Config config;
    config.clock = hd::sim::Clock::RealTime;
    config.script = millionSamples();
    config.script.loop = false; // after its first second the hand holds the last sample, the farthest to find
    hd::sim::configure(config);
    const double seconds = double(state.range(0));
    for (auto _ : state) {
        const hd::HHD h = hd::hdInitDevice(hd::HD_DEFAULT_DEVICE);
        hd::hdMakeCurrentDevice(h);
        hd::hdEnable(hd::HD_FORCE_OUTPUT);
        const hd::HDSchedulerHandle callback =
            hd::hdScheduleAsynchronous(readPosition, nullptr, hd::HD_DEFAULT_SCHEDULER_PRIORITY);
        hd::hdStartScheduler();
        const uint64_t before = hd::sim::stylus().tick;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const uint64_t ticks = hd::sim::stylus().tick - before;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        hd::hdStopScheduler();
        hd::hdUnschedule(callback);
        hd::hdDisableDevice(h);
        state.counters["rate_hz"] = double(ticks) / elapsed;
    }
    hd::sim::configure(hd::sim::Config{});
}

} // namespace

BENCHMARK(BM_ParseMillionLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupPerTick);
BENCHMARK(BM_RealTimeSchedulerOnMillionSamples)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
