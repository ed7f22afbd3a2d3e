// Surface vertex where three inflated spheres meet.
#pragma once
#include <atomic>
#include <cstdint>

#include "geometry/Vector3d.h"

class IntersectionPoint {
public:
    static constexpr int kMaxExtraPoints = 20;

    Vector3d coord;
    int32_t ID1 = 0, ID2 = 0, ID3 = 0;
    Vector3d a, b, c;
    Vector3d planeNormal1, planeNormal2, planeNormal3;
    // Coincident vertices; the array is made on the first link (most vertices have none). Entries below the count
    // are published: the count is raised with release ordering after the entry and the array are written.
    std::atomic<IntersectionPoint**> extraPoints{nullptr};
    std::atomic<int32_t> extraPointCount{0};
    int8_t extraPointCapacity = 0;
    bool ownsExtraPoints = false;

    IntersectionPoint(Vector3d coord, int NEW_ID1, int NEW_ID2, int NEW_ID3, Vector3d a, Vector3d b, Vector3d c)
        : coord(coord), ID1(NEW_ID1), ID2(NEW_ID2), ID3(NEW_ID3), a(a), b(b), c(c)
    {
    }
    IntersectionPoint(const IntersectionPoint& other)
        : coord(other.coord), ID1(other.ID1), ID2(other.ID2), ID3(other.ID3), a(other.a), b(other.b), c(other.c),
          planeNormal1(other.planeNormal1), planeNormal2(other.planeNormal2), planeNormal3(other.planeNormal3)
    {
    }
    IntersectionPoint& operator=(const IntersectionPoint&) = delete;
    ~IntersectionPoint()
    {
        if (ownsExtraPoints)
            delete[] extraPoints.load(std::memory_order_relaxed);
    }

    // --- surface (defined by the surface library) ---
    void calculatePlanes();
    static int VolumeSign(const Vector3d* a, const Vector3d* b, const Vector3d* c, const Vector3d* d);
    bool doIExist(int first, int second, int third) const;
    bool checkForExtraPointExistance(const IntersectionPoint* toTest) const;
    void addExtraPoint(IntersectionPoint* newPoint);
    void getOwnerIDs(int& first, int& second, int& third) const;
    int getID1() const;
    int getID2() const;
    int getID3() const;
    Vector3d getMyCoord() const;

    // Probe queries of the servo tick.
    float testProximityLayer1(const Vector3d* HIP) const;
    bool testLayer2ProxWithoutLoop(const Vector3d* HIP) const;
    bool latestTestProximityLayer2(const Vector3d* HIP) const;
    float latestTestStillInside(const Vector3d* HIP, int& secondID, int& newID) const;
    int latestTestStillInside(const Vector3d* HIP, int& secondID) const;
    int testLeavingToClosestPosPlane(const Vector3d* HIP, int& secondID) const;
};
