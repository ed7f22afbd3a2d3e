/*
 * Tests the residue page's colour, revert and revertAll commands against a fake view, checking
 * both the message left in resultsText and what ended up coloured. Page wires a ResiduePage to a
 * FakeResidueView and to a colour callback that counts its calls and returns whatever `next`
 * holds, so a test can model a picked or a dismissed colour. The helpers fill residueText and
 * chainText first and only then run the command, because the page reads those boxes when the
 * command runs. The table cases rest on the molecule described above the table.
 */
#include <gtest/gtest.h>

#include "FakeResidueView.h"
#include "app/ResiduePage.h"

namespace {

const Vector3d kRed(1, 0, 0);
// Returned by the callback in the cancel test to model a colour choice that was dismissed.
const Vector3d kCancel(-1, -1, -1);

struct Page {
    FakeResidueView view;
    // Red by default, so every command that asks for a colour gets one unless a test sets kCancel.
    Vector3d next = kRed;
    int colourAsked = 0;
    // Declared after view, next and colourAsked, so those members are already constructed when
    // input is built from them.
    ResiduePage input{view, [this] {
                           ++colourAsked;
                           return next;
                       }};

    // Returns the page's message so table rows can compare it directly; the default chain is the
    // box's start text, which the page treats as no chain.
    std::string colour(const std::string& residues, const std::string& chain = kChainBoxStart)
    {
        input.residueText = residues;
        input.chainText = chain;
        input.colour();
        return input.resultsText;
    }
    std::string revert(const std::string& residues, const std::string& chain = kChainBoxStart)
    {
        input.residueText = residues;
        input.chainText = chain;
        input.revert();
        return input.resultsText;
    }
};

struct Case {
    const char* residues;
    const char* chain;
    const char* message;
    int coloured;  // residues coloured in the whole molecule afterwards
};

class ColourTable : public testing::TestWithParam<Case> {};

// Worked counts: "12" with no chain colours A12, C12 and blank 12, giving 3. "35-*" with no chain
// gives 86 in A (35..120) plus 6 in the blank chain (35..40), giving 92. "3-8" in C is clipped to
// 5..8, giving 4.
TEST_P(ColourTable, MessageAndEffect)
{
    const Case& c = GetParam();
    Page page;
    // The streamed text names the input and chain, so a failing row can be found in the table.
    EXPECT_EQ(page.colour(c.residues, c.chain), c.message) << '"' << c.residues << "\" chain \"" << c.chain << '"';
    EXPECT_EQ(page.view.colouredCount(), c.coloured) << '"' << c.residues << '"';
}

// Chain A: 1-120, C: 5-12, blank: 1-40; 168 residues in all.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourTable,
    testing::Values(Case{"12", "A", "Residue Coloured: 12A", 1}, Case{"12", kChainBoxStart, "Residue Coloured: 12", 3},
                    Case{" 12", "A", "Residue Coloured: 12A", 1}, Case{"+12", "A", "Residue Coloured: 12A", 1},
                    Case{"12 ", "", "Residue Coloured: 12", 3}, Case{"121", "A", "Residue not found", 0},
                    Case{"13", "C", "Residue not found", 0}, Case{"12", "Z", "Residue not found", 0},
                    Case{kResidueBoxStart, "A", "Residue should be a number", 0},
                    Case{kResidueBoxStart, kChainBoxStart, "Residue should be a number", 0},
                    Case{"", kChainBoxStart, "Insert Residue ID for Add", 0},
                    Case{"  ", "", "Insert Residue ID for Add", 0}, Case{"", "A", "Residue should be a number", 0},
                    Case{"2147483648", "A", "Residue should be a number", 0},
                    Case{"5-8, 12", "A", "Residue coloured:  5-8, 12", 5},
                    Case{"3-8", "C", "Residue coloured:  5-8", 4}, Case{"a,7", "A", "Residue coloured:  7 (some characters ignored)", 1},
                    Case{",7,", "A", "Residue coloured:  7 (some characters ignored)", 1},
                    Case{"-5", "A", "Residue does not exist", 0}, Case{"8-5", "A", "Residue does not exist", 0},
                    Case{"200-300, 7", "A", "Residue coloured:  7", 1},
                    Case{"7, 200-300, 9", "A", "Residue coloured:  7, 9", 2},
                    Case{"3-*", "C", "Residue coloured:  5-12", 8},
                    Case{"100-*", "A", "Residue coloured:  100-120", 21},
                    Case{"5-2147483647", "A", "Residue coloured:  5-120", 116},
                    // Without a chain "*" means the highest number of any chain, not that of the blank chain.
                    Case{"35-*", kChainBoxStart, "Residue coloured:  35-120", 86 + 6},
                    Case{"*", "A", "Chain Coloured", 120}, Case{"*", "Q", "Chain not found", 0},
                    Case{"*", kChainBoxStart, "All residues coloured", 168}, Case{"*", " ", "Chain Coloured", 168}));

TEST(ResiduePage, TextBeyondThirtyCharactersIsNotRead)
{
    Page page;
    // "7", then 29 blanks, makes 30 characters, so the "8" is the 31st character and only "7" is
    // read.
    std::string text = "7" + std::string(29, ' ') + "8";
    EXPECT_EQ(page.colour(text, "A"), "Residue Coloured: 7A");
}

TEST(ResiduePage, CancelledColourShowsNothingAndColoursNothing)
{
    // Each input form is tried with and without a chain, each time on a fresh page.
    for (const char* text : {"12", "5-8", "*"}) {
        for (const char* chain : {"A", kChainBoxStart}) {
            Page page;
            page.input.resultsText = "earlier";
            page.next = kCancel;
            std::string shown = page.colour(text, chain);
            EXPECT_EQ(page.view.colouredCount(), 0) << text << ' ' << chain;
            // rfind at position 0 tests for a prefix, so no "Residue ..." success text may be
            // shown.
            EXPECT_NE(shown.rfind("Residue", 0), 0u) << text << ' ' << chain << ": " << shown;
            // The colour is asked for exactly once even when that choice is dismissed.
            EXPECT_EQ(page.colourAsked, 1);
            if (std::string(text) != "12") {  // a single residue refreshes the list whatever happened
                EXPECT_EQ(page.view.colourUploads, 0) << text << ' ' << chain;
            }
        }
    }
}

// The residue lookup happens before the colour is asked for, so a missing residue never opens a
// choice.
TEST(ResiduePage, AbsentResidueWithChainIsReportedWithoutAskingForAColour)
{
    Page page;
    EXPECT_EQ(page.colour("500", "A"), "Residue not found");
    EXPECT_EQ(page.colourAsked, 0);
}

TEST(ResiduePage, ListAsksOnceAndUsesOneColour)
{
    Page page;
    page.colour("5-8, 12", "A");
    EXPECT_EQ(page.colourAsked, 1);
    EXPECT_TRUE(page.view.isColoured('A', 5));
    EXPECT_TRUE(page.view.isColoured('A', 12));
    EXPECT_FALSE(page.view.isColoured('A', 9));
    // Each residue is listed with its chain letter and a trailing ", ", and the text ends in two
    // CRLF pairs.
    EXPECT_EQ(page.input.listText, "5A, 6A, 7A, 8A, 12A, \r\n\r\n");
}

TEST(ResiduePage, Reverting)
{
    Page page;
    page.colour("5-8, 12", "A");
    page.colour("7", kChainBoxStart);  // 7 in A, C and the blank chain
    EXPECT_EQ(page.revert("6", "A"), "Coloured Residue CPK: 6A");
    // A residue that is no longer coloured reports "not Found" (capital F), unlike the colour
    // command's "not found".
    EXPECT_EQ(page.revert("6", "A"), "Residue not Found");
    EXPECT_EQ(page.revert("+12", "A"), "Coloured Residue CPK: 12A");
    EXPECT_EQ(page.revert("x", "A"), "Residue should be a number");
    EXPECT_EQ(page.revert("", kChainBoxStart), "Insert Residue ID to select");
    // 12 was already reverted at the line above, so only the 5-8 range is named in the message.
    EXPECT_EQ(page.revert("5-8, 12", "A"), "Residue colouring removed:  5-8");
    EXPECT_EQ(page.revert("7", kChainBoxStart), "Coloured Residue CPK: 7");
    // At this point A7 is gone through the range and C7 and blank 7 through the chainless revert,
    // so nothing is left coloured.
    EXPECT_EQ(page.view.colouredCount(), 0);
    page.colour("7, 9, 20-22", "A");
    // Single numbers are echoed with their chain letter, ranges without it, and the stray "q" adds
    // the ignored-characters note.
    EXPECT_EQ(page.revert("7, 9, 20-22, q", "A"), "Residue colouring removed:  7A, 9A, 20-22 (some characters ignored)");
    EXPECT_EQ(page.revert("1-3", "A"), "Residue not Found");
}

TEST(ResiduePage, RevertingWholeChains)
{
    Page page;
    page.colour("*", "A");
    EXPECT_EQ(page.revert("*", "Q"), "Chain not Found");
    // C exists in the molecule but has nothing coloured, and it gets the same answer as the absent
    // chain Q.
    EXPECT_EQ(page.revert("*", "C"), "Chain not Found");
    EXPECT_EQ(page.revert("*", "A"), "Residue colouring removed: *");
    EXPECT_EQ(page.view.colouredCount(), 0);

    page.colour("*", kChainBoxStart);
    // Reverting everything with no chain also puts both boxes back to their start texts and
    // empties the list.
    EXPECT_EQ(page.revert("*", kChainBoxStart), "All residue colouring removed");
    EXPECT_EQ(page.input.residueText, kResidueBoxStart);
    EXPECT_EQ(page.input.chainText, kChainBoxStart);
    EXPECT_EQ(page.input.listText, "");
    EXPECT_EQ(page.view.colouredCount(), 0);
}

TEST(ResiduePage, RevertAllResetsTheBoxes)
{
    Page page;
    page.colour("5-8", "A");
    page.input.residueText = "5-8";
    page.input.chainText = "A";
    // revertAll acts on everything whatever the boxes hold, then resets them.
    page.input.revertAll();
    EXPECT_EQ(page.input.resultsText, "All residues coloured with CPK colouring");
    EXPECT_EQ(page.input.residueText, kResidueBoxStart);
    EXPECT_EQ(page.input.chainText, kChainBoxStart);
    EXPECT_EQ(page.input.listText, "");
    EXPECT_EQ(page.view.colouredCount(), 0);
}

}  // namespace
