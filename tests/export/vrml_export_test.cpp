// The VRML97 scene: a golden file, the same bytes under a decimal-comma locale and with another probe radius.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CommaLocale.h"
#include "support/ProbeRadiusGuard.h"
#include "support/ScratchDir.h"
#include "molecule/Protein.h"

using testsupport::readWholeFile;

namespace {

// Both paths are built from the TESSOMAR_TEST_DATA prefix; the .wrl is the expected scene for the
// .pdb.
const std::string kFixture = std::string(TESSOMAR_TEST_DATA) + "/export/vrml-fixture.pdb";
const std::string kGolden = std::string(TESSOMAR_TEST_DATA) + "/export/vrml-fixture.wrl";

// Loaded the way the view prepares a molecule, with residue 2 of chain A given a colour of its own.
struct Loaded {
    Protein protein;
    std::vector<char> chains;
    std::vector<int> maxRes;

    // setResidueColour follows the chain list and per-chain residue maxima; the residue-colour
    // test shows that a Protein with only init has no colour table. Chain 0, residue 2 gets 0.25,
    // 0.5, 1.
    explicit Loaded(const std::string& path)
    {
        protein.init(path);
        protein.constructChainList(&chains);
        protein.constructMaxResidueInChains(&chains, &maxRes);
        protein.setResidueColour(0, 2, Vector3d(0.25f, 0.5f, 1.0f));
    }
};

// getline strips each line end and a text ending in a line end yields no empty last entry, so
// sizes below are exact line counts.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The diffuseColor line of atom i.
std::string colourLine(const std::string& text, size_t i) { return lines(text).at(2 + 17 * i + 6); }

} // namespace

TEST(VrmlExport, MatchesTheGoldenFile)
{
    Loaded m(kFixture);
    ASSERT_TRUE(m.protein.isInit());
    testsupport::ScratchDir dir("export");
    ASSERT_TRUE(m.protein.writeVRMLFile(dir.file("scene.wrl")));
    EXPECT_EQ(readWholeFile(dir.file("scene.wrl")), readWholeFile(kGolden));
}

TEST(VrmlExport, DecimalCommaLocaleWritesTheSameBytes)
{
    std::optional<std::string> name = commalocale::find();
    if (!name)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    Loaded m(kFixture);
    testsupport::ScratchDir dir("export");

    // A thousand atoms more, so that a grouping separator would show in the sphere names.
    Protein many;
    for (int i = 0; i < 1001; ++i)
        many.myList.push_back(new Atom(Vector3d(float(i) * 1.5f, -2.5f, 0.0f), Vector3d(0.5f, 0.25f, 1.0f), "C", 32.2f,
                                       i, "C", "1", "ALA", "A"));
    {
        commalocale::Scope comma(*name);
        std::ostringstream probe;
        // This probe proves the Scope really switched to a decimal comma and a dot grouping
        // separator, so byte-identical output below shows the writer ignores the global locale.
        probe << 1.5 << ' ' << 1000;
        ASSERT_EQ(probe.str(), "1,5 1.000") << "the locale does not write a decimal comma";
        ASSERT_TRUE(m.protein.writeVRMLFile(dir.file("scene.wrl")));
        ASSERT_TRUE(many.writeVRMLFile(dir.file("many.wrl")));
    }
    EXPECT_EQ(readWholeFile(dir.file("scene.wrl")), readWholeFile(kGolden));
    std::vector<std::string> text = lines(readWholeFile(dir.file("many.wrl")));
    // Two header lines and seventeen lines per atom: 2 + 17 × 1001 = 17019.
    ASSERT_EQ(text.size(), 2u + 17u * 1001u);
    EXPECT_EQ(text[2 + 17 * 1000], "DEF Sphere1000 Transform {");
    // Atom 1000 sits at x = 1500, y = -2.5, written divided by ten as 150 and -0.25, with no comma
    // and no trailing zeros.
    EXPECT_EQ(text[2 + 17 * 1000 + 1], "  translation 150 -0.25 0");
    // Atom 3 at x = 4.5 comes out as 0.45, so the fraction keeps its dot under the comma locale.
    EXPECT_EQ(text[2 + 17 * 3 + 1], "  translation 0.45 -0.25 0");
}

TEST(VrmlExport, RadiusIsTheVanDerWaalsRadiusWhateverTheProbe)
{
    // A 3 A probe inflates every radius by 30 model units; the scene still shows the bare atoms.
    testsupport::ProbeRadiusGuard probe(30.0f);
    Loaded m(kFixture);
    EXPECT_FLOAT_EQ(m.protein.getAtom(1)->getRadius(), 47.0f);
    testsupport::ScratchDir dir("export");
    ASSERT_TRUE(m.protein.writeVRMLFile(dir.file("scene.wrl")));
    EXPECT_EQ(readWholeFile(dir.file("scene.wrl")), readWholeFile(kGolden));
}

TEST(VrmlExport, TwoAtomsGiveThirtySixLinesWithTheirNumbers)
{
    Protein p;
    // The second vector is the colour used here, red for atom 0, since this Protein has no residue
    // table; positions are written at a tenth, 12.5 becoming 1.25.
    p.myList.push_back(new Atom(Vector3d(12.5f, -3.0f, 0.25f), Vector3d(1, 0, 0), "CA", 32.2f, 0, "C", "1", "ALA", "A"));
    p.myList.push_back(new Atom(Vector3d(0, 0, 0), Vector3d(0, 1, 0), "O", 30.4f, 1, "O", "1", "ALA", "A"));
    testsupport::ScratchDir dir("export");
    ASSERT_TRUE(p.writeVRMLFile(dir.file("two.wrl")));
    std::vector<std::string> text = lines(readWholeFile(dir.file("two.wrl")));
    // 2 + 17 × 2 = 36; within an atom's block, entry 1 is the translation, 6 the diffuseColor and
    // 13 the sphere, so the second block starts at index 19.
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[3], "  translation 1.25 -0.3 0.025");
    EXPECT_EQ(text[8], "          diffuseColor 1 0 0");
    EXPECT_EQ(text[15], "      geometry Sphere { radius 1.7 }");
    EXPECT_EQ(text[17 + 2], "DEF Sphere1 Transform {");
    EXPECT_EQ(text[17 + 15], "      geometry Sphere { radius 1.52 }");
}

TEST(VrmlExport, ResidueColourOnlyForIndicesInsideTheTable)
{
    Loaded m(kFixture);
    const std::string oxygen = "          diffuseColor 0.941176 0 0";
    const std::string coloured = "          diffuseColor 0.25 0.5 1";
    testsupport::ScratchDir dir("export");
    // Atom 2 has its chain and residue indices rewritten for each case; uncoloured, it shows the
    // oxygen element colour.
    Atom* gly = m.protein.getAtom(2);
    struct Case {
        const char* label;
        int chain, residue;
        const std::string& expected;
    };
    // Only chain 0, residue 2 is inside the table and coloured; one step past either bound of
    // chain or residue falls back to the element colour.
    const Case cases[] = {
        {"inside", 0, 2, coloured},
        {"chain below", -1, 2, oxygen},
        {"chain past the end", m.protein.numberOfChains, 2, oxygen},
        {"residue below", 0, -1, oxygen},
        {"residue past the end", 0, m.protein.maxResidueNumber + 1, oxygen},
    };
    for (const Case& c : cases) {
        gly->setChainIDInt(c.chain);
        gly->setResidueInt(c.residue);
        ASSERT_TRUE(m.protein.writeVRMLFile(dir.file("scene.wrl"))) << c.label;
        EXPECT_EQ(colourLine(readWholeFile(dir.file("scene.wrl")), 2), c.expected) << c.label;
    }
    // Without a table every atom has its element colour.
    Protein bare;
    // Only init is called here, so there is no chain list, residue maxima or colour table.
    bare.init(kFixture);
    ASSERT_TRUE(bare.writeVRMLFile(dir.file("bare.wrl")));
    EXPECT_EQ(colourLine(readWholeFile(dir.file("bare.wrl")), 2), oxygen);
}

TEST(VrmlExport, FileThatCannotBeWrittenIsReported)
{
    Loaded m(kFixture);
    testsupport::ScratchDir dir("export");
    // A missing parent directory, an empty name and a path that is a directory all fail.
    EXPECT_FALSE(m.protein.writeVRMLFile(dir.file("missing/scene.wrl")));
    EXPECT_FALSE(m.protein.writeVRMLFile(""));
    EXPECT_FALSE(m.protein.writeVRMLFile(dir.path.string()));
    // Opens, but every byte is refused.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(m.protein.writeVRMLFile("/dev/full"));
    }
}
