/*
 * Builds and frees an atom's record and grows its two append-only published lists, the vertices
 * and the cones. One thread appends, storing the array before the count with release ordering,
 * while readers load the count and then the array. Each grown cone array keeps, in its slot past
 * the capacity, the owned array it replaced, so releaseConeArray walks that chain to free them
 * all.
 */
#include "molecule/Atom.h"

#include <algorithm>

#include "molecule/Cone.h"
#include "molecule/GrowToFullSize.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Text.h"

// All three probe radii start equal, in model units.
float SuperAtom::hapticRadius = 15.2f;
float SuperAtom::origHapticRadius = 15.2f;
float SuperAtom::defaultHapticRadius = 15.2f;

Atom::Atom(Vector3d position, Vector3d colour, std::string info, float radius_, int positionInOriginalList_,
           std::string me, std::string theRes, std::string resName, std::string cID)
{
    myInfo = std::move(info);
    myColour = colour;
    myLocalPosition = position;
    radius = radius_;
    positionInOriginalList = positionInOriginalList_;
    element = std::move(me);
    residue = trimWhiteSpace(theRes);
    residueName = std::move(resName);
    chainID = std::move(cID);
}

Atom::~Atom()
{
    // Under surfacePooled the pool owns the vertices, cones and coneNeighbourIDs. The cones are
    // deleted here, through publishedCones, before releaseConeArray empties coneArray.
    if (!surfacePooled) {
        const int points = intersectionPointCount.load(std::memory_order_acquire);
        IntersectionPoint** list = intersectionPoints.load(std::memory_order_acquire);
        for (int i = 0; list && i < points; ++i)
            delete list[i];
        for (Cone* cone : publishedCones())
            delete cone;
        delete[] coneNeighbourIDs;
    }
    releaseConeArray();
    if (ownsPointArray)
        delete[] intersectionPoints.load(std::memory_order_acquire);
    if (ownsIntersectingArray)
        delete[] intersectingAtoms.load(std::memory_order_acquire);
}

void SuperAtom::appendIntersectionPoint(IntersectionPoint* point)
{
    // Relaxed loads are enough because only this thread changes the list. The array grows once,
    // straight to kMaxIntersections, and is stored before the count that needs it.
    const int n = intersectionPointCount.load(std::memory_order_relaxed);
    IntersectionPoint** points = intersectionPoints.load(std::memory_order_relaxed);
    if (n >= pointCapacity) {
        points = growToFullSize(points, n, kMaxIntersections, ownsPointArray);
        intersectionPoints.store(points, std::memory_order_release);
        pointCapacity = kMaxIntersections;
    }
    points[n] = point;
    intersectionPointCount.store(n + 1, std::memory_order_release);
}

void SuperAtom::addConeToEnd(Cone* newItem)
{
    // Only the building thread appends; readers see an entry once the count that includes it is stored.
    const int n = amountOfCones.load(std::memory_order_relaxed);
    Cone** cones = coneArray.load(std::memory_order_relaxed);
    if (n >= coneCapacity) {
        // An array of its own. Readers may still hold the one before: an owned one is kept, behind the last
        // entry of the new one, until the atom goes.
        const int capacity = std::max(int(kMaxIntersections), 2 * coneCapacity);
        Cone** grown = new Cone*[size_t(capacity) + 1];
        std::copy(cones, cones + n, grown);
        // Only an owned array is chained, and a null pointer ends the chain. The extra slot at
        // index capacity holds the link.
        grown[capacity] = ownsConeArray ? reinterpret_cast<Cone*>(cones) : nullptr;
        coneArray.store(grown, std::memory_order_release);
        cones = grown;
        coneCapacity = capacity;
        ownsConeArray = true;
    }
    cones[n] = newItem;
    amountOfCones.store(n + 1, std::memory_order_release);
}

void SuperAtom::releaseConeArray()
{
    // Exchanging in null leaves later readers an empty array.
    Cone** cones = coneArray.exchange(nullptr, std::memory_order_acq_rel);
    if (ownsConeArray) {
        int capacity = coneCapacity;
        // The capacity halves at each step, matching the doubling: 800, then 400, then 200. An
        // array that replaced an unowned one holds null in its link slot, which stops the walk.
        while (cones) {
            Cone** previous = reinterpret_cast<Cone**>(cones[capacity]);
            delete[] cones;
            cones = previous;
            capacity /= 2;
        }
    }
    coneCapacity = 0;
    ownsConeArray = false;
}
