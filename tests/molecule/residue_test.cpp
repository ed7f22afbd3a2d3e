// Residue colour table, the text of coloured residues, the residue searches and from_string.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "molecule/Protein.h"
#include "pdb_files.h"

using namespace testpdb;

namespace {

// A one-character string holding a zero byte, used as the chain name of the blank-chain water,
// which the chain list records as '\0'.
const std::string NUL1(1, '\0');

// Chain A: ALA 1 to 50, one atom each, then residue -3 and residue text "7X"; chain B: GLY 7 and 200;
// blank chain: HOH 5; chain Z: residues 0 and -2 only.
class Residues : public ::testing::Test {
protected:
    // Atoms 0 to 49 are ALA 1 to 50 in chain A, with x equal to the residue number, and the later
    // atoms follow at the indices named by the constants below; the chain list takes chains in the
    // order they first appear.
    void SetUp() override
    {
        std::vector<std::string> atoms;
        for (int r = 1; r <= 50; ++r)
            atoms.push_back(atomLine("ATOM", " N  ", "ALA", 'A', r, float(r), 0, 0, "N"));
        atoms.push_back(atomLine("ATOM", " N  ", "ALA", 'A', -3, 0, 0, 0, "N"));
        // Puts "  7X" into the line at position 23, so this atom's residue text reads 7X while its
        // residue number parses as 7.
        atoms.push_back(put(atomLine("ATOM", " CB ", "ALA", 'A', 7, 0, 0, 0, "C"), 23, "  7X"));
        atoms.push_back(atomLine("ATOM", " N  ", "GLY", 'B', 7, 0, 0, 0, "N"));
        atoms.push_back(atomLine("ATOM", " O  ", "GLY", 'B', 200, 0, 0, 0, "O"));
        atoms.push_back(atomLine("HETATM", " O  ", "HOH", ' ', 5, 0, 0, 0, "O"));
        atoms.push_back(atomLine("ATOM", " N  ", "ALA", 'Z', 0, 0, 0, 0, "N"));
        atoms.push_back(atomLine("ATOM", " N  ", "ALA", 'Z', -2, 0, 0, 0, "N"));
        protein.init(dir.write("residues.pdb", lines(atoms)));
        ASSERT_TRUE(protein.isInit());
        protein.constructChainList(&chains);
    }

    // Kept out of SetUp so that the first test and the search tests run against a protein with no
    // colour table.
    void build() { protein.constructMaxResidueInChains(&chains, &maxRes); }

    Atom* atom(int index) { return protein.getAtom(index); }
    // Indices of the atoms appended after the fifty ALA atoms, in the order SetUp adds them.
    static constexpr int kMinusThree = 50, kSevenX = 51, kB7 = 52, kB200 = 53, kWater = 54, kZ0 = 55, kZm2 = 56;

    testsupport::ScratchDir dir{"molecule"};
    Protein protein;
    std::vector<char> chains;
    std::vector<int> maxRes;
};

const Vector3d red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);

TEST_F(Residues, NothingIsPresentBeforeTheTableIsBuilt)
{
    // With no table every query answers false, setting a colour does nothing, and an atom shows
    // its element colour.
    EXPECT_FALSE(protein.checkResidue(0, 1));
    EXPECT_FALSE(protein.AtomHasBeenColoured(0, 1));
    protein.setResidueColour(0, 1, red);
    EXPECT_FALSE(protein.AtomHasBeenColoured(0, 1));
    EXPECT_FALSE(protein.removeResidueColour(0, 1));
    protein.clearResidueList();
    EXPECT_EQ(protein.constructStringOfResidues(), "");
    EXPECT_EQ(protein.getAtomColour(atom(0)), atom(0)->getMyColour());
}

TEST_F(Residues, TableCoversEveryChainUpToTheHighestResidue)
{
    build();
    EXPECT_EQ(chains, (std::vector<char>{'A', 'B', '\0', 'Z'}));
    // Each entry is the chain's highest residue number: chain A gives 50 despite its -3, and chain
    // Z gives 0 from its 0 and -2.
    EXPECT_EQ(maxRes, (std::vector<int>{50, 200, 5, 0}));
    EXPECT_EQ(protein.maxResidueNumber, 200);
    EXPECT_EQ(protein.numberOfChains, 4);
    // One row per chain, each with maxResidueNumber + 1 slots (0 to 200 gives 201), so the short
    // chains get the same width as chain B.
    ASSERT_EQ(protein.residueColourTable.size(), 4u);
    for (const auto& chain : protein.residueColourTable)
        EXPECT_EQ(chain.size(), 201u);

    // Atom 9 is ALA 10; a chain's integer is its position in the chain list, so A is 0 and the
    // blank chain is 2.
    EXPECT_EQ(atom(9)->getResidueInt(), 10);
    EXPECT_EQ(atom(9)->getChainIDInt(), 0);
    EXPECT_EQ(atom(kMinusThree)->getResidueInt(), -3);
    EXPECT_EQ(atom(kSevenX)->getResidueInt(), 7);
    EXPECT_EQ(atom(kB200)->getChainIDInt(), 1);
    EXPECT_EQ(atom(kWater)->getChainIDInt(), 2);
    EXPECT_EQ(atom(kZm2)->getChainIDInt(), 3);

    struct Case {
        int chain, res;
        bool present;
    };
    // Presence is per chain and per number: B has 7 and 200 but not 8, and -3 is never present
    // because the table starts at 0. Chain or residue indices outside the table, including the INT
    // extremes, answer false.
    const Case cases[] = {
        {0, 1, true},        {0, 50, true},     {0, 51, false},        {0, 200, false}, {0, 0, false},
        {0, -3, false},      {1, 7, true},      {1, 8, false},         {1, 200, true},  {2, 5, true},
        {2, 0, false},       {3, 0, true},      {3, 1, false},         {4, 1, false},   {-1, 1, false},
        {0, 201, false},     {0, INT_MAX, false}, {INT_MIN, 1, false}, {1, INT_MIN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protein.checkResidue(c.chain, c.res), c.present) << c.chain << ", " << c.res;
        EXPECT_FALSE(protein.AtomHasBeenColoured(c.chain, c.res)) << c.chain << ", " << c.res;
    }
}

TEST_F(Residues, ColoursAreSetRemovedAndClearedOnPresentResiduesOnly)
{
    build();
    protein.setResidueColour(0, 5, red);
    EXPECT_TRUE(protein.AtomHasBeenColoured(0, 5));
    EXPECT_EQ(protein.getAtomColour(atom(4)), red);
    EXPECT_EQ(protein.getAtomColour(atom(5)), atom(5)->getMyColour());

    // Absent and out-of-range residues stay as they are.
    for (auto [chain, res] : {std::pair{0, 51}, {0, -3}, {0, 0}, {4, 5}, {-1, 5}, {0, 201}}) {
        protein.setResidueColour(chain, res, green);
        EXPECT_FALSE(protein.checkResidue(chain, res)) << chain << ", " << res;
        EXPECT_FALSE(protein.removeResidueColour(chain, res)) << chain << ", " << res;
    }
    EXPECT_EQ(protein.getAtomColour(atom(kMinusThree)), atom(kMinusThree)->getMyColour());

    EXPECT_FALSE(protein.removeResidueColour(0, 6)); // present, not coloured
    // Removal reports true only when a colour was there, so a second removal of 5A returns false,
    // and the residue stays present.
    EXPECT_TRUE(protein.removeResidueColour(0, 5));
    EXPECT_FALSE(protein.removeResidueColour(0, 5));
    EXPECT_TRUE(protein.checkResidue(0, 5));

    protein.setResidueColour(0, 1, red);
    protein.setResidueColour(1, 200, blue);
    protein.setResidueColour(2, 5, green);
    // Clearing drops every colour but keeps the presence flags, so the text of coloured residues
    // becomes empty.
    protein.clearResidueList();
    for (auto [chain, res] : {std::pair{0, 1}, {1, 200}, {2, 5}, {0, 5}}) {
        EXPECT_TRUE(protein.checkResidue(chain, res));
        EXPECT_FALSE(protein.AtomHasBeenColoured(chain, res));
    }
    EXPECT_FALSE(protein.checkResidue(0, 51));
    EXPECT_EQ(protein.constructStringOfResidues(), "");
}

TEST_F(Residues, AtomColourUsesTheEntryOnlyWhenItIsAColour)
{
    build();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3d entry;
        bool usesEntry;
    };
    // An entry with x exactly -1, -2 or -3, or x NaN, is a marker and the atom keeps its element
    // colour. Any other value is taken as the colour, even a negative one such as -1.5 or -0.5.
    const Case cases[] = {
        {Vector3d(-1, -1, -1), false}, {Vector3d(-2, 0, 0), false},  {Vector3d(-3, 0.5f, 0.5f), false},
        {Vector3d(nan, 0, 0), false},  {Vector3d(0, 0, 0), true},    {Vector3d(0.2f, 0.4f, 0.6f), true},
        {Vector3d(-1.5f, 0, 0), true}, {Vector3d(-0.5f, 1, 1), true},
    };
    Atom* a = atom(9);
    for (const auto& c : cases) {
        // Writes straight into the slot for chain 0, residue 10, which is atom 9's residue.
        protein.residueColourTable[0][10] = c.entry;
        Vector3d got = protein.getAtomColour(a);
        if (c.usesEntry)
            EXPECT_EQ(got, c.entry) << c.entry.x;
        else
            EXPECT_EQ(got, a->getMyColour()) << c.entry.x;
    }
    // An atom whose indices lie outside the table shows its element colour.
    a->setResidueInt(500);
    EXPECT_EQ(protein.getAtomColour(a), a->getMyColour());
    // A negative chain index also falls outside the table.
    a->setChainIDInt(-1);
    a->setResidueInt(10);
    EXPECT_EQ(protein.getAtomColour(a), a->getMyColour());
}

TEST_F(Residues, TextListsColouredResiduesChainByChain)
{
    build();
    EXPECT_EQ(protein.constructStringOfResidues(), "");
    protein.setResidueColour(1, 7, blue);
    protein.setResidueColour(0, 12, red);
    protein.setResidueColour(0, 5, red);
    // Within a chain, residues appear in ascending number as number, chain letter, then ", ",
    // whatever order they were coloured in; each chain's run ends with "\r\n", and a chain with
    // nothing coloured writes nothing.
    EXPECT_EQ(protein.constructStringOfResidues(), "5A, 12A, \r\n7B, \r\n");
    protein.setResidueColour(2, 5, green); // blank chain: its name is empty
    protein.setResidueColour(3, 0, green);
    EXPECT_EQ(protein.constructStringOfResidues(), "5A, 12A, \r\n7B, \r\n5, \r\n0Z, \r\n");
    protein.removeResidueColour(1, 7);
    EXPECT_EQ(protein.constructStringOfResidues(), "5A, 12A, \r\n5, \r\n0Z, \r\n");
}

TEST_F(Residues, ChainSearchResumesWhereItLastFound)
{
    bool carryOn = true;
    // The search scans from residueSearchPosition and stores the index of the atom it finds, so a
    // repeat search for the same residue finds atom 9 again.
    EXPECT_TRUE(protein.checkForChainIDExist("10", "A", carryOn));
    EXPECT_EQ(protein.residueSearchPosition, 9);
    EXPECT_TRUE(carryOn);
    EXPECT_TRUE(protein.checkForChainIDExist("10", "A", carryOn)); // starts at the atom it found
    EXPECT_EQ(protein.residueSearchPosition, 9);
    EXPECT_TRUE(protein.checkForChainIDExist("7", "B", carryOn));
    EXPECT_EQ(protein.residueSearchPosition, kB7);
    // Chain A has nothing from here on.
    EXPECT_FALSE(protein.checkForChainIDExist("1", "A", carryOn));
    EXPECT_FALSE(carryOn);
    EXPECT_EQ(protein.residueSearchPosition, 0);

    carryOn = true;
    EXPECT_TRUE(protein.checkForChainIDExist("abc", "A", carryOn)); // no number reads as 0
    EXPECT_EQ(protein.residueSearchPosition, 0);
    EXPECT_TRUE(protein.checkForChainIDExist("5", NUL1, carryOn));
    EXPECT_EQ(protein.residueSearchPosition, kWater);
    // B has no residue 201 and no atom is in chain Q.
    EXPECT_FALSE(protein.checkForChainIDExist("201", "B", carryOn));
    EXPECT_FALSE(protein.checkForChainIDExist("1", "Q", carryOn));

    // A start position past the last atom finds nothing and rewinds to 0 as well.
    protein.residueSearchPosition = protein.getAmountOfAtoms();
    carryOn = true;
    EXPECT_FALSE(protein.checkForChainIDExist("0", "A", carryOn));
    EXPECT_FALSE(carryOn);
    EXPECT_EQ(protein.residueSearchPosition, 0);
}

TEST_F(Residues, ConstantResidueSearchCoversEveryChain)
{
    struct Case {
        const char* label;
        const char* chain;
        bool found;
    };
    // The chain argument does not limit the match: 200 exists only in chain B yet is found with A,
    // and 7X, in chain A, is found with B. Surrounding spaces and an empty chain are accepted.
    const Case cases[] = {
        {"12", "A", true}, {" 12 ", "", true}, {"200", "A", true}, {"7X", "B", true},
        {"51", "A", false}, {"300", "A", false}, {"-3", "A", true},
    };
    for (const auto& c : cases) {
        // carryOn starts opposite to the expected result to show that the call writes the found
        // flag into it.
        bool carryOn = !c.found;
        EXPECT_EQ(protein.checkForConstantResidueExist(c.label, c.chain, carryOn), c.found) << c.label;
        EXPECT_EQ(carryOn, c.found) << c.label;
    }
}

TEST_F(Residues, ResidueSearchMatchesNumberNameOrBoth)
{
    struct Case {
        std::string label;
        bool found;
    };
    // A label may give the number, the name, name then number, number then chain, or all three.
    // GLY5 fails because residue 5 in chain A is ALA, and 5B fails because chain B has no residue
    // 5. A space between name and number also fails.
    const Case cases[] = {
        {"5", true},     {"ALA", true},   {"ALA5", true},  {"5A", true},   {"ALA5A", true},  {" 5A ", true},
        {"GLY200B", true}, {"7X", true},  {"7XA", true},   {"HOH5", true}, {"GLY5", false}, {"5B", false},
        {"ALA 5", false}, {"CYS", false}, {"", false},     {" 5", false},  {"0Z", true},     {"-2Z", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(protein.checkForResidueExist(c.label), c.found) << '"' << c.label << '"';
}

TEST(FromString, ReadsANumberFromTheStartAndIgnoresTheRest)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The number is read in the given base after leading whitespace, and anything after it is
    // ignored, so "12.5" gives 12. Text with no leading number, empty text, and a value that
    // overflows int all fail.
    const Case cases[] = {
        {"  42abc", true, 42}, {"abc", false, 0}, {"-7", true, -7}, {"+3", true, 3}, {"", false, 0},
        {"12.5", true, 12},    {" \t9", true, 9}, {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_EQ(from_string<int>(value, c.text, std::dec), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int hex = 0;
    // With std::hex, "ff" reads as 255.
    EXPECT_TRUE(from_string<int>(hex, "ff", std::hex));
    EXPECT_EQ(hex, 255);
}

TEST(ResidueRealFile, UbiquitinTableHasOneChainOf76ResiduesAndItsWaters)
{
    Protein p;
    p.init(dataFile("1ubq.pdb"));
    ASSERT_TRUE(p.isInit());
    std::vector<char> chains;
    std::vector<int> maxRes;
    p.constructChainList(&chains);
    p.constructMaxResidueInChains(&chains, &maxRes);
    ASSERT_EQ(chains, std::vector<char>{'A'});
    EXPECT_EQ(p.maxResidueNumber, maxRes[0]);
    // The waters in chain A can lift the highest residue number past the 76 protein residues, so
    // only a lower bound is checked. Residue 0 stays absent.
    EXPECT_GE(p.maxResidueNumber, 76);
    for (int r = 1; r <= 76; ++r)
        EXPECT_TRUE(p.checkResidue(0, r)) << r;
    EXPECT_FALSE(p.checkResidue(0, 0));
    bool carryOn = true;
    EXPECT_TRUE(p.checkForResidueExist("MET1A"));
    EXPECT_TRUE(p.checkForChainIDExist("76", "A", carryOn));
}

} // namespace
