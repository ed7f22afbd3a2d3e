// The snapshot PDB copy with its marker atom, and the numbered snapshot names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/CommaLocale.h"
#include "support/ScratchDir.h"
#include "export/SnapShot.h"
#include "molecule/FileHandle.h"
#include "molecule/Protein.h"

using testsupport::readWholeFile;

namespace {

// The fixture mixes records that must go with lines that only look like them: ENDMDL, the END
// indented by two spaces and the final END are all absent from kExpected, while the REMARK whose
// text contains END is kept.
const std::string kInput = "HEADER    SNAPSHOT FIXTURE\n"
                           "REMARK   1 THE END IS NOT A RECORD HERE\n"
                           "ATOM      1  N   ASP A   1       4.868 -17.809  25.188  1.00 34.37           N\n"
                           "ENDMDL\n"
                           "  END\n"
                           "ATOM      2  CA  ASP A   1       3.984 -16.723  25.698  1.00 33.85           C\n"
                           "END\n";

// The marker holds the coordinates passed to readFileAndAppendAtom divided by ten, printed with
// three decimals: 15.0, -20.0 and 1000.0 become 1.500, -2.000 and 100.000.
const std::string kMarker = "ATOM   9999  O   ALA B 393       1.500  -2.000 100.000  1.00 67.53           O  \n";

// Kept lines, the empty line after the final line end, the marker and END.
const std::string kExpected = "HEADER    SNAPSHOT FIXTURE\n"
                              "REMARK   1 THE END IS NOT A RECORD HERE\n"
                              "ATOM      1  N   ASP A   1       4.868 -17.809  25.188  1.00 34.37           N\n"
                              "ATOM      2  CA  ASP A   1       3.984 -16.723  25.698  1.00 33.85           C\n"
                              "\n" +
                              kMarker + "END\n";

// Binary mode writes the text byte for byte, so the CR-only variant below reaches the reader with
// no line ends translated.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

} // namespace

TEST(SnapShot, CopiesTheInputAndAppendsTheMarker)
{
    testsupport::ScratchDir dir("export");
    writeText(dir.file("in.pdb"), kInput);
    FileHandle reader;
    ASSERT_TRUE(reader.readFileAndAppendAtom(dir.file("in.pdb"), dir.file("out.pdb"), 15.0f, -20.0f, 1000.0f));
    EXPECT_EQ(readWholeFile(dir.file("out.pdb")), kExpected);
    EXPECT_EQ(kMarker.size(), 81u); // an 80-column record and its line end

    // Without a final line end there is no empty line.
    std::string unterminated = kInput.substr(0, kInput.size() - 1);
    // Dropping the last character removes only the newline after the final END, so that END is
    // still recognised and dropped.
    writeText(dir.file("in2.pdb"), unterminated);
    ASSERT_TRUE(reader.readFileAndAppendAtom(dir.file("in2.pdb"), dir.file("out2.pdb"), 15.0f, -20.0f, 1000.0f));
    std::string expected = kExpected;
    // The search for two line ends lands on the end of the second ATOM record; erasing the one
    // character after it removes the empty line and nothing else.
    expected.erase(expected.find("\n\n") + 1, 1);
    EXPECT_EQ(readWholeFile(dir.file("out2.pdb")), expected);

    // CR line ends end lines too, so END records are still dropped and the marker is not left after them.
    std::string crOnly = kInput;
    // Every LF becomes a CR, yet the output must equal kExpected with its LF line ends, so the
    // copy writes its own line ends whatever the input used.
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    writeText(dir.file("in3.pdb"), crOnly);
    ASSERT_TRUE(reader.readFileAndAppendAtom(dir.file("in3.pdb"), dir.file("out3.pdb"), 15.0f, -20.0f, 1000.0f));
    EXPECT_EQ(readWholeFile(dir.file("out3.pdb")), kExpected);
}

TEST(SnapShot, MarkerIsWrittenWithADecimalPointUnderACommaLocale)
{
    // The test is skipped, not failed, where commalocale::find reports no locale with a decimal
    // comma.
    std::optional<std::string> name = commalocale::find();
    if (!name)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    testsupport::ScratchDir dir("export");
    writeText(dir.file("in.pdb"), kInput);
    {
        // The locale is in force only while the snapshot is written; the file is read after the
        // Scope ends.
        commalocale::Scope comma(*name);
        FileHandle reader;
        ASSERT_TRUE(reader.readFileAndAppendAtom(dir.file("in.pdb"), dir.file("out.pdb"), 15.0f, -20.0f, 1000.0f));
    }
    EXPECT_EQ(readWholeFile(dir.file("out.pdb")), kExpected);
}

TEST(SnapShot, FailuresAreReportedAndTheInputIsNeverOverwritten)
{
    testsupport::ScratchDir dir("export");
    writeText(dir.file("in.pdb"), kInput);
    FileHandle reader;
    // No input: nothing is written at all.
    EXPECT_FALSE(reader.readFileAndAppendAtom(dir.file("absent.pdb"), dir.file("out.pdb"), 0, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdb")));
    EXPECT_FALSE(reader.readFileAndAppendAtom(dir.file("in.pdb"), dir.file("missing/out.pdb"), 0, 0, 0));
    EXPECT_FALSE(reader.readFileAndAppendAtom(dir.file("in.pdb"), "", 0, 0, 0));
    // The same file under another name is still the input.
    EXPECT_FALSE(reader.readFileAndAppendAtom(dir.file("in.pdb"), dir.file("./in.pdb"), 0, 0, 0));
    EXPECT_EQ(readWholeFile(dir.file("in.pdb")), kInput);
}

TEST(SnapShot, ProteinWritesFromItsInputFile)
{
    testsupport::ScratchDir dir("export");
    writeText(dir.file("1abc.pdb"), kInput);
    Protein p;
    p.init(dir.file("1abc.pdb"));
    ASSERT_TRUE(p.isInit());
    // The name joins the output directory, the input's base name and the sample number; the
    // Protein then writes from the file it was initialised with, giving the same bytes as the
    // direct FileHandle call.
    std::string name = snapShotFileName(dir.path.string(), p.getInputFilename(), 0);
    EXPECT_EQ(name, dir.file("1abc0000.pdb"));
    ASSERT_TRUE(p.writePDBFile(name, 15.0f, -20.0f, 1000.0f));
    EXPECT_EQ(readWholeFile(name), kExpected);
}

TEST(SnapShot, NamesCarryTheSampleNumberInFourDigits)
{
    // Only the last extension is replaced and the number is padded to four digits but never cut:
    // 1abc.ent.pdb with 9999 gives 1abc.ent9999.pdb, and 1abc with 12345 gives 1abc12345.pdb.
    EXPECT_EQ(snapShotFileName("/out", "/data/1abc.pdb", 0), "/out/1abc0000.pdb");
    EXPECT_EQ(snapShotFileName("/out", "/data/1abc.pdb", 1), "/out/1abc0001.pdb");
    EXPECT_EQ(snapShotFileName("/out", "1abc.ent.pdb", 9999), "/out/1abc.ent9999.pdb");
    EXPECT_EQ(snapShotFileName("/out", "1abc", 12345), "/out/1abc12345.pdb");
}
