// Each probe query of the servo tick on the built surface of 2btv, at points on, near and inside the surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "surface/Surface.h"

namespace {

// Indexes both Surface::samples and the depth table, so the order must match: On 0.999, Near 0.97,
// Inside 0.5 and Outside 1.03 of the radius.
enum Where { On, Near, Inside, Outside };

struct Sample {
    Vector3d h;          // the device point
    Vector3d scp;        // its projection onto the touched sphere
    // The atom collisionCheck found at h, or for an Outside miss the atom the point was drawn
    // from, so queries that dereference it never see null.
    Atom* atom = nullptr;
    // The first published cone of the touched atom, replaced by the cone checkMyCones finds at h;
    // null when the atom has neither.
    Cone* cone = nullptr;
    // A random intersection point of the touched atom, or null when it has none.
    IntersectionPoint* vertex = nullptr;
};

// The protein is owned here so that the atom, cone and vertex pointers in the samples stay valid
// for the whole process.
struct Surface {
    std::unique_ptr<Protein> protein;
    std::vector<Sample> samples[4];
};

// A point of an atom's sphere that no other sphere holds: where the proxy can rest.
bool exposed(const Protein& p, const Atom& a, const Vector3d& x)
{
    // A point fails as soon as it lies strictly inside one intersecting sphere; one exactly on a
    // neighbour's sphere still counts as exposed.
    for (int i = 0; i < a.intersectingAtomCount.load(); ++i) {
        const Atom* b = p.theListPtr[a.intersectingAtoms.load()[i]];
        // Squared distances are compared, so no square root is taken: at radius 1.7, a squared
        // distance of 2.89 is not below 2.89 and passes.
        if (double(x.squaredEuclideanDistance(b->myLocalPosition)) < double(b->radius) * b->radius)
            return false;
    }
    return true;
}

const Surface& surface()
{
    // A function-local static is built once, on the first call, and every benchmark then shares
    // the same protein and samples.
    static Surface s = [] {
        Surface out;
        out.protein = std::make_unique<Protein>();
        out.protein->init(std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb");
        NullProgressWindow window;
        out.protein->initialLoop(window);
        SurfaceWorker worker;
        worker.start(out.protein.get());
        worker.waitUntilFinished();
        // The worker is stopped only after it has finished, so the surface is complete before any
        // sample is taken.
        worker.stop();
        Protein& p = *out.protein;
        // The fixed seed gives every run the same sample sets, so results stay comparable between
        // runs.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<size_t> pick(0, p.heavyAtomList.size() - 1);
        // Beside vertices too, so that the vertex queries meet real neighbourhoods.
        const float depth[4] = {0.999f, 0.97f, 0.5f, 1.03f};
        for (int where = 0; where < 4; ++where) {
            // Each class collects up to 4096 samples and gives up after 1000000 draws.
            for (int tries = 0; out.samples[where].size() < 4096 && tries < 1000000; ++tries) {
                Atom* a = p.heavyAtomList[pick(random)];
                const Vector3d dir = Vector3d::normalize(Vector3d(unit(random), unit(random), unit(random)));
                const Vector3d surfacePoint = a->myLocalPosition + dir * a->radius;
                // Directions whose surface point lies inside a neighbour are dropped, so every
                // sample sits over an exposed part of its atom.
                if (!exposed(p, *a, surfacePoint))
                    continue;
                Sample sample;
                // The device point lies on the same direction, scaled by the class depth: at
                // radius 1.7, Near puts it 1.649 from the centre and Outside puts it 1.751.
                sample.h = a->myLocalPosition + dir * (a->radius * depth[where]);
                bool res = false;
                sample.atom = p.collisionCheck(sample.h, res);
                // On, Near and Inside keep only points that collisionCheck places in some atom;
                // Outside keeps points both in and out of atoms.
                if (where != Outside && !sample.atom)
                    continue;
                // For an Outside point that hit no atom, the projection, cone and vertex come from
                // the atom it was drawn from.
                Atom* touched = sample.atom ? sample.atom : a;
                sample.scp = touched->constrainPointToSphere(sample.h);
                sample.cone = touched->publishedCones().size() > 0 ? touched->publishedCones()[0] : nullptr;
                if (Cone* c = touched->checkMyCones(sample.h))
                    sample.cone = c;
                if (touched->intersectionPointCount.load() > 0)
                    sample.vertex = touched->intersectionPoints.load()[size_t(random()) %
                                                                size_t(touched->intersectionPointCount.load())];
                if (!sample.atom)
                    sample.atom = a;
                out.samples[where].push_back(sample);
            }
        }
        return out;
    }();
    return s;
}

// Argument 0: cycle through 4096 points spread over the molecule, so that every call finds its atom, cones and
// vertices out of the cache. Argument 1: cycle through 8 points, as a servo loop revisiting one neighbourhood does.
template <class Query>
void run(benchmark::State& state, Where where, Query query)
{
    const std::vector<Sample>& samples = surface().samples[where];
    // Both 4096 and 8 are powers of two, so masking with 4095 or 7 wraps i back to 0 without a
    // division.
    const size_t mask = state.range(0) == 0 ? 4095 : 7;
    size_t i = 0;
    for (auto _ : state) {
        query(samples[i]);
        i = (i + 1) & mask;
    }
    state.SetLabel(state.range(0) == 0 ? "cold" : "warm");
    // Reporting one item per iteration turns the result into query calls per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_collisionCheck(benchmark::State& state, Where where)
{
    const Protein& p = *surface().protein;
    run(state, where, [&](const Sample& s) {
        // The flag collisionCheck fills is thrown away; only the returned atom is kept from being
        // optimised out.
        bool res = false;
        benchmark::DoNotOptimize(p.collisionCheck(s.h, res));
    });
}
BENCHMARK_CAPTURE(BM_collisionCheck, on, On)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_collisionCheck, near, Near)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_collisionCheck, inside, Inside)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_collisionCheck, outside, Outside)->Arg(0)->Arg(1);

void BM_penetrationCheck(benchmark::State& state, Where where)
{
    const Protein& p = *surface().protein;
    run(state, where, [&](const Sample& s) { benchmark::DoNotOptimize(p.penetrationCheck(&s.h, s.atom)); });
}
BENCHMARK_CAPTURE(BM_penetrationCheck, near, Near)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_penetrationCheck, inside, Inside)->Arg(0)->Arg(1);

void BM_constrainPointToSphere(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) { benchmark::DoNotOptimize(s.atom->constrainPointToSphere(s.h)); });
}
BENCHMARK_CAPTURE(BM_constrainPointToSphere, near, Near)->Arg(0)->Arg(1);

void BM_checkMyCones(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) { benchmark::DoNotOptimize(s.atom->checkMyCones(s.h)); });
}
BENCHMARK_CAPTURE(BM_checkMyCones, on, On)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_checkMyCones, near, Near)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_checkMyCones, inside, Inside)->Arg(0)->Arg(1);

void BM_checkMyConesForProjection(benchmark::State& state, Where where)
{
    run(state, where,
        [&](const Sample& s) { benchmark::DoNotOptimize(s.atom->checkMyConesForProjection(s.h, s.scp)); });
}
BENCHMARK_CAPTURE(BM_checkMyConesForProjection, on, On)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_checkMyConesForProjection, near, Near)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_checkMyConesForProjection, inside, Inside)->Arg(0)->Arg(1);

void BM_projectionOutsidePartner(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        // Samples without a cone still count as an iteration, so the rate includes those empty
        // calls.
        if (s.cone) {
            benchmark::DoNotOptimize(s.cone->projectionOutsidePartner(&s.h));
            // The partner cone across the same neighbour is queried as well, so each iteration
            // times both sides.
            benchmark::DoNotOptimize(s.cone->neighbour->projectionOutsidePartner(&s.h));
        }
    });
}
BENCHMARK_CAPTURE(BM_projectionOutsidePartner, near, Near)->Arg(0)->Arg(1);

void BM_checkMyPointsLayer1(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) { benchmark::DoNotOptimize(s.atom->checkMyPointsLayer1(s.scp)); });
}
BENCHMARK_CAPTURE(BM_checkMyPointsLayer1, on, On)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_checkMyPointsLayer1, near, Near)->Arg(0)->Arg(1);

void BM_findConeWithThisNeighbour(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        bool found = false;
        // The id is the list position of the atom across the sample's cone, or -1 when the sample
        // has no cone.
        const int id = s.cone ? s.cone->neighbour->owner->positionInOriginalList : -1;
        benchmark::DoNotOptimize(s.atom->findConeWithThisNeighbour(id, found));
    });
}
BENCHMARK_CAPTURE(BM_findConeWithThisNeighbour, near, Near)->Arg(0)->Arg(1);

void BM_checkConeIntersection(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        if (s.cone)
            benchmark::DoNotOptimize(s.cone->checkConeIntersection(&s.h));
    });
}
BENCHMARK_CAPTURE(BM_checkConeIntersection, near, Near)->Arg(0)->Arg(1);

void BM_reverseCheckConeIntersection(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        if (s.cone)
            benchmark::DoNotOptimize(s.cone->reverseCheckConeIntersection(&s.h));
    });
}
BENCHMARK_CAPTURE(BM_reverseCheckConeIntersection, near, Near)->Arg(0)->Arg(1);

void BM_closestVectorOnCircle(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        if (s.cone)
            benchmark::DoNotOptimize(s.cone->closestVectorOnCircle(&s.h));
    });
}
BENCHMARK_CAPTURE(BM_closestVectorOnCircle, near, Near)->Arg(0)->Arg(1);

void BM_testProximityLayer1(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        // Samples whose atom has no intersection point skip the call but still count as an
        // iteration.
        if (s.vertex)
            benchmark::DoNotOptimize(s.vertex->testProximityLayer1(&s.scp));
    });
}
BENCHMARK_CAPTURE(BM_testProximityLayer1, near, Near)->Arg(0)->Arg(1);

void BM_latestTestProximityLayer2(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        if (s.vertex)
            benchmark::DoNotOptimize(s.vertex->latestTestProximityLayer2(&s.h));
    });
}
BENCHMARK_CAPTURE(BM_latestTestProximityLayer2, near, Near)->Arg(0)->Arg(1);

void BM_latestTestStillInside(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        // The two out-parameters are reset on every call, so no state carries from one sample to
        // the next.
        int second = 0, next = 0;
        if (s.vertex)
            benchmark::DoNotOptimize(s.vertex->latestTestStillInside(&s.h, second, next));
    });
}
BENCHMARK_CAPTURE(BM_latestTestStillInside, near, Near)->Arg(0)->Arg(1);

void BM_testLeavingToClosestPosPlane(benchmark::State& state, Where where)
{
    run(state, where, [&](const Sample& s) {
        int second = 0;
        if (s.vertex)
            benchmark::DoNotOptimize(s.vertex->testLeavingToClosestPosPlane(&s.h, second));
    });
}
BENCHMARK_CAPTURE(BM_testLeavingToClosestPosPlane, near, Near)->Arg(0)->Arg(1);

} // namespace
