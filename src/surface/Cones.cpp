// Sphere intersections of the inflated atoms: intersecting-atom lists, paired cones and the burial test.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "molecule/Atom.h"
#include "molecule/Cone.h"
#include "molecule/GrowToFullSize.h"
#include "surface/CapacityStop.h"
#include "surface/SphereCircle.h"
#include "surface/SurfaceBuild.h"

namespace {
double sq(double v) { return v * v; }
bool isFinite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
double squaredDistance(const Vector3d& a, const Vector3d& b)
{
    return sq(double(a.x) - b.x) + sq(double(a.y) - b.y) + sq(double(a.z) - b.z);
}
} // namespace

Cone::Cone(Atom* owner_, Cone* neighbour_, Vector3d baseCentre_, Vector3d apex_, float radius_)
    : neighbour(neighbour_), owner(owner_), baseCentre(baseCentre_), apex(apex_), radius(radius_),
      apexToBase(Vector3d::normalize(baseCentre_ - apex_))
{
}

Cone* Cone::getMyNeighbour() const { return neighbour; }
Atom* Cone::getMyOwner() const { return owner; }
Vector3d* Cone::getMyLocalBaseCoord() { return &baseCentre; }
float Cone::getMyRadius() const { return radius; }
void Cone::setConeNeighbour(Cone* neighbour_) { neighbour = neighbour_; }

bool Cone::checkConeToAtom(const Atom* atom, double& d) const
{
    return coneCutsSphere(axis(), baseCentre, *atom, d);
}

bool SuperAtom::sphereToSphereIntersection(const Vector3d* toTestPos, float toTestRad) const
{
    return squaredDistance(myLocalPosition, *toTestPos) < sq(double(radius) + double(toTestRad));
}

bool SuperAtom::sphereToSphereIntersection(Vector3d toTestPos, float toTestRad) const
{
    return sphereToSphereIntersection(&toTestPos, toTestRad);
}

bool SuperAtom::sphereToSphereIntersection(const Vector3d* circlePoint, float newCircleRadius,
                                           const Vector3d* currentCircleMiddle, float currentCircleRadius) const
{
    return squaredDistance(*circlePoint, *currentCircleMiddle) <
           sq(double(newCircleRadius) + double(currentCircleRadius));
}

bool SuperAtom::sphereToSphereIntersection(Vector3d circlePoint, float newCircleRadius, Vector3d currentCircleMiddle,
                                           float currentCircleRadius) const
{
    return sphereToSphereIntersection(&circlePoint, newCircleRadius, &currentCircleMiddle, currentCircleRadius);
}

// At most kMaxIntersections - 1 entries are ever stored: once c + 1 reaches the limit the capacity
// stop is raised and the new index is dropped. When the count reaches the current capacity, the
// array grows straight to kMaxIntersections, and the new pointer is published before any entry is
// written into it. The entry is written before the count that covers it, so a reader that acquires
// the count also sees the entry.
void SuperAtom::addToMyIntersections(int newPosition)
{
    // Only the building thread writes the list; readers see an entry once the count that includes it is stored.
    const int c = intersectingAtomCount.load(std::memory_order_relaxed);
    if (c + 1 >= kMaxIntersections) {
        std::printf("myIntersectionSize: %d\n", c);
        std::fflush(stdout);
        capacityStop().stop(CapacityError::IntersectingAtoms);
        return;
    }
    int32_t* list = intersectingAtoms.load(std::memory_order_relaxed);
    if (c >= intersectingCapacity) {
        list = growToFullSize(list, c, kMaxIntersections, ownsIntersectingArray);
        intersectingAtoms.store(list, std::memory_order_release);
        intersectingCapacity = kMaxIntersections;
    }
    list[c] = newPosition;
    intersectingAtomCount.store(c + 1, std::memory_order_release);
}

// The count is loaded before the pointer, so the pointer read is at least as new as the array that
// holds those n entries. The search is linear, and an empty list returns false.
bool SuperAtom::checkMyIntersections(int newPosition) const
{
    const int n = intersectingAtomCount.load(std::memory_order_acquire);
    const int32_t* list = intersectingAtoms.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (list[i] == newPosition)
            return true;
    return false;
}

// Worked example: rA = 3, rB = 4, d = 5 gives q = (-4)(-6)(2)(12) = 576 and radius = 24 / 10 =
// 2.4. The plane offset is h = (25 - 16 + 9) / 10 = 1.8, and 1.8² + 2.4² = 3². Spheres that are
// apart make q negative, so the root is NaN. Tangent spheres give a radius of 0, and coincident
// centres divide by zero; real is false in all three cases.
SphereCircle circleOfSpheres(const Vector3d& pa, float rA_, const Vector3d& pb, float rB_)
{
    SphereCircle circle;
    const Vector3d v = pb - pa;
    const float d = v.size();
    const double rA = rA_, rB = rB_, dd = d;
    const float q = float(((rB - dd) - rA) * (rA - (rB + dd)) * (rA + (rB - dd)) * (rA + (rB + dd)));
    circle.radius = float(double(float(std::sqrt(double(q)))) * (1.0 / (2.0 * dd)));
    const float h = float((dd * dd - rB * rB + rA * rA) / (2.0 * dd));
    circle.centre = pa + Vector3d::normalize(v) * h;
    circle.real = d > 0.0f && circle.radius > 0.0f && std::isfinite(circle.radius) && isFinite(circle.centre);
    return circle;
}

// Both cones share the circle's centre and radius, with their apexes at the two atom centres. The
// pair is kept unless both cones are buried among this atom's intersecting atoms, and both tests
// use this atom's list, not B's. A kept cone is handed to its owning atom; otherwise both cones
// are freed here.
void SuperAtom::calculateCone(Atom* atomToBeProcessed, Atom** theListPtr)
{
    Atom* B = atomToBeProcessed;
    const SphereCircle circle = circleOfSpheres(myLocalPosition, radius, B->myLocalPosition, B->radius);
    // Without a real circle there is no cone pair that a query could pick; the two atoms stay in each other's
    // intersecting-atom lists.
    if (!circle.real)
        return;
    const Vector3d& baseCentre = circle.centre;
    const float a = circle.radius;

    // This relies on every SuperAtom that reaches this point being an Atom.
    Atom* self = static_cast<Atom*>(this);
    Cone* cone1 = new Cone(self, nullptr, baseCentre, myLocalPosition, a);
    Cone* cone2 = new Cone(B, cone1, baseCentre, B->myLocalPosition, a);
    // The link is set only once cone2 exists, so each cone points at the other.
    cone1->neighbour = cone2;
    // Because of ||, cone2 is tested only when cone1 turns out to be buried.
    if (!amIWithinAnotherSphere(theListPtr, cone1) || !amIWithinAnotherSphere(theListPtr, cone2)) {
        addConeToEnd(cone1);
        B->addConeToEnd(cone2);
    } else {
        delete cone1;
        delete cone2;
    }
}

bool SuperAtom::amIWithinAnotherSphere(Atom** theListPtr, const Cone* theCone) const
{
    const int n = intersectingAtomCount.load(std::memory_order_acquire);
    return coneBuried(*this, intersectingAtoms.load(std::memory_order_acquire), n, theListPtr, theCone);
}

// Each listed sphere K, other than this atom and the partner cone's owner, is cut by the cone's
// base plane at offset d from K's centre. The cut circle is centred at K + u * d with radius
// sqrt(rK² - d²). The cone counts as buried when the distance between the centres is at most |a -
// rK|, so one circle lies within the other. For example, a = 2.4, rK = 3 and centres 0.5 apart
// give 0.25 ≤ 0.36, so the cone is buried.
bool coneBuried(const SuperAtom& atom, const int32_t* intersectingAtoms, int n, Atom* const* theListPtr,
                const Cone* theCone)
{
    const Vector3d& myLocalPosition = atom.myLocalPosition;
    const int positionInOriginalList = atom.positionInOriginalList;
    const Vector3d u = Vector3d::normalize(myLocalPosition - theCone->baseCentre);
    const Vector3d axis = theCone->axis();
    // The partner's owner is skipped because it helps define the circle; when the cone has no
    // partner, -1 matches no index.
    const int p = (theCone->neighbour && theCone->neighbour->owner) ? theCone->neighbour->owner->positionInOriginalList
                                                                     : -1;
    for (int i = 0; i < n; ++i) {
        const int k = intersectingAtoms[i];
        if (k == positionInOriginalList || k == p)
            continue;
        const Atom* K = theListPtr[k];
        double d;
        if (!coneCutsSphere(axis, theCone->baseCentre, *K, d))
            continue;
        const Vector3d cK = K->myLocalPosition + u * float(d);
        const float rK = float(std::sqrt(sq(K->radius) - d * d));
        const double delta = double(theCone->radius) - double(rK);
        // NaN compares false, so it never buries.
        if (double(theCone->baseCentre.squaredEuclideanDistance(cK)) <= delta * delta)
            return true;
    }
    return false;
}

int SuperAtom::getAmountOfCones() const { return amountOfCones.load(std::memory_order_acquire); }

// Returns the first published cone whose partner belongs to atom ID, in list order. When there is
// none, found is false and the result is null.
Cone* SuperAtom::findConeWithThisNeighbour(int ID, bool& found) const
{
    for (Cone* cone : publishedCones()) {
        const Cone* partner = cone->neighbour;
        if (partner && partner->owner && partner->owner->positionInOriginalList == ID) {
            found = true;
            return cone;
        }
    }
    found = false;
    return nullptr;
}

Vector3d SuperAtom::findConeCentreWithThisNeighbour(int ID, bool& found) const
{
    const Cone* cone = findConeWithThisNeighbour(ID, found);
    // (-6, -6, -6) is only a filler when nothing is found, so callers must test found before using
    // the centre.
    return found ? cone->baseCentre : Vector3d(-6.0f, -6.0f, -6.0f);
}

bool SuperAtom::checkConesExistence(int positionOfCheckedAtom) const
{
    bool found = false;
    findConeWithThisNeighbour(positionOfCheckedAtom, found);
    return found;
}

// Only the first matching cone is removed. Later cones shift down one place and keep their order,
// and the shorter count is stored after the shift. Pooled cones and partner lists live in arena
// memory and are not freed here. The function returns false when no cone has that neighbour.
bool SuperAtom::deleteIter(int neighbourID)
{
    const ConeRange cones = publishedCones();
    for (int i = 0; i < cones.size(); ++i) {
        Cone* cone = cones[i];
        const Cone* partner = cone->neighbour;
        if (!(partner && partner->owner && partner->owner->positionInOriginalList == neighbourID))
            continue;
        // The partner cone stays with its atom; it must not point at the destroyed one.
        if (cone->neighbour)
            cone->neighbour->neighbour = nullptr;
        Cone** array = coneArray.load(std::memory_order_relaxed);
        std::copy(array + i + 1, array + cones.size(), array + i);
        amountOfCones.store(cones.size() - 1, std::memory_order_release);
        if (!surfacePooled)
            delete cone;
        // The per-cone partner list no longer matches the cone list; the next vertex pass rebuilds it.
        if (!surfacePooled)
            delete[] coneNeighbourIDs;
        coneNeighbourIDs = nullptr;
        return true;
    }
    return false;
}

// Duplicates are not filtered, and checkMyFriends searches the list linearly.
void SuperAtom::addFriend(int newIndex) { friendList.push_back(newIndex); }


bool SuperAtom::checkMyFriends(int possibleID) const
{
    return std::find(friendList.begin(), friendList.end(), possibleID) != friendList.end();
}

// Returns true when either circle lies inside the other, touching included. For example, radii 3
// and 1 with centres 2 apart give 4 ≤ 4.
bool SuperAtom::circleInCircle(Vector3d firstCentre, float firstRadius, Vector3d secondCentre, float secondRadius)
{
    return double(firstCentre.squaredEuclideanDistance(secondCentre)) <=
           sq(double(firstRadius) - double(secondRadius));
}

// Sphere R sits at the origin and sphere r at C. final_x is the distance along C to the
// intersection plane, and final_r is that circle's radius. For example, C = (5, 0, 0), R = 3 and r
// = 4 give 1.8 and 2.4. The real flag is ignored, so spheres that do not meet yield a NaN or zero
// radius.
void SuperAtom::calculateCircle(Vector3d C, float R, float r, float& final_x, float& final_r)
{
    const float d = C.size();
    const double dd = d;
    const float d2 = float(dd * dd), r2 = float(double(r) * r), R2 = float(double(R) * R);
    final_x = float((double(d2) - double(r2) + double(R2)) / (2.0 * dd));
    final_r = circleOfSpheres(Vector3d(), R, C, r).radius;
}
