// An atom's lists grow out of the exactly-sized arrays the parallel build gives them while another thread reads
// them, as the servo reads an atom while the build may append: every published entry is seen, from the array it
// was published in or from the one that replaced it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "SurfaceFixtures.h"
#include "support/WaitFor.h"

namespace {

constexpr int kFirst = 3;   // entries of the exactly-sized array
constexpr int kLast = 150;  // entries after the growth, below the capacity stop

struct ListCase {
    const char* name;
    std::function<void(Atom&, Protein&)> publishExact; // the first kFirst entries, in an array of that size
    std::function<void(Atom&, int)> append;            // entry i
    std::function<bool(const Atom&, Protein&)> read;   // a servo-side read; false when an entry is wrong
};

TEST(SurfacePublication, ExactlySizedListsGrowWhileAReaderWalksThem)
{
    std::vector<SphereSpec> spheres{{0, 0, 0, 17.0f}};
    for (int i = 1; i <= kLast; ++i)
        spheres.push_back({float(i % 10), float(i / 10), 1.0f, 17.0f});
    // The exactly-sized arrays are the build's, not the atom's: they outlive every reader.
    std::vector<int32_t> exactList;
    std::vector<IntersectionPoint*> exactPoints;
    const Vector3d far(1000, 1000, 1000);

    const ListCase cases[] = {
        {"intersecting atoms",
         [&](Atom& a, Protein&) {
             for (int i = 0; i < kFirst; ++i)
                 exactList.push_back(1 + i);
             a.intersectingAtoms.store(exactList.data(), std::memory_order_release);
             a.intersectingCapacity = kFirst;
             a.intersectingAtomCount.store(kFirst, std::memory_order_release);
         },
         [](Atom& a, int i) { a.addToMyIntersections(1 + i); },
         [&](const Atom& a, Protein& p) {
             const int n = a.intersectingAtomCount.load(std::memory_order_acquire);
             const int32_t* listed = a.intersectingAtoms.load(std::memory_order_acquire);
             bool ok = !a.penetrationCheck(&far, p.theListPtr) && (n == 0 || a.checkMyIntersections(n));
             for (int i = 0; i < n; ++i)
                 ok &= listed[i] == 1 + i;
             return ok;
         }},
        {"vertices",
         [&](Atom& a, Protein&) {
             for (int i = 0; i < kFirst; ++i)
                 exactPoints.push_back(new IntersectionPoint(Vector3d(float(i), 0, 0), i, 0, 0, {}, {}, {}));
             a.intersectionPoints.store(exactPoints.data(), std::memory_order_release);
             a.pointCapacity = kFirst;
             a.intersectionPointCount.store(kFirst, std::memory_order_release);
         },
         [](Atom& a, int i) {
             a.appendIntersectionPoint(new IntersectionPoint(Vector3d(float(i), 0, 0), i, 0, 0, {}, {}, {}));
         },
         [&](const Atom& a, Protein&) {
             const int n = a.intersectionPointCount.load(std::memory_order_acquire);
             IntersectionPoint* const* points = a.intersectionPoints.load(std::memory_order_acquire);
             bool ok = a.checkMyPointsLayer1(far) == nullptr;
             for (int i = 0; i < n; ++i)
                 ok &= points[i]->ID1 == i;
             return ok;
         }},
    };
    for (const ListCase& c : cases) {
        auto protein = makeProtein(spheres);
        Atom& a = *protein->myList[0];
        c.publishExact(a, *protein);
        std::atomic<int> reads{0};
        std::atomic<bool> done{false}, wrong{false};
        std::thread reader([&] {
            while (!done.load(std::memory_order_acquire)) {
                if (!c.read(a, *protein))
                    wrong.store(true);
                reads.fetch_add(1, std::memory_order_release);
            }
        });
        // The reader is walking the exactly-sized array when it is replaced.
        ASSERT_TRUE(testsupport::waitFor([&] { return reads.load() > 0; })) << c.name;
        for (int i = kFirst; i < kLast; ++i)
            c.append(a, i);
        const int before = reads.load();
        EXPECT_TRUE(testsupport::waitFor([&] { return reads.load() > before; })) << c.name;
        done.store(true, std::memory_order_release);
        reader.join();
        EXPECT_FALSE(wrong.load()) << c.name;
        EXPECT_TRUE(c.read(a, *protein)) << c.name;
        EXPECT_EQ(c.name == std::string("vertices") ? a.intersectionPointCount.load() : a.intersectingAtomCount.load(),
                  kLast)
            << c.name;
    }
}

} // namespace
