// Counts over a built surface, for the surface-stats tool, the tests and the benchmarks.
#pragma once
#include <cstdint>
#include <string>

class Protein;

struct SurfaceCounts {
    int64_t atoms = 0;
    int64_t heavy = 0;          // neither water nor hydrogen
    int64_t cells = 0;          // cells of the grid, cellsX * cellsY * cellsZ
    int64_t boundaryCells = 0;
    int64_t pairs = 0;          // atom pairs in each other's intersecting-atom lists
    int64_t cones = 0;
    int64_t vertices = 0;
    int64_t extraLinks = 0;     // extra-point entries over all vertices
};

// Reads with acquire loads, so it may run while the worker still builds.
SurfaceCounts countSurface(const Protein& protein);

// "atoms=... heavy=... cells=... boundary_cells=... pairs=... cones=... vertices=... extra_links=..."
std::string formatCounts(const SurfaceCounts& counts);

// "hash=H grid=H neighbours=H cones=H vertices=H shading=H", 16 hex digits each: a fingerprint over the grid, the
// cells and their flags, every atom's neighbour lists in order, every cone's fields bitwise with its partner, every
// vertex field and link, and the shading neighbours. Equal surfaces give equal text. Run after the build.
std::string surfaceFingerprint(const Protein& protein);

// "atoms=H": a fingerprint over what the reader made of the file (every atom field, the sums and the C-alpha
// trace). Run right after Protein::init.
std::string readerFingerprint(const Protein& protein);
