// Shading neighbours: the nearest heavy candidates within the distance limit, at most 8, never the farthest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "SurfaceFixtures.h"
#include "surface/SphereSorter.h"

namespace {

// Atom 0 at the origin, candidate i at distance 5 + i on x; `hydrogens` lists candidates made hydrogens.
std::vector<int> chooseAmong(int candidates, std::vector<int> hydrogens = {}, float spacing = 1.0f)
{
    std::vector<SphereSpec> spheres{{0, 0, 0, 17.0f}};
    for (int i = 0; i < candidates; ++i) {
        const bool h = std::find(hydrogens.begin(), hydrogens.end(), i + 1) != hydrogens.end();
        spheres.push_back({5.0f + spacing * float(i), 0, 0, 17.0f, h ? "H" : "C"});
    }
    auto protein = makeProtein(spheres);
    Atom& a = *protein->myList[0];
    // Candidates in a scrambled order, as cell lists would give them.
    std::vector<int> order;
    for (int i = 1; i <= candidates; ++i)
        order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int k : order)
        a.addFriend(k);
    a.calculateClosestAtoms(protein->theListPtr, protein->myListSize);
    return std::vector<int>(a.closestAtoms.begin(), a.closestAtoms.end());
}

TEST(ShadingNeighbours, NearestFirstAtMostEightNeverTheFarthest)
{
    struct Case {
        int candidates;
        std::vector<int> expected;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {1}},
        {5, {1, 2, 3, 4}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseAmong(c.candidates), c.expected) << c.candidates;
}

TEST(ShadingNeighbours, HydrogensAndFarCandidatesAreLeftOut)
{
    EXPECT_EQ(chooseAmong(5, {1, 3}), (std::vector<int>{2, 4}));
    // Candidates at 5, 25, 45 units: only squared distances below 1500 count (45^2 = 2025).
    EXPECT_EQ(chooseAmong(3, {}, 20.0f), (std::vector<int>{1}));
    // 38.72^2 = 1499.2 counts, 38.74^2 = 1500.8 does not.
    std::vector<SphereSpec> spheres{{0, 0, 0, 17}, {5, 0, 0, 17}, {38.72f, 0, 0, 17}, {38.74f, 0, 0, 17}};
    auto protein = makeProtein(spheres);
    Atom& a = *protein->myList[0];
    for (int k : {1, 2, 3})
        a.addFriend(k);
    a.calculateClosestAtoms(protein->theListPtr, 4);
    EXPECT_EQ(std::vector<int>(a.closestAtoms.begin(), a.closestAtoms.end()), (std::vector<int>{1}));
}

TEST(ShadingNeighbours, SortOrdersByDescendingDistanceWithRepeats)
{
    std::mt19937 random(3);
    for (int n : {2, 3, 8, 31, 200}) {
        std::vector<DistanceInfo> table;
        for (int i = 0; i < n; ++i)
            table.push_back({float(random() % 17), i});
        std::vector<DistanceInfo> sorted = table;
        SphereSorter::quicksort(sorted.data(), 0, n - 1);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const DistanceInfo& x, const DistanceInfo& y) {
            return x.squaredDistance > y.squaredDistance;
        })) << n;
        std::vector<int> indices;
        for (const DistanceInfo& d : sorted) {
            EXPECT_EQ(d.squaredDistance, table[size_t(d.atomIndex)].squaredDistance) << "entries move whole";
            indices.push_back(d.atomIndex);
        }
        std::sort(indices.begin(), indices.end());
        EXPECT_EQ(indices.front(), 0);
        EXPECT_EQ(std::unique(indices.begin(), indices.end()), indices.end());
    }
}

// The choice written out the long way: the whole table sorted by a plain recursive Hoare quicksort (first entry
// as pivot, descending), then taken from the end, nearest first, never position 0.
void oracleQuicksort(std::vector<DistanceInfo>& t, int top, int bottom)
{
    if (top >= bottom)
        return;
    const float pivot = t[size_t(top)].squaredDistance;
    int i = top - 1, j = bottom + 1;
    for (;;) {
        do
            --j;
        while (t[size_t(j)].squaredDistance < pivot);
        do
            ++i;
        while (t[size_t(i)].squaredDistance > pivot);
        if (i >= j)
            break;
        std::swap(t[size_t(i)], t[size_t(j)]);
    }
    oracleQuicksort(t, top, j);
    oracleQuicksort(t, j + 1, bottom);
}

std::vector<int> oracleChoice(std::vector<DistanceInfo> table)
{
    std::vector<int> chosen;
    const int n = int(table.size());
    if (n < 2)
        return chosen;
    oracleQuicksort(table, 0, n - 1);
    for (int at = n - 1; at > 0 && chosen.size() < 8; --at)
        chosen.push_back(table[size_t(at)].atomIndex);
    return chosen;
}

std::vector<int> fastChoice(std::vector<DistanceInfo> table)
{
    std::vector<int> chosen;
    SphereSorter::sortAtomList(chosen, table);
    return chosen;
}

// Tables with the tie patterns that decide the order: everything equal, a few distinct values, ties exactly at
// the eighth and ninth nearest, ties only among the far entries, and inputs already in or against the order.
TEST(ShadingNeighbours, ChoiceMatchesTheFullSortEvenAmongEqualDistances)
{
    using Make = std::function<float(std::mt19937&, int i, int n)>;
    struct Fixture {
        const char* name;
        Make distance;
    } fixtures[] = {
        {"all on one spot", [](std::mt19937&, int, int) { return 0.0f; }},
        {"four distances", [](std::mt19937& r, int, int) { return float(r() % 4) * 100.0f; }},
        {"lattice shells", [](std::mt19937& r, int, int) { return float(144 * (1 + r() % 3)); }},
        {"tie at the eighth", [](std::mt19937& r, int i, int) { return i < 7 ? float(i) : float(7 + r() % 2); }},
        {"ties only far away", [](std::mt19937& r, int i, int) { return i < 9 ? float(i) : float(100 + r() % 3); }},
        {"all different", [](std::mt19937& r, int, int) { return float(r() % 1000000) * 0.001f; }},
        {"ascending with repeats", [](std::mt19937&, int i, int) { return float(i / 3); }},
        {"descending with repeats", [](std::mt19937&, int i, int n) { return float((n - i) / 3); }},
    };
    std::mt19937 random(11);
    for (const Fixture& f : fixtures)
        for (int n : {0, 1, 2, 3, 8, 9, 10, 11, 17, 64, 300, 2000})
            for (int round = 0; round < 20; ++round) {
                std::vector<DistanceInfo> table;
                for (int i = 0; i < n; ++i)
                    table.push_back({f.distance(random, i, n), 1000 + i});
                // The distances in a scrambled order too: the cells give them in any order.
                if (round % 2)
                    std::shuffle(table.begin(), table.end(), random);
                ASSERT_EQ(fastChoice(table), oracleChoice(table)) << f.name << ", " << n << " entries, round " << round;
            }
}

// Every atom's shading neighbours after the load pass against the long way over its candidates (the atoms
// sharing a cell with it, in cell and list order, each once).
void expectChoicesOfTheFullSort(Protein& protein, const std::string& name)
{
    int withNeighbours = 0;
    for (Atom* a : protein.myList) {
        const std::vector<int> built(a->closestAtoms.begin(), a->closestAtoms.end());
        std::vector<DistanceInfo> table;
        if (a->element != "H") {
            std::vector<bool> seen(protein.myList.size(), false);
            int count = 0;
            const int32_t* cells = a->getIndicesToGrid(count);
            for (int c = 0; c < count; ++c)
                for (AtomListNode* node = protein.gridCells[cells[c]]->head; node; node = node->next) {
                    const Atom* b = node->atom;
                    const int k = b->positionInOriginalList;
                    if (b == a || seen[size_t(k)])
                        continue;
                    seen[size_t(k)] = true;
                    const float d2 = a->myLocalPosition.squaredEuclideanDistance(b->myLocalPosition);
                    if (b->element != "H" && d2 < 1500.0f)
                        table.push_back({d2, k});
                }
        }
        ASSERT_EQ(built, oracleChoice(table)) << name << ", atom " << a->positionInOriginalList;
        withNeighbours += !built.empty();
    }
    EXPECT_GT(withNeighbours, 0) << name;
}

TEST(ShadingNeighbours, LoadPassChoosesAsTheFullSortDoes)
{
    // 240 atoms on one spot (every list overflows: the choice then waits for the boundary cells), beside a
    // small cluster.
    std::vector<SphereSpec> crowded;
    for (int i = 0; i < 240; ++i)
        crowded.push_back({0, 0, 0, 17.0f});
    for (int i = 0; i < 30; ++i)
        crowded.push_back({60.0f + float(i % 3) * 10, float(i / 3 % 3) * 10, float(i / 9) * 10, 17.0f});
    // A lattice 12 units apart: shells of 6, 12 and 8 equal distances, so the eighth nearest is a tie; every
    // seventh atom a hydrogen.
    std::vector<SphereSpec> lattice;
    for (int i = 0; i < 216; ++i)
        lattice.push_back({float(i % 6) * 12, float(i / 6 % 6) * 12, float(i / 36) * 12, 17.0f, i % 7 ? "C" : "H"});
    struct Case {
        std::string name;
        std::function<std::unique_ptr<Protein>()> make;
        bool stops;
    } cases[] = {
        {"crowded spot", [&] { return makeProtein(crowded); }, true},
        {"lattice", [&] { return makeProtein(lattice); }, false},
        {"ubiquitin", [] { return loadPdb(testPdb("1ubq.pdb")); }, false},
    };
    for (const Case& c : cases) {
        RecordStops stops;
        auto protein = c.make();
        ASSERT_TRUE(protein->isInit()) << c.name;
        NullProgressWindow window;
        testing::internal::CaptureStdout();
        protein->initialLoop(window);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(stops.stop.stopped(CapacityError::IntersectingAtoms), c.stops) << c.name;
        expectChoicesOfTheFullSort(*protein, c.name);
    }
}

} // namespace
