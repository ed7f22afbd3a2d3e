// Counts over a built surface.
#include "surface/SurfaceStats.h"

#include <vector>

#include "molecule/Atom.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "surface/BuildThreads.h"

SurfaceCounts countSurface(const Protein& protein)
{
    const auto& atoms = protein.myList;
    // Spread over the build's threads: telling each pair from both of its lists is the slow part on a large
    // structure. Whole numbers, so the sums do not depend on the split.
    BuildThreads threads(surfaceBuildThreads());
    // One counts record per thread, indexed by the thread number passed to the callback, so no
    // counter is shared. The records are summed after forEach returns.
    std::vector<SurfaceCounts> part(size_t(threads.count()));
    // Each call handles one atom index in [0, size).
    threads.forEach(0, int64_t(atoms.size()), 1024, [&](int thread, int64_t a) {
        SurfaceCounts& c = part[size_t(thread)];
        const Atom* atom = atoms[size_t(a)];
        // Heavy means neither water nor element "H".
        if (!atom->imWater && atom->element != "H")
            ++c.heavy;
        const int me = atom->positionInOriginalList;
        const int n = atom->intersectingAtomCount.load(std::memory_order_acquire);
        const int32_t* listed = atom->intersectingAtoms.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i) {
            // Each pair is counted once, from its lower-positioned atom, and only if the other
            // atom lists it back. With atoms 3 and 7 listing each other, it is counted at 3 (7 >
            // 3) and skipped at 7. If only 3 lists 7, it is not counted at all.
            const int k = listed[i];
            if (k > me && atoms[size_t(k)]->checkMyIntersections(me))
                ++c.pairs;
        }
        c.cones += atom->amountOfCones.load(std::memory_order_acquire);
        const int v = atom->intersectionPointCount.load(std::memory_order_acquire);
        c.vertices += v;
        IntersectionPoint* const* points = atom->intersectionPoints.load(std::memory_order_acquire);
        // Sums the extra-point count of every vertex of this atom.
        for (int i = 0; i < v; ++i)
            c.extraLinks += points[i]->extraPointCount.load(std::memory_order_acquire);
    });
    SurfaceCounts c;
    // These three come straight from the protein rather than from the per-thread records.
    c.atoms = int64_t(atoms.size());
    c.cells = protein.cellCount;
    c.boundaryCells = protein.boundaryCellCount;
    for (const SurfaceCounts& p : part) {
        c.heavy += p.heavy;
        c.pairs += p.pairs;
        c.cones += p.cones;
        c.vertices += p.vertices;
        c.extraLinks += p.extraLinks;
    }
    return c;
}

std::string formatCounts(const SurfaceCounts& c)
{
    // Keys in a fixed order, matching the header's format, so two runs can be compared as text.
    return "atoms=" + std::to_string(c.atoms) + " heavy=" + std::to_string(c.heavy) +
           " cells=" + std::to_string(c.cells) + " boundary_cells=" + std::to_string(c.boundaryCells) +
           " pairs=" + std::to_string(c.pairs) + " cones=" + std::to_string(c.cones) +
           " vertices=" + std::to_string(c.vertices) + " extra_links=" + std::to_string(c.extraLinks);
}
