// The tessellation level of the atom meshes: lowered at load for large molecules, capped by the mesh arrays.
#pragma once
#include <cstdint>

// The mesh arrays are sized for this level.
inline constexpr int kMaxSphereResolution = 22;
// Triangle budget of all atom meshes together at load.
inline constexpr int64_t kSphereTriangleBudget = 8'000'000;

// Triangles of one atom mesh at level L: 2((L - 3)(L - 1) + L) - 2, in 64 bits.
constexpr int64_t sphereTriangles(int level)
{
    const int64_t L = level;
    return 2 * ((L - 3) * (L - 1) + L) - 2;
}

// The level used at load: lowered one step at a time while atomCount × triangles exceeds the budget and the
// level is above 4. A requested level of 4 or less is kept; one above the cap is taken as the cap first.
constexpr int sphereResolutionFor(int64_t atomCount, int requested)
{
    int level = requested > kMaxSphereResolution ? kMaxSphereResolution : requested;
    while (level > 4 && atomCount * sphereTriangles(level) > kSphereTriangleBudget)
        --level;
    return level;
}

// A quality change: no budget, only the cap.
constexpr int graphicsQualityLevel(int requested)
{
    return requested > kMaxSphereResolution ? kMaxSphereResolution : requested;
}
