// The surface of real structures, fingerprinted, against the fingerprints of the first build of this program:
// a faster build must give the same surface bit for bit, whatever number of threads it runs on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "SurfaceFixtures.h"
#include "support/Require.h"
#include "surface/SurfaceStats.h"

namespace {

struct Golden {
    bool shared; // in the shared folder rather than tests/data/pdb
    const char* file;
    float probe;
    const char* fingerprint; // surfaceFingerprint, then the capacity stops the build met
};

// Printed by this test with TESSOMAR_PRINT_FINGERPRINTS=1 before the build was changed in any way.
const Golden kGolden[] = {
#include "fingerprints.inc"
};

std::string pathOf(const Golden& g) { return g.shared ? sharedPdb(g.file) : testPdb(g.file); }

std::string fingerprintOf(const Golden& g, int threads)
{
    RecordStops stops;
    const int before = Protein::surfaceThreads;
    Protein::surfaceThreads = threads;
    auto protein = loadPdb(pathOf(g), g.probe);
    EXPECT_TRUE(protein->isInit()) << g.file;
    buildSurface(*protein);
    Protein::surfaceThreads = before;
    return surfaceFingerprint(*protein) + " stops=" + std::to_string(stops.stop.count.load()) +
           " first=" + std::to_string(stops.stop.first.load());
}

class Fingerprint : public ::testing::TestWithParam<int> {};

TEST_P(Fingerprint, EqualsTheFirstBuild)
{
    const bool print = std::getenv("TESSOMAR_PRINT_FINGERPRINTS") != nullptr;
    for (const Golden& g : kGolden) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Instrumented, the large shared structures take minutes each on every thread count: the plain build
        // checks them; the sanitizer builds check the small files' surfaces on several threads.
        if (g.shared)
            continue;
#endif
        if (!std::filesystem::exists(pathOf(g)))
            TESSOMAR_UNAVAILABLE("no " + pathOf(g));
        const std::string got = fingerprintOf(g, GetParam());
        if (print)
            std::printf("    {%s, \"%s\", %.2ff, \"%s\"},\n", g.shared ? "true" : "false", g.file, double(g.probe),
                        got.c_str());
        else
            EXPECT_EQ(got, g.fingerprint) << g.file << " at " << g.probe << " A on " << GetParam() << " threads";
    }
}

// One thread, two, and one per core (0).
INSTANTIATE_TEST_SUITE_P(Threads, Fingerprint, ::testing::Values(1, 2, 0));

// What the reader makes of each file, recorded before the reader was changed.
TEST(ReaderFingerprint, EqualsTheFirstReader)
{
    const bool print = std::getenv("TESSOMAR_PRINT_FINGERPRINTS") != nullptr;
    const struct {
        bool shared;
        const char* file;
        const char* fingerprint;
    } golden[] = {
#include "reader_fingerprints.inc"
    };
    for (const auto& g : golden) {
        const std::string path = g.shared ? sharedPdb(g.file) : testPdb(g.file);
        if (!std::filesystem::exists(path))
            TESSOMAR_UNAVAILABLE("no " + path);
        auto protein = loadPdb(path, 1.52f);
        const std::string got = readerFingerprint(*protein);
        if (print)
            std::printf("        {%s, \"%s\", \"%s\"},\n", g.shared ? "true" : "false", g.file, got.c_str());
        else
            EXPECT_EQ(got, g.fingerprint) << g.file;
    }
}

TEST(FingerprintTool, PrintsTheSameFingerprintAsTheLibrary)
{
    const std::string path = testPdb("1ubq.pdb");
    std::string command = std::string(TESSOMAR_BINARY_DIR) + "/bin/surface-stats --hash --threads 2 " + path + " 1.52";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << out;
    auto protein = loadPdb(path, 1.52f);
    const std::string atoms = readerFingerprint(*protein);
    buildSurface(*protein);
    EXPECT_NE(out.find("\n" + surfaceFingerprint(*protein) + " " + atoms + "\n"), std::string::npos) << out;
}

} // namespace
