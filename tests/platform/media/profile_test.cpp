/*
 * Checks parseProfile against one full video-stream profile. The first test reads every setting
 * into ProfileSettings. A table of single edits to that same text probes the parser's refusals,
 * each expected to give E_INVALID_PROFILE. The helpers widen the ASCII fixture to UTF-16 character
 * by character and splice one substring at a time, so each bad case differs from the good text in
 * one place. A null output pointer must give E_POINTER, and a hundred thousand nested opening tags
 * must be refused rather than recursed into.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/media/Profile.h"

using namespace wm;

namespace {
// The version attribute 589824 is 0x90000, the value the first test expects in p.version; every
// refused case below starts from this same text.
const std::string kProfile =
    "<profile version=\"589824\" storageformat=\"1\" name=\"myprofile\" description=\"\"> <streamconfig"
    " majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" streamname=\"Video Stream\""
    " inputname=\"Video809\" bitrate=\"7000\" bufferwindow=\"5000\" reliabletransport=\"0\" decodercomplexity=\"AU\""
    " rfc1766langid=\"en-gb\" vbrenabled=\"1\" vbrquality=\"100\" bitratemax=\"0\" bufferwindowmax=\"0\">"
    " <videomediaprops maxkeyframespacing=\"80000000\" quality=\"35\"/> <wmmediatype"
    " subtype=\"{33564D57-0000-0010-8000-00AA00389B71}\"  bfixedsizesamples=\"0\" btemporalcompression=\"1\""
    " lsamplesize=\"0\"> <videoinfoheader dwbitrate=\"7000\" dwbiterrorrate=\"0\" avgtimeperframe=\"333333\">"
    " <rcsource left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/> <rctarget left=\"0\" top=\"0\" right=\"0\""
    " bottom=\"0\"/> <bitmapinfoheader biwidth=\"1280\" biheight=\"360\" biplanes=\"1\" bibitcount=\"24\""
    " bicompression=\"WMV3\" bisizeimage=\"0\" bixpelspermeter=\"0\" biypelspermeter=\"0\" biclrused=\"0\""
    " biclrimportant=\"0\"/> </videoinfoheader></wmmediatype></streamconfig> </profile>";

// Copies each char into a char16_t unchanged, which is a faithful conversion only for ASCII; the
// non-ASCII case below therefore writes its character straight into the widened string.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Replaces only the first occurrence of from. A from that is not found records a non-fatal failure
// naming it and returns the text unchanged, so a stale edit shows up instead of quietly testing
// the good profile.
std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}
} // namespace

TEST(Profile, ReadsEverySettingOfTheVideoStream)
{
    ProfileSettings p;
    // ASSERT stops the test on failure, since every field check below would otherwise read an
    // unfilled structure.
    ASSERT_EQ(parseProfile(wide(kProfile), &p), S_OK);
    EXPECT_EQ(p.version, 0x90000u);
    EXPECT_EQ(p.name, "myprofile");
    // majorType and subtype are compared as GUIDs against the library's named constants, while
    // compression keeps the four-character text of bicompression.
    EXPECT_EQ(p.majorType, MEDIATYPE_Video);
    EXPECT_EQ(p.streamNumber, 1u);
    EXPECT_EQ(p.streamName, "Video Stream");
    EXPECT_EQ(p.inputName, "Video809");
    EXPECT_EQ(p.bitrate, 7000u);
    EXPECT_EQ(p.bufferWindow, 5000u);
    EXPECT_EQ(p.language, "en-gb");
    EXPECT_TRUE(p.vbrEnabled);
    EXPECT_EQ(p.vbrQuality, 100u);
    EXPECT_EQ(p.maxKeyFrameSpacing, 80000000u);
    EXPECT_EQ(p.quality, 35u);
    EXPECT_EQ(p.subtype, MEDIASUBTYPE_WMV3);
    EXPECT_EQ(p.avgTimePerFrame, 333333);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 360);
    EXPECT_EQ(p.bitCount, 24);
    EXPECT_EQ(p.compression, "WMV3");
}

TEST(Profile, RefusesTextItCannotTrust)
{
    struct Case {
        const char* label;
        std::string text;
    };
    // Each case is the good profile with one edit, except the empty text and the appended second
    // root; the labels name what the edit breaks. "no width" removes the attribute together with
    // its trailing space, so only the width is missing. "second stream" copies the whole
    // streamconfig element and inserts it again before the closing profile tag.
    const Case cases[] = {
        {"empty", ""},
        {"odd width", replaced(kProfile, "biwidth=\"1280\"", "biwidth=\"1281\"")},
        {"zero height", replaced(kProfile, "biheight=\"360\"", "biheight=\"0\"")},
        {"negative width", replaced(kProfile, "biwidth=\"1280\"", "biwidth=\"-1280\"")},
        {"width not a number", replaced(kProfile, "biwidth=\"1280\"", "biwidth=\"12x0\"")},
        {"width overflows", replaced(kProfile, "biwidth=\"1280\"", "biwidth=\"99999999999\"")},
        {"no width", replaced(kProfile, "biwidth=\"1280\" ", "")},
        {"audio stream", replaced(kProfile, "{73646976-", "{73647561-")},
        {"unknown codec", replaced(kProfile, "{33564D57-", "{34363248-")},
        {"bad guid", replaced(kProfile, "{33564D57-0000", "{33564D57-00")},
        {"no frame time", replaced(kProfile, "avgtimeperframe=\"333333\"", "avgtimeperframe=\"0\"")},
        {"quality above 100", replaced(kProfile, "vbrquality=\"100\"", "vbrquality=\"101\"")},
        {"mismatched closing tag", replaced(kProfile, "</wmmediatype>", "</videoinfoheader>")},
        {"unclosed", replaced(kProfile, " </profile>", "")},
        {"text content", replaced(kProfile, "</profile>", "x</profile>")},
        {"trailing text", kProfile + " <profile/>"},
        {"unquoted value", replaced(kProfile, "quality=\"35\"", "quality=35")},
        {"attributes run together", replaced(kProfile, "\"589824\" storageformat", "\"589824\"storageformat")},
        {"repeated attribute", replaced(kProfile, "quality=\"35\"", "quality=\"35\" quality=\"36\"")},
        {"second stream",
         replaced(kProfile, " </profile>",
                  kProfile.substr(kProfile.find(" <streamconfig"), kProfile.find(" </profile>") -
                                                                       kProfile.find(" <streamconfig")) +
                      " </profile>")},
        {"no bitmap header", replaced(kProfile, "<bitmapinfoheader", "<bitmapheader")},
    };
    // A fresh ProfileSettings gives every case the same starting structure, and the label streamed
    // into the message names the edit that was accepted.
    for (const Case& c : cases) {
        ProfileSettings p;
        EXPECT_EQ(parseProfile(wide(c.text), &p), E_INVALID_PROFILE) << c.label;
    }
    std::u16string nonAscii = wide(kProfile);
    // Overwrites the first character of the name value with U+00E9, a code point above ASCII, so
    // only the character set differs from the good text.
    nonAscii[nonAscii.find(u"myprofile")] = u'\u00e9';
    ProfileSettings p;
    EXPECT_EQ(parseProfile(nonAscii, &p), E_INVALID_PROFILE);
    // The text is the good profile, so E_POINTER can only come from the null output pointer.
    EXPECT_EQ(parseProfile(wide(kProfile), nullptr), E_POINTER);
}

TEST(Profile, DeepNestingIsRefusedNotRecursedInto)
{
    std::string deep;
    // Opening tags only, never closed: the parser has to give up on depth rather than descend one
    // call per level.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    ProfileSettings p;
    EXPECT_EQ(parseProfile(wide(deep), &p), E_INVALID_PROFILE);
}
