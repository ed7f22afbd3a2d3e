// File > Open of 2btv through the view, on the display with the simulated device: from the choice of the file
// to the end of the load pass (the surface the probe meets from outside is complete) and to the end of the
// surface worker, and the peak resident memory of the load. Run under scripts/with-display.sh.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/hd/Simulator.h"
#include "platform/ui/Platform.h"
#include "view/COpenGL.h"
#include "view/StartupServices.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kStructure = std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb";

// The load pass ends where the view hides the progress window.
struct TimedWindow final : OpenGLForm::InitialProcessingWindow {
    // Points at Services::loadPassEnd, which hideWindow stamps, so the load pass end is the moment
    // the view hides the progress window.
    Clock::time_point* ended;
    explicit TimedWindow(Clock::time_point* e) : ended(e) {}
    void showWindow() override {}
    void setPBarMax(int) override {}
    void setPBarStep(int) override {}
    void setPBarValue(int) override {}
    void performPBarStep() override {}
    void hideWindow() override { *ended = Clock::now(); }
};

struct Services final : OpenGLForm::StartupServices {
    Clock::time_point loadPassEnd;
    std::string fatal;
    // A new timed window is made for each load, and each one writes into the same loadPassEnd, so
    // each round overwrites it.
    std::unique_ptr<OpenGLForm::InitialProcessingWindow> makeInitialProcessingView() override
    {
        return std::make_unique<TimedWindow>(&loadPassEnd);
    }
    // Returns a fixed device choice without showing any dialog.
    std::string chooseDevice() override { return "No Device"; }
    void fatalExit(OpenGLForm::COpenGL& view, const std::string& text, const std::string&, int) override
    {
        // The text is kept and the view is shut down instead of the process exiting; the benchmark
        // checks fatal after the round.
        fatal = text;
        view.shutdown();
    }
};

// Resident peak of the process in kB (VmHWM); resetPeak starts it again from the current size.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    // Returns -1 when the status file has no such line.
    return -1;
}
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
// On Linux, writing 5 to clear_refs resets the peak resident size to the current one, so VmHWM
// then measures only what follows.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_Open2btvThroughTheView(benchmark::State& state)
{
    if (!std::ifstream(kStructure)) {
        state.SkipWithError("2btv.pdb is not in the shared PDB folder");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display (run under scripts/with-display.sh)");
        return;
    }
    // These statics install the services and create the QApplication only once, however many
    // repetitions run.
    static Services services;
    static const bool installed = OpenGLForm::installStartupServices(services);
    (void)installed;
    static QApplication* app = [] {
        ui::forceGlx();
        static int argc = 1;
        static char name[] = "view_startup";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        // The parent widget is destroyed at the end of each round, so the application must not
        // quit when its last window closes.
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    (void)app;

    hd::sim::Config device;
    // The simulated device runs on real time, since the timing is wall time.
    device.clock = hd::sim::Clock::RealTime;
    hd::sim::configure(device);

    // Each total is divided by the iteration count; with Iterations(1) each repetition reports a
    // single open.
    double toProtein = 0, toLoadPass = 0, toWorkerEnd = 0, workerOnly = 0;
    long baselineKb = 0, peak = 0;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget parent;
        parent.setGeometry(0, 0, 1300, 780);
        auto view = std::make_unique<OpenGLForm::COpenGL>(&parent, 1280, 720, 1.52f);
        parent.show();
        (void)QTest::qWaitForWindowExposed(view->m_hDC->window(), 5000);
        view->makeCurrent();
        // What an earlier round freed goes back to the system, so that each round starts from the same floor.
        malloc_trim(0);
        // The baseline is taken after the trim and the peak reset, so load_peak_MB counts only
        // memory that the open itself added.
        baselineKb = residentKb();
        resetPeak();
        state.ResumeTiming();

        // The clock starts at the moment the file would be chosen, before the device is started.
        const auto chosen = Clock::now();
        if (!view->initializeHaptics(nullptr)) {
            state.SkipWithError("the simulated device did not start");
            return;
        }
        level = view->initializeProtein(18, kStructure);
        const auto proteinReady = Clock::now();
        view->RenderSingleFrameAndComputeHapticStructures();
        view->setReconfigureMolecule(1);
        // The worker time starts only after the reconfigure call, so the frame render and that
        // call are counted in to_worker_end_ms but not in worker_ms.
        const auto workerStart = Clock::now();
        view->handleToFFThread.waitUntilFinished();
        const auto workerEnd = Clock::now();

        state.PauseTiming();
        peak = peakKb();
        // Times are recorded before the fatal check, so a failed round still adds to the totals
        // before it skips.
        toLoadPass += ms(chosen, services.loadPassEnd);
        toProtein += ms(chosen, proteinReady);
        toWorkerEnd += ms(chosen, workerEnd);
        workerOnly += ms(workerStart, workerEnd);
        if (!services.fatal.empty()) {
            state.SkipWithError(services.fatal.c_str());
            return;
        }
        view->shutdown();
        view.reset();
        state.ResumeTiming();
    }
    state.SetLabel("2btv, level " + std::to_string(level));
    state.counters["to_protein_read_ms"] = benchmark::Counter(toProtein, benchmark::Counter::kAvgIterations);
    state.counters["to_load_pass_end_ms"] = benchmark::Counter(toLoadPass, benchmark::Counter::kAvgIterations);
    state.counters["to_worker_end_ms"] = benchmark::Counter(toWorkerEnd, benchmark::Counter::kAvgIterations);
    state.counters["worker_ms"] = benchmark::Counter(workerOnly, benchmark::Counter::kAvgIterations);
    state.counters["baseline_MB"] = double(baselineKb) / 1024.0;
    state.counters["peak_MB"] = double(peak) / 1024.0;
    // For example, a baseline of 204800 kB and a peak of 524288 kB give 312 MB for the load.
    state.counters["load_peak_MB"] = double(peak - baselineKb) / 1024.0;
}
BENCHMARK(BM_Open2btvThroughTheView)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
