// Surface vertex where three inflated spheres meet.
#pragma once
#include <cstdint>

#include "geometry/Vector3d.h"

class IntersectionPoint {
public:
    static constexpr int kMaxExtraPoints = 20;

    Vector3d coord;
    int32_t ID1 = 0, ID2 = 0, ID3 = 0;
    Vector3d a, b, c;
    Vector3d planeNormal1, planeNormal2, planeNormal3;
    IntersectionPoint* extraPoints[kMaxExtraPoints] = {};
    int32_t extraPointCount = 0;

    IntersectionPoint(Vector3d coord, int NEW_ID1, int NEW_ID2, int NEW_ID3, Vector3d a, Vector3d b, Vector3d c)
        : coord(coord), ID1(NEW_ID1), ID2(NEW_ID2), ID3(NEW_ID3), a(a), b(b), c(c)
    {
    }
    ~IntersectionPoint() = default;

    // --- surface (defined by the surface library) ---
};
