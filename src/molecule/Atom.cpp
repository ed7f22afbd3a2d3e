#include "molecule/Atom.h"

#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Text.h"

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
    if (!surfacePooled) {
        const int points = intersectionPointCount.load(std::memory_order_acquire);
        for (int i = 0; intersectionPoints && i < points; ++i)
            delete intersectionPoints[i];
        Node* node = coneList.load(std::memory_order_acquire);
        while (node) {
            Node* next = node->next.load(std::memory_order_acquire);
            delete node->cone;
            delete node;
            node = next;
        }
        delete[] coneNeighbourIDs;
    }
    if (ownsPointArray)
        delete[] intersectionPoints;
    if (ownsIntersectingArray)
        delete[] intersectingAtoms;
}

void SuperAtom::appendIntersectionPoint(IntersectionPoint* point)
{
    const int n = intersectionPointCount.load(std::memory_order_relaxed);
    if (n >= pointCapacity) {
        // A full-size array of its own; an earlier one (pooled, sized exactly) stays valid for readers.
        IntersectionPoint** grown = new IntersectionPoint*[kMaxIntersections]();
        for (int i = 0; i < n; ++i)
            grown[i] = intersectionPoints[i];
        if (ownsPointArray)
            delete[] intersectionPoints;
        intersectionPoints = grown;
        pointCapacity = kMaxIntersections;
        ownsPointArray = true;
    }
    intersectionPoints[n] = point;
    intersectionPointCount.store(n + 1, std::memory_order_release);
}
