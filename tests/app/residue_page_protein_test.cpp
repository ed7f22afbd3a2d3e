// The residue page's parser and messages over the view's real residue commands and a molecule read from a PDB
// file with chains A (1-10), C (5, 7, 250) and a blank chain of waters (7, 12).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ResiduePage.h"
#include "molecule/Protein.h"
#include "support/ScratchDir.h"
#include "view/input/ResidueColouring.h"

namespace {

// The view's commands as its forwarders run them: one ResidueColouring per call over the view's lists.
class MoleculeResidues : public ResidueView {
public:
    explicit MoleculeResidues(const std::string& path)
    {
        // init reads the PDB; buildChainLists fills the chain IDs and each chain's highest residue
        // number, and returns the highest of all.
        protein.init(path);
        maxResNumber = view::buildChainLists(protein, listOfChainIDs, maxResNumbers);
    }
    view::ResidueColouring c() { return {&protein, listOfChainIDs, maxResNumbers, maxResNumber, chainIDs}; }

    bool addNewResidue(const std::string& l, Vector3d colour, int r) override { return c().addNewResidue(l, colour, r); }
    bool checkResChain(const std::string& l, int r) override { return c().checkResChain(l, r); }
    bool checkResiduesInAllChains(const std::string& l, int r, Vector3d colour) override
    {
        return c().checkResiduesInAllChains(l, r, colour);
    }
    bool addAllResidues(char ch, Vector3d colour) override { return c().addAllResidues(ch, colour); }
    bool removeResidue(const std::string& l, int r, bool s) override { return c().removeResidue(l, r, s); }
    bool removeAllResidues(char ch) override { return c().removeAllResidues(ch); }
    void removeAllResidues() override { c().removeAllResidues(); }
    int findMaxRes(char ch) override { return c().findMaxRes(ch); }
    // Returns the value stored at construction rather than asking the colouring.
    int maxResidueNumber() override { return maxResNumber; }
    std::string getListOfChains() override { return c().getListOfChains(); }
    std::string updateLists() override { return c().residueListText(); }

    Protein protein;
    std::vector<char> listOfChainIDs;
    std::vector<int> maxResNumbers;
    int maxResNumber = 0;
    std::vector<char> chainIDs;
};

// Builds a fixed-column ATOM record; the x coordinate is the serial times 3 so that atoms do not
// overlap, and 100 bytes is more than the record needs.
std::string atomLine(int serial, const char* resName, char chain, int resSeq)
{
    char line[100];
    std::snprintf(line, sizeof line, "ATOM  %5d  N   %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00           N", serial,
                  resName, chain, resSeq, serial * 3.0, 0.0, 0.0);
    return line;
}

class ResiduePageOnAMolecule : public testing::Test {
protected:
    void SetUp() override
    {
        struct R {
            char chain;
            int number;
        };
        std::vector<R> residues;
        for (int r = 1; r <= 10; ++r)
            residues.push_back({'A', r});
        residues.insert(residues.end(), {{'C', 5}, {'C', 7}, {'C', 250}, {' ', 7}, {' ', 12}});
        std::string text;
        int serial = 0;
        for (const R& r : residues) {
            ++serial;
            // The blank chain is written as HOH waters, and every other residue as ALA.
            text += atomLine(serial, r.chain == ' ' ? "HOH" : "ALA", r.chain, r.number) + "\n";
        }
        ASSERT_TRUE(testsupport::writeWholeFile(dir.file("acw.pdb"), text));
        view = std::make_unique<MoleculeResidues>(dir.file("acw.pdb"));
        ASSERT_TRUE(view->protein.isInit());
        // The colour source always gives red.
        page = std::make_unique<ResiduePage>(*view, [] { return Vector3d(1, 0, 0); });
    }
    std::string colour(const std::string& residues, const std::string& chain)
    {
        page->residueText = residues;
        page->chainText = chain;
        page->colour();
        return page->resultsText;
    }
    bool coloured(char chain, int r)
    {
        // The chain's position in listOfChainIDs is the chain index the protein uses; a chain that
        // is not listed counts as not coloured.
        for (size_t i = 0; i < view->listOfChainIDs.size(); ++i)
            if (view->listOfChainIDs[i] == chain)
                return view->protein.AtomHasBeenColoured(int(i), r);
        return false;
    }

    testsupport::ScratchDir dir{"residue-page"};
    std::unique_ptr<MoleculeResidues> view;
    std::unique_ptr<ResiduePage> page;
};

TEST_F(ResiduePageOnAMolecule, ListsRangesAndWholeChains)
{
    EXPECT_EQ(colour("3-6, 9", "A"), "Residue coloured:  3-6, 9");
    EXPECT_EQ(page->listText, "3A, 4A, 5A, 6A, 9A, \r\n\r\n");
    // "1-*" on chain C reports the range as 5-250, the chain's own first and last numbers, and
    // INT_MAX in the next case is cut to 250 the same way.
    EXPECT_EQ(colour("1-*", "C"), "Residue coloured:  5-250");
    EXPECT_TRUE(coloured('C', 250));
    EXPECT_EQ(colour("5-2147483647", "C"), "Residue coloured:  5-250");
    // "Enter Chain ID" is the placeholder and counts as no chain; this message spells "Coloured"
    // with a capital C.
    EXPECT_EQ(colour("12", "Enter Chain ID"), "Residue Coloured: 12");
    // The blank chain is listed under '\0'.
    EXPECT_TRUE(coloured('\0', 12));
    EXPECT_EQ(colour("11", "A"), "Residue not found");
    // A leading minus is read as a bad residue, not as a range.
    EXPECT_EQ(colour("-5", "A"), "Residue does not exist");
    EXPECT_EQ(colour("*", "Q"), "Chain not found");
}

TEST_F(ResiduePageOnAMolecule, RangeToTheEndWithoutAChainReachesTheHighestNumberOfAnyChain)
{
    // The blank chain ends at 12; chain C goes on to 250.
    EXPECT_EQ(colour("8-*", "Enter Chain ID"), "Residue coloured:  8-250");
    EXPECT_TRUE(coloured('A', 10));
    EXPECT_TRUE(coloured('C', 250));
    EXPECT_TRUE(coloured('\0', 12));
}

TEST_F(ResiduePageOnAMolecule, TrimmedNumbersFindTheirResidue)
{
    // A leading space and a plus sign are both accepted before the number.
    EXPECT_EQ(colour(" 7", "C"), "Residue Coloured: 7C");
    EXPECT_EQ(colour("+5", "C"), "Residue Coloured: 5C");
    EXPECT_TRUE(coloured('C', 7));
    EXPECT_TRUE(coloured('C', 5));
    page->residueText = "7";
    page->chainText = "Enter Chain ID";
    // Reverting residue 7 with no chain given also clears chain C's residue 7, back to CPK
    // colouring.
    page->revert();
    EXPECT_EQ(page->resultsText, "Coloured Residue CPK: 7");
    EXPECT_FALSE(coloured('C', 7));
}

}  // namespace
