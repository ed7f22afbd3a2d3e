/*
 * Tests saveVrml, which hands a writer callback a path and replaces the target only when the
 * writer returns true. On failure it returns a Notice that carries the path and a warning icon,
 * and the old file survives. The directory counts check that no second file is left beside the
 * target.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/VrmlSave.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

TEST(VrmlSave, CompleteSceneReplacesTheFile)
{
    testsupport::ScratchDir dir("vrml-save");
    const std::string path = dir.file("scene.wrl");
    testsupport::writeWholeFile(path, "old");
    // The writer gets the path to write as its argument; the file the test then reads at `path`
    // shows where the content ended up.
    auto notice = saveVrml(path, [](const std::string& p) { return testsupport::writeWholeFile(p, "#VRML V2.0 utf8\n"); });
    EXPECT_FALSE(notice);
    EXPECT_EQ(testsupport::readWholeFile(path), "#VRML V2.0 utf8\n");
    // Exactly one entry, scene.wrl, so no side file outlives the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(VrmlSave, FailedWriteIsReportedAndLeavesNoPartialFile)
{
    testsupport::ScratchDir dir("vrml-save");
    const std::string path = dir.file("scene.wrl");
    testsupport::writeWholeFile(path, "old");
    auto notice = saveVrml(path, [](const std::string& p) {
        testsupport::writeWholeFile(p, "#VRML V2.0 utf8\nDEF Sphere0");
        return false;  // the disk filled up half way
    });
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find(path), std::string::npos);
    EXPECT_EQ(notice->icon, Notice::Icon::Warning);
    // The half-written content is discarded and the earlier "old" content is still there.
    EXPECT_EQ(testsupport::readWholeFile(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(VrmlSave, UnwritableFolderIsReported)
{
    // The writer opens whatever path it is given; the folder does not exist, so opening fails and
    // the writer returns false.
    auto notice = saveVrml("/nonexistent-folder/scene.wrl", [](const std::string& p) {
        std::ofstream out(p);
        return bool(out);
    });
    ASSERT_TRUE(notice);
    // The failed save does not create the missing folder.
    EXPECT_FALSE(fs::exists("/nonexistent-folder"));
}

}  // namespace
