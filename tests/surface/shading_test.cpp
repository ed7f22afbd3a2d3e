// Shading neighbours: the nearest heavy candidates within the distance limit, at most 8, never the farthest.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

} // namespace
