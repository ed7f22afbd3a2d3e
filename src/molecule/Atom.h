// The atom record: what the reader found, the element table values, and the atom's share of the surface.
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"
#include "molecule/ShadingList.h"

class Cone;
class IntersectionPoint;
class Atom;

class SuperAtom {
public:
    // The cones published so far, in creation order.
    struct ConeRange {
        Cone* const* first = nullptr;
        int count = 0;
        Cone* const* begin() const { return first; }
        Cone* const* end() const { return first + count; }
        int size() const { return count; }
        Cone* operator[](int i) const { return first[i]; }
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
    // Entries below the count are published; the array holds at most kMaxIntersections - 1 of them. It is sized
    // to the atom's neighbours by the surface build, or made at full size by the first append. As with the cone
    // list, an array that replaces another is stored with release ordering before the count that needs it, and
    // the one it replaces stays valid for readers still holding it; readers load the count, then the array.
    std::atomic<int32_t*> intersectingAtoms{nullptr};
    std::atomic<int32_t> intersectingAtomCount{0};
    std::vector<int32_t> friendList;
    // The vertex list, published like intersectingAtoms.
    std::atomic<IntersectionPoint**> intersectionPoints{nullptr};
    std::atomic<int32_t> intersectionPointCount{0};
    int32_t indicesToGrid[kMaxGridIndices] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t indicesToGridCount = 0;
    Vector3d candidatePoint1;
    Vector3d candidatePoint2;
    ShadingList closestAtoms;
    // The cone list: entries below amountOfCones are published. An entry (and the array holding it) is written
    // before the count that includes it is stored with release ordering; readers load the count, then the array.
    std::atomic<Cone**> coneArray{nullptr};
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
    // The whole cell list when the atom's box covers more than kMaxGridIndices cells (an atom much larger than
    // the first atom, which sets the cell edge); indicesToGrid then holds its first kMaxGridIndices entries.
    std::vector<int32_t> indicesToGridOverflow;

    // Storage of the surface lists. With surfacePooled the cones, the cone array, the vertices and
    // coneNeighbourIDs belong to the protein's pool, not to the atom; the other arrays are the atom's own only
    // when the flags say so.
    int32_t coneCapacity = 0;
    int32_t intersectingCapacity = 0;
    int32_t pointCapacity = 0;
    bool surfacePooled = false;
    bool ownsIntersectingArray = false;
    bool ownsPointArray = false;
    bool ownsConeArray = false;
    // Acquire loads: safe while the worker appends.
    ConeRange publishedCones() const
    {
        const int n = amountOfCones.load(std::memory_order_acquire);
        return {coneArray.load(std::memory_order_acquire), n};
    }
    // Appends a vertex the atom owns (the per-atom vertex pass, and vertices made by hand); the capacity stop is
    // the caller's.
    void appendIntersectionPoint(IntersectionPoint* point);

    // Grid cells and build state.
    void setIndicesToGrid(const int32_t* inds, int size);
    const int32_t* getIndicesToGrid(int& size) const;
    void setUpdate(bool newValue);
    bool getUpdateStatus() const;

    // Intersecting neighbours and cones.
    bool sphereToSphereIntersection(const Vector3d* toTestPos, float toTestRad) const;
    bool sphereToSphereIntersection(Vector3d toTestPos, float toTestRad) const;
    bool sphereToSphereIntersection(const Vector3d* circlePoint, float newCircleRadius,
                                    const Vector3d* currentCircleMiddle, float currentCircleRadius) const;
    bool sphereToSphereIntersection(Vector3d circlePoint, float newCircleRadius, Vector3d currentCircleMiddle,
                                    float currentCircleRadius) const;
    void addToMyIntersections(int newPosition);
    bool checkMyIntersections(int newPosition) const;
    void calculateCone(Atom* atomToBeProcessed, Atom** theListPtr);
    bool amIWithinAnotherSphere(Atom** theListPtr, const Cone* theCone) const;
    void addConeToEnd(Cone* newItem); // defined with the atom's storage
    // Empties the cone list and frees the arrays the atom owns (not the cones); only while no other thread reads.
    void releaseConeArray();
    int getAmountOfCones() const;
    Cone* findConeWithThisNeighbour(int ID, bool& found) const;
    Vector3d findConeCentreWithThisNeighbour(int ID, bool& found) const;
    bool checkConesExistence(int positionOfCheckedAtom) const;
    bool deleteIter(int neighbourID);
    void addFriend(int newIndex);
    bool checkMyFriends(int possibleID) const;
    static bool circleInCircle(Vector3d firstCentre, float firstRadius, Vector3d secondCentre, float secondRadius);
    static void calculateCircle(Vector3d C, float R, float r, float& final_x, float& final_r);

    // Surface vertices.
    bool calculateNewIntersections(Atom** theListPtr, std::vector<IntersectionPoint*>& globalPointList);
    bool checkPointExistence(int possibleAtom1, int possibleAtom2) const;
    bool checkPointExistence(Vector3d Pos) const;
    bool checkForCompleteContainment(const Vector3d* pointToCheck, Atom** theListPtr) const;
    bool calculateSecondPassIntersections(Atom** theListPtr, std::vector<IntersectionPoint*>& globalPointList);
    bool checkForPointProx(const IntersectionPoint* toTest) const;
    bool checkForSimilarPoints(IntersectionPoint* toTest);
    void blanketRemove();

    // Shading neighbours, chosen once at load from friendList.
    void calculateClosestAtoms(Atom** theListPtr, int size);

    // Probe queries of the servo tick: they read with acquire loads, allocate nothing and take no lock.
    bool pointToSphere(Vector3d HIP) const;
    bool pointToSphere_threshold(Vector3d HIP) const;
    bool pointToSphere_LowThreshold(const Vector3d* HIP) const;
    bool penetrationCheck(const Vector3d* HIP, Atom* const* theListPtr) const;
    Vector3d constrainPointToSphere(Vector3d HIP) const;
    Cone* checkMyCones(Vector3d HIP) const;
    // The cone whose partner's sphere holds HIP's projection onto this sphere, so that the projection is not on
    // the surface; of several, the one whose circle passes nearest to SCP. Null when the projection is exposed.
    Cone* checkMyConesForProjection(Vector3d HIP, Vector3d SCP) const;
    IntersectionPoint* checkMyPointsLayer1(Vector3d SCP) const;

    // --- drawing (defined by the render library) ---
    // Shared unit-sphere display lists: the quality level (22 at start) and level 44.
    static unsigned int sphereDisplayList;
    static unsigned int HR_sphereDisplayList;
    // Triangle strip of the last setUpDrawElements call.
    static std::vector<float> vertices;
    static std::vector<float> normals;
    static std::vector<unsigned int> triIndices;
    static int NumberOfTriangles; // strip indices, not triangles
    // Ring template of the last constructUnitSphere call, and its level (0 before the first).
    static std::vector<float> unitSphereVerts;
    static int unitSphereLevel;
    static const float darklight[4];

    static void makeList();
    static void remakeList(int resolution);
    static void setUpDrawElements(float cx, float cy, float cz, float r, int p);
    static void renderSphereDrawElements();
    static void renderSphere(float cx, float cy, float cz, float r, int p);
    static void constructUnitSphere(int p);
    // Appends one atom's ring mesh from float vertCount of verts and norms and index *triCount of tInds.
    static void setUpGeometryUsingUnitSphere(int64_t vertCount, int64_t* triCount, float* verts, float* norms,
                                             uint32_t* tInds, float cx, float cy, float cz, float r, int p);
    static void setUpGeometry(int64_t vertCount, int64_t* triCount, float* verts, float* norms, uint32_t* tInds,
                              float cx, float cy, float cz, float r, int p);

    // Per-atom passes; theList is the protein's atoms in file order, which closestAtoms indexes.
    void render(bool hydrogens, bool waters, bool shadows, const std::vector<Atom*>& theList, bool hapticLight);
    void renderRES(Vector3d colour, bool hydrogens, bool waters, bool shadows, const std::vector<Atom*>& theList,
                   bool hapticLight);
    void renderSimple();
    void renderH20();
    void renderHAPTIC(bool shadows);
};

class Atom : public SuperAtom {
public:
    Atom(Vector3d position, Vector3d colour, std::string info, float radius, int positionInOriginalList,
         std::string me, std::string theRes, std::string resName, std::string cID);
    ~Atom();
};
