#include "molecule/Atom.h"

#include <cctype>

#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"

float SuperAtom::hapticRadius = 15.2f;
float SuperAtom::origHapticRadius = 15.2f;
float SuperAtom::defaultHapticRadius = 15.2f;

namespace {
std::string trimSpace(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}
} // namespace

Atom::Atom(Vector3d position, Vector3d colour, std::string info, float radius_, int positionInOriginalList_,
           std::string me, std::string theRes, std::string resName, std::string cID)
{
    myInfo = std::move(info);
    myColour = colour;
    myLocalPosition = position;
    radius = radius_;
    positionInOriginalList = positionInOriginalList_;
    element = std::move(me);
    residue = trimSpace(theRes);
    residueName = std::move(resName);
    chainID = std::move(cID);
}

Atom::~Atom()
{
    int points = intersectionPointCount.load(std::memory_order_acquire);
    for (int i = 0; i < points && i < kMaxIntersections; ++i)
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
