// Atom grid: cell counts, sorted cell lists, cell assignment, boundary cells and point location.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "SurfaceFixtures.h"
#include "support/ScratchDir.h"

namespace {

// A grid whose cell edge is exactly 16 (inverse 0.0625) with the corners given, so that cell borders are exact.
std::unique_ptr<Protein> exactGrid(Vector3d minC, Vector3d maxC)
{
    // The loops mirror the grid's inverse cell size, 1/(3·r0) rounded to float, stepping r0 one
    // float at a time from 16/3 until it is exactly 0.0625: first raising r0 while the value is
    // too large, then lowering it while too small.
    float r0 = 16.0f / 3.0f;
    while (float(1.0 / (double(r0) * 3.0)) > 0.0625f)
        r0 = std::nextafter(r0, 100.0f);
    while (float(1.0 / (double(r0) * 3.0)) < 0.0625f)
        r0 = std::nextafter(r0, 0.0f);
    // One atom of that radius, centred in the box, sets the cell size; the box corners are passed
    // separately so they stay exact.
    auto protein = makeProtein({{(minC.x + maxC.x) / 2, (minC.y + maxC.y) / 2, (minC.z + maxC.z) / 2, r0}});
    EXPECT_TRUE(protein->constructRegularGridOfAtoms(minC, maxC));
    // Checked exactly, since a one-ulp difference would move cell borders off the multiples of 16
    // that the tests below rely on.
    EXPECT_EQ(protein->inverseCellSize[0], 0.0625f);
    return protein;
}

TEST(AtomGrid, CellsPerAxisRoundHalfUpAndAddTwoPerSide)
{
    // The atom of radius 10 gives a 30 edge. An extent of 2.5 cells rounds up to 3 and gains two
    // cells per side, giving 7; 2.49 gives 2 + 4 = 6; an empty extent still gives 4.
    struct Case {
        float extentInCells;
        float expected;
    } cases[] = {{2.5f, 7.0f}, {2.49f, 6.0f}, {0.0f, 4.0f}, {10.0f, 14.0f}};
    for (const Case& c : cases) {
        auto protein = makeProtein({{0, 0, 0, 10.0f}});
        const float edge = 30.0f;
        ASSERT_TRUE(protein->constructRegularGridOfAtoms(Vector3d(0, 0, 0), Vector3d(c.extentInCells * edge, 0, 0)));
        EXPECT_EQ(protein->cellsX, c.expected) << c.extentInCells;
        // Y and Z have zero extent, so they get 4 cells each and cellCount is cellsX · 4 · 4.
        EXPECT_EQ(protein->cellsY, 4.0f);
        EXPECT_EQ(protein->cellCount, int(c.expected * 16));
        // The origin lies two edges, 60, below the minimum corner, and gridMax the same distance
        // above the maximum; the copy of the origin must agree.
        EXPECT_FLOAT_EQ(protein->gridOrigin[0], -60.0f);
        EXPECT_FLOAT_EQ(protein->gridMax[0], c.extentInCells * edge + 60.0f);
        EXPECT_EQ(protein->gridOriginCopy[0], protein->gridOrigin[0]);
    }
}

TEST(AtomGrid, CellListStaysSortedAndRefusesRepeats)
{
    // Only positionInOriginalList matters to the list; the vector owns the atoms and, declared
    // first, outlives the list.
    std::vector<std::unique_ptr<Atom>> atoms;
    for (int i = 0; i < 6; ++i)
        atoms.push_back(std::make_unique<Atom>(Vector3d(), Vector3d(), "", 1.0f, i, "C", "1", "ALA", "A"));
    AtomLinkedList list;
    for (int i : {3, 1, 2, 5, 0}) // below the head, between two nodes, after the last, new head
        EXPECT_TRUE(list.insert(atoms[size_t(i)].get())) << i;
    // Repeats are refused in the middle, at the head and at the tail.
    EXPECT_FALSE(list.insert(atoms[2].get()));
    EXPECT_FALSE(list.insert(atoms[0].get()));
    EXPECT_FALSE(list.insert(atoms[5].get()));
    std::vector<int> order;
    // Walking from the head must give ascending indices, with 4 absent.
    for (AtomListNode* n = list.head; n; n = n->next)
        order.push_back(n->atom->positionInOriginalList);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5}));
}

TEST(AtomGrid, WaterAndHydrogensMakeCellsWithoutBeingListed)
{
    // The water at x = 200 and the hydrogen at y = 200 lie far from the carbon, so none of their
    // cells can hold it.
    auto protein = makeProtein({{0, 0, 0, 10.0f}, {200, 0, 0, 10.0f, "O", true}, {0, 200, 0, 10.0f, "H"}});
    ASSERT_TRUE(protein->constructRegularGridOfAtoms(protein->minCoord, protein->maxCoord));
    for (int a = 0; a < 3; ++a) {
        const Atom& atom = *protein->myList[size_t(a)];
        int count = 0;
        // Every atom, listed or not, records the cells it covers, and each of those cells is
        // allocated.
        const int32_t* cells = atom.getIndicesToGrid(count);
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            AtomLinkedList* cell = protein->gridCells[cells[i]];
            ASSERT_NE(cell, nullptr);
            if (a == 0) {
                // A carbon cell begins with the carbon itself, as nothing else is near.
                EXPECT_EQ(cell->head->atom, &atom);
            } else {
                EXPECT_EQ(cell->head, nullptr) << "only the carbon is listed, and it is far away";
            }
        }
    }
}

TEST(AtomGrid, CellsOfWaterCountAsExistingForTheBoundary)
{
    // The same geometry with the middle atom a water or a carbon gives the same boundary cells.
    auto boundary = [](bool water) {
        // Three atoms 25 apart along x; only the middle one's water flag changes between the two
        // builds.
        auto protein = makeProtein({{0, 0, 0, 10.0f}, {25, 0, 0, 10.0f, "O", water}, {50, 0, 0, 10.0f}});
        EXPECT_TRUE(protein->constructRegularGridOfAtoms(protein->minCoord, protein->maxCoord));
        protein->findBoundaryCells();
        std::vector<std::tuple<float, float, float>> cells;
        for (int i = 0; i < protein->boundaryCellCount; ++i)
            cells.emplace_back(protein->boundaryCells[i].x, protein->boundaryCells[i].y, protein->boundaryCells[i].z);
        return cells;
    };
    // Equal lists mean a water's cells exist for the boundary search even though the water is
    // listed in none of them.
    EXPECT_EQ(boundary(true), boundary(false));
    EXPECT_FALSE(boundary(true).empty());
}

TEST(AtomGrid, BoundaryCellsHaveAMissingNeighbourAndAreListedOnce)
{
    // An extent of 80 at edge 16 is 5 cells; two more per side give 9.
    auto protein = exactGrid(Vector3d(0, 0, 0), Vector3d(16 * 5, 16 * 5, 16 * 5)); // 9 cells per axis
    ASSERT_EQ(protein->cellsX, 9.0f);
    // Returns a reference to the cell's pointer so that cells can be created and removed by hand.
    auto cell = [&](int x, int y, int z) -> AtomLinkedList*& {
        return protein->gridCells[protein->flatCellIndex(float(x), float(y), float(z))];
    };
    // A solid block of cells 1..7 on each axis.
    for (int x = 1; x <= 7; ++x)
        for (int y = 1; y <= 7; ++y)
            for (int z = 1; z <= 7; ++z)
                if (!cell(x, y, z))
                    cell(x, y, z) = new AtomLinkedList;
    // Counts how often a cell appears, so a cell listed twice would show as 2.
    auto listed = [&](int x, int y, int z) {
        int n = 0;
        for (int i = 0; i < protein->boundaryCellCount; ++i)
            if (protein->boundaryCells[i] == Vector3d(float(x), float(y), float(z)))
                ++n;
        return n;
    };
    protein->findBoundaryCells();
    EXPECT_EQ(listed(4, 4, 4), 0);
    EXPECT_EQ(listed(1, 1, 1), 1) << "seven missing neighbours, listed once";
    EXPECT_EQ(listed(0, 0, 0), 0) << "a missing cell is never a boundary cell";
    // The block of 7³ = 343 cells has a 5³ = 125 interior whose neighbours all exist, leaving 218
    // boundary cells; the atom's own cells, near the centre, fall inside the block, which is why
    // existing cells are kept above.
    EXPECT_EQ(protein->boundaryCellCount, 7 * 7 * 7 - 5 * 5 * 5);

    // Removing a cell next to the centre makes (4, 4, 4) a boundary cell, while the removed cell
    // itself is not listed.
    delete cell(4, 4, 5);
    cell(4, 4, 5) = nullptr;
    protein->findBoundaryCells();
    EXPECT_EQ(listed(4, 4, 4), 1);
    EXPECT_EQ(listed(4, 4, 5), 0);
}

TEST(AtomGrid, BoundaryNeighboursWrapThroughTheFlatIndex)
{
    auto protein = exactGrid(Vector3d(0, 0, 0), Vector3d(16 * 5, 16 * 5, 16 * 5));
    const int last = int(protein->cellsZ) - 1;
    // Every cell exists except the row that follows (4, 4, last) in the flat array: (4, 5, 0) and its plane
    // neighbours, which lie across the grid's face from it.
    for (int i = 0; i < protein->cellCount; ++i)
        if (!protein->gridCells[i])
            protein->gridCells[i] = new AtomLinkedList;
    // Z varies fastest in the flat index, so (4, 5, 0) directly follows (4, 4, last), which the
    // assertion checks.
    const int wrapped = protein->flatCellIndex(4, 5, 0);
    ASSERT_EQ(wrapped, protein->flatCellIndex(4, 4, float(last)) + 1);
    delete protein->gridCells[wrapped];
    protein->gridCells[wrapped] = nullptr;
    // With only that cell missing, (4, 4, last) must be listed: its step past the last z plane
    // lands on the flat neighbour.
    protein->findBoundaryCells();
    bool found = false;
    for (int i = 0; i < protein->boundaryCellCount; ++i)
        found |= protein->boundaryCells[i] == Vector3d(4, 4, float(last));
    EXPECT_TRUE(found);
}

TEST(AtomGrid, PointLocationTruncatesTowardZero)
{
    // Origin −32 and edge 16: x maps to (x + 32) / 16 truncated toward zero, so −40 gives −0.5 → 0
    // and stays inside, −48 gives −1 and is outside, −0.001 gives 1.99994 → 1, and 64 gives 6, one
    // past the last cell.
    auto protein = exactGrid(Vector3d(0, 0, 0), Vector3d(32, 32, 32)); // origin -32, 6 cells per axis
    ASSERT_EQ(protein->gridOrigin[0], -32.0f);
    ASSERT_EQ(protein->cellsX, 6.0f);
    struct Case {
        float x;
        bool inside;
        int cellX;
    } cases[] = {
        {-32.0f - 8.0f, true, 0},        // less than one edge below the origin still maps to 0
        {-32.0f - 16.0f, false, 0},      // a whole edge below is outside
        {0.0f, true, 2},                 // exactly on the lower face of cell 2
        {-0.001f, true, 1},              //
        {-32.0f + 6 * 16.0f - 0.01f, true, 5},
        {-32.0f + 6 * 16.0f, false, 0},  // past the last cell
        {NAN, false, 0},
    };
    for (const Case& c : cases) {
        // Cells start at −1 so an unwritten index would show; they are checked only for points
        // inside.
        int cell[3] = {-1, -1, -1};
        EXPECT_EQ(protein->locateCell(Vector3d(c.x, 0, 0), cell), c.inside) << c.x;
        if (c.inside) {
            EXPECT_EQ(cell[0], c.cellX) << c.x;
        }
    }
}

TEST(AtomGrid, BoundingBoxLiftsTheFloorTwoCellsAboveTheOrigin)
{
    // A 32 × 48 × 64 box at edge 16 puts the origin at −32 on each axis and the maxima two edges
    // above the box: 64, 80 and 96.
    auto protein = exactGrid(Vector3d(0, 0, 0), Vector3d(32, 48, 64));
    float mX, mY, mZ, MX, MY, MZ;
    protein->getBoundingBox(mX, mY, mZ, MX, MY, MZ);
    EXPECT_EQ(mX, -32.0f);
    // Only y differs from the origin: its floor is raised two edges, −32 + 32 = 0.
    EXPECT_EQ(mY, 0.0f);
    EXPECT_EQ(mZ, -32.0f);
    EXPECT_EQ(MX, 64.0f);
    EXPECT_EQ(MY, 80.0f);
    EXPECT_EQ(MZ, 96.0f);
}

TEST(AtomGrid, AtomCoveringManyCellsKeepsThemAllAndFindsItsPartner)
{
    // The small first atom sets a cell edge of 15; the big atom spans about six cells per axis, and its partner
    // shares only cells at the far end of its list.
    auto protein = makeProtein({{0, 0, 0, 5.0f}, {100, 0, 0, 40.0f}, {145, 0, 0, 6.0f}});
    buildSurface(*protein);
    const Atom& big = *protein->myList[1];
    int count = 0;
    const int32_t* cells = big.getIndicesToGrid(count);
    // More cells than the fixed array holds: the full list goes to the overflow vector, and the
    // fixed array holds the same first entries.
    ASSERT_GT(count, SuperAtom::kMaxGridIndices);
    EXPECT_EQ(big.indicesToGridOverflow.size(), size_t(count));
    // Each cell is stored once, and the big atom is listed in every cell it records.
    std::set<int> distinct(cells, cells + count);
    EXPECT_EQ(distinct.size(), size_t(count));
    for (int i = 0; i < SuperAtom::kMaxGridIndices; ++i)
        EXPECT_EQ(big.indicesToGrid[i], cells[i]);
    for (int i = 0; i < count; ++i) {
        bool listed = false;
        for (AtomListNode* n = protein->gridCells[cells[i]]->head; n; n = n->next)
            listed |= n->atom == &big;
        EXPECT_TRUE(listed) << "cell " << cells[i];
    }
    // The partner at 145, radius 6, is 45 from the big atom's centre, less than 40 + 6, so each
    // lists the other and a cone exists.
    EXPECT_TRUE(big.checkMyIntersections(2));
    EXPECT_TRUE(protein->myList[2]->checkMyIntersections(1));
    bool found = false;
    EXPECT_NE(big.findConeWithThisNeighbour(2, found), nullptr);
}

TEST(AtomGrid, UnreasonableGridIsRefusedAsAFailedLoad)
{
    // A second atom 90000 away on every axis makes a grid too large to build.
    auto protein = makeProtein({{0, 0, 0, 17.0f}, {90000, 90000, 90000, 17.0f}});
    RecordingProgressWindow window;
    protein->initialLoop(window);
    // The refused grid leaves the molecule uninitialised with no cells, and collisionCheck then
    // returns null with res false.
    EXPECT_FALSE(protein->isInit());
    EXPECT_EQ(protein->gridCells, nullptr);
    EXPECT_EQ(protein->cellCount, 0);
    bool res = false;
    EXPECT_EQ(protein->collisionCheck(Vector3d(0, 0, 0), res), nullptr);
    EXPECT_FALSE(res);
    SurfaceWorker worker;
    worker.start(protein.get());
    worker.waitUntilFinished();
    EXPECT_FALSE(worker.finished()) << "the worker does nothing on a refused molecule";
}

// A copy of a small structure with one more atom far away, in a scratch folder of its own.
class StrayAtomFile {
public:
    StrayAtomFile(float x, float y, float z)
    {
        // The copy is pept.pdb read whole, followed by one HETATM record laid out in fixed columns
        // at the given coordinates.
        std::ifstream in(testPdb("pept.pdb"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Two decimals, so that -9999 still fits its eight columns.
        char line[96];
        std::snprintf(line, sizeof line, "HETATM%5d %-4s%1s%3s %1s%4d%1s   %8.2f%8.2f%8.2f%6.2f%6.2f          %2s\n",
                      9999, "NA", " ", " NA", "X", 999, " ", x, y, z, 1.0, 0.0, "NA");
        path_ = folder_.write("stray.pdb", text + line);
    }
    const std::string& path() const { return path_; }

private:
    testsupport::ScratchDir folder_{"stray"};
    std::string path_;
};

TEST(AtomGrid, StrayAtomFarAwayOnEveryAxisIsRefusedOnOneAxisBuilt)
{
    {
        // Far on all three axes.
        StrayAtomFile file(-9999.0f, -9999.0f, -9999.0f);
        auto protein = loadPdb(file.path());
        ASSERT_TRUE(protein->isInit());
        // Stored coordinates are ten times the file's and centred, so adding midPoint back gives
        // about −99990.
        EXPECT_NEAR(protein->myList.back()->myLocalPosition.x + protein->midPoint.x, -99990.0f, 1.0f);
        NullProgressWindow window;
        // Reading succeeds; the refusal comes from the grid built in initialLoop.
        protein->initialLoop(window);
        EXPECT_FALSE(protein->isInit());
    }
    {
        // Far on x only, the grid stays under kMaxGridCells and the build proceeds, with the first
        // atom still finding neighbours.
        StrayAtomFile file(-9999.0f, 0.0f, 0.0f);
        auto protein = loadPdb(file.path());
        ASSERT_TRUE(protein->isInit());
        buildSurface(*protein);
        EXPECT_TRUE(protein->isInit());
        EXPECT_LT(protein->cellCount, Protein::kMaxGridCells);
        EXPECT_GT(protein->myList[0]->intersectingAtomCount.load(), 0);
    }
}

TEST(AtomGrid, MoleculeWithNoListedAtomBuildsAnEmptySurface)
{
    // Only waters and a hydrogen: no atom is listed in any cell, yet the grid and its cells are
    // built.
    auto protein = makeProtein({{0, 0, 0, 17.0f, "O", true}, {10, 0, 0, 12.0f, "H"}, {20, 0, 0, 17.0f, "O", true}});
    RecordingProgressWindow window;
    protein->initialLoop(window);
    SurfaceWorker worker;
    worker.start(protein.get());
    worker.waitUntilFinished();
    // Unlike a refused grid, this molecule stays initialised and the worker finishes.
    EXPECT_TRUE(worker.finished());
    EXPECT_TRUE(protein->isInit());
    EXPECT_GT(protein->cellCount, 0);
    EXPECT_TRUE(protein->heavyAtomList.empty());
    int existing = 0;
    for (int i = 0; i < protein->cellCount; ++i)
        if (protein->gridCells[i]) {
            ++existing;
            EXPECT_EQ(protein->gridCells[i]->head, nullptr);
        }
    EXPECT_GT(existing, 0);
    for (Atom* atom : protein->myList) {
        EXPECT_EQ(atom->intersectingAtomCount.load(), 0);
        EXPECT_EQ(atom->amountOfCones.load(), 0);
        EXPECT_EQ(atom->intersectionPointCount.load(), 0);
        EXPECT_TRUE(atom->getUpdateStatus()) << "water and hydrogens are never processed";
    }
    bool res = false;
    // With every cell empty, collisionCheck at an atom's centre finds nothing.
    EXPECT_EQ(protein->collisionCheck(Vector3d(0, 0, 0), res), nullptr);
}

TEST(AtomGrid, SphereBoxOverlapCountsTouchingAsOverlap)
{
    // The sphere of radius 10 at the origin reaches x = 10, so a box starting there touches it and
    // counts as overlapping; one starting at 10.5 does not.
    auto protein = makeProtein({{0, 0, 0, 10.0f}});
    const float lo[3] = {10, -1, -1}, hi[3] = {12, 1, 1};
    EXPECT_TRUE(protein->isPrimitiveIntersectingOctreeCell(lo, hi, 0));
    const float far[3] = {10.5f, -1, -1};
    EXPECT_FALSE(protein->isPrimitiveIntersectingOctreeCell(far, hi, 0));
    EXPECT_FALSE(protein->isPrimitiveIntersectingOctreeCell(lo, hi, 1)) << "no such atom";
}

} // namespace
