// Load pass and worker sweep: progress window calls, neighbour lists, processing once, flags and backbone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SurfaceFixtures.h"

namespace {

// Fixture with the PDB loaded and the load pass already run, so tests can check the progress calls
// and the boundary cells at once and start the worker themselves when they need the sweep.
class LoadedUbiquitin : public testing::Test {
protected:
    void SetUp() override
    {
        protein = loadPdb(testPdb("1ubq.pdb"));
        ASSERT_TRUE(protein->isInit());
        // The CA coordinates are copied before initialLoop because it shifts them by midPoint,
        // which HeavyAtomListAndBackboneAreSetUp checks against this copy.
        for (const BackboneData& e : protein->myBackbone.entries)
            uncentredBackbone.push_back(e.caCoord);
        protein->initialLoop(window);
    }
    void runWorker()
    {
        worker.start(protein.get());
        worker.waitUntilFinished();
        ASSERT_TRUE(worker.finished());
    }
    // Non-water, non-hydrogen atoms: the ones the sweep processes; every other atom keeps its
    // update flag and empty lists.
    static bool listed(const Atom* a) { return !a->imWater && a->element != "H"; }

    std::unique_ptr<Protein> protein;
    RecordingProgressWindow window;
    SurfaceWorker worker;
    std::vector<Vector3d> uncentredBackbone;
};

TEST_F(LoadedUbiquitin, ProgressBarIsDrivenToItsMaximum)
{
    const int atoms = protein->GetMyListSize();
    const int boundary = protein->boundaryCellCount;
    ASSERT_GT(boundary, 0);
    ASSERT_GE(window.calls.size(), 4u);
    EXPECT_EQ(window.calls[0], "show");
    // The maximum uses floor(atoms / 10) but the step count uses the ceiling, so with 665 atoms
    // and 20 boundary cells it reads "max 86" while 87 steps are counted; value still has to end
    // equal to maximum.
    EXPECT_EQ(window.calls[1], "max " + std::to_string(atoms / 10 + boundary));
    EXPECT_EQ(window.calls[2], "step 1");
    EXPECT_EQ(window.calls[3], "value 1");
    EXPECT_EQ(window.stepsPerformed, (atoms + 9) / 10 + boundary);
    // The four setup calls come first, then one recorded call per step.
    EXPECT_EQ(window.calls.size(), size_t(4 + window.stepsPerformed));
    EXPECT_EQ(window.value, window.maximum);
}

TEST_F(LoadedUbiquitin, BoundaryCellsAreDoneBeforeTheWorkerAndTheRestAfter)
{
    // Each boundary cell must already be done by initialLoop: its cell flag and every member
    // atom's flag are cleared.
    std::set<int> boundary;
    for (int i = 0; i < protein->boundaryCellCount; ++i) {
        const Vector3d& c = protein->boundaryCells[i];
        const int k = protein->flatCellIndex(c.x, c.y, c.z);
        boundary.insert(k);
        ASSERT_NE(protein->gridCells[k], nullptr);
        EXPECT_FALSE(protein->gridCells[k]->checkUpdatedStatus());
        for (AtomListNode* n = protein->gridCells[k]->head; n; n = n->next)
            EXPECT_FALSE(n->atom->getUpdateStatus());
    }
    // Non-boundary cells still flagged are the worker's share; with none, the sweep below would
    // prove nothing.
    int waiting = 0;
    for (int k = 0; k < protein->cellCount; ++k)
        if (protein->gridCells[k] && !boundary.count(k) && protein->gridCells[k]->checkUpdatedStatus())
            ++waiting;
    EXPECT_GT(waiting, 0) << "the worker has cells left to do";

    runWorker();
    for (int k = 0; k < protein->cellCount; ++k)
        if (protein->gridCells[k]) {
            EXPECT_FALSE(protein->gridCells[k]->checkUpdatedStatus()) << k;
        }
    for (const Atom* atom : protein->myList) {
        // Listed atoms end with their flag cleared, while unlisted ones stay flagged and gain no
        // pairs, cones or vertices.
        EXPECT_EQ(atom->getUpdateStatus(), !listed(atom));
        if (!listed(atom)) {
            EXPECT_EQ(atom->intersectingAtomCount.load(), 0);
            EXPECT_EQ(atom->publishedCones().size(), 0);
            EXPECT_EQ(atom->intersectionPointCount.load(), 0);
        }
    }
}

TEST_F(LoadedUbiquitin, EveryPairIsHandledOnceAndRecordedBothWays)
{
    runWorker();
    const auto& atoms = protein->myList;
    for (const Atom* a : atoms) {
        const int n = a->intersectingAtomCount.load();
        const int32_t* listed = a->intersectingAtoms.load();
        // A set the same size as the raw count shows the array holds no index twice.
        std::set<int> seen(listed, listed + n);
        EXPECT_EQ(seen.size(), size_t(n)) << "no pair twice in a list";
        EXPECT_FALSE(seen.count(a->positionInOriginalList));
        for (int k : seen) {
            // Each recorded pair appears in both atoms' lists and is a real sphere overlap.
            EXPECT_TRUE(atoms[size_t(k)]->checkMyIntersections(a->positionInOriginalList));
            EXPECT_TRUE(a->sphereToSphereIntersection(&atoms[size_t(k)]->myLocalPosition, atoms[size_t(k)]->radius));
        }
        std::set<int> conePartners;
        for (const Cone* c : a->publishedCones()) {
            EXPECT_EQ(c->owner, a);
            ASSERT_NE(c->neighbour, nullptr);
            // Cones come in mirrored pairs, each pointing back to the other, with one per partner.
            EXPECT_EQ(c->neighbour->neighbour, c);
            const int partner = c->neighbour->owner->positionInOriginalList;
            EXPECT_TRUE(conePartners.insert(partner).second) << "one cone per pair";
            EXPECT_TRUE(seen.count(partner));
        }
    }
    // An exhaustive pair search over the listed atoms finds exactly the recorded pairs.
    int64_t pairs = 0, recorded = 0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!listed(atoms[i]))
            continue;
        recorded += atoms[i]->intersectingAtomCount.load();
        for (size_t j = i + 1; j < atoms.size(); ++j)
            if (listed(atoms[j]) && atoms[i]->sphereToSphereIntersection(&atoms[j]->myLocalPosition, atoms[j]->radius))
                ++pairs;
    }
    // Each overlapping pair i < j is recorded once in each atom's list, so the list lengths sum to
    // twice the pairs found by brute force.
    EXPECT_EQ(recorded, 2 * pairs);
}

// The candidates are not kept; each atom's shading neighbours are those its friend list (the listed atoms
// sharing a cell, in cell and list order, each once) gives.
TEST_F(LoadedUbiquitin, ShadingNeighboursComeFromTheAtomsSharingACell)
{
    int watersWithNeighbours = 0;
    for (Atom* a : protein->myList) {
        // The build empties the friend list, so the test refills it from the atom's cells, adding
        // each other atom once in cell and list order.
        EXPECT_TRUE(a->friendList.empty());
        const std::vector<int> built(a->closestAtoms.begin(), a->closestAtoms.end());
        if (a->element == "H") {
            EXPECT_TRUE(built.empty());
            continue;
        }
        int count = 0;
        const int32_t* cells = a->getIndicesToGrid(count);
        for (int c = 0; c < count; ++c)
            for (AtomListNode* n = protein->gridCells[cells[c]]->head; n; n = n->next)
                if (n->atom != a && !a->checkMyFriends(n->atom->positionInOriginalList))
                    a->addFriend(n->atom->positionInOriginalList);
        // Recomputing from the rebuilt friend list must reproduce exactly the build's ordered
        // result, which holds at most 8 entries.
        a->closestAtoms.clear();
        a->calculateClosestAtoms(protein->theListPtr, protein->myListSize);
        EXPECT_EQ(std::vector<int>(a->closestAtoms.begin(), a->closestAtoms.end()), built);
        EXPECT_LE(built.size(), 8u);
        if (a->imWater && !built.empty())
            ++watersWithNeighbours;
    }
    EXPECT_GT(watersWithNeighbours, 0) << "waters get neighbours too";
}

TEST_F(LoadedUbiquitin, HeavyAtomListAndBackboneAreSetUp)
{
    std::vector<Atom*> heavy;
    for (Atom* a : protein->myList)
        if (listed(a))
            heavy.push_back(a);
    // The heavy list is exactly the listed atoms, kept in myList order.
    EXPECT_EQ(protein->heavyAtomList, heavy);
    const auto& entries = protein->myBackbone.entries;
    ASSERT_EQ(entries.size(), uncentredBackbone.size());
    ASSERT_GT(entries.size(), 2u);
    EXPECT_EQ(entries[1].caCoord, uncentredBackbone[1] - protein->midPoint);
    // Consecutive CA atoms in a chain lie about 3.8 units apart, so a value outside 3 to 4.5 means
    // a wrong distance.
    EXPECT_GT(entries[0].distanceToNext, 3.0f);
    EXPECT_LT(entries[0].distanceToNext, 4.5f);
}

TEST_F(LoadedUbiquitin, StoppingAfterTheEndReturnsAtOnce)
{
    runWorker();
    // Stopping a finished worker returns at once and drops its protein, and a second stop is also
    // accepted.
    worker.stop();
    EXPECT_FALSE(worker.running());
    EXPECT_EQ(worker.protein(), nullptr);
    worker.stop();
}

TEST(LoadPass, ProteinThatWasNeverLoadedIsLeftAlone)
{
    Protein protein;
    RecordingProgressWindow window;
    // A protein never loaded is refused before any window call, and a worker started on it is
    // stopped without ever finishing.
    EXPECT_FALSE(protein.initialLoop(window));
    EXPECT_TRUE(window.calls.empty());
    SurfaceWorker worker;
    worker.start(&protein);
    worker.stop();
    EXPECT_FALSE(worker.finished());
}

} // namespace
