// The worker builds while another thread runs probe queries at random points; the molecule closes mid-sweep.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "SurfaceFixtures.h"
#include "support/WaitFor.h"
#include "surface/SurfaceStats.h"
#include "surface/SweepPoint.h"

namespace {

bool sameCounts(const SurfaceCounts& a, const SurfaceCounts& b)
{
    return a.pairs == b.pairs && a.cones == b.cones && a.vertices == b.vertices && a.extraLinks == b.extraLinks;
}

int clearedCells(const Protein& protein)
{
    int n = 0;
    for (int k = 0; k < protein.cellCount; ++k)
        if (protein.gridCells[k] && !protein.gridCells[k]->checkUpdatedStatus())
            ++n;
    return n;
}

// One servo tick's worth of questions about a point; false when a result is not a number.
bool askEverything(Protein& protein, const Vector3d& h)
{
    bool res = false;
    Atom* atom = protein.collisionCheck(h, res);
    if (!atom)
        return true;
    bool ok = true;
    protein.penetrationCheck(&h, atom);
    const Vector3d scp = atom->constrainPointToSphere(h);
    ok &= isFinite(scp);
    if (Cone* cone = atom->checkMyCones(h)) {
        ok &= isFinite(cone->closestVectorOnCircle(&h));
        cone->reverseCheckConeIntersection(&h);
        bool found = false;
        ok &= atom->findConeWithThisNeighbour(cone->neighbour->owner->positionInOriginalList, found) != nullptr;
    }
    if (IntersectionPoint* v = atom->checkMyPointsLayer1(scp)) {
        ok &= isFinite(v->coord);
        int second = -1, next = -1;
        v->latestTestProximityLayer2(&h);
        v->testLeavingToClosestPosPlane(&h, second);
        ok &= !std::isnan(v->latestTestStillInside(&h, second, next));
    }
    return ok;
}

// Holds the worker's sweep at its third point, once armed, until the stop has been asked for.
struct SweepHold {
    static constexpr int kAt = 3;
    std::atomic<bool> armed{false}, held{false};
    std::atomic<int> points{0};
};

SweepHold& sweepHold()
{
    static SweepHold hold;
    return hold;
}

void holdTheSweep(const std::atomic<bool>& stillActive)
{
    SweepHold& hold = sweepHold();
    if (!hold.armed.load() || hold.points.fetch_add(1) + 1 != SweepHold::kAt)
        return;
    hold.held = true;
    (void)testsupport::waitFor([&] { return !stillActive.load(std::memory_order_acquire); });
}

TEST(SurfaceWorkerThreads, QueriesDuringTheBuildAndACloseInTheMiddleOfTheSweep)
{
    static const bool installed = SweepPoint::install(&holdTheSweep);
    ASSERT_TRUE(installed);
    // A shared structure: many cells for the worker, many atoms for the queries.
    const std::string path = sharedPdb("1tii.pdb");
    TESSOMAR_REQUIRE_SHARED_PDB(path);
    std::unique_ptr<Protein> owned = loadPdb(path);
    ASSERT_TRUE(owned->isInit());
    Protein* protein = owned.get();
    NullProgressWindow window;
    protein->initialLoop(window);
    const int afterLoad = clearedCells(*protein);

    // The device object's lock: the servo tick holds it while it uses the molecule.
    std::mutex stateLock;
    Protein* attached = protein;
    std::atomic<bool> quit{false}, allFinite{true};
    std::atomic<long> ticks{0};
    std::vector<const Atom*> heavy(protein->heavyAtomList.begin(), protein->heavyAtomList.end());

    SurfaceWorker worker;
    std::thread servo([&] {
        std::mt19937 random(5);
        std::uniform_int_distribution<size_t> pick(0, heavy.size() - 1);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        size_t frontier = 0; // an atom the worker has not finished yet, where its lists are growing now
        while (!quit.load()) {
            std::lock_guard<std::mutex> lock(stateLock);
            if (!attached)
                continue;
            for (int i = 0; i < 32; ++i) {
                size_t a = pick(random);
                if (i % 2) {
                    // A relaxed look, so that finding the frontier does not itself order the reads after it.
                    for (int tries = 0; tries < 64 && !heavy[frontier]->needsUpdate.load(std::memory_order_relaxed);
                         ++tries)
                        frontier = pick(random);
                    a = frontier;
                }
                const Vector3d h = heavy[a]->myLocalPosition +
                                   Vector3d(unit(random), unit(random), unit(random)) * (heavy[a]->radius * 1.2f);
                if (!askEverything(*attached, h))
                    allFinite = false;
            }
            ticks.fetch_add(1);
        }
    });

    // The servo thread asks before the build starts and all through it. The worker is held part-way through
    // its sweep, with cells of its own done, while the servo thread asks about the half-built surface; the close
    // comes there.
    ASSERT_TRUE(testsupport::waitFor([&] { return ticks.load() >= 3; })) << "the servo thread asks";
    sweepHold().armed = true;
    worker.start(protein);
    (void)testsupport::waitFor([&] { return sweepHold().held.load() || worker.exited(); });
    const bool held = sweepHold().held.load();
    const long atHold = ticks.load();
    const bool askedWhileHeld = testsupport::waitFor([&] { return ticks.load() >= atHold + 3; });
    const int clearedAtHold = clearedCells(*protein);
    worker.stop();
    sweepHold().armed = false;
    const bool closedMidSweep = !worker.finished();
    const SurfaceCounts atStop = countSurface(*protein);
    {
        std::lock_guard<std::mutex> lock(stateLock);
        attached = nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(sameCounts(atStop, countSurface(*protein))) << "nothing is added after the stop returned";
    owned.reset();
    quit = true;
    servo.join();

    EXPECT_TRUE(held) << "the worker reached its third sweep point";
    EXPECT_TRUE(askedWhileHeld) << "the servo thread asked while the worker was held";
    EXPECT_GT(clearedAtHold, afterLoad) << "the worker cleared cells of its own";
    EXPECT_TRUE(closedMidSweep) << "the close came before the end of the sweep";
    EXPECT_GT(atStop.vertices, 0);
    EXPECT_TRUE(allFinite.load());
}

// The load pass and the worker spread over several threads give the surface of the first one-thread build.
TEST(SurfaceBuildThreads, TheSameSurfaceOnEveryNumberOfThreads)
{
    const struct {
        bool shared;
        const char* file;
        float probe;
        const char* fingerprint;
    } golden[] = {
#include "fingerprints.inc"
    };
    const int before = Protein::surfaceThreads;
    for (int threads : {1, 3, 8}) {
        Protein::surfaceThreads = threads;
        for (const auto& g : golden) {
            if (g.shared)
                continue; // the larger files: the fingerprint test of surface_tests
            RecordStops stops;
            auto protein = loadPdb(testPdb(g.file), g.probe);
            buildSurface(*protein);
            const std::string got = surfaceFingerprint(*protein) + " stops=" + std::to_string(stops.stop.count.load()) +
                                    " first=" + std::to_string(stops.stop.first.load());
            EXPECT_EQ(got, g.fingerprint) << g.file << " at " << g.probe << " A on " << threads << " threads";
        }
    }
    Protein::surfaceThreads = before;
}

TEST(SurfaceWorkerThreads, StopRightAfterStartWaitsForTheThread)
{
    auto protein = loadPdb(testPdb("1ubq.pdb"));
    NullProgressWindow window;
    protein->initialLoop(window);
    for (int i = 0; i < 20; ++i) {
        SurfaceWorker worker;
        worker.start(protein.get());
        worker.stop();
        EXPECT_FALSE(worker.running());
    }
    SurfaceWorker worker;
    worker.start(protein.get());
    worker.start(protein.get()); // a second start stops the first thread
    worker.waitUntilFinished();
    EXPECT_TRUE(worker.finished());
}

} // namespace
