// The probe queries of the servo tick allocate nothing: counted through the global allocation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

#include "SurfaceFixtures.h"

// The replacements below pair malloc with free; GCC, inlining them, takes free for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// Thread-local, so only allocations made on the thread that set the flag are counted; allocations
// on any other thread go uncounted.
thread_local bool counting = false;
thread_local long allocations = 0;
} // namespace

// Replaces the global operator new for the whole test binary, so every allocation passes through
// this counter while counting is on. A zero-byte request asks malloc for 1 byte so a non-null
// pointer still comes back, and a failed malloc throws std::bad_alloc as operator new must.
void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both delete forms release with free, matching the malloc in operator new above; mixing in the
// library's default delete here would pair it with the wrong allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Scoped counter: the constructor zeroes the count before switching counting on, so a count covers
// only what was allocated while the object lived, and the destructor switches it off again.
class Counting {
public:
    Counting()
    {
        allocations = 0;
        counting = true;
    }
    ~Counting() { counting = false; }
    long count() const { return allocations; }
};

// Checks that the replacement operator new is in effect: the vector object and its buffer for 3
// ints are two separate allocations, so the count must reach at least 2.
TEST(QueryAllocations, CounterSeesAnAllocation)
{
    long seen = 0;
    {
        Counting c;
        std::vector<int>* v = new std::vector<int>(3);
        delete v;
        // Read while c is still alive, before its destructor stops counting.
        seen = c.count();
    }
    EXPECT_GE(seen, 2);
}

TEST(QueryAllocations, EveryProbeQueryAllocatesNothing)
{
    auto protein = loadPdb(testPdb("1ubq.pdb"));
    ASSERT_TRUE(protein->isInit());
    buildSurface(*protein);
    // Points on, near and inside the surface around every heavy atom.
    std::vector<Vector3d> points;
    // A fixed seed gives the same points on every run; the points vector is filled before counting
    // starts, so its growth is never counted.
    std::mt19937 random(9);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Each heavy atom gets three points along one random direction, at 0.5, 1.0 and 1.05 times its
    // radius: inside, on and just outside its sphere.
    for (const Atom* a : protein->heavyAtomList)
        for (float scale : {0.5f, 1.0f, 1.05f})
            points.push_back(a->myLocalPosition +
                             Vector3d::normalize(Vector3d(unit(random), unit(random), unit(random))) * (a->radius * scale));
    int contacts = 0, cones = 0, vertices = 0;
    long used = 0;
    {
        Counting c;
        for (const Vector3d& h : points) {
            bool res = false;
            Atom* atom = protein->collisionCheck(h, res);
            protein->collisionCheck_Threshold(h, res);
            // A point that touches no atom has no atom to run the per-atom, cone and vertex
            // queries on.
            if (!atom)
                continue;
            ++contacts;
            protein->penetrationCheck(&h, atom);
            atom->pointToSphere(h);
            atom->pointToSphere_threshold(h);
            atom->pointToSphere_LowThreshold(&h);
            const Vector3d scp = atom->constrainPointToSphere(h);
            if (Cone* cone = atom->checkMyConesForProjection(h, scp))
                cone->projectionOutsidePartner(&h), cone->onPartnerSide(&h);
            if (Cone* cone = atom->checkMyCones(h)) {
                ++cones;
                cone->closestVectorOnCircle(&h);
                cone->reverseCheckConeIntersection(&h);
                double d;
                cone->checkConeToAtom(atom, d);
                bool found = false;
                atom->findConeWithThisNeighbour(cone->neighbour->owner->positionInOriginalList, found);
            }
            for (int i = 0; i < atom->intersectionPointCount.load(); ++i) {
                IntersectionPoint* v = atom->intersectionPoints.load()[i];
                ++vertices;
                int second = -1, next = -1;
                atom->checkMyPointsLayer1(scp);
                v->testProximityLayer1(&h);
                v->testLayer2ProxWithoutLoop(&h);
                v->latestTestProximityLayer2(&h);
                v->latestTestStillInside(&h, second, next);
                v->latestTestStillInside(&h, second);
                v->testLeavingToClosestPosPlane(&h, second);
            }
        }
        used = c.count();
    }
    EXPECT_EQ(used, 0);
    // These lower bounds show the queries really ran on many atoms, cones and vertices, so a count
    // of zero is not met trivially.
    EXPECT_GT(contacts, 500);
    EXPECT_GT(cones, 100);
    EXPECT_GT(vertices, 100);
}

} // namespace
