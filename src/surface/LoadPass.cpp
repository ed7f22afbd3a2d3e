// Surface build: the load pass over the boundary cells on the UI thread, then the worker's sweep of the rest.
#include <cstdint>
#include <new>
#include <vector>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"
#include "surface/AtomMarks.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceBuild.h"
#include "surface/SweepPoint.h"

namespace {
// The atoms already in the processed atom's friend or intersecting-atom list: the same answer as
// checkMyFriends and checkMyIntersections without walking the lists for every candidate. Per thread, since
// the load pass and the worker both process cells.
thread_local AtomMarks listed;
} // namespace

int Protein::surfaceThreads = 0;

bool Protein::initialLoop(ProgressWindow& initProcessWind)
{
    if (!initialised)
        return false;
    try {
        initProcessWind.showWindow();
        for (Atom* atom : myList)
            if (!atom->imWater && atom->element != "H")
                heavyAtomList.push_back(atom);
        myBackbone.subtractVectorFromLocalPosition(midPoint);
        myBackbone.calcDistances();

        if (!constructRegularGridOfAtoms(minCoord, maxCoord)) {
            // Refused like a file that cannot be read: the view sees isInit() false.
            loadFailure = kGridTooLarge;
            initialised = false;
            return false;
        }
        findBoundaryCells();

        const int n = int(myList.size());
        initProcessWind.setPBarMax(int(double(float(n)) / 10.0 + double(float(boundaryCellCount))));
        initProcessWind.setPBarStep(1);
        initProcessWind.setPBarValue(1);
        prepareParallelBuild(*this);
        // calculateIntersectionsGrid, except that the shading neighbours, read only once the load pass has ended,
        // may be chosen after the boundary cells when a stop is coming.
        std::vector<uint8_t> shadingLeft;
        parallelShading(*this, initProcessWind, &shadingLeft);
        const bool parallel = completeParallelBuild(*this);

        if (parallel) {
            parallelLoadPass(*this, initProcessWind);
        } else {
            for (int32_t b = 0; b < boundaryCellCount; ++b) {
                const Vector3d& cell = boundaryCells[b];
                initProcessWind.performPBarStep();
                updateGridCell(int(double(cellsZ) * cell.y + double(cell.x) * cellsYZ + double(cell.z)));
            }
        }
        chooseShadingLeft(*this, shadingLeft);
    } catch (const std::bad_alloc&) {
        // The load-failure path: the view reports a protein that could not be initialised.
        loadFailure = kOutOfMemoryBuilding;
        initialised = false;
    }
    return false;
}

void Protein::calculateIntersectionsGrid(const std::vector<Atom*>& /*theList*/, ProgressWindow& initProcessWind)
{
    // The candidates (the atoms sharing a cell) are walked once per atom to choose its shading neighbours; they
    // are not kept, so friendList stays empty. A parallel build makes the intersecting-atom lists on the way.
    parallelShading(*this, initProcessWind);
}

void Protein::updateGridCell(int c)
{
    if (!gridCells || c < 0 || c >= cellCount || !gridCells[c])
        return;
    AtomLinkedList* cell = gridCells[c];
    for (const AtomListNode* node = cell->head; node; node = node->next) {
        Atom* A = node->atom;
        if (!A->getUpdateStatus())
            continue;
        const int i = A->positionInOriginalList;
        int count = 0;
        const int32_t* cells = A->getIndicesToGrid(count);
        listed.begin();
        const int already = A->intersectingAtomCount.load(std::memory_order_acquire);
        const int32_t* earlier = A->intersectingAtoms.load(std::memory_order_acquire);
        for (int e = 0; e < already; ++e)
            listed.set(earlier[e]);
        for (int g = 0; g < count; ++g) {
            const AtomLinkedList* other = gridCells[cells[g]];
            if (!other)
                continue;
            for (const AtomListNode* at = other->head; at; at = at->next) {
                Atom* B = at->atom;
                const int k = B->positionInOriginalList;
                if (k == i || listed.test(k))
                    continue;
                if (A->sphereToSphereIntersection(&B->myLocalPosition, B->radius)) {
                    listed.set(k);
                    A->addToMyIntersections(k);
                    B->addToMyIntersections(i);
                    A->calculateCone(B, theListPtr);
                }
            }
        }
        A->calculateNewIntersections(theListPtr, globalPointList);
        A->setUpdate(false);
    }
    cell->setUpdate(false);
}

bool Protein::floodFillQueue(float /*timeClamp*/, const std::atomic<bool>& stillActive)
{
    try {
        if (surfaceStore && surfaceStore->build)
            return parallelWorker(*this, stillActive);
        return sweepCells(stillActive);
    } catch (const std::bad_alloc&) {
        loadFailure = kOutOfMemoryBuilding;
        return false;
    }
}

bool Protein::sweepCells(const std::atomic<bool>& stillActive)
{
    // Cells with a coordinate 0 lie more than one cell edge below minCoord: no atom box reaches them.
    for (int z = int(double(cellsZ) - 1.0); z >= 1; --z)
        for (int y = int(double(cellsY) - 1.0); y >= 1; --y)
            for (int x = int(double(cellsX) - 1.0); x >= 1; --x) {
                if (!stillActive.load(std::memory_order_acquire))
                    return false;
                const int k = int(double(x) * double(cellsYZ) + double(y) * double(cellsZ) + double(z));
                if (gridCells[k] && gridCells[k]->checkUpdatedStatus()) {
                    updateGridCell(k);
                    SweepPoint::reached(stillActive);
                }
            }
    for (Atom* atom : myList) {
        if (!stillActive.load(std::memory_order_acquire))
            return false;
        atom->calculateSecondPassIntersections(theListPtr, globalPointList);
    }
    return true;
}
