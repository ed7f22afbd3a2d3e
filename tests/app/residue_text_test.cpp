/*
 * Tests the text parsing beneath the residue page. residueTextForm sorts text into List, All or
 * Single. parseResidueInt reads one whole integer, allowing a sign and surrounding blanks, and
 * gives nullopt on anything else or on overflow. splitResidueList turns comma-separated text into
 * items: numbers, ranges, ranges to the end, and skipped pieces.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/ResidueText.h"

namespace {

TEST(ResidueText, Forms)
{
    EXPECT_EQ(residueTextForm("5-8"), ResidueTextForm::List);
    EXPECT_EQ(residueTextForm("7,"), ResidueTextForm::List);
    EXPECT_EQ(residueTextForm("-5"), ResidueTextForm::List);
    EXPECT_EQ(residueTextForm("*"), ResidueTextForm::All);
    // "*" counts as All only when it stands alone; with a leading blank it falls to Single.
    EXPECT_EQ(residueTextForm(" *"), ResidueTextForm::Single);
    EXPECT_EQ(residueTextForm("12"), ResidueTextForm::Single);
    // Non-numeric text is still Single here; rejecting it is left to parseResidueInt.
    EXPECT_EQ(residueTextForm("Enter Residue ID"), ResidueTextForm::Single);
}

TEST(ResidueText, Integers)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // "2147483648" is one past INT_MAX and gives nullopt, while "-2147483648" reaches INT_MIN
    // exactly.
    for (const Case& c : {Case{"12", 12}, Case{" 12 ", 12}, Case{"+12", 12}, Case{"-5", -5}, Case{"0", 0},
                          Case{"2147483647", INT_MAX}, Case{"2147483648", std::nullopt},
                          Case{"-2147483648", INT_MIN}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                          Case{"+", std::nullopt}, Case{"-", std::nullopt}, Case{"+-5", std::nullopt},
                          Case{"-+5", std::nullopt}, Case{"12A", std::nullopt}, Case{"1 2", std::nullopt},
                          Case{"1.0", std::nullopt}, Case{"0x10", std::nullopt}, Case{"abc", std::nullopt}})
        EXPECT_EQ(parseResidueInt(c.text), c.value) << '"' << c.text << '"';
}

using K = ResidueItem::Kind;

// Renders items as one string (skip, n, a..b, a..*) so each case compares a single value.
std::string describe(const std::vector<ResidueItem>& items)
{
    std::string out;
    for (const ResidueItem& i : items) {
        if (!out.empty())
            out += ' ';
        switch (i.kind) {
        case K::Skipped: out += "skip"; break;
        case K::Number: out += std::to_string(i.first); break;
        case K::Range: out += std::to_string(i.first) + ".." + std::to_string(i.last); break;
        case K::RangeToEnd: out += std::to_string(i.first) + "..*"; break;
        }
    }
    return out;
}

TEST(ResidueText, Lists)
{
    struct Case {
        const char* text;
        const char* items;
    };
    // Some outcomes: "-5" is a skip inside a list even though parseResidueInt accepts it. "5-8-10"
    // keeps only 5..8. "8-5" stays reversed for the page to reject. "7,,8" drops the empty piece,
    // yet ",7," yields a skip at each end.
    for (const Case& c : {Case{"5-8, 12", "5..8 12"}, Case{"  5-8,12  ", "5..8 12"}, Case{"a,7", "skip 7"},
                          Case{"-5", "skip"}, Case{"7,,8", "7 8"}, Case{",7,", "skip 7 skip"},
                          Case{"5--8", "5..8"}, Case{"5-8-10", "5..8"}, Case{"3-*", "3..*"},
                          Case{"3 - * ", "3..*"}, Case{"*,4", "skip 4"}, Case{"5-", "skip"},
                          Case{"5-x", "skip"}, Case{"8-5", "8..5"}, Case{"+5-+8", "5..8"},
                          Case{"5-2147483647", "5..2147483647"}, Case{"5-2147483648", "skip"},
                          Case{"1-3,-2", "1..3 skip"}})
        EXPECT_EQ(describe(splitResidueList(c.text)), c.items) << '"' << c.text << '"';
}

}  // namespace
