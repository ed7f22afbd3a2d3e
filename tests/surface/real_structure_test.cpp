// Real structures: vertex counts against an independent brute-force count, surface invariants, the stats tool.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "BruteForceVertices.h"
#include "SurfaceFixtures.h"
#include "surface/SurfaceStats.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

// One parameter of the suite: a test PDB file and the probe radius to build its surface with.
struct Structure {
    const char* file;
    float probe;
};

// Lets googletest print a parameter as file and probe in failure messages instead of raw bytes.
void PrintTo(const Structure& s, std::ostream* out) { *out << s.file << " probe " << s.probe; }

class RealStructure : public testing::TestWithParam<Structure> {};

// The vertex count of the built surface must equal the count from an independent brute-force pass;
// the check that the brute force saw points keeps an empty structure from passing as 0 == 0.
TEST_P(RealStructure, VertexCountMatchesBruteForce)
{
    const Structure s = GetParam();
    auto protein = loadPdb(testPdb(s.file), s.probe);
    ASSERT_TRUE(protein->isInit());
    buildSurface(*protein);
    const SurfaceCounts counts = countSurface(*protein);
    const BruteForceCount brute = bruteForceVertices(*protein);
    ASSERT_GT(brute.points, 0);
    EXPECT_EQ(counts.vertices, brute.vertices()) << s.file << " probe " << s.probe;
}

// Every stored vertex must sit on the spheres of its three atoms to within 2e-3 units, lie inside
// no other sphere, and carry unit-length plane normals.
TEST_P(RealStructure, VerticesLieOnTheirThreeSpheresOutsideAllOthers)
{
    const Structure s = GetParam();
    auto protein = loadPdb(testPdb(s.file), s.probe);
    buildSurface(*protein);
    Atom** atoms = protein->theListPtr;
    for (const Atom* a : protein->myList) {
        for (int i = 0; i < a->intersectionPointCount.load(); ++i) {
            const IntersectionPoint& v = *a->intersectionPoints.load()[i];
            // A vertex is stored on the atom named by its first ID.
            ASSERT_EQ(v.ID1, a->positionInOriginalList);
            for (int id : {v.ID1, v.ID2, v.ID3})
                EXPECT_NEAR(v.coord.euclideanDistance(atoms[id]->myLocalPosition), atoms[id]->radius, 2e-3);
            EXPECT_FALSE(a->checkForCompleteContainment(&v.coord, atoms));
            EXPECT_EQ(v.a, a->myLocalPosition);
            for (const Vector3d* n : {&v.planeNormal1, &v.planeNormal2, &v.planeNormal3})
                EXPECT_NEAR(n->size(), 1.0f, 1e-4);
            for (int e = 0; e < v.extraPointCount.load(); ++e)
                EXPECT_LT(v.coord.squaredEuclideanDistance(v.extraPoints[e]->coord), 0.0001f);
        }
    }
}

// The name generator keeps the file name up to its first dot, turns dashes into underscores and
// adds the probe in hundredths truncated to an int, so "phe-no-elements.pdb" becomes
// "phe_no_elements_probe…" and the two 1ubq entries get distinct names.
INSTANTIATE_TEST_SUITE_P(Files, RealStructure,
                         testing::Values(Structure{"pept.pdb", 1.52f}, Structure{"1ubq.pdb", 1.52f},
                                         Structure{"1ubq.pdb", 1.4f}, Structure{"phe-no-elements.pdb", 1.52f},
                                         Structure{"disorder-and-models.pdb", 1.52f}),
                         [](const testing::TestParamInfo<Structure>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name + "_probe" + std::to_string(int(info.param.probe * 100));
                         });

// A larger crystal structure with ligands and waters, when the shared folder is there.
TEST(RealStructureShared, VertexCountMatchesBruteForceOnACrystalStructure)
{
    const std::string path = sharedPdb("1tii.pdb");
    TESSOMAR_REQUIRE_SHARED_PDB(path);
    auto protein = loadPdb(path);
    ASSERT_TRUE(protein->isInit());
    buildSurface(*protein);
    // Same comparison as the parameterised test, on a structure that holds ligands and waters.
    const BruteForceCount brute = bruteForceVertices(*protein);
    ASSERT_GT(brute.points, 0);
    EXPECT_EQ(countSurface(*protein).vertices, brute.vertices());
}

struct ToolRun {
    int exitCode;
    std::string out;
};

// Runs the surface-stats binary through the shell with stderr sent to /dev/null, so only stdout is
// collected. The arguments are pasted in unquoted, which is how " 1.52" becomes a second argument.
// The exit code stays -1 if popen fails or the tool does not exit normally, for example when a
// signal kills it.
ToolRun runStats(const std::string& arguments)
{
    const std::string command = std::string(TESSOMAR_BINARY_DIR) + "/bin/surface-stats " + arguments + " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    // fgets returns at most 511 characters at a time, so a longer line arrives in pieces that are
    // appended in order without loss.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(SurfaceStatsTool, PrintsTheCountsInOrder)
{
    const ToolRun run = runStats(testPdb("pept.pdb") + " 1.52");
    EXPECT_EQ(run.exitCode, 0);
    auto protein = loadPdb(testPdb("pept.pdb"));
    buildSurface(*protein);
    // The timings vary from run to run, so only the text up to " read_ms=" is compared exactly;
    // worker_ms is checked only for being present.
    const std::string expected = formatCounts(countSurface(*protein)) + " read_ms=";
    EXPECT_EQ(run.out.substr(0, expected.size()), expected) << run.out;
    EXPECT_NE(run.out.find(" worker_ms="), std::string::npos);
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(expected.substr(0, 6), "atoms=");
}

TEST(SurfaceStatsTool, FailuresExitNonZero)
{
    EXPECT_NE(runStats(testPdb("no-such-file.pdb")).exitCode, 0);
    EXPECT_NE(runStats(testPdb("pept.pdb") + " nonsense").exitCode, 0);
    // A probe so large that every atom meets every other: the intersecting-atom lists overflow.
    const ToolRun full = runStats(testPdb("1ubq.pdb") + " 25");
    EXPECT_NE(full.exitCode, 0);
    EXPECT_NE(full.out.find("error=3.1\n"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("myIntersectionSize: 199\n"), std::string::npos) << full.out;
}

// Each kind of file that cannot be loaded is named in the message, with exit status 1 and nothing on stdout.
TEST(SurfaceStatsTool, SaysWhyAFileCannotBeLoaded)
{
    testsupport::ScratchDir dir("stats");
    const std::string fifo = dir.file("fifo.pdb");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.pdb");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string locked = dir.write("locked.pdb", testsupport::readWholeFile(testPdb("pept.pdb")));
    // Mode 0 takes away every permission; root can still read such a file, so this is the one case
    // whose flag tells runProgram that permissions must apply.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct Case {
        const char* what;
        std::string path;
        const char* why;
        bool permissionsApply; // as root too
    };
    const Case cases[] = {
        {"missing", dir.file("missing.pdb"), "no such file", false},
        {"directory", folder, "a directory, not a file", false},
        {"fifo without a writer", fifo, "a FIFO, not a regular file", false},
        {"device", "/dev/zero", "a device, not a regular file", false},
        {"no read permission", locked, "no permission to read it", true},
        {"empty", dir.write("empty.pdb", ""), "no ATOM or HETATM records", false},
        {"no atom records", dir.write("header.pdb", "HEADER\r\nREMARK   1\r\nEND\r\n"), "no ATOM or HETATM records",
         false},
    };
    const std::string tool = std::string(TESSOMAR_BINARY_DIR) + "/bin/surface-stats";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::ProgramRun run = testsupport::runProgram(tool, {c.path}, c.permissionsApply);
        EXPECT_EQ(run.exitCode, 1);
        // The whole stderr text is compared exactly: tool name, path, then the reason for that
        // kind of file.
        EXPECT_EQ(run.err, "surface-stats: cannot load " + c.path + ": " + c.why + "\n");
        EXPECT_EQ(run.out, "");
    }
    // The same file readable loads.
    ASSERT_EQ(chmod(locked.c_str(), 0644), 0);
    EXPECT_EQ(testsupport::runProgram(tool, {"--read-only", locked}, true).out.substr(0, 10), "atoms=107 ");
}

// A tool that cannot be started is not a tool that failed: the test says which and why.
TEST(SurfaceStatsTool, AToolThatCannotStartFailsTheTestWithTheReason)
{
    testsupport::ScratchDir dir("stats");
    // Written as a plain file without an execute bit, so starting it fails with EACCES, while the
    // path that is never created fails with ENOENT.
    const std::string notExecutable = dir.write("tool", "#!/bin/sh\n");
    const std::pair<std::string, std::string> cases[] = {
        {dir.file("missing"), std::strerror(ENOENT)},
        {notExecutable, std::strerror(EACCES)},
    };
    for (const auto& [program, why] : cases) {
        SCOPED_TRACE(program);
        testsupport::ProgramRun run;
        // runProgram itself must record a non-fatal test failure whose text names the reason; the
        // returned run is still inspected afterwards.
        EXPECT_NONFATAL_FAILURE(run = testsupport::runProgram(program, {}, true),
                                "could not be started: cannot execute it: " + why);
        EXPECT_EQ(run.exitCode, -1);
        EXPECT_EQ(run.startError, "cannot execute it: " + why);
    }
}

// Codes shown here: IntersectingAtoms 3.1, ExtraPoints 3.2, FirstVertex 3.4, SecondVertex 3.5; the
// full text puts the code and the contact address into one sentence.
TEST(CapacityStop, MessageTextAndNumbers)
{
    EXPECT_EQ(capacityErrorText(CapacityError::FirstVertex, "help@example.org"),
              "Problem with loading file: Error 3.4, please email your pdb file to help@example.org and quote this "
              "error message.");
    EXPECT_STREQ(capacityErrorNumber(CapacityError::IntersectingAtoms), "3.1");
    EXPECT_STREQ(capacityErrorNumber(CapacityError::ExtraPoints), "3.2");
    EXPECT_STREQ(capacityErrorNumber(CapacityError::SecondVertex), "3.5");
}

// EXPECT_EXIT runs each block in a child process. The Boxes override writes the message to stderr
// so the pattern can match it, and 200 additions to one atom's intersecting-atom list overflow it
// and end with code 3.1 under the default stop.
TEST(CapacityStopDeathTest, DefaultStopShowsTheTextAndExitsNonZero)
{
    struct Boxes : MessageBoxes {
        void showMessage(const std::string& text) override { std::fprintf(stderr, "BOX[%s]\n", text.c_str()); }
    };
    EXPECT_EXIT(
        {
            Boxes boxes;
            EndProcessStop stop(boxes, "x@y.z");
            stop.stop(CapacityError::ExtraPoints);
        },
        testing::ExitedWithCode(kCapacityExitCode), "BOX\\[Problem with loading file: Error 3\\.2, please email");
    EXPECT_EXIT(
        {
            auto protein = makeProtein({{0, 0, 0, 17.0f}});
            for (int i = 0; i < 200; ++i)
                protein->myList[0]->addToMyIntersections(i);
        },
        testing::ExitedWithCode(kCapacityExitCode), "Error 3\\.1");
}

} // namespace
