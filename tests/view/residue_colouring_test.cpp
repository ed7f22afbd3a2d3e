// Residue colouring commands by chain character, over a molecule with chains A, C and a blank chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "molecule/Protein.h"
#include "support/ScratchDir.h"
#include "view/input/ResidueColouring.h"

using view::ResidueColouring;

namespace {

const Vector3d red(1, 0, 0), green(0, 1, 0), cancelledColour(-1, -1, -1);
// The chain lists record a blank chain as NUL, not as a space. A label ending in a typed space is
// therefore not the blank chain, as one of the checkResChain cases asserts.
const char kBlank = '\0';

// Builds one fixed-column ATOM record, with the chain character in its own column. snprintf
// truncates instead of overrunning the 100-byte buffer if a field ever widens.
std::string atomLine(int serial, const char* resName, char chain, int resSeq, float x)
{
    char line[100];
    std::snprintf(line, sizeof line, "ATOM  %5d  N   %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00           N", serial,
                  resName, chain, resSeq, double(x), 0.0, 0.0);
    return line;
}

// A label as the shell builds it: the number as typed, then the chain character (kept when it is NUL).
std::string label(const std::string& number, char chain) { return number + std::string(1, chain); }

// A chain of ' ' marks a water in the blank chain; load writes it with HOH instead of ALA.
struct Residue {
    char chain;
    int number;
};

class ResidueCommands : public ::testing::Test {
protected:
    // Chain A: residues 1 to 10; chain C: 5, 7 and 250; blank chain: waters 7 and 12.
    void SetUp() override
    {
        // Chains are added in the order A, C, blank, which is the order the test expects
        // listOfChainIDs to follow: {'A', 'C', kBlank}.
        std::vector<Residue> residues;
        for (int r = 1; r <= 10; ++r)
            residues.push_back({'A', r});
        residues.insert(residues.end(), {{'C', 5}, {'C', 7}, {'C', 250}, {' ', 7}, {' ', 12}});
        load(residues);
    }

    // Each call writes a new file, replaces the protein and rebuilds the chain lists. It does not
    // clear chainIDs, so the record of coloured chains carries over from the previous molecule.
    void load(const std::vector<Residue>& residues)
    {
        std::string text;
        int serial = 0;
        for (const Residue& r : residues) {
            ++serial;
            // x grows by 3 per atom, keeping atoms apart: serial 1 sits at x = 3 and serial 15 at
            // x = 45.
            text += atomLine(serial, r.chain == ' ' ? "HOH" : "ALA", r.chain, r.number, float(serial) * 3.0f) + "\n";
        }
        // The loads counter gives each molecule its own name (molecule0.pdb, molecule1.pdb), so a
        // reload never overwrites the file loaded before it.
        const std::string path = dir.file("molecule" + std::to_string(loads++) + ".pdb");
        ASSERT_TRUE(testsupport::writeWholeFile(path, text));
        protein = std::make_unique<Protein>();
        protein->init(path);
        ASSERT_TRUE(protein->isInit());
        // buildChainLists fills the per-chain maxima and returns the overall maximum; for SetUp's
        // molecule that is max(10, 250, 12) = 250.
        maxResNumber = view::buildChainLists(*protein, listOfChainIDs, maxResNumbers);
    }

    // A fresh ResidueColouring is built on every call, yet the tests see its effects in the
    // fixture's chainIDs, so state lives in the fixture rather than in the command object.
    ResidueColouring commands() { return {protein.get(), listOfChainIDs, maxResNumbers, maxResNumber, chainIDs}; }
    // The first argument is an index into listOfChainIDs (0 = A, 1 = C, 2 = blank), not a chain
    // character.
    bool coloured(int chain, int res) const { return protein->AtomHasBeenColoured(chain, res); }

    testsupport::ScratchDir dir{"residues"};
    int loads = 0;
    std::unique_ptr<Protein> protein;
    std::vector<char> listOfChainIDs;
    std::vector<int> maxResNumbers;
    int maxResNumber = 0;
    std::vector<char> chainIDs; // lives across molecules, as the view's global does
};

TEST_F(ResidueCommands, ChainListsOfTheLoadedMolecule)
{
    EXPECT_EQ(listOfChainIDs, (std::vector<char>{'A', 'C', kBlank}));
    EXPECT_EQ(maxResNumbers, (std::vector<int>{10, 250, 12}));
    EXPECT_EQ(maxResNumber, 250);
    const std::string list = commands().getListOfChains();
    // The explicit length 8 keeps the embedded NUL: "A, C, " is 6 characters, then NUL and "."
    // make 8.
    EXPECT_EQ(list, std::string("A, C, \0.", 8)) << "the blank chain keeps its NUL";
    EXPECT_EQ(commands().findMaxRes('C'), 250);
    EXPECT_EQ(commands().findMaxRes(kBlank), 12);
    EXPECT_EQ(commands().findMaxRes('Q'), 250) << "an unknown chain gives the overall maximum";
}

TEST_F(ResidueCommands, CheckResChainBoundsTheNumberOnBothSides)
{
    struct Case {
        std::string label;
        int res;
        bool accepted;
        const char* what;
    };
    // The chain is the label's last character, and the residue number is passed separately. The
    // two int extremes check that bounding fails cleanly at those values.
    const Case cases[] = {
        {label("7", 'A'), 7, true, "present"},
        {label("12", 'Z'), 12, false, "chain the molecule lacks"},
        {label("300", 'C'), 300, false, "beyond the chain's highest, 250"},
        {label("11", 'A'), 11, false, "beyond chain A's 10 though inside the table"},
        {label("6", 'C'), 6, false, "absent residue within the chain"},
        {label("-1", 'A'), -1, false, "negative"},
        {label("0", 'A'), 0, false, "zero, absent"},
        {label("12", kBlank), 12, true, "blank chain, by its NUL"},
        {label("12", ' '), 12, false, "a blank typed as a space is not the blank chain"},
        {"", 7, false, "empty label"},
        {"7A", 2147483647, false, "largest int"},
        {"7A", -2147483647 - 1, false, "smallest int"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commands().checkResChain(c.label, c.res), c.accepted) << c.what;
}

TEST_F(ResidueCommands, OneResidueAndAllChainsAtOneNumber)
{
    // After this the record holds only the blank chain; the all-chains command then leaves it as
    // blank, A, C.
    EXPECT_TRUE(commands().addNewResidue(label("12", kBlank), red, 12));
    EXPECT_TRUE(coloured(2, 12));
    EXPECT_EQ(chainIDs, std::vector<char>{kBlank});

    EXPECT_TRUE(commands().checkResiduesInAllChains("7", 7, green));
    EXPECT_TRUE(coloured(0, 7) && coloured(1, 7) && coloured(2, 7));
    EXPECT_EQ(chainIDs, (std::vector<char>{kBlank, 'A', 'C'}));
    EXPECT_FALSE(commands().checkResiduesInAllChains("11", 11, green)) << "no chain has 11";

    EXPECT_FALSE(commands().addNewResidue("", red, 7)) << "an empty label names no chain";
    EXPECT_FALSE(commands().addNewResidue(label("3", 'Z'), red, 3));
}

TEST_F(ResidueCommands, WholeChains)
{
    // A call with cancelledColour returns false for one chain or for all, and leaves both the
    // record and the residue string empty.
    EXPECT_FALSE(commands().addAllResidues(' ', cancelledColour));
    EXPECT_FALSE(commands().addAllResidues('A', cancelledColour));
    EXPECT_TRUE(chainIDs.empty());
    EXPECT_EQ(protein->constructStringOfResidues(), "");

    EXPECT_FALSE(commands().addAllResidues('Z', red));
    EXPECT_TRUE(commands().addAllResidues('C', red));
    // Chain C has three residues, so 'C' appears three times.
    EXPECT_EQ(chainIDs, (std::vector<char>{'C', 'C', 'C'})) << "once per coloured residue";

    // The stray 'Q' shows that the all-chains form empties the record before colouring; 15 entries
    // remain and no Q.
    chainIDs.push_back('Q');
    EXPECT_TRUE(commands().addAllResidues(' ', green));
    EXPECT_EQ(chainIDs.size(), 15u) << "emptied first, then one per residue: 10 + 3 + 2";
    EXPECT_EQ(std::count(chainIDs.begin(), chainIDs.end(), kBlank), 2);
    EXPECT_TRUE(coloured(0, 1) && coloured(1, 250) && coloured(2, 12));
}

TEST_F(ResidueCommands, Reverting)
{
    // removeAllResidues returns false when the chain has nothing coloured or does not exist.
    EXPECT_FALSE(commands().removeAllResidues('A')) << "nothing coloured in A";
    EXPECT_FALSE(commands().removeAllResidues('Z'));

    commands().checkResiduesInAllChains("7", 7, red); // A, C and the blank chain
    EXPECT_TRUE(commands().removeResidue("7", 7, false));
    EXPECT_FALSE(coloured(0, 7) || coloured(1, 7) || coloured(2, 7));
    EXPECT_FALSE(commands().removeResidue("7", 7, false)) << "a second revert changes nothing";

    commands().addNewResidue(label("5", 'C'), red, 5);
    // With true, only the label's chain is reverted: C5 is coloured, but A5 is not, and an empty
    // label names no chain.
    EXPECT_FALSE(commands().removeResidue(label("5", 'A'), 5, true));
    EXPECT_FALSE(commands().removeResidue("", 5, true));
    EXPECT_TRUE(commands().removeResidue(label("5", 'C'), 5, true));

    commands().addAllResidues('A', green);
    EXPECT_TRUE(commands().removeAllResidues('A'));
    EXPECT_FALSE(commands().removeAllResidues('A'));

    commands().addAllResidues(' ', green);
    commands().removeAllResidues();
    EXPECT_TRUE(chainIDs.empty());
    EXPECT_EQ(protein->constructStringOfResidues(), "");
    EXPECT_TRUE(protein->checkResidue(1, 250)) << "reverting keeps residues present";
}

TEST_F(ResidueCommands, ListBoxText)
{
    // An empty list still ends with one "\r\n". Each residue adds "7A, \r\n" before that final
    // "\r\n".
    EXPECT_EQ(commands().residueListText(), "\r\n");
    commands().addNewResidue(label("7", 'A'), red, 7);
    commands().addNewResidue(label("250", 'C'), red, 250);
    EXPECT_EQ(commands().residueListText(), "7A, \r\n250C, \r\n\r\n");
}

TEST_F(ResidueCommands, SecondMoleculeReplacesTheChainLists)
{
    commands().addAllResidues('A', red);
    // The record still holds ten 'A' entries from the first molecule, while the new one has only
    // chains X and Y.
    load({{'X', 1}, {'Y', 3}});
    EXPECT_EQ(commands().getListOfChains(), "X, Y.");
    // 'A' is unknown in the new molecule, so the lookup falls back to the overall maximum of 3.
    EXPECT_EQ(commands().findMaxRes('A'), 3);
    EXPECT_FALSE(commands().checkResChain(label("1", 'A'), 1));
    // The record of touched chains outlives the molecule; chains the new one lacks are passed over.
    EXPECT_FALSE(commands().removeResidue("1", 1, false));
}

TEST_F(ResidueCommands, NoChainsAndNoMolecule)
{
    std::vector<char> none;
    std::vector<int> noMax;
    // Empty lists give just "." and a maximum of 0, and colouring all chains finds nothing to do.
    ResidueColouring empty(protein.get(), none, noMax, 0, chainIDs);
    EXPECT_EQ(empty.getListOfChains(), ".");
    EXPECT_EQ(empty.findMaxRes('A'), 0);
    EXPECT_FALSE(empty.addAllResidues(' ', red));

    // With no protein, every command returns false or empty text, and the argument-free
    // removeAllResidues returns without failing.
    ResidueColouring unloaded(nullptr, listOfChainIDs, maxResNumbers, maxResNumber, chainIDs);
    EXPECT_FALSE(unloaded.checkResChain("7A", 7));
    EXPECT_FALSE(unloaded.addNewResidue("7A", red, 7));
    EXPECT_FALSE(unloaded.addAllResidues(' ', red));
    EXPECT_FALSE(unloaded.removeResidue("7", 7, false));
    EXPECT_FALSE(unloaded.removeAllResidues('A'));
    unloaded.removeAllResidues();
    EXPECT_EQ(unloaded.residueListText(), "\r\n");
}

} // namespace
