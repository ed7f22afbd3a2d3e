// Surface vertices: triple points, their burial filter, plane orientation, coincident links and full lists.
#include <gtest/gtest.h>

#include <cmath>

#include "SurfaceFixtures.h"

namespace {

// Three spheres of radius 17 with centres in the z = 0 plane, pairwise 20, 19.7 and 19.7 apart,
// all under 34, so every pair overlaps and the triple meets in two points mirrored across that
// plane.
const std::vector<SphereSpec> kTriple = {{0, 0, 0, 17.0f}, {20, 0, 0, 17.0f}, {10, 17, 0, 17.0f}};

// Mean of the first n centres; n must be at least 1, since the sum is divided by n.
Vector3d centroidOf(const Protein& p, int n)
{
    Vector3d c;
    for (int i = 0; i < n; ++i)
        c = c + p.myList[size_t(i)]->myLocalPosition;
    return c / float(n);
}

TEST(Vertices, ThreeSpheresGiveTwoMirrorVerticesOnEachAtom)
{
    auto protein = makeProtein(kTriple);
    buildSurface(*protein);
    for (int owner = 0; owner < 3; ++owner) {
        const Atom& A = *protein->myList[size_t(owner)];
        ASSERT_EQ(A.intersectionPointCount.load(), 2) << owner;
        const IntersectionPoint& p = *A.intersectionPoints.load()[0];
        const IntersectionPoint& q = *A.intersectionPoints.load()[1];
        EXPECT_EQ(p.ID1, owner);
        EXPECT_TRUE(p.doIExist(0, 1, 2));
        EXPECT_NEAR(p.coord.x, q.coord.x, 1e-4);
        EXPECT_NEAR(p.coord.y, q.coord.y, 1e-4);
        // The centres lie at z = 0, so the two vertices differ only in the sign of z, and the
        // check that |z| > 1 keeps them from being one point.
        EXPECT_NEAR(p.coord.z, -q.coord.z, 1e-4);
        EXPECT_GT(std::fabs(p.coord.z), 1.0f);
        for (const IntersectionPoint* v : {&p, &q}) {
            for (const Atom* atom : protein->myList)
                EXPECT_NEAR(v->coord.euclideanDistance(atom->myLocalPosition), 17.0f, 1e-3);
            for (const Vector3d* n : {&v->planeNormal1, &v->planeNormal2, &v->planeNormal3})
                EXPECT_NEAR(n->size(), 1.0f, 1e-5);
            // Pressed in from the vertex toward the centres, the device point lies in the vertex's wedge, where
            // the proxy stays on the vertex; pulled out the other way, it does not.
            const Vector3d inward = Vector3d::normalize(centroidOf(*protein, 3) - v->coord);
            // A step of 0.2 units, in toward the centroid and out away from it.
            const Vector3d pressed = v->coord + inward * 0.2f, pulled = v->coord - inward * 0.2f;
            EXPECT_TRUE(v->latestTestProximityLayer2(&pressed)) << owner;
            EXPECT_FALSE(v->latestTestProximityLayer2(&pulled)) << owner;
            EXPECT_FALSE(v->testLayer2ProxWithoutLoop(&v->coord)) << "a point on the planes is not inside";
        }
    }
}

// With radius 10 and centres 8 and 16 apart, every pair overlaps, so each atom has 2 intersecting
// atoms; all intersection circles are perpendicular to the x axis, so no point lies on all three
// spheres.
TEST(Vertices, CoaxialCirclesGiveNoVertex)
{
    // Centres on one line: every pair intersects but the circles are coaxial, nested or apart.
    auto protein = makeProtein({{0, 0, 0, 10.0f}, {8, 0, 0, 10.0f}, {16, 0, 0, 10.0f}});
    buildSurface(*protein);
    for (const Atom* atom : protein->myList) {
        EXPECT_EQ(atom->intersectingAtomCount.load(), 2);
        EXPECT_EQ(atom->intersectionPointCount.load(), 0);
    }
}

// A radius-5 sphere is placed outward from the upper vertex P with its centre 5 − depth away, so P
// lies depth units inside it. At 0.01 each owner keeps only the lower vertex of its triple; at
// 0.0005, inside the tolerance, it keeps both.
TEST(Vertices, FourthSphereBuriesAVertexOnlyDeeperThanTheTolerance)
{
    auto plain = makeProtein(kTriple);
    buildSurface(*plain);
    const IntersectionPoint& top = *plain->myList[0]->intersectionPoints.load()[1];
    const Vector3d P = top.coord;
    const Vector3d out = Vector3d::normalize(P - centroidOf(*plain, 3));
    struct Case {
        float depth;
        int expected;
    } cases[] = {{0.01f, 1}, {0.0005f, 2}};
    for (const Case& c : cases) {
        std::vector<SphereSpec> spheres = kTriple;
        const float rD = 5.0f;
        const Vector3d centre = P + out * (rD - c.depth);
        spheres.push_back({centre.x, centre.y, centre.z, rD});
        auto protein = makeProtein(spheres);
        buildSurface(*protein);
        for (int owner = 0; owner < 3; ++owner) {
            const Atom& atom = *protein->myList[size_t(owner)];
            // The owner's two partners in the triple: owner 0 gives 1, 2; owner 1 gives 2, 0;
            // owner 2 gives 0, 1.
            int j = (owner + 1) % 3, k = (owner + 2) % 3;
            EXPECT_EQ(verticesOfTriple(atom, j, k), c.expected) << "depth " << c.depth << " owner " << owner;
        }
    }
}

// For a unit right triangle in z = 0, the scaled volume works out as the height dz. Per these
// cases: |dz| ≤ 0.5 gives 0, 0.6 gives −1 and −0.6 gives +1 (the sign runs opposite to dz), and
// NaN gives 0.
TEST(Vertices, VolumeSignHasADeadBandOfHalfAUnit)
{
    const Vector3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        float dz;
        int sign;
    } cases[] = {{0.4f, 0}, {-0.4f, 0}, {0.5f, 0}, {0.6f, -1}, {-0.6f, 1}, {NAN, 0}};
    for (const Case& k : cases) {
        const Vector3d d(0, 0, k.dz);
        EXPECT_EQ(IntersectionPoint::VolumeSign(&a, &b, &c, &d), k.sign) << k.dz;
    }
}

// The expected normals are rebuilt from the same vector expressions; the vertex above the abc
// plane (z = 1) gets them negated, while below it (z = −1) or barely above it (0.004) they stay as
// computed.
TEST(Vertices, PlanesFlipOnlyForAClearlyNegativeVolume)
{
    const Vector3d a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
    struct Case {
        float z;
        bool flipped;
    } cases[] = {{1.0f, true}, {-1.0f, false}, {0.004f, false}};
    for (const Case& k : cases) {
        IntersectionPoint v(Vector3d(3, 3, k.z), 0, 1, 2, a, b, c);
        v.calculatePlanes();
        Vector3d raw = Vector3d::normalize((a - b) * (v.coord - a));
        if (k.flipped)
            raw = -raw;
        EXPECT_EQ(v.planeNormal1, raw) << k.z;
        Vector3d raw3 = Vector3d::normalize((c - a) * (v.coord - c));
        EXPECT_EQ(v.planeNormal3, k.flipped ? -raw3 : raw3) << k.z;
    }
}

// Extra points of a vertex hold 20. A point whose three IDs match the vertex's own or a stored
// point's in any order is skipped without a stop, even when full: (2, 0, 1) matches (0, 1, 2), and
// (53, 13, 0) matches others[3]'s (0, 13, 53). Only the 21st distinct triple stops with
// ExtraPoints, and the count stays 20.
TEST(Vertices, ExtraPointsHoldTwentyAndIgnoreKnownTriples)
{
    RecordStops stops;
    IntersectionPoint v(Vector3d(), 0, 1, 2, Vector3d(), Vector3d(), Vector3d());
    std::vector<std::unique_ptr<IntersectionPoint>> others;
    for (int i = 0; i < 22; ++i)
        others.push_back(std::make_unique<IntersectionPoint>(Vector3d(), 0, 10 + i, 50 + i, Vector3d(), Vector3d(),
                                                             Vector3d()));
    IntersectionPoint sameTriple(Vector3d(), 2, 0, 1, Vector3d(), Vector3d(), Vector3d());
    v.addExtraPoint(&sameTriple);
    EXPECT_EQ(v.extraPointCount.load(), 0) << "its own triple, in another order";
    for (int i = 0; i < 20; ++i)
        v.addExtraPoint(others[size_t(i)].get());
    EXPECT_EQ(v.extraPointCount.load(), 20);
    v.addExtraPoint(others[3].get());
    IntersectionPoint known(Vector3d(), 53, 13, 0, Vector3d(), Vector3d(), Vector3d());
    v.addExtraPoint(&known);
    EXPECT_EQ(stops.stop.count.load(), 0) << "known triples are ignored even when full";
    v.addExtraPoint(others[20].get());
    EXPECT_TRUE(stops.stop.stopped(CapacityError::ExtraPoints));
    EXPECT_EQ(v.extraPointCount.load(), 20);
    EXPECT_TRUE(v.checkForExtraPointExistance(others[19].get()));
    EXPECT_FALSE(v.checkForExtraPointExistance(others[21].get()));
}

TEST(Vertices, CoincidencePassLinksCloseVerticesBothWays)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}});
    Atom& A = *protein->myList[0];
    // Vertices 0 and 1 are 0.0099 apart (squared 0.000098, under 0.0001), so they link both ways;
    // vertex 2 is 0.0101 from vertex 0 (squared 0.000102) and about 0.014 from vertex 1, so it
    // stays unlinked.
    const Vector3d positions[] = {{5, 5, 5}, {5.0099f, 5, 5}, {5, 5.0101f, 5}, {9, 9, 9}};
    for (int i = 0; i < 4; ++i) {
        A.appendIntersectionPoint(
            new IntersectionPoint(positions[i], 0, 1 + i, 10 + i, Vector3d(), Vector3d(), Vector3d()));
    }
    A.calculateSecondPassIntersections(protein->theListPtr, protein->globalPointList);
    EXPECT_EQ(A.intersectionPoints.load()[0]->extraPointCount.load(), 1);
    EXPECT_EQ(A.intersectionPoints.load()[0]->extraPoints[0], A.intersectionPoints.load()[1]);
    EXPECT_EQ(A.intersectionPoints.load()[1]->extraPoints[0], A.intersectionPoints.load()[0]);
    EXPECT_EQ(A.intersectionPoints.load()[2]->extraPointCount.load(), 0) << "0.0101 apart: squared 0.000102";
    EXPECT_EQ(A.intersectionPoints.load()[3]->extraPointCount.load(), 0);
    EXPECT_TRUE(A.checkPointExistence(Vector3d(5.0009f, 5, 5)));
    EXPECT_FALSE(A.checkPointExistence(Vector3d(5.0011f, 4.0f, 5)));
    // This probe is 0.005 from the fourth vertex, so checkForSimilarPoints links the two to each
    // other.
    IntersectionPoint probe(Vector3d(9.005f, 9, 9), 7, 8, 9, Vector3d(), Vector3d(), Vector3d());
    EXPECT_TRUE(A.checkForPointProx(&probe));
    A.checkForSimilarPoints(&probe);
    EXPECT_EQ(probe.extraPointCount.load(), 1);
    EXPECT_EQ(A.intersectionPoints.load()[3]->extraPointCount.load(), 1);
    EXPECT_EQ(A.intersectionPoints.load()[3]->extraPoints[0], &probe);
}

// The three atoms of kTriple with their lists and cones, the owner's vertex list already holding `held` entries.
void fillAndRunVertexPass(Protein& protein, int held)
{
    Atom** atoms = protein.theListPtr;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            atoms[i]->addToMyIntersections(j);
            atoms[j]->addToMyIntersections(i);
            atoms[i]->calculateCone(atoms[j], atoms);
        }
    Atom& A = *atoms[0];
    for (int i = 0; i < held; ++i)
        A.appendIntersectionPoint(
            new IntersectionPoint(Vector3d(900, 900, 900), -1, -1, -1, Vector3d(), Vector3d(), Vector3d()));
    A.calculateNewIntersections(atoms, protein.globalPointList);
}

// The list holds 199. With 198 held, the first new vertex fits and the second stops with
// SecondVertex; with 199 held, the first already stops with FirstVertex. Both end at 199, and with
// 197 held both vertices fit without a stop.
TEST(Vertices, FullVertexListStopsWithTheCandidatesError)
{
    struct Case {
        int held;
        CapacityError first;
        int stored;
    } cases[] = {{198, CapacityError::SecondVertex, 199}, {199, CapacityError::FirstVertex, 199}};
    for (const Case& c : cases) {
        RecordStops stops;
        auto protein = makeProtein(kTriple);
        fillAndRunVertexPass(*protein, c.held);
        EXPECT_TRUE(stops.stop.stopped(c.first)) << c.held;
        EXPECT_EQ(protein->myList[0]->intersectionPointCount.load(), c.stored);
    }
    RecordStops stops;
    auto protein = makeProtein(kTriple);
    fillAndRunVertexPass(*protein, 197);
    EXPECT_EQ(stops.stop.count.load(), 0);
    EXPECT_EQ(protein->myList[0]->intersectionPointCount.load(), 199);
}

// The neighbour IDs are a parallel array: entry i names the owner of cone i's neighbour, in the
// published cone order, and there are exactly as many as amountOfCones.
TEST(Vertices, ConeNeighbourIdsFollowTheConeList)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}, {20, 0, 0, 17.0f}, {10, 17, 0, 17.0f}, {10, 5, 15, 17.0f}});
    buildSurface(*protein);
    for (const Atom* atom : protein->myList) {
        int i = 0;
        for (const Cone* cone : atom->publishedCones())
            EXPECT_EQ(atom->coneNeighbourIDs[i++], cone->neighbour->owner->positionInOriginalList);
        EXPECT_EQ(i, atom->amountOfCones.load());
    }
}

// After blanketRemove, A has no cones, intersecting atoms or vertices, and B's lookup of a cone
// toward atom 0 returns null; resetAtomLists then leaves every atom's cone array null.
TEST(Vertices, RemovingEverythingLeavesEmptyListsAndNoDanglingPartner)
{
    auto protein = makeProtein(kTriple);
    buildSurface(*protein);
    Atom& A = *protein->myList[0];
    A.blanketRemove();
    EXPECT_EQ(A.amountOfCones.load(), 0);
    EXPECT_EQ(A.coneArray.load(), nullptr);
    EXPECT_EQ(A.intersectingAtomCount.load(), 0);
    EXPECT_EQ(A.intersectionPointCount.load(), 0);
    bool found = false;
    const Cone* partner = protein->myList[1]->findConeWithThisNeighbour(0, found);
    EXPECT_EQ(partner, nullptr) << "B's cone toward A no longer names a partner";
    protein->resetAtomLists();
    for (const Atom* atom : protein->myList)
        EXPECT_EQ(atom->coneArray.load(), nullptr);
}

} // namespace
