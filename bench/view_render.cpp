// Frames per second of the view's Render on 2btv in a 1280 x 720 canvas, on the real window under the display.
#include <benchmark/benchmark.h>

#include "support/ViewTestSupport.h"

#include <filesystem>

#include "view/SphereResolution.h"

namespace {

// The shared PDB folder comes from the build definition TESSOMAR_SHARED_PDB.
const std::string kStructure = std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb";

// The view's load-time rule, which lowers the level for a large molecule.
int loadTimeLevel(int requested, int64_t atoms) { return sphereResolutionFor(atoms, requested); }

// A non-empty failure means setup stopped at that step, and every benchmark then skips with that
// text.
struct Bench {
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<OpenGLForm::COpenGL> view;
    std::unique_ptr<SensAbleHaptics> device;
    std::string failure;
    int level = 0;

    ~Bench()
    {
        // The device goes first, detached in the view's context; then the view, then its parent.
        viewtest::releaseDevice(view.get(), device);
        view.reset();
        parent.reset();
    }
};

// Kept as a raw pointer so that main can delete the Bench, and with it the view, before returning.
Bench* instance = nullptr;

Bench& bench()
{
    static Bench& b = *(instance = new Bench);
    // The guard makes setup run once; a failure is remembered and reported by every benchmark
    // rather than retried.
    static bool tried = false;
    if (tried)
        return b;
    tried = true;
    if (!std::filesystem::exists(kStructure)) {
        b.failure = kStructure + " not found";
        return b;
    }
    viewtest::messages();
    if (viewtest::application() == nullptr) {
        b.failure = "no display";
        return b;
    }
    b.parent = std::make_unique<QWidget>();
    b.parent->setGeometry(0, 0, 1300, 780);
    b.view = std::make_unique<OpenGLForm::COpenGL>(b.parent.get(), 1280, 720, 1.52f);
    b.parent->show();
    (void)QTest::qWaitForWindowExposed(b.view->m_hDC->window(), 5000);
    if (!b.view->makeCurrent()) {
        b.failure = "no GL context";
        return b;
    }
    Protein probe;
    probe.init(kStructure);
    // A separate Protein reads the file only to count its atoms, which together with the requested
    // 18 gives the level the view loads at.
    b.level = loadTimeLevel(18, probe.GetMyListSize());
    if (!viewtest::loadIntoView(*b.view, kStructure, b.level)) {
        b.failure = "cannot load " + kStructure;
        return b;
    }
    b.device = viewtest::attachDevice(*b.view);
    if (!b.device) {
        b.failure = "the simulated device did not start";
        return b;
    }
    b.view->setShadowsUniform(1);
    viewtest::moveHand(Vector3d(0, 0, 0), 200);
    return b;
}

void runFrames(benchmark::State& state, bool shadows)
{
    Bench& b = bench();
    if (!b.failure.empty()) {
        state.SkipWithError(b.failure.c_str());
        return;
    }
    // The context is made current again before the shader update, since each benchmark reaches
    // here separately.
    b.view->makeCurrent();
    b.view->toggleShadows(shadows);
    b.view->updateShaders();
    for (auto _ : state) {
        b.view->Idle();
        b.view->Render();
        b.view->SwapOpenGLBuffers();
        // glFinish makes each iteration wait for the GPU to finish the frame, so the timing is not
        // just the time to submit commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["level"] = b.level;
    state.counters["atoms"] = b.view->protein->GetMyListSize();
}

void BM_Render2btv(benchmark::State& state) { runFrames(state, false); }
void BM_Render2btvShadowLighting(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_Render2btv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Render2btvShadowLighting)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

// Qt cannot be used from static destructors, so the view goes before main returns.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The view is destroyed here, after the benchmarks and before benchmark::Shutdown.
    delete instance;
    benchmark::Shutdown();
    return 0;
}
