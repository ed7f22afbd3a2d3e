// The capacity stop that only records: it returns on any thread, so a UI thread joining the worker never waits
// for a message box, and the first error is the one reported.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "view/CapacityRecord.h"

namespace {

TEST(CapacityRecord, WorkerRecordsAndEndsWhileTheUiThreadJoinsIt)
{
    CapacityRecord record;
    EXPECT_FALSE(record.recorded());
    std::atomic<bool> stillActive{true};
    std::atomic<bool> met{false};
    std::thread worker([&] {
        // The sweep meets a full list, records it, and goes on until it is asked to stop.
        record.stop(CapacityError::SecondVertex);
        met = true;
        while (stillActive.load())
            record.stop(CapacityError::IntersectingAtoms);
    });
    while (!met.load())
        std::this_thread::yield();
    stillActive = false;
    worker.join(); // returns: nothing on the worker waits for the UI thread
    ASSERT_TRUE(record.recorded());
    EXPECT_EQ(*record.recorded(), CapacityError::SecondVertex);
}

TEST(CapacityRecord, FirstOfTwoThreadsWins)
{
    for (int round = 0; round < 50; ++round) {
        CapacityRecord record;
        std::thread a([&] { record.stop(CapacityError::ExtraPoints); });
        std::thread b([&] { record.stop(CapacityError::FirstVertex); });
        a.join();
        b.join();
        ASSERT_TRUE(record.recorded());
        const CapacityError e = *record.recorded();
        EXPECT_TRUE(e == CapacityError::ExtraPoints || e == CapacityError::FirstVertex);
        record.stop(CapacityError::IntersectingAtoms);
        EXPECT_EQ(*record.recorded(), e);
    }
}

} // namespace
