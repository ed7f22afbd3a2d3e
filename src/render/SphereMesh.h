// Sizes of the atom sphere meshes at a tessellation level.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// The molecule's mesh arrays are never built above level 22; below 3 a ring mesh has no ring.
constexpr int kMaxMeshLevel = 22;
constexpr int kMinMeshLevel = 3;

inline int clampMeshLevel(int level) { return std::clamp(level, kMinMeshLevel, kMaxMeshLevel); }

// Ring mesh: L - 2 rings of L points and the two poles; 442 vertices and 840 triangles at 22.
constexpr int64_t ringMeshVertexCount(int level) { return int64_t(level - 2) * level + 2; }
constexpr int64_t ringMeshTriangleCount(int level) { return 2 * int64_t(level - 1) * (level - 2); }

// Strip sphere: floor(p/2) bands of p + 1 point pairs, one index per point; 506 at 22, 1980 at 44.
constexpr int64_t stripIndexCount(int p) { return p < 1 ? 0 : 2 * int64_t(p + 1) * (p / 2); }

// The strip sphere's points and normals in emission order (one strip index each).
void stripSphere(float cx, float cy, float cz, float r, int p, std::vector<float>& points,
                 std::vector<float>& pointNormals);
