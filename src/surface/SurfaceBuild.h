// Pieces of the surface build shared by the per-cell path and the parallel build.
#pragma once
#include <cstdint>
#include <vector>

#include <cmath>

#include "molecule/Atom.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "surface/CapacityStop.h"

class Atom;
class Cone;
class Protein;
class SuperAtom;
class ProgressWindow;

// An atom's centre and radius, copied side by side for the build's walks.
struct CentreAndRadius {
    float x, y, z, r;
};

// The spheres of an atom's intersecting-atom list, a coordinate to an array, for tests over the whole list at once.
struct ListSpheres {
    std::vector<float> x, y, z, r;
    void fill(Atom* const* atoms, const int32_t* list, int n)
    {
        x.resize(size_t(n));
        y.resize(size_t(n));
        z.resize(size_t(n));
        r.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const SuperAtom& K = *atoms[list[i]];
            x[size_t(i)] = K.myLocalPosition.x;
            y[size_t(i)] = K.myLocalPosition.y;
            z[size_t(i)] = K.myLocalPosition.z;
            r[size_t(i)] = K.radius;
        }
    }
};

// Cone::checkConeToAtom with the cone's axis worked out once, inline for the build's inner loops.
inline bool coneCutsSphere(const Vector3d& axis, const Vector3d& baseCentre, const SuperAtom& atom, double& d)
{
    d = double(Vector3d::dotProduct(axis, baseCentre - atom.myLocalPosition));
    return std::fabs(d) < double(atom.radius);
}

// The burial test of a cone of atom, against the first n entries of its intersecting-atom list.
bool coneBuried(const SuperAtom& atom, const int32_t* intersectingAtoms, int n, Atom* const* theListPtr,
                const Cone* theCone);

// Where the vertex pass puts its vertices: the atom's own list, or a scratch list of the parallel build.
class VertexSink {
public:
    virtual int count() const = 0;
    virtual const IntersectionPoint& at(int i) const = 0;
    // Called for a vertex that does not fit: n + 1 >= capacity.
    virtual void add(const IntersectionPoint& vertex, CapacityError full) = 0;

protected:
    ~VertexSink() = default;
};

// The vertex pass of atom (coneNeighbourIDs made, cones and intersecting atoms complete).
void vertexPass(SuperAtom& atom, Atom* const* theListPtr, VertexSink& sink);

// The shading neighbours of atom from its candidates in the order given (the friend-list order). hydrogen, when
// given, says by file index which atoms are hydrogens, in place of comparing their element names; centres, when
// given, holds the atoms' centres by file index.
void chooseShadingNeighbours(SuperAtom& atom, Atom* const* theListPtr, const int32_t* candidates, int n,
                             const uint8_t* hydrogen = nullptr, const CentreAndRadius* centres = nullptr);

// The parallel build. prepare runs in the load pass after the boundary cells are known and sets the order;
// the shading pass then builds the intersecting-atom lists too, and complete is false when the build must take
// the per-cell path (an intersecting-atom list would overflow); then nothing was kept.
void prepareParallelBuild(Protein& protein);
// With left given, once some intersecting-atom list is known to overflow, the shading neighbours of the atoms
// not yet reached are left for chooseShadingLeft, marked in left by file index: the build is then bound for a
// capacity stop, which should not wait for them.
void parallelShading(Protein& protein, ProgressWindow& window, std::vector<uint8_t>* left = nullptr);
void chooseShadingLeft(Protein& protein, const std::vector<uint8_t>& left);
bool completeParallelBuild(Protein& protein);
void parallelLoadPass(Protein& protein, ProgressWindow& window);
// The worker's part; false when stopped through stillActive.
bool parallelWorker(Protein& protein, const std::atomic<bool>& stillActive);
