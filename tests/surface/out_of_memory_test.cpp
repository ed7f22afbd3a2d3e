// Running out of memory while reading or building is a failed load with its reason, never an abort: allocations
// are made to fail through the global allocation functions, at many points of each stage.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SurfaceFixtures.h"

// The replacements below pair malloc with free; GCC, inlining them, takes free for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// Allocations still allowed before they start to fail; negative: no limit. Every thread counts.
std::atomic<long> allowance{-1};
std::atomic<long> refused{0};
// Once failing, every later allocation fails too (memory that stays gone), or only the one.
std::atomic<bool> staysGone{false};
} // namespace

void* operator new(std::size_t size)
{
    if (allowance.load(std::memory_order_relaxed) >= 0) {
        const long left = allowance.fetch_sub(1, std::memory_order_relaxed);
        if (left <= 0) {
            if (!staysGone.load(std::memory_order_relaxed))
                allowance.store(-1, std::memory_order_relaxed);
            refused.fetch_add(1, std::memory_order_relaxed);
            throw std::bad_alloc();
        }
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations fail from the n-th on (or only the n-th) while it lives.
class Shortage {
public:
    Shortage(long n, bool gone)
    {
        refused = 0;
        staysGone = gone;
        allowance = n;
    }
    ~Shortage() { allowance = -1; }
    bool happened() const { return refused.load() > 0; }
};

const long kPoints[] = {0, 1, 7, 50, 300, 2000, 9000};

TEST(OutOfMemory, WhileReadingTheFileIsAFailedLoad)
{
    for (bool gone : {false, true})
        for (long n : kPoints) {
            auto protein = std::make_unique<Protein>();
            std::string path = testPdb("1ubq.pdb"); // made before: the caller's own allocation
            bool happened = false;
            {
                Shortage shortage(n, gone);
                protein->init(std::move(path));
                happened = shortage.happened();
            }
            if (!happened)
                continue; // the file was read before the n-th allocation
            EXPECT_FALSE(protein->isInit()) << n;
            EXPECT_TRUE(protein->loadFailure == nullptr || protein->loadFailure == Protein::kOutOfMemoryReading);
        }
}

TEST(OutOfMemory, WhileBuildingIsAFailedLoadOrAnUnfinishedBuild)
{
    for (int threads : {1, 4})
        for (bool gone : {false, true})
            for (long n : kPoints) {
                const int before = Protein::surfaceThreads;
                Protein::surfaceThreads = threads;
                auto protein = loadPdb(testPdb("1ubq.pdb"));
                ASSERT_TRUE(protein->isInit());
                NullProgressWindow window;
                bool happened = false;
                {
                    Shortage shortage(n, gone);
                    protein->initialLoop(window);
                    happened = shortage.happened();
                }
                if (happened) {
                    EXPECT_FALSE(protein->isInit()) << n;
                    EXPECT_EQ(protein->loadFailure, Protein::kOutOfMemoryBuilding) << n;
                } else {
                    ASSERT_TRUE(protein->isInit());
                    SurfaceWorker worker;
                    {
                        Shortage shortage(n, gone);
                        worker.start(protein.get());
                        worker.waitUntilFinished();
                        happened = shortage.happened();
                    }
                    worker.stop();
                    if (happened && !worker.finished()) {
                        EXPECT_EQ(protein->loadFailure, Protein::kOutOfMemoryBuilding) << n;
                    }
                }
                Protein::surfaceThreads = before;
                protein.reset(); // and the half-built protein goes without a fault
            }
}

} // namespace
