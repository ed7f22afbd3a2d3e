// Counts over a built surface.
#include "surface/SurfaceStats.h"

#include "molecule/Atom.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"

SurfaceCounts countSurface(const Protein& protein)
{
    SurfaceCounts c;
    const auto& atoms = protein.myList;
    c.atoms = int64_t(atoms.size());
    c.cells = protein.cellCount;
    c.boundaryCells = protein.boundaryCellCount;
    for (const Atom* atom : atoms) {
        if (!atom->imWater && atom->element != "H")
            ++c.heavy;
        const int me = atom->positionInOriginalList;
        const int n = atom->intersectingAtomCount.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i) {
            const int k = atom->intersectingAtoms[i];
            if (k > me && atoms[size_t(k)]->checkMyIntersections(me))
                ++c.pairs;
        }
        c.cones += atom->amountOfCones.load(std::memory_order_acquire);
        const int v = atom->intersectionPointCount.load(std::memory_order_acquire);
        c.vertices += v;
        for (int i = 0; i < v; ++i)
            c.extraLinks += atom->intersectionPoints[i]->extraPointCount.load(std::memory_order_acquire);
    }
    return c;
}

std::string formatCounts(const SurfaceCounts& c)
{
    return "atoms=" + std::to_string(c.atoms) + " heavy=" + std::to_string(c.heavy) +
           " cells=" + std::to_string(c.cells) + " boundary_cells=" + std::to_string(c.boundaryCells) +
           " pairs=" + std::to_string(c.pairs) + " cones=" + std::to_string(c.cones) +
           " vertices=" + std::to_string(c.vertices) + " extra_links=" + std::to_string(c.extraLinks);
}
