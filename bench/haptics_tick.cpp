// One servo tick (the work of touchTool) with the stylus pressed into the surface of 2btv, sliding in a circle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "haptics/SensAbleHaptics.h"
#include "molecule/Atom.h"
#include "haptics/tools/Sweep.h"
#include "molecule/Protein.h"
#include "platform/hd/Simulator.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceWorker.h"

namespace {

// Holds the work time of the most recent tick in seconds; the loop reports it as the iteration
// time.
class LastWork : public TickProbe {
public:
    double seconds = 0.0;
    void afterTick(Haptics&, std::chrono::nanoseconds work) override { seconds = double(work.count()) * 1e-9; }
};

Protein& molecule()
{
    // Built and surfaced once per process, then shared by both radius arguments.
    static std::unique_ptr<Protein> protein = [] {
        auto p = std::make_unique<Protein>();
        p->init(std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb");
        NullProgressWindow window;
        p->initialLoop(window);
        SurfaceWorker worker;
        worker.start(p.get());
        worker.waitUntilFinished();
        worker.stop();
        return p;
    }();
    return *protein;
}

void BM_ServoTickInContact(benchmark::State& state)
{
    Protein& protein = molecule();
    const Vector3d d = Vector3d::normalize(Vector3d(0.3f, 0.5f, 0.81f));
    Vector3d q;
    // q is the outer surface point in direction d; without it there is nothing to press on.
    if (!protein.isInit() || !outerSurfacePoint(protein, d, q)) {
        state.SkipWithError("no surface on 2btv");
        return;
    }
    hd::sim::Config config;
    // Under the manual clock, ticks happen only through runTicks, one per benchmark iteration.
    config.clock = hd::sim::Clock::Manual;
    config.pinned = true;
    // The hand starts 10 units outside the surface point, along d.
    const Vector3d outside = q + d * 10.0f;
    config.script.samples = {{0.0, {outside.x, outside.y, outside.z}, 0}};
    hd::sim::configure(config);
    SensAbleHaptics device(1280, 720, nullptr);
    if (!device.initHD()) {
        state.SkipWithError("the simulated device did not start");
        return;
    }
    device.resetProteinData(&protein, Vector3d(0, 0, 0));
    device.setReconfiguringMolecule(1);

    // The hand circles 3 mm below the surface point in the sphere's tangent plane at 100 mm/s: a small circle
    // stays on one face, a larger one crosses onto the neighbours' faces, their circles and vertices.
    const double radius = double(state.range(0));
    bool hit = false;
    // n is the outward normal at q of the atom whose sphere q lies on.
    const Atom* atom = protein.collisionCheck(q, hit);
    const Vector3d n = Vector3d::normalize(q - atom->myLocalPosition);
    // t1 and t2 span the tangent plane at q, giving the circle's two axes.
    const Vector3d t1 = Vector3d::normalize(Vector3d::crossProduct(n, Vector3d(1, 0, 0)));
    const Vector3d t2 = Vector3d::crossProduct(n, t1);
    auto handAt = [&](long k) {
        // The angle advances 0.1 / radius a tick, so every tick moves 0.1 along the circle. Radius
        // 4 closes the circle in about 251 ticks, radius 12 in about 754.
        const double a = double(k) * 0.1 / radius;
        return q - n * 3.0f + t1 * float(radius * std::cos(a)) + t2 * float(radius * std::sin(a));
    };
    const Vector3d first = handAt(0);
    // 200 untimed ticks move the hand in a straight line from outside to the circle's start, so
    // timing begins already in contact.
    for (int i = 1; i <= 200; ++i) { // approach
        const Vector3d p = outside + (first - outside) * (float(i) / 200.0f);
        const double h[3] = {p.x, p.y, p.z};
        hd::sim::setHand(h, 0);
        hd::sim::runTicks(1);
    }
    LastWork probe;
    device.setTickProbe(&probe);
    long k = 0, contact = 0, edge = 0, vertex = 0;
    for (auto _ : state) {
        const Vector3d p = handAt(k++);
        const double h[3] = {p.x, p.y, p.z};
        hd::sim::setHand(h, 0);
        hd::sim::runTicks(1);
        contact += device.inContact ? 1 : 0;
        edge += device.proxyFeature == ProxyFeature::Edge ? 1 : 0;
        vertex += device.proxyFeature == ProxyFeature::Vertex ? 1 : 0;
        // With UseManualTime, only the tick's own work, as the probe measured it, counts.
        state.SetIterationTime(probe.seconds);
    }
    device.setTickProbe(nullptr);
    // Each fraction is taken over every timed tick.
    state.counters["contact_fraction"] = double(contact) / double(k);
    state.counters["edge_fraction"] = double(edge) / double(k);
    state.counters["vertex_fraction"] = double(vertex) / double(k);
    device.resetProteinData(nullptr);
}

} // namespace

// Radius 4 and radius 12 give the small and large circles.
BENCHMARK(BM_ServoTickInContact)->Arg(4)->Arg(12)->UseManualTime()->Unit(benchmark::kMicrosecond);
