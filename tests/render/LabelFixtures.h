// Small hand-built molecules and grids for the label tests.
#pragma once
#include <string>
#include <vector>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"

namespace labeltest {

inline Atom* addAtom(Protein& protein, Vector3d position, std::string info = "CA ALA 1A", bool heavy = true)
{
    const int index = int(protein.myList.size());
    auto* atom = new Atom(position, Vector3d(0.5f, 0.5f, 0.5f), std::move(info), 18.0f, index, "C", "1", "ALA", "A");
    protein.myList.push_back(atom);
    if (heavy)
        protein.heavyAtomList.push_back(atom);
    protein.myListSize = int(protein.myList.size());
    return atom;
}

// A grid of n x n x n cells of edge `edge` from `origin`; every heavy atom is listed in the cell holding its
// centre, in file order.
inline void buildGrid(Protein& protein, float origin, float edge, int n)
{
    protein.cellsX = protein.cellsY = protein.cellsZ = float(n);
    protein.cellsYZ = float(n) * float(n);
    protein.cellCount = n * n * n;
    for (int a = 0; a < 3; ++a) {
        protein.gridOrigin[a] = origin;
        protein.inverseCellSize[a] = 1.0f / edge;
        protein.gridMax[a] = origin + edge * float(n);
    }
    protein.gridCells = new AtomLinkedList*[size_t(protein.cellCount)]();
    for (Atom* atom : protein.heavyAtomList) {
        const Vector3d p = atom->getMyLocalPosition();
        const int x = int((p.x - origin) / edge), y = int((p.y - origin) / edge), z = int((p.z - origin) / edge);
        if (x < 0 || y < 0 || z < 0 || x >= n || y >= n || z >= n)
            continue;
        const int k = x * n * n + y * n + z;
        if (!protein.gridCells[k])
            protein.gridCells[k] = new AtomLinkedList;
        AtomListNode** tail = &protein.gridCells[k]->head;
        while (*tail)
            tail = &(*tail)->next;
        *tail = new AtomListNode;
        (*tail)->atom = atom;
    }
}

} // namespace labeltest
