// haptic-replay end to end: its one output line, the trace file and the exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

const std::string tool = std::string(TESSOMAR_BINARY_DIR) + "/bin/haptic-replay";

// Runs the tool; out gets its standard output, and its standard error too with withErrors.
int run(const std::string& args, std::string& out, bool withErrors = false)
{
    FILE* p = popen((tool + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (p == nullptr)
        return -1;
    char buffer[4096];
    out.clear();
    while (std::fgets(buffer, sizeof buffer, p) != nullptr)
        out += buffer;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(HapticReplay, SweepsASmallMoleculeAndTracesEveryTick)
{
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is built with the tests";
    const testsupport::ScratchDir dir("replay");
    const std::string trace = dir.file("trace.csv");
    std::string out;
    ASSERT_EQ(run(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb --ticks 3000 --model \"PHANTOM Premium 1.5\" --trace " +
                      trace,
                  out),
              0);
    const char* keys[] = {"ticks=3000 ", "contact_ticks=", "face_ticks=", "edge_ticks=", "vertex_ticks=",
                          "releases=", "tick_us_p50=", "tick_us_p99=", "tick_us_p999=", "tick_us_max=",
                          "force_max_n=", "errors=none\n"};
    size_t at = 0;
    for (const char* key : keys) {
        const size_t found = out.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << out;
        at = found;
    }
    EXPECT_EQ(out.find("contact_ticks=0 "), std::string::npos) << "the first stroke touches the surface";

    std::ifstream in(trace);
    std::string header, line, last;
    std::getline(in, header);
    EXPECT_EQ(header, "tick,hip_x,hip_y,hip_z,proxy_x,proxy_y,proxy_z,feature,atom1,atom2,atom3,force_x,force_y,force_z");
    int rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        last = line;
    }
    EXPECT_EQ(rows, 3000);
    EXPECT_EQ(last.rfind("3000,", 0), 0u);

    EXPECT_EQ(run("", out), 2);
    EXPECT_EQ(run("x.pdb --ticks 0", out), 2);
    EXPECT_EQ(run("/nonexistent.pdb", out), 1);
}

TEST(HapticReplay, RefusesATraceThatIsTheStructureFile)
{
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is built with the tests";
    const testsupport::ScratchDir dir("replay");
    const std::string copy = dir.file("self.pdb");
    std::filesystem::copy_file(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb", copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    const auto size = std::filesystem::file_size(copy);
    std::string out;
    EXPECT_EQ(run(copy + " --ticks 10 --trace " + copy, out), 2);
    EXPECT_EQ(std::filesystem::file_size(copy), size) << "the structure was not truncated";
}

// Without --ticks the sweep makes every stroke once; the molecule, far larger than the Omni's reach, is brought
// to the hand, so the hand stays inside the usable workspace (80, 60 and 35 mm from its centre) and touches the
// surface in a good share of the ticks.
TEST(HapticReplay, AWholeSweepTouchesAllOverWithTheHandInReach)
{
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is built with the tests";
    std::string out;
    ASSERT_EQ(run(std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb", out, true), 0) << out;
    unsigned long long ticks = 0, contact = 0;
    int strokes = 0, made = 0;
    float reach[3] = {1e9f, 1e9f, 1e9f};
    const size_t a = out.find(", 64 strokes, "), b = out.find("strokes made;"), c = out.find("ticks=");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + a, ", %d strokes", &strokes), 1);
    ASSERT_EQ(std::sscanf(out.c_str() + out.rfind('\n', b) + 1,
                          "haptic-replay: %d strokes made; the hand stayed within %f, %f, %f mm", &made, &reach[0],
                          &reach[1], &reach[2]),
              4)
        << out;
    ASSERT_EQ(std::sscanf(out.c_str() + c, "ticks=%llu contact_ticks=%llu", &ticks, &contact), 2) << out;
    EXPECT_EQ(made, strokes);
    EXPECT_GE(contact * 10, ticks) << "contact in at least a tenth of the ticks: " << out;
    EXPECT_LE(reach[0], 80.0f);
    EXPECT_LE(reach[1], 60.0f);
    EXPECT_LE(reach[2], 35.0f);
    EXPECT_NE(out.find("errors=none"), std::string::npos) << out;
}

namespace {

// Carbon atoms at the given positions in Å, one residue each.
std::string carbons(const std::vector<std::array<double, 3>>& atoms)
{
    std::string text;
    int serial = 1;
    for (const auto& a : atoms) {
        char line[100];
        std::snprintf(line, sizeof line, "ATOM  %5d  C   ALA A%4d    %8.3f%8.3f%8.3f  1.00  0.00           C\n",
                      serial, serial, a[0], a[1], a[2]);
        ++serial;
        text += line;
    }
    return text + "END\n";
}

double field(const std::string& out, const std::string& key)
{
    const size_t at = out.find(" " + key + "=");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + key.size() + 2);
}

} // namespace

// A whole sweep over every test structure and over small symmetric ones, where circles meet at equal angles:
// checked against the atoms, the proxy never lies more than 0.5 units inside a sphere, never moves more than a
// unit from one contact tick to the next, the device reports no error and the stylus touches the surface.
TEST(HapticReplay, TheProxyStaysOnTheSurfaceOverWholeSweeps)
{
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is built with the tests";
    const testsupport::ScratchDir dir("replay");
    std::vector<std::array<double, 3>> octahedron = {{0, 0, 0}, {3, 0, 0}, {-3, 0, 0}, {0, 3, 0},
                                                     {0, -3, 0}, {0, 0, 3}, {0, 0, -3}};
    std::vector<std::array<double, 3>> lattice;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                lattice.push_back({3.0 * i, 3.0 * j, 3.0 * k});
    std::vector<std::string> rows;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TESSOMAR_TEST_DATA) + "/pdb"))
        if (entry.path().extension() == ".pdb")
            rows.push_back(entry.path().string());
    std::sort(rows.begin(), rows.end());
    ASSERT_GE(rows.size(), 5u);
    rows.push_back(dir.write("octahedron.pdb", carbons(octahedron)));
    rows.push_back(dir.write("lattice.pdb", carbons(lattice)));
    for (const std::string& pdb : rows) {
        std::string out;
        ASSERT_EQ(run(pdb, out), 0) << pdb;
        EXPECT_EQ(field(out, "deep_ticks"), 0.0) << pdb << ": " << out;
        EXPECT_GE(field(out, "depth_max"), 0.0) << pdb << ": " << out;
        EXPECT_LE(field(out, "step_max"), 1.0) << pdb << ": " << out;
        EXPECT_NE(out.find("errors=none\n"), std::string::npos) << pdb << ": " << out;
        EXPECT_GE(field(out, "contact_ticks") * 10.0, field(out, "ticks")) << pdb << ": " << out;
    }
}

// Structures far larger than a protein: the search for the outer surface ends, and a run that strokes nothing
// fails with a message instead of reporting success.
TEST(HapticReplay, HugeStructuresEndWithAStrokeOrAClearError)
{
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is built with the tests";
    const testsupport::ScratchDir dir("replay");
    struct Case {
        const char* name;
        std::vector<double> x; // Å along the x axis, written without decimals so that they fit the columns
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a million Å with an atom at the centre", {-500000, 0, 500000}, 0, "64 strokes made"},
        {"a million Å and nothing near the centre", {-500000, 500000}, 1, "nothing to stroke"},
        {"300,000 Å and nothing near the centre", {-150000, 150000}, 1, "nothing to stroke"},
    };
    for (const Case& c : cases) {
        std::string text;
        int serial = 1;
        for (double x : c.x) {
            char number[16], line[100];
            std::snprintf(number, sizeof number, "%.0f.", x);
            std::snprintf(line, sizeof line,
                          "ATOM  %5d  C   ALA A%4d    %8s   0.000   0.000  1.00  0.00           C\n", serial, serial,
                          number);
            ++serial;
            text += line;
        }
        const std::string pdb = dir.write("huge.pdb", text + "END\n");
        std::string out;
        EXPECT_EQ(run(pdb, out, true), c.status) << c.name << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    }
}
