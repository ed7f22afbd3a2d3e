// The trajectory file's bytes: three models of 80-column records, whatever the process locale.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CommaLocale.h"
#include "support/Require.h"
#include "view/TrajectoryFile.h"

namespace {

std::string line80(const std::string& text) { return text + std::string(80 - text.size(), ' ') + "\n"; }

// Samples in centred model units; the load midpoint goes back on and everything is divided by 10.
const std::vector<Vector3d> kSamples = {{15.0f, -20.0f, 1000.0f}, {0.0f, 0.0f, 0.0f}, {-12345.0f, 0.5f, 7.0f}};
// The coordinates in the golden text come from adding this midpoint and dividing by 10: x = (15 +
// 100) / 10 = 11.5 and z = (1000 - 300) / 10 = 70 for the first sample, and x = (-12345 + 100) /
// 10 = -1224.5 for the third.
const Vector3d kMidPoint{100.0f, 200.0f, -300.0f};

std::string golden()
{
    // Each model is three lines: MODEL with its index from 0, one HETATM record and ENDMDL.
    return line80("MODEL        0") +
           "HETATM    1  O   HOH     1      11.500  18.000  70.000  1.00 67.53           O  \n" +
           line80("ENDMDL") +
           line80("MODEL        1") +
           "HETATM    1  O   HOH     1      10.000  20.000 -30.000  1.00 67.53           O  \n" +
           line80("ENDMDL") +
           line80("MODEL        2") +
           // -1224.5 needs nine columns: the field widens instead of losing digits.
           "HETATM    1  O   HOH     1    -1224.500  20.050 -29.300  1.00 67.53           O  \n" +
           line80("ENDMDL");
}

TEST(TrajectoryFile, ThreeSamplesGiveThreeModelsByteForByte)
{
    std::string text = recording::trajectoryText(kSamples, kMidPoint);
    EXPECT_EQ(text, golden());

    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (count != 8) {
            EXPECT_EQ(line.size(), 80u) << "line " << count;
        }
        // std::getline removes only the '\n', so a CRLF ending would leave a '\r' on the line.
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
    // Three models of three lines each give 9 lines.
    EXPECT_EQ(count, 9);
    EXPECT_EQ(text.find("END\n"), std::string::npos) << "no END record follows the last model";
}

TEST(TrajectoryFile, DecimalCommaLocaleWritesTheSameBytes)
{
    auto comma = commalocale::find();
    if (!comma)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    commalocale::Scope scope(*comma);
    // Under a decimal-comma locale, a formatter that follows the locale would write 11,500, so
    // equal bytes show the writer ignores it.
    EXPECT_EQ(recording::trajectoryText(kSamples, kMidPoint), golden());
}

TEST(TrajectoryFile, NameCarriesTheBaseAndTheSampleCount)
{
    EXPECT_EQ(recording::trajectoryFileName("1abc", 3), "probeTrajectory_1abc_1_3.pdb");
    EXPECT_EQ(recording::trajectoryFileName("2btv", 12000), "probeTrajectory_2btv_1_12000.pdb");
    // With no samples the text is empty, with no MODEL records at all.
    EXPECT_EQ(recording::trajectoryText({}, kMidPoint), "");
}

} // namespace
