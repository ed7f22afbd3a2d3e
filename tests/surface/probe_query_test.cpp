// Probe queries: contact, penetration, projection, cones, nearest vertex and the wedge and leaving tests.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "SurfaceFixtures.h"

namespace {

class TwoSpheres : public testing::Test {
protected:
    void SetUp() override
    {
        // A and B overlap in a circle of radius 13.75 at x = 10; the water is never found.
        protein = makeProtein({{0, 0, 0, 17.0f}, {20, 0, 0, 17.0f}, {0, 60, 0, 17.0f, "O", true}});
        buildSurface(*protein);
        A = protein->myList[0];
        B = protein->myList[1];
        bool found = false;
        cone = A->findConeWithThisNeighbour(1, found);
        ASSERT_NE(cone, nullptr);
    }
    Atom* contact(Vector3d p, bool& res) const { return protein->collisionCheck(p, res); }

    std::unique_ptr<Protein> protein;
    Atom* A = nullptr;
    Atom* B = nullptr;
    Cone* cone = nullptr;
};

TEST_F(TwoSpheres, ContactIsStrictAndPrefersTheLowerFileIndex)
{
    struct Case {
        Vector3d p;
        int atom; // -1: none
    } cases[] = {
        {{-17, 0, 0}, -1},  // on A's surface
        {{-16.9f, 0, 0}, 0},
        {{10, 0, 0}, 0},    // inside both
        {{30, 0, 0}, 1},
        {{0, 60, 0}, -1},   // inside the water
    };
    for (const Case& c : cases) {
        bool res = false;
        Atom* got = contact(c.p, res);
        EXPECT_EQ(got, c.atom < 0 ? nullptr : protein->myList[size_t(c.atom)]) << c.p.x << "," << c.p.y;
        EXPECT_EQ(res, c.atom >= 0);
    }
    // Outside the grid, or in a missing cell near its corner, res keeps what the caller set.
    for (Vector3d p : {Vector3d(1e6f, 0, 0), Vector3d(-1e30f, 0, 0), Vector3d(NAN, 0, 0),
                       Vector3d(protein->gridOrigin[0] + 1, protein->gridOrigin[1] + 1, protein->gridOrigin[2] + 1)}) {
        bool res = true;
        EXPECT_EQ(contact(p, res), nullptr);
        EXPECT_TRUE(res);
    }
}

TEST_F(TwoSpheres, PenetrationCountsOnlyMoreThanThreeAndAHalfUnitsDeep)
{
    const Vector3d exactly(-13.5f, 0, 0), deeper(-13.4f, 0, 0), inB(33.4f, 0, 0), inBShallow(33.6f, 0, 0);
    EXPECT_FALSE(protein->penetrationCheck(&exactly, A));
    EXPECT_TRUE(protein->penetrationCheck(&deeper, A));
    EXPECT_TRUE(protein->penetrationCheck(&inB, A)) << "3.6 deep in an intersecting neighbour";
    EXPECT_FALSE(protein->penetrationCheck(&inBShallow, A));
    EXPECT_FALSE(protein->penetrationCheck(&deeper, nullptr));
    EXPECT_TRUE(A->pointToSphere_LowThreshold(&deeper));
    EXPECT_TRUE(A->pointToSphere_threshold(Vector3d(16.99f, 0, 0)));
    EXPECT_FALSE(A->pointToSphere_threshold(Vector3d(16.9995f, 0, 0)));
}

TEST_F(TwoSpheres, ProjectionMovesInsidePointsRadiallyOntoTheSphere)
{
    const Vector3d p = A->constrainPointToSphere(Vector3d(0, 5, 0));
    EXPECT_NEAR(p.y, 17.0f, 1e-5);
    EXPECT_EQ(p.x, 0.0f);
    const Vector3d q = A->constrainPointToSphere(Vector3d(-3, -4, 0));
    EXPECT_NEAR(q.x, -10.2f, 1e-5);
    EXPECT_NEAR(q.y, -13.6f, 1e-5);
    EXPECT_EQ(A->constrainPointToSphere(Vector3d(0, 30, 0)), Vector3d(0, 30, 0));
    EXPECT_EQ(A->constrainPointToSphere(Vector3d(0, 17, 0)), Vector3d(0, 17, 0));
    EXPECT_EQ(A->constrainPointToSphere(Vector3d(0, 0, 0)), Vector3d(0, 0, 0)) << "no direction at the centre";
}

TEST_F(TwoSpheres, ConeHoldsPointsOnTheApexSideOfItsCircle)
{
    struct Case {
        Vector3d h;
        bool inside, beyond;
    } cases[] = {
        {{5, 1, 0}, true, false},
        {{9.99f, 13, 0}, true, false},
        {{5, 7, 0}, false, false},   // the ray meets the plane outside the circle
        {{10, 1, 0}, false, false},  // on the plane
        {{0, 0, 0}, false, false},   // at the apex
        {{12, 1, 0}, false, true},   // beyond the plane, within the cone's extension
        {{-5, 1, 0}, false, false},  // behind the apex
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cone->checkConeIntersection(&c.h), c.inside) << c.h.x << "," << c.h.y;
        EXPECT_EQ(cone->reverseCheckConeIntersection(&c.h), c.beyond) << c.h.x << "," << c.h.y;
    }
    EXPECT_EQ(A->checkMyCones(Vector3d(5, 1, 0)), cone);
    EXPECT_EQ(A->checkMyCones(Vector3d(-5, 1, 0)), nullptr);
    EXPECT_EQ(B->checkMyCones(Vector3d(15, 1, 0)), cone->neighbour);
}

TEST_F(TwoSpheres, NearestCirclePoint)
{
    const Vector3d onAxis(5, 0, 0), off(3, 4, 0);
    EXPECT_EQ(cone->closestVectorOnCircle(&onAxis), cone->baseCentre);
    const Vector3d p = cone->closestVectorOnCircle(&off);
    EXPECT_NEAR(p.x, 10.0f, 1e-5);
    EXPECT_NEAR(p.y, cone->radius, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-6);
}

// The beyond-the-plane test and the nearest circle point written out from the cone's axis and reverse distance,
// as the queries once read them from stored fields.
bool beyondByAxis(const Cone& cone, const Vector3d& h)
{
    const Vector3d back = cone.axis();
    const Vector3d w = Vector3d::normalize(cone.apex - h);
    const float c = Vector3d::dotProduct(back, w);
    if (!(c > 0.0f))
        return false;
    const Vector3d X = cone.apex + w * float(double(cone.reverseBaseDistance()) / double(c));
    if (!(double(cone.baseCentre.squaredEuclideanDistance(X)) < double(cone.radius) * double(cone.radius)))
        return false;
    return Vector3d::dotProduct(h - cone.baseCentre, back) < 0.0f;
}

Vector3d nearestByAxis(const Cone& cone, const Vector3d& h)
{
    const Vector3d axis = cone.axis();
    const Vector3d q = h - axis * Vector3d::dotProduct(h - cone.baseCentre, axis);
    return cone.baseCentre + Vector3d::normalize(q - cone.baseCentre) * cone.radius;
}

TEST(ProbeQueries, ConeQueriesAnswerAsTheirFormulasOverARealSurface)
{
    // Points around every cone of a real surface, axis-aligned cones among them, and points on the circle's
    // plane and axis, where a sign slip would show.
    auto protein = loadPdb(testPdb("1ubq.pdb"));
    ASSERT_TRUE(protein->isInit());
    buildSurface(*protein);
    std::vector<Cone> extra{Cone(nullptr, nullptr, Vector3d(10, 0, 0), Vector3d(0, 0, 0), 5.0f),
                            Cone(nullptr, nullptr, Vector3d(0, -7, 0), Vector3d(0, 0, 0), 3.0f),
                            Cone(nullptr, nullptr, Vector3d(0, 0, 4), Vector3d(0, 0, -4), 8.0f)};
    std::vector<const Cone*> cones;
    for (const Atom* atom : protein->myList)
        for (const Cone* cone : atom->publishedCones())
            cones.push_back(cone);
    for (const Cone& cone : extra)
        cones.push_back(&cone);
    ASSERT_GT(cones.size(), 1000u);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int beyond = 0;
    for (const Cone* cone : cones) {
        const Vector3d mid = cone->baseCentre + (cone->baseCentre - cone->apex) * 0.25f;
        std::vector<Vector3d> points{cone->baseCentre, cone->apex, mid, cone->apex * 2.0f - cone->baseCentre};
        for (int i = 0; i < 8; ++i)
            points.push_back(mid + Vector3d(unit(random), unit(random), unit(random)) * (2.0f * cone->radius));
        for (const Vector3d& h : points) {
            const bool b = cone->reverseCheckConeIntersection(&h);
            ASSERT_EQ(b, beyondByAxis(*cone, h)) << h.x << "," << h.y << "," << h.z;
            beyond += b;
            const Vector3d p = cone->closestVectorOnCircle(&h), q = nearestByAxis(*cone, h);
            // Equal as numbers: a zero may differ in sign, and both NaN where the point is on the axis.
            ASSERT_TRUE((p.x == q.x || (std::isnan(p.x) && std::isnan(q.x))) &&
                        (p.y == q.y || (std::isnan(p.y) && std::isnan(q.y))) &&
                        (p.z == q.z || (std::isnan(p.z) && std::isnan(q.z))))
                << h.x << "," << h.y << "," << h.z;
        }
    }
    EXPECT_GT(beyond, 100);
}

// A vertex whose three planes are the coordinate planes through it, with inner sides toward -x, -y, -z.
struct AxisVertex : IntersectionPoint {
    explicit AxisVertex(Vector3d at = Vector3d(), int id1 = 1, int id2 = 2, int id3 = 3)
        : IntersectionPoint(at, id1, id2, id3, Vector3d(), Vector3d(), Vector3d())
    {
        planeNormal1 = Vector3d(1, 0, 0);
        planeNormal2 = Vector3d(0, 1, 0);
        planeNormal3 = Vector3d(0, 0, 1);
    }
};

TEST(VertexQueries, WedgeIsStrict)
{
    AxisVertex v;
    const Vector3d inside(-1, -1, -1), onPlane(0, -1, -1), outside(1, -1, -1);
    EXPECT_TRUE(v.testLayer2ProxWithoutLoop(&inside));
    EXPECT_FALSE(v.testLayer2ProxWithoutLoop(&onPlane));
    EXPECT_FALSE(v.latestTestProximityLayer2(&outside));
    AxisVertex shifted(Vector3d(2, 0, 0), 1, 4, 5);
    v.addExtraPoint(&shifted);
    EXPECT_TRUE(v.latestTestProximityLayer2(&outside)) << "inside the extra point's wedge";
    EXPECT_FLOAT_EQ(v.testProximityLayer1(&outside), 3.0f);
}

TEST(VertexQueries, FarthestPlanePicksTheEdge)
{
    AxisVertex v;
    struct Case {
        Vector3d h;
        float result;
        int second, next;
    } cases[] = {
        {{-1, -1, -1}, 0.0f, -1, -2},
        {{2, 1, 0}, 2.0f, 1, 2},   // plane 1: atoms 1 and 2
        {{1, 2, 0}, 2.0f, 3, 2},   // plane 2
        {{0, 1, 2}, 2.0f, 1, 3},   // plane 3
        {{1, 1, 0}, -2147483648.0f, -1, -2}, // planes 1 and 2 tie
        {{1, 0, 1}, 1.0f, 1, 3},   // planes 1 and 3 tie above 2: plane 3
    };
    for (const Case& c : cases) {
        int second = 99, next = 99;
        EXPECT_EQ(v.latestTestStillInside(&c.h, second, next), c.result) << c.h.x << c.h.y << c.h.z;
        EXPECT_EQ(second, c.second) << c.h.x << c.h.y << c.h.z;
        EXPECT_EQ(next, c.next) << c.h.x << c.h.y << c.h.z;
    }
}

TEST(VertexQueries, LeavingWithoutExtraPoints)
{
    AxisVertex v;
    struct Case {
        Vector3d h;
        int id, second; // second 99: left unwritten
    } cases[] = {
        {{-1, -1, -1}, -2, 99},
        {{2, 1, 0}, 1, 2},
        {{1, 2, 0}, 3, 2},
        {{0, 1, 2}, 1, 3},
        {{1, 1, 0}, -50, 99},   // planes 1 and 2 tie
        {{0, 1, 1}, -50, 99},   // planes 2 and 3 tie
        {{0, 0, 0}, -50, 99},   // at the vertex
        {{1, 0, 1}, 1, 3},      // planes 1 and 3 tie: plane 3
    };
    for (const Case& c : cases) {
        int second = 99;
        EXPECT_EQ(v.testLeavingToClosestPosPlane(&c.h, second), c.id) << c.h.x << c.h.y << c.h.z;
        EXPECT_EQ(second, c.second) << c.h.x << c.h.y << c.h.z;
    }
}

TEST(VertexQueries, LeavingPrefersAShallowExtraPointEdge)
{
    AxisVertex v(Vector3d(), 1, 2, 3);
    AxisVertex extra(Vector3d(0.5f, 0, 0), 1, 7, 8);
    v.addExtraPoint(&extra);
    int second = 99;
    // Own plane 1 crossed by 1.5, the extra point's by 1.0: its pair, reported as (newID, secondID).
    const Vector3d h(1.5f, -1, -1);
    EXPECT_EQ(v.testLeavingToClosestPosPlane(&h, second), 7);
    EXPECT_EQ(second, 1);
    // Inside the extra point's wedge: stay on the vertex.
    const Vector3d inExtra(0.2f, -1, -1);
    EXPECT_EQ(v.testLeavingToClosestPosPlane(&inExtra, second), -2);
    // Own plane crossed by more than 2 and the extra point's by more than 2 as well: nowhere to go.
    const Vector3d far(4, -1, -1);
    EXPECT_EQ(v.testLeavingToClosestPosPlane(&far, second), -1);
    EXPECT_EQ(second, -1);
    // The offered whole-set form: the farthest plane over the vertex and its extra points.
    int farthest = 99;
    EXPECT_EQ(v.latestTestStillInside(&h, farthest), 1);
    EXPECT_EQ(farthest, 2);
}

TEST(VertexQueries, NearestVertexWithinAThirdOfAUnit)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}});
    Atom& a = *protein->myList[0];
    EXPECT_EQ(a.checkMyPointsLayer1(Vector3d()), nullptr) << "no vertices";
    const Vector3d at[] = {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        a.appendIntersectionPoint(new IntersectionPoint(at[i], 0, i + 1, i + 2, Vector3d(), Vector3d(), Vector3d()));
    }
    EXPECT_EQ(a.checkMyPointsLayer1(Vector3d(0.34f, 0, 0)), a.intersectionPoints.load()[1]) << "first of equal minima";
    EXPECT_EQ(a.checkMyPointsLayer1(Vector3d(0.9f, 0, 0)), a.intersectionPoints.load()[0]);
    EXPECT_EQ(a.checkMyPointsLayer1(Vector3d(0.3500001f, 0, 0)), nullptr);
    EXPECT_EQ(a.checkMyPointsLayer1(Vector3d(0, 0.5f, 0)), nullptr);
}

TEST(ProbeQueries, NoNaNReachesAResultOnDegenerateInput)
{
    // Duplicate atoms, alternate locations and nested spheres, then random probe points over the whole grid.
    auto protein = loadPdb(testPdb("disorder-and-models.pdb"));
    ASSERT_TRUE(protein->isInit());
    buildSurface(*protein);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> ux(protein->gridOrigin[0], protein->gridMax[0]);
    std::uniform_real_distribution<float> uy(protein->gridOrigin[1], protein->gridMax[1]);
    std::uniform_real_distribution<float> uz(protein->gridOrigin[2], protein->gridMax[2]);
    int contacts = 0, cones = 0, vertices = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3d h(ux(random), uy(random), uz(random));
        bool res = false;
        Atom* atom = protein->collisionCheck(h, res);
        if (!atom)
            continue;
        ++contacts;
        const Vector3d scp = atom->constrainPointToSphere(h);
        ASSERT_TRUE(isFinite(scp));
        if (Cone* c = atom->checkMyCones(h)) {
            ++cones;
            ASSERT_TRUE(isFinite(c->closestVectorOnCircle(&h)));
        }
        if (IntersectionPoint* v = atom->checkMyPointsLayer1(scp + (scp - atom->myLocalPosition) * 0.01f)) {
            ++vertices;
            ASSERT_TRUE(isFinite(v->coord));
            int second = -7;
            const int id = v->testLeavingToClosestPosPlane(&h, second);
            EXPECT_TRUE(id == -2 || id == -50 || id == -1 || (id >= 0 && id < protein->GetMyListSize())) << id;
        }
    }
    EXPECT_GT(contacts, 100);
    EXPECT_GT(cones, 10);
}

} // namespace
