// Sphere geometry of the atom drawing: ring meshes and strip spheres are closed, outward and counted right.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "molecule/Atom.h"
#include "render/SphereMesh.h"

namespace {

using Point = std::array<float, 3>;
using Key = std::tuple<long, long, long>;

// Rounds each coordinate to units of 1e-4, so points that differ only by float noise get the same
// key: 1.23456 becomes 12346. Seam and pole points repeated in the buffers then match as one
// point.
Key keyOf(const Point& p)
{
    return {std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4)};
}

Point sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Accumulates in double so the signed-volume sum below does not lose precision on large
// coordinates.
double dot(const Point& a, const Point& b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; }

struct Triangle {
    Point a, b, c;
};

// Checks that the non-degenerate triangles face away from centre and form a closed surface: every edge,
// matched by position (seam and pole points repeat), is used once in each direction.
void expectClosedAndOutward(const std::vector<Triangle>& triangles, const Point& centre, const std::string& what)
{
    // Counts each directed edge, keyed by rounded end points; on a closed, consistently wound
    // surface every edge appears once each way.
    std::map<std::pair<Key, Key>, int> directed;
    int outward = 0, inward = 0, drawn = 0;
    double volume = 0.0;
    for (const Triangle& t : triangles) {
        const Key ka = keyOf(t.a), kb = keyOf(t.b), kc = keyOf(t.c);
        // Triangles with two corners on the same point have no area; this happens at poles and
        // seams, so they are left out of every check.
        if (ka == kb || kb == kc || ka == kc)
            continue;
        ++drawn;
        // Face normal from the winding order; its sign against the centre-to-centroid vector tells
        // outward from inward.
        const Point n = cross(sub(t.b, t.a), sub(t.c, t.a));
        const Point mid = {(t.a[0] + t.b[0] + t.c[0]) / 3 - centre[0], (t.a[1] + t.b[1] + t.c[1]) / 3 - centre[1],
                           (t.a[2] + t.b[2] + t.c[2]) / 3 - centre[2]};
        (dot(n, mid) > 0 ? outward : inward)++;
        // Signed volume of the tetrahedron from the centre to the triangle. Summed over a closed
        // outward-wound surface it is positive, and roughly the enclosed volume.
        volume += dot(sub(t.a, centre), cross(sub(t.b, centre), sub(t.c, centre))) / 6.0;
        ++directed[{ka, kb}];
        ++directed[{kb, kc}];
        ++directed[{kc, ka}];
    }
    EXPECT_GT(drawn, 0) << what;
    EXPECT_EQ(inward, 0) << what;
    int unmatched = 0;
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        // A count above 1 means two faces share an edge in the same direction (a flipped or
        // duplicated face); a missing reverse means a hole.
        if (count != 1 || reverse == directed.end() || reverse->second != 1)
            ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << what << ": edges without their opposite (a hole or a flipped face)";
    // Guards against a mesh that is consistent but wound inward everywhere, which the edge check
    // alone would accept.
    EXPECT_GT(volume, 0.0) << what;
}

struct RingMesh {
    std::vector<float> verts, norms;
    std::vector<uint32_t> indices;
    // Running count of index entries, shared by both calls so the second atom appends after the
    // first; after two atoms it should be 2 * 3 * triangles.
    int64_t written = 0;
};

// Two atoms' meshes one after the other, as the molecule builder lays them out.
RingMesh buildTwo(int level, const Point& c0, float r0, const Point& c1, float r1, bool fromTemplate = true)
{
    RingMesh m;
    const int64_t v = ringMeshVertexCount(level), t = ringMeshTriangleCount(level);
    // Sentinel fills (-99 and 0xffffffff) make any entry the builder fails to write stand out in
    // the checks.
    m.verts.assign(size_t(2 * v * 3), -99.0f);
    m.norms.assign(size_t(2 * v * 3), -99.0f);
    m.indices.assign(size_t(2 * t * 3), 0xffffffffu);
    // Both builders share one signature, so the same two calls exercise either the template path
    // or the direct path.
    auto one = fromTemplate ? SuperAtom::setUpGeometryUsingUnitSphere : SuperAtom::setUpGeometry;
    if (fromTemplate)
        SuperAtom::constructUnitSphere(level);
    one(0, &m.written, m.verts.data(), m.norms.data(), m.indices.data(), c0[0], c0[1], c0[2], r0, level);
    // The first argument 3 * v places the second atom's data after the first atom's v vertices, so
    // its indices should fall in [v, 2v).
    one(3 * v, &m.written, m.verts.data(), m.norms.data(), m.indices.data(), c1[0], c1[1], c1[2], r1, level);
    return m;
}

TEST(RingMesh, CountsOfTheLevelsInUse)
{
    const struct {
        int level;
        int64_t vertices, triangles;
    } cases[] = {{4, 10, 12}, {18, 290, 544}, {22, 442, 840}};
    for (const auto& c : cases) {
        EXPECT_EQ(ringMeshVertexCount(c.level), c.vertices);
        EXPECT_EQ(ringMeshTriangleCount(c.level), c.triangles);
        // The view's resolution rule writes the same number another way.
        EXPECT_EQ(ringMeshTriangleCount(c.level), 2 * ((c.level - 3) * (c.level - 1) + c.level) - 2);
        SuperAtom::constructUnitSphere(c.level);
        // The template holds three floats per vertex of the ring mesh.
        EXPECT_EQ(SuperAtom::unitSphereVerts.size(), size_t(3 * c.vertices));
    }
}

TEST(RingMesh, EveryLevelIsClosedOutwardAndInRange)
{
    // Two different centres and radii catch any builder that ignores the offset or reuses the
    // first atom's placement.
    const Point c0 = {10.0f, -5.0f, 3.0f}, c1 = {-40.0f, 12.0f, 7.5f};
    const float r0 = 17.0f, r1 = 12.0f;
    for (int level = 4; level <= kMaxMeshLevel; ++level) {
        SCOPED_TRACE(level);
        const int64_t v = ringMeshVertexCount(level), t = ringMeshTriangleCount(level);
        RingMesh m = buildTwo(level, c0, r0, c1, r1);
        ASSERT_EQ(m.written, 2 * 3 * t);

        for (int atom = 0; atom < 2; ++atom) {
            const Point& c = atom == 0 ? c0 : c1;
            const float r = atom == 0 ? r0 : r1;
            std::vector<Triangle> triangles;
            // Each atom owns 3 * t consecutive index entries, starting at atom * 3 * t.
            for (int64_t k = atom * 3 * t; k < (atom + 1) * 3 * t; k += 3) {
                Triangle tri;
                Point* corners[3] = {&tri.a, &tri.b, &tri.c};
                for (int e = 0; e < 3; ++e) {
                    const uint32_t i = m.indices[size_t(k + e)];
                    // Absolute vertex numbers inside the atom's own block.
                    ASSERT_GE(int64_t(i), atom * v);
                    ASSERT_LT(int64_t(i), (atom + 1) * v);
                    *corners[e] = {m.verts[3 * i], m.verts[3 * i + 1], m.verts[3 * i + 2]};
                }
                triangles.push_back(tri);
            }
            expectClosedAndOutward(triangles, c, "level " + std::to_string(level));

            // Every vertex must lie on the sphere: centre plus radius times its unit normal.
            for (int64_t k = atom * v; k < (atom + 1) * v; ++k) {
                const float* n = &m.norms[size_t(3 * k)];
                const float* p = &m.verts[size_t(3 * k)];
                EXPECT_NEAR(std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]), 1.0, 1e-6);
                for (int a = 0; a < 3; ++a)
                    EXPECT_FLOAT_EQ(p[a], c[a] + r * n[a]);
            }
            // The two poles close the mesh at +y and -y.
            const float* top = &m.verts[size_t(3 * (atom * v + v - 2))];
            const float* bottom = &m.verts[size_t(3 * (atom * v + v - 1))];
            EXPECT_FLOAT_EQ(top[1], c[1] + r);
            EXPECT_FLOAT_EQ(bottom[1], c[1] - r);
        }
    }
}

TEST(RingMesh, DirectGeometryMatchesTheTemplate)
{
    for (int level : {4, 9, 18, 22}) {
        RingMesh a = buildTwo(level, {1, 2, 3}, 5.0f, {-4, 0, 9}, 2.5f, true);
        RingMesh b = buildTwo(level, {1, 2, 3}, 5.0f, {-4, 0, 9}, 2.5f, false);
        // Exact equality, not a tolerance: the template path must give bit-for-bit the same floats
        // as direct construction.
        EXPECT_EQ(a.verts, b.verts) << level;
        EXPECT_EQ(a.norms, b.norms) << level;
        EXPECT_EQ(a.indices, b.indices) << level;
    }
}

TEST(RingMesh, StaleTemplateOfAnotherLevelIsNotUsed)
{
    // A template left at level 22 must not be read for a level-4 atom: it would write 442 points into room for 10.
    SuperAtom::constructUnitSphere(22);
    const int64_t v = ringMeshVertexCount(4);
    // One extra vertex of room, filled with 7.0, shows whether the call wrote past the 10 vertices
    // of a level-4 mesh.
    std::vector<float> verts(size_t(3 * v) + 3, 7.0f), norms(size_t(3 * v) + 3, 7.0f);
    std::vector<uint32_t> indices(size_t(3 * ringMeshTriangleCount(4)));
    int64_t written = 0;
    SuperAtom::setUpGeometryUsingUnitSphere(0, &written, verts.data(), norms.data(), indices.data(), 0, 0, 0, 1, 4);
    EXPECT_EQ(written, 3 * ringMeshTriangleCount(4));
    EXPECT_EQ(verts.back(), 7.0f);
    // The call rebuilt the template for the requested level instead of reusing the level-22 one.
    EXPECT_EQ(SuperAtom::unitSphereLevel, 4);
}

std::vector<Triangle> stripTriangles()
{
    std::vector<Triangle> out;
    // Reads vertex i of the shared strip arrays as a point.
    auto point = [](unsigned i) {
        return Point{SuperAtom::vertices[3 * i], SuperAtom::vertices[3 * i + 1], SuperAtom::vertices[3 * i + 2]};
    };
    const auto& idx = SuperAtom::triIndices;
    // NumberOfTriangles is the strip's index count; strip triangle k uses indices k-2, k-1 and k,
    // so the loop starts at 2.
    for (int k = 2; k < SuperAtom::NumberOfTriangles; ++k) {
        // GL_TRIANGLE_STRIP flips every second triangle to keep one winding.
        if (k % 2 == 0)
            out.push_back({point(idx[k - 2]), point(idx[k - 1]), point(idx[k])});
        else
            out.push_back({point(idx[k - 1]), point(idx[k - 2]), point(idx[k])});
    }
    return out;
}

TEST(StripSphere, IndexCountsAndSequence)
{
    const struct {
        int level;
        int indices;
    } cases[] = {{22, 506}, {44, 1980}, {18, 342}, {5, 24}, {21, 440}};
    for (const auto& c : cases) {
        // setUpDrawElements fills the shared static arrays, so each case overwrites the previous
        // one.
        SuperAtom::setUpDrawElements(0, 0, 0, 1, c.level);
        EXPECT_EQ(SuperAtom::NumberOfTriangles, c.indices) << c.level;
        EXPECT_EQ(stripIndexCount(c.level), c.indices);
        ASSERT_EQ(SuperAtom::triIndices.size(), size_t(c.indices));
        EXPECT_EQ(SuperAtom::vertices.size(), size_t(3 * c.indices));
        EXPECT_EQ(SuperAtom::normals.size(), size_t(3 * c.indices));
        // The strip indices are simply 0, 1, 2, ... in order; each vertex is used once.
        for (int k = 0; k < c.indices; ++k)
            ASSERT_EQ(SuperAtom::triIndices[size_t(k)], unsigned(k));
    }
}

TEST(StripSphere, OddAndEvenLevelsAreClosedUnitSpheres)
{
    for (int level : {4, 5, 7, 9, 17, 18, 21, 22, 44}) {
        SCOPED_TRACE(level);
        // At the origin with radius 1, each vertex equals its own normal, which the loop checks.
        SuperAtom::setUpDrawElements(0, 0, 0, 1, level);
        float highest = -2.0f, lowest = 2.0f;
        for (size_t k = 0; k < SuperAtom::vertices.size(); k += 3) {
            const float* p = &SuperAtom::vertices[k];
            EXPECT_NEAR(std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]), 1.0, 1e-6);
            for (int a = 0; a < 3; ++a)
                EXPECT_FLOAT_EQ(p[a], SuperAtom::normals[k + size_t(a)]);
            highest = std::max(highest, p[1]);
            lowest = std::min(lowest, p[1]);
        }
        // The strip must reach both poles exactly, for odd and even levels alike.
        EXPECT_FLOAT_EQ(highest, 1.0f);
        EXPECT_FLOAT_EQ(lowest, -1.0f);
        expectClosedAndOutward(stripTriangles(), {0, 0, 0}, "strip level " + std::to_string(level));
    }
}

TEST(StripSphere, PlacedAtACentreWithARadius)
{
    SuperAtom::setUpDrawElements(3.0f, -2.0f, 1.0f, 1.6f, 22);
    for (size_t k = 0; k < SuperAtom::vertices.size(); k += 3)
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(SuperAtom::vertices[k + size_t(a)],
                            (a == 0 ? 3.0f : a == 1 ? -2.0f : 1.0f) + 1.6f * SuperAtom::normals[k + size_t(a)]);
    expectClosedAndOutward(stripTriangles(), {3.0f, -2.0f, 1.0f}, "placed strip");
}

TEST(MeshLevel, ClampedToTheArrays)
{
    EXPECT_EQ(clampMeshLevel(23), 22);
    EXPECT_EQ(clampMeshLevel(100), 22);
    EXPECT_EQ(clampMeshLevel(18), 18);
    // Zero and negative levels are raised to the minimum rather than rejected.
    EXPECT_EQ(clampMeshLevel(0), kMinMeshLevel);
    EXPECT_EQ(clampMeshLevel(-5), kMinMeshLevel);
}

} // namespace
