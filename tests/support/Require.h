// What a test needs from the machine (a GL context, a locale, a data file). Run by hand, a test without it
// skips with the reason; under the test command (TESSOMAR_REQUIRE_ALL=1) it fails, so nothing passes by skipping.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

inline bool requiredByTestCommand()
{
    const char* all = std::getenv("TESSOMAR_REQUIRE_ALL");
    return all && std::strcmp(all, "1") == 0;
}

}  // namespace testsupport

// Use inside a test body or SetUp: fails under the test command, skips otherwise.
#define TESSOMAR_UNAVAILABLE(reason)                                          \
    do {                                                                      \
        if (::testsupport::requiredByTestCommand())                           \
            GTEST_FAIL() << "required under the test command: " << (reason);  \
        GTEST_SKIP() << (reason);                                             \
    } while (false)
