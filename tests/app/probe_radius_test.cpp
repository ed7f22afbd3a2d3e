/*
 * Checks chooseProbeRadius, which turns a confirmed entry's text into a radius and an optional
 * warning notice, or gives the 1.52 default with an information notice when the entry was not
 * confirmed. A parameterized table covers the parsing: a leading number is read and trailing text
 * ignored, surrounding whitespace is trimmed, and parsing stops at a comma. Non-numbers, empty
 * text, values beyond float range and inf or nan fall back with one message, and values below the
 * lower bound fall back with another. A last test checks that a comma-decimal process locale does
 * not change how the text is read.
 */
#include <gtest/gtest.h>

#include "app/ProbeRadius.h"
#include "support/CommaLocale.h"
#include "support/Require.h"

namespace {

const char* const kNonNumber = "Non number entered, defaulting probe sphere radius to 1.52 \u00c5.";
const char* const kTooLow = "Number entered too low, defaulting probe sphere radius to 1.52 \u00c5.";

struct Case {
    const char* text;
    float radius;
    const char* message;  // null: accepted without a message
};

class ProbeRadiusTable : public testing::TestWithParam<Case> {};

TEST_P(ProbeRadiusTable, ConfirmedText)
{
    const Case& c = GetParam();
    // The first argument is whether the entry was confirmed; every table row is confirmed.
    ProbeRadiusChoice choice = chooseProbeRadius(true, c.text);
    EXPECT_FLOAT_EQ(choice.radius, c.radius) << '"' << c.text << '"';
    if (!c.message) {
        EXPECT_FALSE(choice.notice) << '"' << c.text << '"';
        return;
    }
    ASSERT_TRUE(choice.notice) << '"' << c.text << '"';
    EXPECT_EQ(choice.notice->text, c.message);
    EXPECT_EQ(choice.notice->caption, "Number Entry Error");
    EXPECT_EQ(choice.notice->icon, Notice::Icon::Warning);
}

// Worked rows: "1,5" reads 1 because parsing stops at the comma, while "0,5" reads 0 and is too
// low. "0.1" passes and "0.05" does not, so the lower bound lies between them. "1e39" overflows
// float and counts as a non-number, and "2e1" is read as 20.
INSTANTIATE_TEST_SUITE_P(Texts, ProbeRadiusTable,
                         testing::Values(Case{"2.5 A", 2.5f, nullptr}, Case{"  2.5\t", 2.5f, nullptr},
                                         Case{"abc", 1.52f, kNonNumber}, Case{"", 1.52f, kNonNumber},
                                         Case{"   ", 1.52f, kNonNumber}, Case{"0.1", 0.1f, nullptr},
                                         Case{"0.05", 1.52f, kTooLow}, Case{"-1", 1.52f, kTooLow},
                                         Case{"1,5", 1.0f, nullptr}, Case{"0,5", 1.52f, kTooLow},
                                         Case{"+3", 3.0f, nullptr}, Case{".5", 0.5f, nullptr},
                                         Case{"1e39", 1.52f, kNonNumber}, Case{"inf", 1.52f, kNonNumber},
                                         Case{"nan", 1.52f, kNonNumber}, Case{"-inf", 1.52f, kNonNumber},
                                         Case{"2e1", 20.0f, nullptr}));

TEST(ProbeRadius, NotConfirmedDefaultsWithTheInformationIcon)
{
    // When the entry is not confirmed, the text is ignored: even a valid "2.5" gives the default.
    for (const char* text : {"", "2.5"}) {
        ProbeRadiusChoice choice = chooseProbeRadius(false, text);
        EXPECT_FLOAT_EQ(choice.radius, 1.52f);
        ASSERT_TRUE(choice.notice);
        EXPECT_EQ(choice.notice->text, "Defaulting probe sphere radius to 1.52 \u00c5.");
        EXPECT_EQ(choice.notice->caption, "Number Entry Error");
        EXPECT_EQ(choice.notice->icon, Notice::Icon::Information);
    }
}

TEST(ProbeRadius, DecimalPointWhateverTheProcessLocale)
{
    // Without an installed comma-decimal locale the test cannot run, so it reports itself
    // unavailable with the given reason.
    std::optional<std::string> comma = commalocale::find();
    if (!comma)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    commalocale::Scope scope(*comma);
    EXPECT_FLOAT_EQ(chooseProbeRadius(true, "2.5").radius, 2.5f);
    // Under the comma locale "2,5" still stops at the comma, so the comma is not taken as a
    // decimal separator.
    EXPECT_FLOAT_EQ(chooseProbeRadius(true, "2,5").radius, 2.0f);
}

}  // namespace
