// Frames per second of the molecule passes on a large real structure, offscreen under the test display.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GlHarness.h"
#include "molecule/Protein.h"
#include "render/ShaderPrograms.h"
#include "view/SphereResolution.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::string kStructure = std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb";

// The view's load-time rule, which lowers the level for a large molecule.
int loadTimeLevel(int requested, int64_t atoms) { return sphereResolutionFor(atoms, requested); }

// Shared by every benchmark in this file; a non-empty failure makes each of them skip.
struct Scene {
    std::unique_ptr<Protein> protein;
    std::unique_ptr<GLSL::GLShader> program;
    std::unique_ptr<GLSL::GLShader> atomProgram;
    std::unique_ptr<glharness::Framebuffer> target;
    std::string failure;
};

// tried makes set-up happen once: after a failure, later calls return the same failure without
// retrying.
Scene& scene()
{
    static Scene s;
    static bool tried = false;
    if (tried)
        return s;
    tried = true;
    // An empty string from makeContext means a context exists; every GL call below needs it.
    s.failure = glharness::makeContext();
    if (!s.failure.empty())
        return s;
    s.protein = std::make_unique<Protein>();
    s.protein->init(kStructure);
    if (!s.protein->isInit()) {
        s.failure = "cannot read " + kStructure;
        return s;
    }
    std::vector<char> chains;
    s.protein->constructChainList(&chains);
    std::vector<int> maxRes;
    s.protein->constructMaxResidueInChains(&chains, &maxRes);
    s.program = ShaderPrograms::build(ShaderPrograms::PerPixelOneLightProtein);
    s.atomProgram = ShaderPrograms::build(ShaderPrograms::PerPixelOneLight);
    // A link failure is recorded, but set-up carries on so that the target and list still exist.
    if (!s.program->linked || !s.atomProgram->linked)
        s.failure = "the programs did not link";
    s.target = std::make_unique<glharness::Framebuffer>(kWidth, kHeight);
    // The list is made once here; AtomByAtomFrame remakes it at its own level.
    SuperAtom::makeList();
    return s;
}

// The whole molecule in view, as the view's camera frames it after a load.
void setUpFrame(const Protein& p)
{
    const Vector3d lo = p.getMinCoord(), hi = p.getMaxCoord();
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // Half the extent over tan 22.5° fits the molecule in the 45° field; adding half the extent
    // puts the camera outside its near face. Extent 100 gives 50 / 0.414 + 50 ≈ 171.
    const double distance = extent / 2.0 / std::tan(22.5 * 3.141592653589793 / 180.0) + extent / 2.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The far plane at distance + extent reaches past the molecule's back.
    gluPerspective(45.0, double(kWidth) / kHeight, 10.0, distance + extent);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, distance, 0, 0, 0, 0, 1, 0);
    // With w = 1 the light is positional. It is set after gluLookAt, so the current modelview
    // places it.
    const float light[4] = {0, 500, 3000, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// One frame per iteration: clear, draw the molecule, wait until the rasteriser is done.
void drawFrames(benchmark::State& state, Scene& s, bool buffers)
{
    // The target is bound first so the frame state and clears apply to it.
    s.target->bind();
    setUpFrame(*s.protein);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (buffers) {
            s.protein->render(s.program.get(), true, false, false, false, false);
        } else {
            // As the view draws without buffers: the atoms under the fixed-function-input program.
            s.atomProgram->use();
            s.protein->render(s.atomProgram.get(), true, false, false, false, false);
        }
        // glFinish makes each iteration wait for the GPU; without it, commands would only queue
        // and the time would be too short.
        glFinish();
    }
    glUseProgram(0);
    // Only the last frame drawn is saved.
    glharness::savePng(s.target->read(), std::string("bench-2btv-") + (buffers ? "vbo" : "atoms"));
    // With no count argument, the rate is frames per second over the whole run.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["atoms"] = double(s.protein->GetMyListSize());
}

void VertexBufferFrame(benchmark::State& state, bool ruleLevel)
{
    Scene& s = scene();
    if (!s.failure.empty()) {
        state.SkipWithError(s.failure.c_str());
        return;
    }
    // Either a fixed level of 18, or the level the load-time rule picks for this atom count.
    const int level = ruleLevel ? loadTimeLevel(18, s.protein->GetMyListSize()) : 18;
    // The meshes are rebuilt from scratch at the chosen level, since an earlier benchmark may have
    // left other meshes or none.
    s.protein->DeleteVBOStructures();
    s.protein->SetVBO(true);
    s.protein->CreateVBOStructures();
    s.protein->ConstructVBO(level);
    s.protein->CreateVBOStructuresHydrogens();
    s.protein->ConstructVBOHydrogen(level);
    // GetVBO reading false after construction is taken to mean the meshes did not fit.
    if (!s.protein->GetVBO()) {
        state.SkipWithError("the meshes did not fit");
        return;
    }
    state.counters["level"] = level;
    state.counters["triangles"] = double(s.protein->triangleCount);
    drawFrames(state, s, true);
}

void AtomByAtomFrame(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.failure.empty()) {
        state.SkipWithError(s.failure.c_str());
        return;
    }
    const int level = loadTimeLevel(18, s.protein->GetMyListSize());
    s.protein->DeleteVBOStructures();
    s.protein->SetVBO(false);
    // The list is remade at the rule's level so the per-atom path draws at the same level the view
    // would.
    SuperAtom::remakeList(level);
    state.counters["level"] = level;
    drawFrames(state, s, false);
}

void BuildMeshes(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.failure.empty()) {
        state.SkipWithError(s.failure.c_str());
        return;
    }
    const int level = loadTimeLevel(18, s.protein->GetMyListSize());
    for (auto _ : state) {
        s.protein->DeleteVBOStructures();
        s.protein->SetVBO(true);
        s.protein->CreateVBOStructures();
        s.protein->ConstructVBO(level);
        // glFinish puts finishing the GPU work inside each build's time.
        glFinish();
    }
    state.counters["level"] = level;
}

// MinTime(3.0) runs each benchmark for at least 3 seconds of frames.
BENCHMARK_CAPTURE(VertexBufferFrame, level18, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(VertexBufferFrame, loadTimeLevel, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(AtomByAtomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BuildMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
