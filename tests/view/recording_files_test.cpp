// Names of the recorders' files and the copy of the loaded PDB file beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScratchDir.h"
#include "view/RecordingFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::ScratchDir;
using testsupport::writeWholeFile;

// A minimal PDB text, so copies can be compared byte for byte with the source.
const std::string kPdb = "HEADER    TEST\nATOM      1  N   ALA A   1      11.104   6.134  -6.504  1.00  0.00           N\nEND\n";

TEST(RecordingFiles, BaseNameDropsFolderOfEitherSeparatorAndExtension)
{
    struct Case { const char* path; const char* base; };
    // The cases cover both separators and drop only the last extension ("x.y.pdb" gives "x.y"),
    // including an upper-case one. A dot in a folder name ("/a.b/c") is not an extension, and a
    // name that starts with a dot is kept whole.
    const Case cases[] = {
        {"/data/pdb/1abc.pdb", "1abc"}, {"C:\\data\\1abc.pdb", "1abc"}, {"dir\\sub/x.y.pdb", "x.y"},
        {"1ubq.PDB", "1ubq"}, {"noext", "noext"}, {"/a.b/c", "c"}, {".hidden", ".hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recording::inputBaseName(c.path), c.base) << c.path;
}

TEST(RecordingFiles, ImageSequenceNamesCountWithoutLeadingZeros)
{
    // The prefix is the folder, "/imageSequence_", the base name and a trailing underscore; the
    // frame number and ".png" follow it.
    std::string prefix = recording::imageSequencePrefix("/out", "1abc");
    EXPECT_EQ(prefix, "/out/imageSequence_1abc_");
    EXPECT_EQ(recording::imageSequenceFileName(prefix, 0), "/out/imageSequence_1abc_0.png");
    EXPECT_EQ(recording::imageSequenceFileName(prefix, 12), "/out/imageSequence_1abc_12.png");
}

TEST(RecordingFiles, CopyIntoTheSourceFolderKeepsTheSource)
{
    ScratchDir dir("pdbcopy");
    std::string source = dir.file("1abc.pdb");
    ASSERT_TRUE(writeWholeFile(source, kPdb));
    // Both the plain folder and another spelling of it name the source itself.
    for (std::string folder : {dir.path.string(), dir.path.string() + "/./", dir.path.string() + "/../" +
                                                                              dir.path.filename().string()}) {
        // An empty string means success; a copy onto the source itself must succeed and leave the
        // source's bytes unchanged.
        EXPECT_EQ(recording::copyLoadedPdb(source, folder), "") << folder;
        EXPECT_EQ(readWholeFile(source), kPdb) << folder;
    }
    // Exactly one entry, the source, so no temporary file is left from any of the three spellings.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1)
        << "no stray files are left beside the source";
}

TEST(RecordingFiles, CopyBesideTheOutputReplacesAnOlderCopy)
{
    ScratchDir in("pdbsrc"), out("pdbout");
    std::string source = in.file("1abc.pdb");
    ASSERT_TRUE(writeWholeFile(source, kPdb));
    // The old copy is longer than the new text, so a copy that failed to truncate it would leave
    // its tail behind.
    ASSERT_TRUE(writeWholeFile(out.file("1abc.pdb"), "old and longer than the new copy is going to be, by far\n" + kPdb));
    EXPECT_EQ(recording::copyLoadedPdb(source, out.path.string()), "");
    EXPECT_EQ(readWholeFile(out.file("1abc.pdb")), kPdb);
}

TEST(RecordingFiles, FailedCopiesAndWritesAreReportedAndLeaveNoFile)
{
    ScratchDir dir("pdbfail");
    std::string source = dir.file("1abc.pdb");
    ASSERT_TRUE(writeWholeFile(source, kPdb));

    std::string missingFolder = dir.file("no-such-folder");
    // A missing destination folder yields an error text and is not created.
    EXPECT_NE(recording::copyLoadedPdb(source, missingFolder), "");
    EXPECT_FALSE(fs::exists(missingFolder));
    // A missing source file also yields an error text.
    EXPECT_NE(recording::copyLoadedPdb(dir.file("gone.pdb"), dir.path.string() + "/../"), "");

    // A folder where the file should go: the write fails and its private file is removed.
    fs::create_directory(dir.file("taken"));
    // The target name is a folder, so the write fails and the folder stays as it was.
    EXPECT_NE(recording::writeFileWhole(dir.file("taken"), "bytes"), "");
    EXPECT_TRUE(fs::is_directory(dir.file("taken")));
    // Two entries, the source and the folder, so no temporary file from the failed write remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);

    EXPECT_EQ(recording::writeFileWhole(dir.file("fine.txt"), "bytes"), "");
    EXPECT_EQ(readWholeFile(dir.file("fine.txt")), "bytes");
}

} // namespace
