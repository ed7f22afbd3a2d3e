// Sphere intersections and cone pairs: the strict test, the circle, pairing, burial and degenerate pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SurfaceFixtures.h"

namespace {

TEST(Intersections, StrictTestRejectsTouchingSpheres)
{
    // Atom 0 has radius 10 at the origin, so the sphere at x = 25 with radius 15 only touches it
    // (10 + 15 = 25) and must be rejected, while the one at 24.99 overlaps by 0.01 and is
    // accepted.
    auto protein = makeProtein({{0, 0, 0, 10.0f}, {25, 0, 0, 15.0f}, {24.99f, 0, 0, 15.0f}});
    const Atom& a = *protein->myList[0];
    EXPECT_FALSE(a.sphereToSphereIntersection(&protein->myList[1]->myLocalPosition, 15.0f));
    EXPECT_TRUE(a.sphereToSphereIntersection(protein->myList[2]->myLocalPosition, 15.0f));
    // The four-argument form gets centres 5 apart (a 3-4-5 triangle): radii 2 and 3 just touch and
    // give no intersection, and only 3.01 gives one.
    const Vector3d p(0, 0, 0), q(0, 3, 4);
    EXPECT_FALSE(a.sphereToSphereIntersection(&p, 2.0f, &q, 3.0f));
    EXPECT_TRUE(a.sphereToSphereIntersection(p, 2.0f, q, 3.01f));
}

TEST(Intersections, EqualSpheresMeetInAPairedCircleAtTheMidpoint)
{
    // With r = 17 and d = 20 the circle lies at x = 10 with radius sqrt(289 − 100) = sqrt(189),
    // about 13.75: the values checked below.
    const float r = 17.0f, d = 20.0f;
    auto protein = makeProtein({{0, 0, 0, r}, {d, 0, 0, r}});
    buildSurface(*protein);
    Atom& A = *protein->myList[0];
    Atom& B = *protein->myList[1];
    ASSERT_EQ(A.intersectingAtomCount.load(), 1);
    EXPECT_EQ(A.intersectingAtoms.load()[0], 1);
    EXPECT_EQ(B.intersectingAtoms.load()[0], 0);
    // Each atom holds exactly one cone for the pair, and the two cones point at each other through
    // neighbour.
    ASSERT_EQ(coneCount(A), 1);
    ASSERT_EQ(coneCount(B), 1);
    bool found = false;
    Cone* c1 = A.findConeWithThisNeighbour(1, found);
    ASSERT_TRUE(found);
    Cone* c2 = B.findConeWithThisNeighbour(0, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(c1->neighbour, c2);
    EXPECT_EQ(c2->neighbour, c1);
    EXPECT_EQ(c1->owner, &A);
    // Both sides are expected to hold the same circle, so centre and radius are compared exactly
    // and not just within a tolerance.
    EXPECT_EQ(c1->baseCentre, c2->baseCentre);
    EXPECT_NEAR(c1->baseCentre.x, d / 2, 1e-5);
    EXPECT_NEAR(c1->radius, std::sqrt(r * r - d * d / 4), 1e-5);
    EXPECT_EQ(c1->radius, c2->radius);
    // A sits at the origin and the circle at x = 10, so A's axis is −x and apexToBase is +x; the
    // base lies d/2 = 10 ahead along apexToBase and −10 along its reverse.
    EXPECT_NEAR(c1->axis().x, -1.0f, 1e-6) << "axis points from the circle to the owner";
    EXPECT_NEAR(c2->axis().x, 1.0f, 1e-6);
    EXPECT_NEAR(c1->apexToBase.x, 1.0f, 1e-6);
    EXPECT_NEAR(c1->baseDistance(), d / 2, 1e-5);
    EXPECT_NEAR(c1->reverseBaseDistance(), -d / 2, 1e-5);
    EXPECT_EQ(c1->apex, A.myLocalPosition);
    EXPECT_EQ(A.findConeCentreWithThisNeighbour(1, found), c1->baseCentre);
    // checkConesExistence is asked about a neighbour's index: 1 has a cone, and 0, A's own index,
    // has none.
    EXPECT_TRUE(A.checkConesExistence(1));
    EXPECT_FALSE(A.checkConesExistence(0));
    // An unknown neighbour returns the fixed vector (−6, −6, −6) and clears found, so a caller
    // must test found rather than the point.
    EXPECT_EQ(A.findConeCentreWithThisNeighbour(7, found), Vector3d(-6, -6, -6));
    EXPECT_FALSE(found);
}

// The fields a cone works out when read are, to the bit, what the constructor's formulas give: the sign of a
// zero component included.
TEST(Intersections, WorkedOutConeFieldsAreTheFormulasToTheBit)
{
    // Comparison is on raw bits, so that −0.0 and 0.0 differ and a NaN equals an identical NaN,
    // neither of which == on floats gives; it reads the vector's first 12 bytes as its three
    // components.
    auto bits = [](const Vector3d& v) {
        uint32_t b[3];
        std::memcpy(b, &v, sizeof b);
        return std::vector<uint32_t>(b, b + 3);
    };
    auto bitsOf = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    const struct {
        Vector3d apex, base;
        const char* what;
    } cases[] = {
        {{1.25f, -3.5f, 7.125f}, {4.0f, 2.0f, -1.0f}, "general"},
        {{0, 0, 0}, {10, 0, 0}, "along x: two zero components"},
        {{3, 5, 0}, {3, -2, 0}, "along y"},
        {{-0.0f, 2, 1}, {0.0f, 2, -4}, "differences of signed zeros"},
        {{2, 2, 2}, {2, 2, 2}, "apex on the circle's centre: a zero vector"},
        {{1e-30f, 0, 0}, {0, 0, 0}, "tiny"},
    };
    Atom owner(Vector3d(), Vector3d(), "", 1.0f, 0, "C", "1", "ALA", "A");
    for (const auto& c : cases) {
        owner.myLocalPosition = c.apex;
        // Arguments run owner, neighbour, base centre, apex, radius.
        const Cone cone(&owner, nullptr, c.base, c.apex, 2.0f);
        EXPECT_EQ(bits(cone.axis()), bits(Vector3d::normalize(c.apex - c.base))) << c.what;
        EXPECT_EQ(bits(cone.apexToBase), bits(Vector3d::normalize(c.base - c.apex))) << c.what;
        const Vector3d t = cone.apexToBase, back = -t;
        // The expected distance widens each dot product to double before subtracting and rounds
        // once to float, so the cone must round in the same order to match bit for bit.
        EXPECT_EQ(bitsOf(cone.baseDistance()),
                  bitsOf(float(double(Vector3d::dotProduct(t, c.base)) - double(Vector3d::dotProduct(t, c.apex)))))
            << c.what;
        EXPECT_EQ(bitsOf(cone.reverseBaseDistance()),
                  bitsOf(float(double(Vector3d::dotProduct(back, c.base)) -
                               double(Vector3d::dotProduct(back, c.apex)))))
            << c.what;
    }
}

TEST(Intersections, PairWithoutARealCircleGetsNoCone)
{
    // Atom 0 has radius 17; the second sphere shares its centre, lies fully inside (3 + 8 = 11 <
    // 17), or touches from inside (5 + 12 = 17), so no circle of positive radius exists.
    struct Case {
        const char* what;
        SphereSpec second;
    } cases[] = {
        {"coincident, equal", {0, 0, 0, 17.0f}},
        {"coincident, unequal", {0, 0, 0, 12.0f}},
        {"inside", {3, 0, 0, 8.0f}},
        {"internally tangent", {5, 0, 0, 12.0f}},
    };
    for (const Case& c : cases) {
        // A third sphere makes vertices possible with both atoms of the pair.
        auto protein = makeProtein({{0, 0, 0, 17.0f}, c.second, {20, 5, 0, 15.0f}});
        buildSurface(*protein);
        const Atom& A = *protein->myList[0];
        // The pair still counts as intersecting in both lists; only the cones are withheld.
        EXPECT_TRUE(A.checkMyIntersections(1)) << c.what;
        EXPECT_TRUE(protein->myList[1]->checkMyIntersections(0)) << c.what;
        EXPECT_FALSE(A.checkConesExistence(1)) << c.what;
        EXPECT_FALSE(protein->myList[1]->checkConesExistence(0)) << c.what;
        for (const Atom* atom : protein->myList) {
            for (const Cone* cone : atom->publishedCones()) {
                // Any cones the third sphere does produce must be finite with a positive radius,
                // so no NaN or zero radius from the degenerate pair reaches them.
                EXPECT_TRUE(isFinite(cone->baseCentre) && std::isfinite(cone->radius)) << c.what;
                EXPECT_GT(cone->radius, 0.0f) << c.what;
            }
            for (int i = 0; i < atom->intersectionPointCount.load(); ++i) {
                const IntersectionPoint& p = *atom->intersectionPoints.load()[i];
                EXPECT_TRUE(isFinite(p.coord) && isFinite(p.planeNormal1) && isFinite(p.planeNormal2) &&
                            isFinite(p.planeNormal3))
                    << c.what;
                EXPECT_FALSE(p.doIExist(0, 1, 2)) << c.what << ": a vertex of a pair without a circle";
            }
        }
    }
}

TEST(Intersections, PairIsDroppedOnlyWhenBothConesAreBuried)
{
    // A and B meet in a circle of radius 11.2 in the plane x = 0, and X, already in A's list, holds that whole
    // circle. Centred in the plane X buries both cones; moved off it, only A's.
    auto build = [](float xOffset) {
        // A and B, 20 apart with radius 15, meet at x = 0 in a circle of radius sqrt(225 − 100),
        // about 11.18; X, of radius 12.5, sits on the axis at xOffset.
        auto protein = makeProtein({{-10, 0, 0, 15.0f}, {xOffset, 0, 0, 12.5f}, {10, 0, 0, 15.0f}});
        Atom& A = *protein->myList[0];
        Atom& B = *protein->myList[2];
        // The lists are filled by hand without a build: X is added only to A's list, X's list
        // holds only A, and B's holds only A; calculateCone then decides the pair.
        A.addToMyIntersections(1);
        protein->myList[1]->addToMyIntersections(0);
        A.addToMyIntersections(2);
        B.addToMyIntersections(0);
        A.calculateCone(&B, protein->theListPtr);
        return protein;
    };
    auto centred = build(0.0f);
    // Centred, the pair stays in A's list but neither side keeps a cone.
    EXPECT_TRUE(centred->myList[0]->checkMyIntersections(2));
    EXPECT_FALSE(centred->myList[0]->checkConesExistence(2));
    EXPECT_FALSE(centred->myList[2]->checkConesExistence(0));

    auto moved = build(1.0f);
    const Atom& A = *moved->myList[0];
    bool found = false;
    const Cone* cone = A.findConeWithThisNeighbour(2, found);
    ASSERT_NE(cone, nullptr);
    // Moved by 1, A's cone is reported buried and its partner is not, so the pair survives and B
    // keeps its cone.
    EXPECT_TRUE(A.amIWithinAnotherSphere(moved->theListPtr, cone));
    EXPECT_FALSE(A.amIWithinAnotherSphere(moved->theListPtr, cone->neighbour));
    EXPECT_TRUE(moved->myList[2]->checkConesExistence(0));
}

TEST(Intersections, ConeToAtomMeasuresAlongTheAxis)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}, {20, 0, 0, 17.0f}, {4, 3, 0, 5.0f}, {3, 0, 0, 5.0f}});
    Cone cone(protein->myList[0], nullptr, Vector3d(10, 0, 0), Vector3d(0, 0, 0), 13.7f);
    // d is the atom centre's signed distance from the base plane along apexToBase (+x), whatever
    // its offset from the axis: atom 2 at (4, 3, 0) gives 4 − 10 = −6, atom 1 at x = 20 gives +10,
    // atom 3 at x = 3 gives −7.
    double d = 0;
    EXPECT_FALSE(cone.checkConeToAtom(protein->myList[2], d)); // 6 from the plane, radius 5
    EXPECT_DOUBLE_EQ(d, -6.0);
    EXPECT_TRUE(cone.checkConeToAtom(protein->myList[1], d));
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_FALSE(cone.checkConeToAtom(protein->myList[3], d)); // 7 from the plane
    EXPECT_DOUBLE_EQ(d, -7.0);
}

TEST(Intersections, TwoHundredthIntersectingAtomStopsWithError31)
{
    // The recorder is installed before the first add so that the capacity stop is recorded and can
    // be checked.
    RecordStops stops;
    auto protein = makeProtein({{0, 0, 0, 17.0f}});
    Atom& A = *protein->myList[0];
    // 199 neighbours fill the list with no stop raised.
    for (int i = 1; i <= 199; ++i)
        A.addToMyIntersections(i);
    EXPECT_EQ(A.intersectingAtomCount.load(), 199);
    EXPECT_EQ(stops.stop.count.load(), 0);
    // The refused add prints the size reached; capturing both checks that text and keeps it out of
    // the test log.
    testing::internal::CaptureStdout();
    A.addToMyIntersections(200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "myIntersectionSize: 199\n");
    EXPECT_TRUE(stops.stop.stopped(CapacityError::IntersectingAtoms));
    // The refused neighbour is not stored: the count stays 199 and index 200 is not found.
    EXPECT_EQ(A.intersectingAtomCount.load(), 199);
    EXPECT_FALSE(A.checkMyIntersections(200));
}

TEST(Intersections, CrowdedAtomStopsTheBuildWithoutOverrun)
{
    RecordStops stops;
    // 230 small atoms inside one big sphere's reach, all intersecting it.
    std::vector<SphereSpec> spheres{{0, 0, 0, 60.0f}};
    // Centres are spread over a sphere: z steps evenly from just under 1 to just above −1 in 230
    // steps while the angle turns by 2.399963 rad per step.
    for (int i = 0; i < 230; ++i) {
        const double a = i * 2.399963, z = 1.0 - 2.0 * (i + 0.5) / 230;
        const double s = std::sqrt(1.0 - z * z);
        // Each small atom, radius 3, sits at distance 60, on the big sphere's surface, so all 230
        // intersect it, more than the 199 it can hold.
        spheres.push_back({float(60 * s * std::cos(a)), float(60 * s * std::sin(a)), float(60 * z), 3.0f});
    }
    auto protein = makeProtein(spheres);
    // The output is captured only to be discarded, keeping the stop messages out of the log.
    testing::internal::CaptureStdout();
    buildSurface(*protein);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stops.stop.stopped(CapacityError::IntersectingAtoms));
    // The build stops at the limit: the big atom keeps exactly 199 neighbours.
    EXPECT_EQ(protein->myList[0]->intersectingAtomCount.load(), 199);
}

TEST(Intersections, ConeSearchByNeighbourFindsTheFirstInListOrder)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}, {20, 0, 0, 17.0f}});
    Atom& A = *protein->myList[0];
    Atom& B = *protein->myList[1];
    // found starts true so the test sees the search clear it when A has no cones.
    bool found = true;
    EXPECT_EQ(A.findConeWithThisNeighbour(1, found), nullptr);
    EXPECT_FALSE(found);
    Cone* partner = new Cone(&B, nullptr, Vector3d(10, 0, 0), B.myLocalPosition, 5.0f);
    // Both of A's cones name the same partner, owned by B (index 1), but the partner links back
    // only to first.
    Cone* first = new Cone(&A, partner, Vector3d(10, 0, 0), A.myLocalPosition, 5.0f);
    Cone* second = new Cone(&A, partner, Vector3d(11, 0, 0), A.myLocalPosition, 4.0f);
    partner->neighbour = first;
    A.addConeToEnd(first);
    A.addConeToEnd(second);
    B.addConeToEnd(partner);
    EXPECT_EQ(A.getAmountOfCones(), 2);
    // With two matches, the one added first is returned.
    EXPECT_EQ(A.findConeWithThisNeighbour(1, found), first);
    EXPECT_TRUE(found);
    // Removing a cone unlinks it and cuts its partner's link back to it.
    EXPECT_TRUE(A.deleteIter(1));
    EXPECT_EQ(A.getAmountOfCones(), 1);
    EXPECT_EQ(A.findConeWithThisNeighbour(1, found), second);
    EXPECT_EQ(partner->neighbour, nullptr);
    // An argument that matches no cone gives false.
    EXPECT_FALSE(A.deleteIter(5));
}

TEST(Intersections, CircleHelpers)
{
    // (3, 4, 0) is 5 from the centre and 5 + 5 = 10 equals the outer radius, so a circle touching
    // from inside still counts as inside; at y = 4.1 it does not.
    EXPECT_TRUE(SuperAtom::circleInCircle(Vector3d(0, 0, 0), 10.0f, Vector3d(3, 4, 0), 5.0f));
    EXPECT_FALSE(SuperAtom::circleInCircle(Vector3d(0, 0, 0), 10.0f, Vector3d(3, 4.1f, 0), 5.0f));
    float x = 0, r = 0;
    // Centres 20 apart with radii 17 and 17 put the circle at x = 10 with radius sqrt(289 − 100).
    SuperAtom::calculateCircle(Vector3d(20, 0, 0), 17.0f, 17.0f, x, r);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_NEAR(r, std::sqrt(17.0 * 17.0 - 100.0), 1e-5);
}

TEST(Intersections, FriendListAnswersMembership)
{
    auto protein = makeProtein({{0, 0, 0, 17.0f}});
    Atom& A = *protein->myList[0];
    // The molecule has one atom, yet indices 4 and 9 are accepted: membership is answered by index
    // alone.
    A.addFriend(4);
    A.addFriend(9);
    EXPECT_TRUE(A.checkMyFriends(9));
    EXPECT_FALSE(A.checkMyFriends(5));
}

} // namespace
