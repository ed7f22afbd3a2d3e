// The servo tick on small molecules: contact, force build-up, release, every walk transition, limits, restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HapticTestSupport.h"
#include "haptics/ViewMatrices.h"

using namespace haptictest;
using namespace hd;

namespace {

// Carbon atoms: inflated radius 32.2 model units with the default probe.
constexpr float kRadius = 32.2f;

// Euclidean distance in model units, used to check that the proxy sits on a sphere or on a circle.
float distance(const Vector3d& a, const Vector3d& b) { return (a - b).size(); }

// The proxy lies on the feature the walk reports, and the contact atoms name that feature.
void expectConsistent(SensAbleHaptics& d)
{
    // getContactAtoms fills unused slots with -1, so each case below checks the ids that name the
    // feature and the first unused slot: one id on a face, two on an edge, three at a vertex, none
    // without a feature.
    int ids[3];
    d.getContactAtoms(ids[0], ids[1], ids[2]);
    const Vector3d P = d.proxyPosition;
    switch (d.proxyFeature) {
    case ProxyFeature::Face:
        ASSERT_NE(d.currentAtom, nullptr);
        // On a face the proxy lies on the current atom's inflated sphere, to within 1e-3 units.
        EXPECT_NEAR(distance(P, d.currentAtom->myLocalPosition), d.currentAtom->radius, 1e-3);
        EXPECT_EQ(ids[0], d.currentAtom->positionInOriginalList);
        EXPECT_EQ(ids[1], -1);
        break;
    case ProxyFeature::Edge: {
        ASSERT_NE(d.currentCone, nullptr);
        const Cone& c = *d.currentCone;
        EXPECT_EQ(c.owner, d.currentAtom);
        // On an edge the proxy lies on the rim of the cone's base. It is at the cone's radius from
        // the base centre and, by the next check, in the plane through that centre perpendicular
        // to the axis.
        EXPECT_NEAR(distance(P, c.baseCentre), c.radius, 1e-3);
        EXPECT_NEAR(Vector3d::dotProduct(P - c.baseCentre, c.axis()), 0.0f, 1e-3);
        EXPECT_EQ(ids[0], d.currentAtom->positionInOriginalList);
        // The second id is the owner of the paired cone, the cone on the other sphere of the same
        // circle.
        EXPECT_EQ(ids[1], c.neighbour->owner->positionInOriginalList);
        EXPECT_EQ(ids[2], -1);
        break;
    }
    case ProxyFeature::Vertex:
        ASSERT_NE(d.currentPoint, nullptr);
        // Exact equality: at a vertex the proxy takes the vertex's stored coordinate, not a point
        // computed near it.
        EXPECT_EQ(P, d.currentPoint->coord);
        EXPECT_EQ(ids[0], d.currentPoint->ID1);
        EXPECT_EQ(ids[1], d.currentPoint->ID2);
        EXPECT_EQ(ids[2], d.currentPoint->ID3);
        break;
    case ProxyFeature::NoFeature:
        EXPECT_FALSE(d.inContact);
        EXPECT_EQ(ids[0], -1);
        break;
    }
}

// One walk state, made of the proxy feature and the original-list index of the current atom. A
// move between the two cones of one circle therefore counts as a new state.
struct Step {
    ProxyFeature feature;
    int atom; // -1: none
};

bool operator==(const Step& a, const Step& b) { return a.feature == b.feature && a.atom == b.atom; }

std::ostream& operator<<(std::ostream& out, const Step& s)
{
    // Indexed by the enumerator plus one, so the names line up only while NoFeature is -1 and
    // Vertex, Face and Edge follow it in that order.
    static const char* names[] = {"None", "Vertex", "Face", "Edge"};
    return out << names[int(s.feature) + 1] << ":" << s.atom;
}

class ServoTest : public DeviceTest {
protected:
    // Walks the hand through the points (200 ticks each), checking every tick; returns the distinct states.
    std::vector<Step> walk(const std::vector<Vector3d>& points)
    {
        std::vector<Step> steps;
        for (const Vector3d& p : points) {
            // The start is read before the loop because each moveTo moves the hand. The steps run
            // from 1/200 to exactly 200/200, so the hand ends on p.
            const Vector3d from = hand;
            for (int i = 1; i <= 200; ++i) {
                moveTo(from + (p - from) * (float(i) / 200.0f));
                expectConsistent(*device);
                Step s{device->proxyFeature, device->currentAtom ? device->currentAtom->positionInOriginalList : -1};
                // Only changes are kept, so 200 ticks on one face give one entry. A return to an
                // earlier state after a different one gives a new entry.
                if (steps.empty() || !(steps.back() == s))
                    steps.push_back(s);
            }
        }
        return steps;
    }

    // Hand outside the molecule at p, then force feedback on.
    void startAt(Protein* molecule, const Vector3d& p)
    {
        ASSERT_TRUE(start());
        // The hand is placed before the molecule is attached, so the first tick with the molecule
        // finds it outside and free.
        moveTo(p);
        attach(molecule);
        tick();
    }
};

} // namespace

TEST_F(ServoTest, FirstContactPlacesTheProxyThenTheForceBuildsUp)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    ASSERT_TRUE(molecule);
    startAt(molecule.get(), Vector3d(0, 40, 0));
    EXPECT_FALSE(device->inContact);
    EXPECT_EQ(device->SCP, device->HIP) << "free: the proxy is the device point";

    // At 32.3 the hand is just outside the 32.2 radius. The next move to 32.1 puts it 0.1 inside.
    moveTo(Vector3d(0, 32.3f, 0), 40);
    const Vector3d before = device->SCP;
    moveTo(Vector3d(0, 32.1f, 0));
    EXPECT_TRUE(device->inContact);
    EXPECT_EQ(device->proxyFeature, ProxyFeature::Face);
    EXPECT_NEAR(device->proxyPosition.y, kRadius, 1e-4);
    EXPECT_EQ(device->SCP, before) << "SCP keeps its value in the contact tick";
    EXPECT_FALSE(sim::stylus().forceCommanded) << "no force in the tick of first contact";

    // At rest: 0.1, 0.19, 0.271 ... of the spring force k (SCP - HIP).
    double fraction = 0.0;
    for (int n = 1; n <= 6; ++n) {
        tick();
        // 0.19 is taken as a float to match the device's single-precision constant. 0.19 times the
        // 0.1 gap gives 0.019.
        const double spring = double(0.19f) * (device->SCP.y - device->HIP.y);
        EXPECT_NEAR(spring, 0.19 * 0.1, 1e-5);
        // The filter starts at zero, so after n ticks the fraction is 1 - 0.9^n, which is 0.468559
        // at the sixth tick.
        fraction = 0.9 * fraction + 0.1;
        sim::StylusState s = sim::stylus();
        ASSERT_TRUE(s.forceCommanded);
        EXPECT_NEAR(s.appliedForce[1], spring * fraction, 1e-6) << "tick " << n;
        EXPECT_EQ(s.appliedForce[0], 0.0);
    }
}

TEST_F(ServoTest, DampingScalesWithTheSpringForceAlongIt)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    // Moving inward (against the spring) at 100 mm/s adds 0.4 of the spring force; outward takes 0.4 away.
    struct Case {
        // factor is the expected multiplier on the spring force for that hand velocity in mm/s.
        float velocity, factor;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-100.0f, 1.4f}, Case{100.0f, 0.6f}}) {
        startAt(molecule.get(), Vector3d(0, 40, 0));
        moveTo(Vector3d(0, 30, 0), 50);
        // 400 ticks let the filtered force settle on the spring force at rest, so last is steady
        // before the single moving tick.
        tick(400);
        const Vector3d last = device->force;
        // velocity times 0.001 is the hand's move in this one tick: ±0.1 units for ±100 mm/s.
        moveTo(Vector3d(0, 30 + c.velocity * 0.001f, 0));
        const double spring = 0.19 * (double(device->SCP.y) - device->HIP.y);
        // This is one filter step from the settled force: 0.9 of the last force plus 0.1 of the
        // damped spring force.
        EXPECT_NEAR(device->force.y, 0.9 * last.y + 0.1 * spring * c.factor, 2e-4) << c.velocity;
        // Each case gets a fresh device, because startAt starts the device again.
        device.reset();
    }
}

TEST_F(ServoTest, LeavingStraightOutwardReleases)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    startAt(molecule.get(), Vector3d(0, 40, 0));
    moveTo(Vector3d(0, 30, 0), 50);
    tick(20);
    ASSERT_TRUE(device->inContact);
    // 32.0 is still 0.2 inside the 32.2 radius, so contact holds. 32.3 lies outside and releases.
    moveTo(Vector3d(0, 32.0f, 0), 10);
    EXPECT_TRUE(device->inContact);
    moveTo(Vector3d(0, 32.3f, 0));
    EXPECT_FALSE(device->inContact);
    EXPECT_EQ(device->proxyFeature, ProxyFeature::NoFeature);
    EXPECT_EQ(device->currentAtom, nullptr);
    EXPECT_FALSE(sim::stylus().forceCommanded) << "no force in the tick of release";
    moveTo(Vector3d(0, 32.4f, 0));
    // From the tick after release, the proxy follows the device point and the force is zero.
    EXPECT_EQ(device->SCP, device->HIP);
    EXPECT_EQ(device->force, Vector3d(0, 0, 0));
}

TEST_F(ServoTest, WalkOverTwoAtomsCrossesTheirCircle)
{
    // Each sphere of radius 32.2 reaches past the other's centre. They meet in a circle of radius
    // about 28.5 in the plane x = 0.
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}}); // centred: atoms at x = -15 and 15
    startAt(molecule.get(), Vector3d(-15, 40, 0));
    const std::vector<Step> steps =
        walk({{-15, 30, 0}, {-2, 22, 0}, {1, 22, 0}, {10, 25, 0}, {10, 40, 0}});
    const std::vector<Step> expected = {{ProxyFeature::NoFeature, -1}, {ProxyFeature::Face, 0},
                                        {ProxyFeature::Edge, 0},      {ProxyFeature::Edge, 1},
                                        {ProxyFeature::Face, 1},      {ProxyFeature::NoFeature, -1}};
    EXPECT_EQ(steps, expected) << "face, edge, the paired cone, the other face, release";
}

// How deep the point lies inside any of the molecule's spheres, from the atoms alone.
float deepestInside(const Protein& molecule, const Vector3d& p)
{
    float deepest = 0.0f;
    for (const Atom* a : molecule.heavyAtomList)
        deepest = std::max(deepest, a->radius - distance(p, a->myLocalPosition));
    return deepest;
}

// Sliding 3 units below the surface toward the neighbour, at hand speeds from slow to fast: the proxy leaves the
// face for the circle instead of following the projection into the neighbour's sphere, even when the circle's
// plane lies so near the centre that the hand steps over the region between the plane and the cone in one tick.
TEST_F(ServoTest, SlidingTowardANeighbourNeverSinksIntoIt)
{
    struct Case {
        double apart; // Å between the two atoms
        int ticks;    // for the slide
    };
    for (const Case c : {Case{3.0, 400}, Case{3.0, 40}, Case{0.8, 400}, Case{0.8, 60}}) {
        auto molecule = buildMolecule({{0, 0, 0}, {c.apart, 0, 0}});
        ASSERT_TRUE(molecule);
        // Each atom sits 5 units per Å from the centre, so the atoms are 30 units apart for 3 Å
        // and 8 units apart for 0.8 Å.
        const float x = float(c.apart) * 5.0f; // atoms at -x and x
        startAt(molecule.get(), Vector3d(-x - 10, 40, 0));
        // At y = 27.5 and 10 units beyond the first atom, the hand is sqrt(100 + 756.25) ≈ 29.3
        // from its centre. That is about 3 units inside the 32.2 radius.
        moveTo(Vector3d(-x - 10, 27.5f, 0), 150);
        ASSERT_TRUE(device->inContact);
        float deepest = 0.0f;
        bool edge = false;
        int free = 0;
        const Vector3d from = hand, to(x + 10, 27.5f, 0);
        // The slide covers 2x + 20 units. For 3 Å that is 50 units, or 1.25 a tick over 40 ticks.
        // For 0.8 Å it is 28 units, about 0.47 a tick over 60 ticks.
        for (int i = 1; i <= c.ticks; ++i) {
            moveTo(from + (to - from) * (float(i) / float(c.ticks)));
            free += !device->inContact;
            if (device->inContact)
                deepest = std::max(deepest, deepestInside(*molecule, device->proxyPosition));
            edge |= device->proxyFeature == ProxyFeature::Edge;
        }
        EXPECT_TRUE(edge) << c.apart << " Å, " << c.ticks << " ticks";
        // Depth is measured only on contact ticks. Free ticks are counted separately and must be
        // zero.
        EXPECT_LT(deepest, 0.5f) << c.apart << " Å, " << c.ticks << " ticks";
        EXPECT_EQ(free, 0) << "the hand stays inside: " << c.apart << " Å, " << c.ticks << " ticks";
        device.reset();
    }
}

// On the circle between two atoms, the hand pulled out of the groove on one atom's side, slowly or in steps
// longer than the band in which the paired cone's reverse test holds: the proxy goes back to that atom's face and
// contact ends, rather than the two cones handing it to each other on every tick.
TEST_F(ServoTest, AnEdgeLetsGoWhenTheHandPullsOutOfTheGroove)
{
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}}); // atoms at x = -15 and 15, the circle in x = 0
    for (const float step : {0.1f, 2.5f}) {
        startAt(molecule.get(), Vector3d(-15, 40, 0));
        // The walk ends with the hand just on atom 0's side of the circle plane, 27 high and
        // inside both spheres.
        walk({{-15, 30, 0}, {-0.5f, 27, 0}});
        ASSERT_EQ(device->proxyFeature, ProxyFeature::Edge);
        int flips = 0;
        const Vector3d from = hand;
        // The hand rises straight up by step each tick, at most 20 units. The loop stops at the
        // first tick out of contact.
        for (int i = 1; i * step <= 20.0f && device->inContact; ++i) {
            const Atom* before = device->currentAtom;
            moveTo(from + Vector3d(0, step * float(i), 0));
            // A flip is a tick still on an edge whose current atom differs from the tick before,
            // meaning the paired cones passed the proxy across.
            flips += device->inContact && device->proxyFeature == ProxyFeature::Edge && device->currentAtom != before;
        }
        EXPECT_FALSE(device->inContact) << step << " a tick: still held at " << hand.y;
        EXPECT_LT(hand.y, 33.0f) << step << " a tick: released near the surface";
        EXPECT_EQ(flips, 0) << step << " a tick";
        device.reset();
    }
}

TEST_F(ServoTest, WalkOverThreeAtomsPassesTheirVertex)
{
    // Three spheres meeting in two vertices above and below their plane, the upper one near (0, 0, 27.14).
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}, {1.5, 2.6, 0}});
    startAt(molecule.get(), Vector3d(-10, -5, 50));
    const std::vector<Step> steps =
        walk({{-10, -5, 30}, {-1, -1, 25}, {0, 0.3f, 24}, {5, -3, 25}, {12, -8, 30}, {12, -8, 45}});
    // Returns true when state a is directly followed by state b somewhere in the walk.
    auto has = [&](Step a, Step b) {
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i - 1] == a && steps[i] == b)
                return true;
        return false;
    };
    EXPECT_TRUE(has({ProxyFeature::Face, 0}, {ProxyFeature::Edge, 0}));
    EXPECT_TRUE(has({ProxyFeature::Edge, 0}, {ProxyFeature::Vertex, 0}));
    bool leftVertexOntoEdge = false;
    // Leaving the vertex is checked by feature alone, with any current atom.
    for (size_t i = 1; i < steps.size(); ++i)
        leftVertexOntoEdge |= steps[i - 1].feature == ProxyFeature::Vertex && steps[i].feature == ProxyFeature::Edge;
    EXPECT_TRUE(leftVertexOntoEdge);
    EXPECT_EQ(steps.back(), (Step{ProxyFeature::NoFeature, -1}));
    // The state just before the final release must be a face.
    EXPECT_EQ(steps[steps.size() - 2].feature, ProxyFeature::Face) << "contact ends only from a face";
}

TEST_F(ServoTest, StraightDownOntoAVertexAndStayingInItsWedge)
{
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}, {1.5, 2.6, 0}});
    startAt(molecule.get(), Vector3d(0, 0.0064f, 40));
    // The hand comes straight down along z, from just above the upper vertex near 27.14 to 26.9
    // below it.
    moveTo(Vector3d(0, 0.0064f, 27.2f), 60);
    moveTo(Vector3d(0, 0.0064f, 26.9f), 6);
    ASSERT_EQ(device->proxyFeature, ProxyFeature::Vertex) << "face straight to vertex";
    const Vector3d vertex = device->currentPoint->coord;
    for (int i = 0; i < 20; ++i) {
        // The hand sinks another 0.95 to 25.55 and shifts up to 0.08 in x, while the proxy must
        // stay fixed on the vertex.
        moveTo(Vector3d(0.02f * float(i % 5), 0.0064f, 26.5f - 0.05f * float(i)));
        ASSERT_EQ(device->proxyFeature, ProxyFeature::Vertex);
        EXPECT_EQ(device->proxyPosition, vertex);
    }
    int ids[3];
    device->getContactAtoms(ids[0], ids[1], ids[2]);
    // The ids come in the vertex's own order, so they are sorted before being compared with the
    // three atoms.
    std::vector<int> sorted(ids, ids + 3);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    std::string names[3] = {"a", "b", "c"};
    // The string overload names the same atoms: its first name is the info text of the atom with
    // the first id.
    device->getContactAtoms(names[0], names[1], names[2]);
    EXPECT_EQ(names[0], molecule->getAtom(ids[0])->myInfo);
}

TEST_F(ServoTest, VertexWithoutTheConeOfItsCircleStaysAndSaysSo)
{
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}, {1.5, 2.6, 0}});
    startAt(molecule.get(), Vector3d(0, 0.0064f, 40));
    moveTo(Vector3d(0, 0.0064f, 27.2f), 60);
    moveTo(Vector3d(0, 0.0064f, 26.9f), 6);
    ASSERT_EQ(device->proxyFeature, ProxyFeature::Vertex);
    const Vector3d vertex = device->currentPoint->coord;

    // Hide every cone list for a moment, as if the circle the device point crosses had no cone.
    std::vector<int32_t> lists;
    for (Atom* a : molecule->myList)
        lists.push_back(a->amountOfCones.exchange(0));
    // The message goes to standard output, so output is captured around the move.
    testing::internal::CaptureStdout();
    moveTo(Vector3d(6, -6, 26), 30);
    const std::string out = testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < lists.size(); ++i)
        molecule->myList[i]->amountOfCones.store(lists[i]);

    EXPECT_NE(out.find("something is wrong!\n"), std::string::npos);
    EXPECT_EQ(device->proxyFeature, ProxyFeature::Vertex);
    EXPECT_EQ(device->proxyPosition, vertex);
    moveTo(Vector3d(6.1f, -6, 26));
    // With the cones restored, a single tick lets the proxy leave the vertex onto an edge.
    EXPECT_EQ(device->proxyFeature, ProxyFeature::Edge) << "with the cones back the walk goes on";
}

TEST_F(ServoTest, ForceFeedbackOffOnAnEdgeFreezesTheFeature)
{
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}});
    startAt(molecule.get(), Vector3d(-15, 40, 0));
    moveTo(Vector3d(-15, 30, 0), 100);
    moveTo(Vector3d(-2, 22, 0), 200);
    ASSERT_EQ(device->proxyFeature, ProxyFeature::Edge);
    // 0 turns force feedback off while the proxy is on an edge.
    device->setReconfiguringMolecule(0);
    moveTo(Vector3d(-2, 21, 0), 5);
    EXPECT_FALSE(device->inContact);
    EXPECT_EQ(device->currentAtom, nullptr);
    EXPECT_EQ(device->SCP, device->HIP);
    // The feature is left as it was, while contact, current atom, ids and force are all cleared.
    EXPECT_EQ(device->proxyFeature, ProxyFeature::Edge);
    int ids[3];
    device->getContactAtoms(ids[0], ids[1], ids[2]);
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(ids[1], -1);
    EXPECT_FALSE(sim::stylus().forceCommanded);

    // With force feedback back on, the next tick finds the hand inside and starts contact as on a
    // first touch, on a face.
    device->setReconfiguringMolecule(1);
    tick();
    EXPECT_TRUE(device->inContact);
    EXPECT_EQ(device->proxyFeature, ProxyFeature::Face) << "contact starts anew on a face";
}

TEST_F(ServoTest, ForceLimitStopsTheForceUntilTheFlagIsCleared)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    startAt(molecule.get(), Vector3d(0, 40, 0));
    moveTo(Vector3d(0, 8, 0), 400); // 24 mm deep: 4.6 N against the Omni's 4 N limit
    // 600 ticks let the filtered force climb toward the spring force and past the limit.
    tick(600);
    Errors& e = *device->getMyErrors();
    ASSERT_TRUE(e.forceExceeded);
    EXPECT_FALSE(e.velocityExceeded);
    // The flag stays set until cleared, so this tick sends no force either.
    tick();
    EXPECT_FALSE(sim::stylus().forceCommanded) << "forces are still computed but not sent";
    EXPECT_GT(device->force.size(), 4.0f);
    // Only clearing the flag from outside lets the next tick send force again.
    e.forceExceeded = false;
    tick();
    EXPECT_TRUE(sim::stylus().forceCommanded);
}

TEST_F(ServoTest, VelocityLimitAndPenetration)
{
    auto molecule = buildMolecule({{0, 0, 0}, {3, 0, 0}});
    startAt(molecule.get(), Vector3d(-15, 60, 0));
    // 600 mm/s through free space for longer than one timing period.
    moveTo(Vector3d(-15, 60, 150), 250);
    EXPECT_TRUE(device->getMyErrors()->velocityExceeded);
    EXPECT_FALSE(device->getMyErrors()->surfacePenetrated);
    // The flag is cleared so that the checks below concern penetration alone.
    device->getMyErrors()->velocityExceeded = false;

    // First contact deep in the overlap of both spheres lands the proxy on atom 0's sphere well inside atom 1.
    moveTo(Vector3d(5, 0, 0));
    ASSERT_TRUE(device->inContact);
    EXPECT_EQ(device->currentAtom->positionInOriginalList, 0);
    // The penetration flag appears only on the tick after first contact, so one more tick is
    // needed.
    tick();
    EXPECT_TRUE(device->getMyErrors()->surfacePenetrated);
}

TEST_F(ServoTest, StalledTickSetsTheSlowRateFlag)
{
    sim::Config config = manualConfig();
    config.faults.stallTick = 201; // the timed tick
    config.faults.stallSeconds = 2.5;
    sim::configure(config);
    ASSERT_TRUE(start());
    // The 200 ticks before the stall leave the flag clear.
    tick(200);
    EXPECT_FALSE(device->getMyErrors()->rateTooSlow);
    // This tick stalls for 2.5 s, and both the flag and the frame time above 2 s report it.
    tick();
    EXPECT_TRUE(device->getMyErrors()->rateTooSlow);
    EXPECT_GT(device->getLastFrameTimeNEW(), 2.0f);
    // 201 more ticks reach a later timed tick, which runs without a stall.
    tick(201);
    EXPECT_LT(device->getLastFrameTimeNEW(), 0.5f) << "the next timed tick is fast again";
}

TEST_F(ServoTest, RestartClearsTheContactAndRestartsTheScheduler)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    startAt(molecule.get(), Vector3d(0, 40, 0));
    moveTo(Vector3d(0, 30, 0), 50);
    tick(10);
    ASSERT_TRUE(device->inContact);
    sim::setCallLogging(true);
    EXPECT_TRUE(device->restartHaptics());
    // Restart stops the scheduler, starts it and reads its error, in exactly that order and with
    // no other device call.
    EXPECT_EQ(sim::takeCallLog(), (std::vector<std::string>{"hdStopScheduler", "hdStartScheduler", "hdGetError"}));
    sim::setCallLogging(false);
    EXPECT_FALSE(device->inContact);
    EXPECT_EQ(device->proxyFeature, ProxyFeature::NoFeature);
    EXPECT_EQ(device->currentAtom, nullptr);
    EXPECT_EQ(device->currentCone, nullptr);
    // The force filter starts again from zero, so the next contact builds up its force from
    // nothing.
    EXPECT_EQ(device->force, Vector3d(0, 0, 0));
    EXPECT_EQ(device->lastForce, Vector3d(0, 0, 0));
    EXPECT_TRUE(device->schedulerRunning);

    tick();
    EXPECT_TRUE(device->inContact) << "still inside: contact starts again";
    // The tick after a restart is a first-contact tick, and it sends no force.
    EXPECT_FALSE(sim::stylus().forceCommanded);
}

TEST_F(ServoTest, DetachEndsTheContactAndLaterTicksSeeNoMolecule)
{
    auto molecule = buildMolecule({{0, 0, 0}});
    startAt(molecule.get(), Vector3d(0, 40, 0));
    moveTo(Vector3d(0, 30, 0), 50);
    ASSERT_TRUE(device->inContact);
    // The molecule is detached before it is deleted, so the device never ticks against a freed
    // molecule.
    device->resetProteinData(nullptr);
    molecule.reset();
    EXPECT_FALSE(device->inContact);
    EXPECT_EQ(device->getStatus(), 0);
    EXPECT_EQ(device->getCurrentAtom(), nullptr);
    // The hand moves deeper after the detach, yet it gets no contact atoms and no force.
    moveTo(Vector3d(0, 20, 0), 5);
    int ids[3];
    device->getContactAtoms(ids[0], ids[1], ids[2]);
    EXPECT_EQ(ids[0], -1);
    EXPECT_FALSE(sim::stylus().forceCommanded);
}

TEST_F(ServoTest, ProjectsThePreviousContactPointWithTheViewMatrices)
{
    ViewMatrices m;
    // Sets the diagonal entries, indices 0, 5, 10 and 15, of both matrices to 1.
    for (int i = 0; i < 16; i += 5)
        m.modelView[i] = m.projection[i] = 1.0;
    // The viewport spans 200 by 100 units from the origin.
    m.viewport[2] = 200;
    m.viewport[3] = 100;
    sharedViewMatrices.publish(m);
    ASSERT_TRUE(start());
    auto molecule = buildMolecule({{0, 0, 0}});
    moveTo(Vector3d(0.5f, -0.5f, 0.25f));
    device->resetProteinData(molecule.get(), Vector3d(0, 0, 0)); // force feedback off: SCP follows HIP
    // The test runs two ticks because the projection uses the contact point from the tick before.
    tick(2);
    // The window mapping of (0.5, -0.5, 0.25) gives x = 200 × (0.5 + 1) / 2 = 150, y = 100 × (-0.5
    // + 1) / 2 = 25 and z = (0.25 + 1) / 2 = 0.625.
    EXPECT_DOUBLE_EQ(device->SCPWindow[0], 150.0);
    EXPECT_DOUBLE_EQ(device->SCPWindow[1], 25.0);
    EXPECT_DOUBLE_EQ(device->SCPWindow[2], 0.625);
    // Default-constructed matrices make the projection fail on the next tick.
    sharedViewMatrices.publish(ViewMatrices{});
    tick();
    EXPECT_EQ(device->SCPWindow[0], 0.0) << "a projection that fails gives zeros";
}
