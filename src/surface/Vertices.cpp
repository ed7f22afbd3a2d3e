// Surface vertices: the points where three inflated spheres meet outside every other sphere, and their wedges.
#include <algorithm>
#include <cmath>

#include "molecule/Atom.h"
#include "molecule/Cone.h"
#include "molecule/GrowToFullSize.h"
#include "molecule/IntersectionPoint.h"
#include "surface/AtomMarks.h"
#include "surface/CapacityStop.h"
#include "surface/SphereCircle.h"
#include "surface/SurfaceBuild.h"

namespace {
// The atoms named by the running pass's vertices.
thread_local AtomMarks inVertex;
// Where the containment test last found a burying sphere: neighbouring candidates tend to be buried by the same
// sphere, so the scan starts there. The answer does not depend on it.
thread_local int containmentHint = 0;

double sq(double v) { return v * v; }
bool isFinite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void IntersectionPoint::calculatePlanes()
{
    planeNormal1 = Vector3d::normalize((a - b) * (coord - a));
    planeNormal2 = Vector3d::normalize((b - c) * (coord - b));
    planeNormal3 = Vector3d::normalize((c - a) * (coord - c));
    if (VolumeSign(&a, &c, &coord, &b) == -1) {
        planeNormal1 = -planeNormal1;
        planeNormal2 = -planeNormal2;
        planeNormal3 = -planeNormal3;
    }
}

int IntersectionPoint::VolumeSign(const Vector3d* a, const Vector3d* b, const Vector3d* c, const Vector3d* d)
{
    const double ax = double(a->x) - d->x, ay = double(a->y) - d->y, az = double(a->z) - d->z;
    const double bx = double(b->x) - d->x, by = double(b->y) - d->y, bz = double(b->z) - d->z;
    const double cx = double(c->x) - d->x, cy = double(c->y) - d->y, cz = double(c->z) - d->z;
    const double volume = ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    if (volume > 0.5)
        return 1;
    if (volume < -0.5)
        return -1;
    return 0;
}

bool IntersectionPoint::doIExist(int first, int second, int third) const
{
    auto among = [&](int id) { return id == first || id == second || id == third; };
    return among(ID1) && among(ID2) && among(ID3);
}

bool IntersectionPoint::checkForExtraPointExistance(const IntersectionPoint* toTest) const
{
    if (doIExist(toTest->ID1, toTest->ID2, toTest->ID3))
        return true;
    const int n = extraPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* extra = extraPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (extra[i]->doIExist(toTest->ID1, toTest->ID2, toTest->ID3))
            return true;
    return false;
}

void IntersectionPoint::addExtraPoint(IntersectionPoint* newPoint)
{
    if (checkForExtraPointExistance(newPoint))
        return;
    const int n = extraPointCount.load(std::memory_order_relaxed);
    if (n >= kMaxExtraPoints) {
        capacityStop().stop(CapacityError::ExtraPoints);
        return;
    }
    IntersectionPoint** extra = extraPoints.load(std::memory_order_relaxed);
    if (n >= extraPointCapacity) {
        extra = growToFullSize(extra, n, kMaxExtraPoints, ownsExtraPoints);
        extraPointCapacity = kMaxExtraPoints;
    }
    extra[n] = newPoint;
    extraPoints.store(extra, std::memory_order_release);
    extraPointCount.store(n + 1, std::memory_order_release);
}

void IntersectionPoint::getOwnerIDs(int& first, int& second, int& third) const
{
    first = ID1;
    second = ID2;
    third = ID3;
}

int IntersectionPoint::getID1() const { return ID1; }
int IntersectionPoint::getID2() const { return ID2; }
int IntersectionPoint::getID3() const { return ID3; }
Vector3d IntersectionPoint::getMyCoord() const { return coord; }

namespace {

// The atom's own vertex list, each vertex a heap object the atom owns.
class OwnVertices final : public VertexSink {
public:
    explicit OwnVertices(SuperAtom& atom) : atom_(atom) {}
    int count() const override { return atom_.intersectionPointCount.load(std::memory_order_acquire); }
    const IntersectionPoint& at(int i) const override
    {
        return *atom_.intersectionPoints.load(std::memory_order_relaxed)[i];
    }
    void add(const IntersectionPoint& vertex, CapacityError full) override
    {
        const int n = atom_.intersectionPointCount.load(std::memory_order_relaxed);
        if (n + 1 >= SuperAtom::kMaxIntersections) {
            capacityStop().stop(full);
            return;
        }
        // Complete, normals included, before the count that exposes it.
        atom_.appendIntersectionPoint(new IntersectionPoint(vertex));
    }

private:
    SuperAtom& atom_;
};

} // namespace

bool SuperAtom::calculateNewIntersections(Atom** theListPtr, std::vector<IntersectionPoint*>& /*globalPointList*/)
{
    const int cones = amountOfCones.load(std::memory_order_acquire);
    if (!coneNeighbourIDs) {
        coneNeighbourIDs = new int32_t[size_t(cones)];
        const ConeRange list = publishedCones();
        int i = 0;
        for (; i < list.size() && i < cones; ++i) {
            const Cone* partner = list[i]->neighbour;
            coneNeighbourIDs[i] = (partner && partner->owner) ? partner->owner->positionInOriginalList : -1;
        }
        for (; i < cones; ++i)
            coneNeighbourIDs[i] = -1;
    }
    OwnVertices sink(*this);
    vertexPass(*this, theListPtr, sink);
    return true;
}

namespace {
// A sphere of the containment test: its centre and (radius - 0.001) squared, as checkForCompleteContainment
// compares.
struct Burier {
    Vector3d centre;
    double containment;
    double certain; // (radius - 0.001 - room)^2, or -1 for a sphere too small to be sure of
};
// Points that are surely buried are not worked out exactly. A pair's points are worked out in floats from the
// pair's centres (w, h and l below); the same construction in doubles lands within kBuriedRoom of them (model
// units, Angstrom x 10; more for far-out coordinates), and both lie on the cone's circle to within that, so long
// as the circles' centres are kWellApartCentres apart and not much closer than a tenth of the circle's radius.
// Closer than that, the direction between them is itself mostly rounding. A point kBuriedRoom inside a sphere is
// then contained whichever way it is worked out.
constexpr double kBuriedRoom = 0.05;
constexpr float kWellApartCentres = 4.0f;
} // namespace

void vertexPass(SuperAtom& A, Atom* const* theListPtr, VertexSink& sink)
{
    const int cones = A.amountOfCones.load(std::memory_order_acquire);
    const int32_t* coneNeighbourIDs = A.coneNeighbourIDs;
    const Vector3d& myLocalPosition = A.myLocalPosition;
    const int me = A.positionInOriginalList;
    const int neighbours = A.intersectingAtomCount.load(std::memory_order_acquire);
    const int32_t* intersectingAtoms = A.intersectingAtoms.load(std::memory_order_acquire);

    // Copies of the listed spheres for the inner loops. Whether A and each listed atom have a circle of their own
    // (asked often), -1 before it is asked; whether the atom is the partner of a cone already passed; and, for the
    // cone at hand, the signed distance of each centre from its plane and whether the sphere may make a pair with
    // it. All by position in the list.
    thread_local ListSpheres spheres;
    thread_local std::vector<int8_t> circleWithA, earlierPartner;
    thread_local std::vector<float> cutAt;
    thread_local std::vector<uint8_t> mayPair;
    spheres.fill(theListPtr, intersectingAtoms, neighbours);
    circleWithA.assign(size_t(neighbours), -1);
    earlierPartner.assign(size_t(neighbours), 0);
    cutAt.resize(size_t(neighbours));
    mayPair.resize(size_t(neighbours));

    // checkForCompleteContainment over copies of the spheres, kept with the spheres that buried the latest points
    // first: a point's neighbours tend to be buried by the same few. The answer does not depend on the order.
    thread_local std::vector<Burier> buriers;
    buriers.resize(size_t(neighbours));
    // Every point of the pass lies in A's sphere, so the rounding of far-out coordinates is bounded by its extent.
    const double extent = std::max({std::fabs(myLocalPosition.x), std::fabs(myLocalPosition.y),
                                    std::fabs(myLocalPosition.z)}) +
                          2.0 * double(A.radius);
    const double room = kBuriedRoom + 1e-5 * extent;
    for (int e = 0; e < neighbours; ++e) {
        const double r = double(spheres.r[size_t(e)]) - 0.001;
        buriers[size_t(e)] = {Vector3d(spheres.x[size_t(e)], spheres.y[size_t(e)], spheres.z[size_t(e)]), sq(r),
                              r - room > 0.0 ? sq(r - room) : -1.0};
    }
    auto moveToFront = [](Burier* b, int i) {
        if (i > 0) {
            const Burier found = b[i];
            std::copy_backward(b, b + i, b + i + 1);
            b[0] = found;
        }
    };
    auto contained = [&](const Vector3d& P) {
        Burier* b = buriers.data();
        for (int i = 0; i < neighbours; ++i) {
            if (double(P.squaredEuclideanDistance(b[i].centre)) < b[i].containment) {
                moveToFront(b, i);
                return true;
            }
        }
        return false;
    };
    // Whether every point within room of (x, y, z) is contained.
    auto surelyContained = [&](double x, double y, double z) {
        Burier* b = buriers.data();
        for (int i = 0; i < neighbours; ++i) {
            if (sq(x - b[i].centre.x) + sq(y - b[i].centre.y) + sq(z - b[i].centre.z) < b[i].certain) {
                moveToFront(b, i);
                return true;
            }
        }
        return false;
    };
    // Whether a point is a vertex: contained is the cheap test that turns nearly every point away, so it goes first.
    auto isVertex = [&](const Vector3d& P) { return !contained(P) && isFinite(P); };
    auto addVertex = [&](const Vector3d& P, int J, int K, CapacityError full) {
        IntersectionPoint vertex(P, me, J, K, myLocalPosition, theListPtr[J]->myLocalPosition,
                                 theListPtr[K]->myLocalPosition);
        vertex.calculatePlanes();
        inVertex.set(J);
        inVertex.set(K);
        sink.add(vertex, full);
    };
    // A vertex for the triple can exist only if its atoms are all named by some vertex; the pass's own vertices
    // name three different atoms, the first of them A. A list that holds any other kind is always searched.
    inVertex.begin();
    bool namedVerticesOnly = true;
    for (int i = 0, n = sink.count(); i < n; ++i) {
        const IntersectionPoint& v = sink.at(i);
        namedVerticesOnly = namedVerticesOnly && v.ID1 == me && v.ID2 >= 0 && v.ID3 >= 0 && v.ID2 != me &&
                            v.ID3 != me && v.ID2 != v.ID3;
        if (!namedVerticesOnly)
            break;
        inVertex.set(v.ID2);
        inVertex.set(v.ID3);
    }
    auto tripleKnown = [&](int J, int K) {
        if (namedVerticesOnly && !(inVertex.test(J) && inVertex.test(K)))
            return false;
        const int n = sink.count();
        for (int i = 0; i < n; ++i)
            if (sink.at(i).doIExist(me, J, K))
                return true;
        return false;
    };
    // Position of a cone's partner in the list (the cones follow the list's order, so the search goes on from
    // the last one found); -1 when it is not listed.
    int lastFound = 0;
    auto positionOf = [&](int J) {
        for (int step = 0; step < neighbours; ++step) {
            const int i = lastFound + step < neighbours ? lastFound + step : lastFound + step - neighbours;
            if (intersectingAtoms[i] == J)
                return lastFound = i;
        }
        return -1;
    };

    // The two points where the circles cross (the chord's ends), into candidatePoint1 and candidatePoint2.
    auto candidates = [&](const Vector3d& base, Vector3d w, const Vector3d& cK, const Vector3d& u, double h,
                          double l) {
        w.normalize();
        const Vector3d m = base + w * float(h);
        const Vector3d t = Vector3d::normalize(u * Vector3d::normalize(base - cK));
        A.candidatePoint1 = m - t * float(l);
        A.candidatePoint2 = m + t * float(l);
    };
    // The atom keeps the points of the last pair that got as far as them, whether its circles cross or not.
    struct Pair {
        int e;
        Vector3d w, cK;
        float e2;
        double h, l;
    };
    Pair last{};
    Vector3d lastBase, lastU;
    bool haveLast = false;
    thread_local std::vector<Pair> crossing;

    int previous = -1; // list position of the partner of the cone before
    const SuperAtom::ConeRange list = A.publishedCones();
    for (int i = 0; i < list.size() && i < cones; ++i) {
        if (previous >= 0)
            earlierPartner[size_t(previous)] = 1;
        const Cone* C = list[i];
        const int J = coneNeighbourIDs[i];
        previous = J >= 0 ? positionOf(J) : -1;
        if (J < 0)
            continue;
        const Atom* atomJ = theListPtr[J];
        const Vector3d centreJ = atomJ->myLocalPosition;
        const double radiusJ = atomJ->radius;
        const Vector3d u = Vector3d::normalize(myLocalPosition - C->baseCentre);
        const Vector3d axis = C->axis(), base = C->baseCentre;
        const float a = C->radius;
        // A circle found to lie, with room to spare, inside one of the spheres has all its points buried. The
        // pairs are gathered first and their points worked out after: a vertex of one pair never names the atoms
        // of another pair of the same cone, so tripleKnown answers the same before them.
        bool circleBuried = false;
        crossing.clear();
        // Whether the plane cuts each sphere (Cone::checkConeToAtom) and the sphere meets J's
        // (sphereToSphereIntersection), in their arithmetic, for the whole list at once, without branches.
        {
            const double ax = axis.x, ay = axis.y, az = axis.z;
            const double jx = centreJ.x, jy = centreJ.y, jz = centreJ.z;
            const float* x = spheres.x.data();
            const float* y = spheres.y.data();
            const float* z = spheres.z.data();
            const float* r = spheres.r.data();
            float* cut = cutAt.data();
            uint8_t* may = mayPair.data();
            for (int e = 0; e < neighbours; ++e) {
                const float dx = base.x - x[e], dy = base.y - y[e], dz = base.z - z[e];
                const float d = float(ax * double(dx) + ay * double(dy) + az * double(dz));
                const double ex = double(x[e]) - jx, ey = double(y[e]) - jy, ez = double(z[e]) - jz;
                const double reach = double(r[e]) + radiusJ;
                cut[e] = d;
                may[e] = uint8_t((std::fabs(d) < r[e]) & (ex * ex + ey * ey + ez * ez < reach * reach));
            }
        }
        for (int e = 0; e < neighbours; ++e) {
            if (!mayPair[size_t(e)])
                continue;
            const int K = intersectingAtoms[e];
            if (K == J || earlierPartner[size_t(e)])
                continue;
            const double d = double(cutAt[size_t(e)]);
            if (tripleKnown(J, K))
                continue;
            const Atom* atomK = theListPtr[K];

            // Two circles in the plane of C's circle: C's own and the one K's sphere cuts there.
            const double rK = std::sqrt(sq(atomK->radius) - d * d);
            const Vector3d cK = atomK->myLocalPosition + u * float(d);
            const double apart = double(C->baseCentre.squaredEuclideanDistance(cK));
            if (apart <= sq(double(a) - double(float(rK)))) {
                // One circle lies within the other; C's within K's, far enough from K's sphere, buries C.
                circleBuried = circleBuried || sq(std::sqrt(apart) + double(a) + room) + d * d <
                                                   sq(double(spheres.r[size_t(e)]) - 0.001);
                continue;
            }
            const Vector3d w = cK - C->baseCentre;
            const float e2 = w.size();
            const double h = (sq(e2) - sq(rK) + sq(a)) / (2.0 * double(e2));
            const double l = std::sqrt(sq(a) - h * h);
            last = {e, w, cK, e2, h, l};
            lastBase = base;
            lastU = u;
            haveLast = true;
            // Tangent circles, or circles that do not meet (NaN): no vertex.
            if (l > 0.0)
                crossing.push_back(last);
        }
        const float wellApart = std::max(kWellApartCentres, 0.1f * a);
        for (const Pair& p : crossing) {
            if (p.e2 >= wellApart) {
                if (circleBuried)
                    continue;
                // The points in doubles: base + w h/e2 -+ t l, t = (w x u)/e2.
                const double wx = p.w.x, wy = p.w.y, wz = p.w.z;
                const double along = p.h / double(p.e2), across = p.l / double(p.e2);
                const double mx = base.x + wx * along, my = base.y + wy * along, mz = base.z + wz * along;
                const double tx = (wy * u.z - wz * u.y) * across, ty = (wz * u.x - wx * u.z) * across,
                             tz = (wx * u.y - wy * u.x) * across;
                if (surelyContained(mx - tx, my - ty, mz - tz) && surelyContained(mx + tx, my + ty, mz + tz))
                    continue;
            }
            candidates(base, p.w, p.cK, u, p.h, p.l);
            const bool first = isVertex(A.candidatePoint1), second = isVertex(A.candidatePoint2);
            if (!first && !second)
                continue;
            // With K coincident with A or J (duplicate atoms) the two circles are one, and rounding alone makes
            // them "cross" anywhere: no vertex comes from a pair that has no circle of its own.
            const int K = intersectingAtoms[p.e];
            const Atom* atomK = theListPtr[K];
            if (circleWithA[size_t(p.e)] < 0)
                circleWithA[size_t(p.e)] =
                    circleOfSpheres(myLocalPosition, A.radius, atomK->myLocalPosition, atomK->radius).real ? 1 : 0;
            if (!circleWithA[size_t(p.e)] ||
                !circleOfSpheres(atomJ->myLocalPosition, atomJ->radius, atomK->myLocalPosition, atomK->radius).real)
                continue;
            if (first)
                addVertex(A.candidatePoint1, J, K, CapacityError::FirstVertex);
            if (second)
                addVertex(A.candidatePoint2, J, K, CapacityError::SecondVertex);
        }
    }
    if (haveLast)
        candidates(lastBase, last.w, last.cK, lastU, last.h, last.l);
}

bool SuperAtom::checkPointExistence(int possibleAtom1, int possibleAtom2) const
{
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (points[i]->doIExist(positionInOriginalList, possibleAtom1, possibleAtom2))
            return true;
    return false;
}

bool SuperAtom::checkPointExistence(Vector3d Pos) const
{
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const Vector3d& c = points[i]->coord;
        if (std::fabs(double(c.x) - Pos.x) < 0.001 && std::fabs(double(c.y) - Pos.y) < 0.001 &&
            std::fabs(double(c.z) - Pos.z) < 0.001)
            return true;
    }
    return false;
}

bool SuperAtom::checkForCompleteContainment(const Vector3d* pointToCheck, Atom** theListPtr) const
{
    const int n = intersectingAtomCount.load(std::memory_order_acquire);
    const int32_t* listed = intersectingAtoms.load(std::memory_order_acquire);
    const int start = containmentHint < n ? containmentHint : 0;
    for (int step = 0; step < n; ++step) {
        const int i = start + step < n ? start + step : start + step - n;
        const Atom* K = theListPtr[listed[i]];
        if (double(pointToCheck->squaredEuclideanDistance(K->myLocalPosition)) < sq(double(K->radius) - 0.001)) {
            containmentHint = i;
            return true;
        }
    }
    return false;
}

bool SuperAtom::calculateSecondPassIntersections(Atom** /*theListPtr*/,
                                                 std::vector<IntersectionPoint*>& /*globalPointList*/)
{
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j && double(points[i]->coord.squaredEuclideanDistance(points[j]->coord)) < 0.0001)
                points[i]->addExtraPoint(points[j]);
    return false;
}

bool SuperAtom::checkForPointProx(const IntersectionPoint* toTest) const
{
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (double(points[i]->coord.squaredEuclideanDistance(toTest->coord)) < 0.0001)
            return true;
    return false;
}

bool SuperAtom::checkForSimilarPoints(IntersectionPoint* toTest)
{
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        IntersectionPoint* near = points[i];
        if (double(near->coord.squaredEuclideanDistance(toTest->coord)) < 0.0001) {
            toTest->addExtraPoint(near);
            near->addExtraPoint(toTest);
        }
    }
    return false;
}

void SuperAtom::blanketRemove()
{
    // Only while no other thread reads the surface. Partner cones of other atoms lose their link instead of
    // pointing at destroyed cones, and the vertices are destroyed rather than forgotten.
    for (Cone* cone : publishedCones()) {
        if (cone->neighbour)
            cone->neighbour->neighbour = nullptr;
        if (!surfacePooled)
            delete cone;
    }
    amountOfCones.store(0, std::memory_order_release);
    releaseConeArray();
    intersectingAtomCount.store(0, std::memory_order_release);
    const int n = intersectionPointCount.exchange(0, std::memory_order_acq_rel);
    IntersectionPoint** points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; !surfacePooled && i < n; ++i) {
        delete points[i];
        points[i] = nullptr;
    }
    if (!surfacePooled)
        delete[] coneNeighbourIDs;
    coneNeighbourIDs = nullptr;
}
