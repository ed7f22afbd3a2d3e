// Small molecules made by hand, real structures loaded with a chosen probe radius, and a full surface build.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/ProbeRadiusGuard.h"
#include "support/SharedPdb.h"
#include "surface/Surface.h"

struct SphereSpec {
    float x, y, z, r;
    const char* element = "C";
    bool water = false;
};

// A loaded protein as the reader and init would leave it, with the centres taken as already centred.
inline std::unique_ptr<Protein> makeProtein(const std::vector<SphereSpec>& spheres)
{
    auto protein = std::make_unique<Protein>();
    Vector3d lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const SphereSpec& s : spheres) {
        int index = int(protein->myList.size());
        Atom* atom = new Atom(Vector3d(s.x, s.y, s.z), Vector3d(0.5f, 0.5f, 0.5f), "ATOM " + std::to_string(index), s.r,
                              index, s.element, "1", s.water ? "HOH" : "ALA", "A");
        atom->setImWater(s.water);
        protein->myList.push_back(atom);
        lo = Vector3d(std::min(lo.x, s.x - s.r), std::min(lo.y, s.y - s.r), std::min(lo.z, s.z - s.r));
        hi = Vector3d(std::max(hi.x, s.x + s.r), std::max(hi.y, s.y + s.r), std::max(hi.z, s.z + s.r));
    }
    protein->minCoord = lo + Vector3d(0.1f, 0.1f, 0.1f);
    protein->maxCoord = hi + Vector3d(0.1f, 0.1f, 0.1f);
    protein->theListPtr = protein->myList.data();
    protein->myListSize = int32_t(protein->myList.size());
    protein->initialised = true;
    return protein;
}

// The load pass, then the worker to its end.
inline void buildSurface(Protein& protein)
{
    NullProgressWindow window;
    protein.initialLoop(window);
    SurfaceWorker worker;
    worker.start(&protein);
    worker.waitUntilFinished();
    worker.stop();
}

// Sets the probe radius (Å) for the files read while it lives, as the view does; the earlier one comes back.
class ProbeRadius : public testsupport::ProbeRadiusGuard {
public:
    explicit ProbeRadius(float angstrom) : ProbeRadiusGuard(angstrom * 10.0f) {}
};

inline std::unique_ptr<Protein> loadPdb(const std::string& path, float probeAngstrom = 1.52f)
{
    ProbeRadius probe(probeAngstrom);
    auto protein = std::make_unique<Protein>();
    protein->init(path);
    return protein;
}

using testsupport::sharedPdb;
inline std::string testPdb(const std::string& name) { return std::string(TESSOMAR_TEST_DATA) + "/pdb/" + name; }

inline bool isFinite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Routes capacity stops to a recorder for the life of a test.
class RecordStops {
public:
    RecordStops() { setCapacityStop(&stop); }
    ~RecordStops() { setCapacityStop(nullptr); }
    RecordingCapacityStop stop;
};

// Every vertex of an atom that belongs to the triple (in any order).
inline int verticesOfTriple(const Atom& atom, int j, int k)
{
    int n = 0;
    for (int i = 0; i < atom.intersectionPointCount.load(); ++i)
        if (atom.intersectionPoints.load()[i]->doIExist(atom.positionInOriginalList, j, k))
            ++n;
    return n;
}

inline int coneCount(const Atom& atom)
{
    return atom.publishedCones().size();
}
