// Waits for a condition that another thread makes true, with a bound, instead of sleeping a fixed time and
// hoping: the caller asserts the result, so a slow machine makes the test wait longer, never pass vacuously.
#pragma once
#include <chrono>
#include <thread>

namespace testsupport {

// Generous: sanitizer builds under a loaded machine run many times slower; a test's CTest timeout is 300 s.
inline constexpr std::chrono::seconds kWaitBound{60};
// The same bound for Qt's waits (QTest::qWaitFor, qWaitForWindowExposed, QDeadlineTimer), which take milliseconds.
inline constexpr int kWaitBoundMs = int(std::chrono::milliseconds(kWaitBound).count());

template <class Condition>
bool waitFor(Condition done, std::chrono::milliseconds bound = kWaitBound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace testsupport
