// The atom record: what the reader found, the element table values, and the atom's share of the surface.
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"

class Cone;
class IntersectionPoint;
class Atom;

class SuperAtom {
public:
    // One entry of the atom's cone list. `next` is published after the node is complete.
    struct Node {
        Cone* cone = nullptr;
        std::atomic<Node*> next{nullptr};
    };

    static constexpr int kMaxIntersections = 200;
    static constexpr int kMaxGridIndices = 8;

    // Probe radius in model units (Å x 10); written by the view on the UI thread.
    static float hapticRadius;
    static float origHapticRadius;
    static float defaultHapticRadius;

    int32_t* coneNeighbourIDs = nullptr;
    bool imWater = false;
    std::atomic<int32_t> amountOfCones{0};
    std::string myInfo;
    Vector3d myColour;
    Vector3d myLocalPosition;
    float radius = 0.0f;
    std::atomic<bool> needsUpdate{true};
    int32_t positionInOriginalList = 0;
    int32_t intersectingAtoms[kMaxIntersections];
    std::atomic<int32_t> intersectingAtomCount{0};
    std::list<int32_t> friendList;
    IntersectionPoint* intersectionPoints[kMaxIntersections] = {};
    std::atomic<int32_t> intersectionPointCount{0};
    int32_t indicesToGrid[kMaxGridIndices] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t indicesToGridCount = 0;
    Vector3d candidatePoint1;
    Vector3d candidatePoint2;
    std::list<int32_t> closestAtoms;
    std::atomic<Node*> coneList{nullptr};
    std::string element;
    std::string residue;
    std::string residueName;
    std::string chainID;
    int32_t residueInt = 0;
    int32_t chainIDInt = 0;

    SuperAtom() = default;
    SuperAtom(const SuperAtom&) = delete;
    SuperAtom& operator=(const SuperAtom&) = delete;
    ~SuperAtom() = default;

    int getMyPositionInOriginalList() const { return positionInOriginalList; }
    float getRadius() const { return radius; }
    bool isWater() const { return imWater; }
    void setImWater(bool newState) { imWater = newState; }
    Vector3d getMyLocalPosition() const { return myLocalPosition; }
    Vector3d* getMyLocalPositionPtr() { return &myLocalPosition; }
    Vector3d getMyColour() const { return myColour; }
    std::string getEle() const { return element; }
    std::string getMyInfo() const { return myInfo; }
    std::string getResidue() const { return residue; }
    std::string getResidueName() const { return residueName; }
    std::string getChainID() const { return chainID; }
    std::string getEntireRes() const { return residueName + residue + chainID; }
    void setResidueInt(int ri) { residueInt = ri; }
    int getResidueInt() const { return residueInt; }
    void setChainIDInt(int ci) { chainIDInt = ci; }
    int getChainIDInt() const { return chainIDInt; }
    void subtractVectorFromLocalPosition(Vector3d midPoint) { myLocalPosition = myLocalPosition - midPoint; }

    // --- surface (defined by the surface library) ---

    // --- drawing (defined by the render library) ---
};

class Atom : public SuperAtom {
public:
    Atom(Vector3d position, Vector3d colour, std::string info, float radius, int positionInOriginalList,
         std::string me, std::string theRes, std::string resName, std::string cID);
    ~Atom();
};
