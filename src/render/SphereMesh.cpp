// Sphere geometry shared by the atom drawing: the strip sphere and the ring-mesh template.
#include "render/SphereMesh.h"

#include <cmath>

#include "molecule/Atom.h"

// The strip sphere arrays, shared by every SuperAtom and refilled by each setUpDrawElements call.
std::vector<float> SuperAtom::vertices;
std::vector<float> SuperAtom::normals;
std::vector<unsigned int> SuperAtom::triIndices;
int SuperAtom::NumberOfTriangles = 0;
// The ring template's unit points at unitSphereLevel. No level matches 0 once it has been raised
// to at least 3, so the first use builds the template.
std::vector<float> SuperAtom::unitSphereVerts;
int SuperAtom::unitSphereLevel = 0;

namespace {
constexpr double kPi = 3.141592653589793;

// Point k of ring template at level p, k counted over rings then points, poles last.
void ringPoint(int p, int64_t k, float* out)
{
    // The p - 2 rings take indices 0 to (p - 2) * p - 1, then the north pole, then the south pole.
    // At p = 3 there is one ring of three points (0 to 2), with poles 3 and 4.
    const int64_t ringPoints = int64_t(p - 2) * p;
    if (k == ringPoints) {
        out[0] = 0.0f, out[1] = 1.0f, out[2] = 0.0f;
        return;
    }
    if (k == ringPoints + 1) {
        out[0] = 0.0f, out[1] = -1.0f, out[2] = 0.0f;
        return;
    }
    const int ring = int(k / p) + 1;
    const int j = int(k % p);
    // Rings run from theta = pi / (p - 1) to (p - 2) / (p - 1) * pi, which leaves the poles out.
    // Point p - 1 of a ring has phi = 2pi, the same place as point 0, so each ring carries its
    // seam twice.
    const double theta = double(ring) / double(p - 1) * kPi;
    const double phi = double(j) / double(p - 1) * 2.0 * kPi;
    out[0] = float(std::sin(theta) * std::cos(phi));
    out[1] = float(std::cos(theta));
    out[2] = float(-std::sin(theta) * std::sin(phi));
}

// Appends the template's indices for vertices starting at base, writing from *triCount on and
// advancing it by three per triangle. There are two triangles for each of the (p - 3) * (p - 1)
// quads between neighbouring rings and p - 1 fan triangles at each pole, ringMeshTriangleCount(p)
// in all. At p = 3 only the fans remain: four triangles.
void ringIndices(int64_t base, int64_t* triCount, uint32_t* tInds, int p)
{
    int64_t n = *triCount;
    for (int q = 0; q <= p - 4; ++q) {
        for (int j = 0; j <= p - 2; ++j) {
            const int64_t i = base + int64_t(q) * p + j;
            tInds[n++] = uint32_t(i);
            tInds[n++] = uint32_t(i + p + 1);
            tInds[n++] = uint32_t(i + 1);
            tInds[n++] = uint32_t(i);
            tInds[n++] = uint32_t(i + p);
            tInds[n++] = uint32_t(i + p + 1);
        }
    }
    const int64_t top = base + int64_t(p - 2) * p;
    const int64_t bottom = top + 1;
    const int64_t last = base + int64_t(p - 3) * p;
    // The top fan joins the north pole to the first ring and the bottom fan joins the south pole
    // to the last ring, wound the other way round.
    for (int j = 0; j <= p - 2; ++j) {
        tInds[n++] = uint32_t(top);
        tInds[n++] = uint32_t(base + j);
        tInds[n++] = uint32_t(base + j + 1);
        tInds[n++] = uint32_t(bottom);
        tInds[n++] = uint32_t(last + j + 1);
        tInds[n++] = uint32_t(last + j);
    }
    *triCount = n;
}

// The unit point is the normal, and scaled by r about the centre it is the vertex.
void placePoint(const float* u, float* vert, float* norm, float cx, float cy, float cz, float r)
{
    vert[0] = cx + r * u[0];
    vert[1] = cy + r * u[1];
    vert[2] = cz + r * u[2];
    norm[0] = u[0];
    norm[1] = u[1];
    norm[2] = u[2];
}
} // namespace

void stripSphere(float cx, float cy, float cz, float r, int p, std::vector<float>& points, std::vector<float>& pointNormals)
{
    // There are no points for p below 1, and none for p = 1 either, where p / 2 gives no band.
    const int64_t count = stripIndexCount(p);
    points.assign(size_t(count) * 3, 0.0f);
    pointNormals.assign(size_t(count) * 3, 0.0f);
    if (count == 0)
        return;
    // Bands of pi / floor(p/2): the same as 2pi/p for an even level, and an odd level still reaches the pole.
    const int bands = p / 2;
    const double step = kPi / bands;
    size_t n = 0;
    // For every longitude, including the repeated one at 2pi, each band emits its lower point and
    // then its upper point, so the points run as one strip from band to band.
    for (int i = 0; i < bands; ++i) {
        const double lat[2] = {i * step - kPi / 2.0, (i + 1) * step - kPi / 2.0};
        for (int j = 0; j <= p; ++j) {
            const double lon = j * 2.0 * kPi / p;
            for (double t : lat) {
                float* nrm = &pointNormals[n * 3];
                nrm[0] = float(std::cos(t) * std::cos(lon));
                nrm[1] = float(std::sin(t));
                nrm[2] = float(std::cos(t) * std::sin(lon));
                float* v = &points[n * 3];
                v[0] = cx + r * nrm[0];
                v[1] = cy + r * nrm[1];
                v[2] = cz + r * nrm[2];
                ++n;
            }
        }
    }
}

void SuperAtom::setUpDrawElements(float cx, float cy, float cz, float r, int p)
{
    // Every strip point gets its own index, 0 to count - 1, in emission order, and
    // NumberOfTriangles takes that index count.
    stripSphere(cx, cy, cz, r, p, vertices, normals);
    triIndices.resize(vertices.size() / 3);
    for (size_t k = 0; k < triIndices.size(); ++k)
        triIndices[k] = unsigned(k);
    NumberOfTriangles = int(triIndices.size());
}

void SuperAtom::constructUnitSphere(int p)
{
    p = std::max(p, kMinMeshLevel);
    const int64_t count = ringMeshVertexCount(p);
    unitSphereVerts.assign(size_t(count) * 3, 0.0f);
    for (int64_t k = 0; k < count; ++k)
        ringPoint(p, k, &unitSphereVerts[size_t(k) * 3]);
    unitSphereLevel = p;
}

void SuperAtom::setUpGeometryUsingUnitSphere(int64_t vertCount, int64_t* triCount, float* verts, float* norms,
                                             uint32_t* tInds, float cx, float cy, float cz, float r, int p)
{
    // Levels below 3 are raised to 3 here as in setUpGeometry, so both write the same number of
    // vertices and indices.
    p = std::max(p, kMinMeshLevel);
    // A template of another level would index past the caller's arrays.
    if (unitSphereLevel != p)
        constructUnitSphere(p);
    const int64_t count = ringMeshVertexCount(p);
    for (int64_t k = 0; k < count; ++k)
        placePoint(&unitSphereVerts[size_t(k) * 3], verts + vertCount + 3 * k, norms + vertCount + 3 * k, cx, cy, cz,
                   r);
    ringIndices(vertCount / 3, triCount, tInds, p);
}

void SuperAtom::setUpGeometry(int64_t vertCount, int64_t* triCount, float* verts, float* norms, uint32_t* tInds,
                              float cx, float cy, float cz, float r, int p)
{
    p = std::max(p, kMinMeshLevel);
    // Gives the same output as setUpGeometryUsingUnitSphere, but computes each unit point afresh
    // instead of reading it from the shared template.
    const int64_t count = ringMeshVertexCount(p);
    for (int64_t k = 0; k < count; ++k) {
        float u[3];
        ringPoint(p, k, u);
        placePoint(u, verts + vertCount + 3 * k, norms + vertCount + 3 * k, cx, cy, cz, r);
    }
    ringIndices(vertCount / 3, triCount, tInds, p);
}
