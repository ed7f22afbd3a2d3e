// CwmvFile over the fake movie runtime: every step's failure text, the append states and the sample times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/WmvFile.h"
#include "platform/media/FakeBackend.h"

using namespace wm;

namespace {

// The frame size used throughout unless a case sets its own; both dimensions are even.
constexpr int32_t kW = 64, kH = 48;

// Each byte is (i × 7 + seed) mod 256, so frames with different seeds differ and a truncated or
// altered copy shows in a comparison.
std::vector<uint8_t> frameBytes(int32_t w, int32_t h, int bytesPerPixel, uint8_t seed)
{
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * size_t(bytesPerPixel));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + seed);
    return bytes;
}

class WmvFileTest : public testing::Test {
protected:
    // fake is declared before use, so it is constructed before the ScopedBackend installs it and
    // destroyed only after use is gone.
    FakeBackend fake;
    ScopedBackend use{fake};
    std::vector<uint8_t> frame = frameBytes(kW, kH, 3, 1);

    // Appends the 24-bit default frame; tests needing another size or depth call AppendNewFrame
    // directly.
    HResult append(CwmvFile& movie) { return movie.AppendNewFrame(kW, kH, frame.data(), 24); }

    // Everything the writer held has been given back.
    void expectReleased(const CwmvFile& movie)
    {
        // A released writer has appendState 0, every held pointer null, and the fake counts no
        // live object or device context.
        EXPECT_TRUE(movie.released);
        EXPECT_EQ(movie.appendState, 0);
        EXPECT_EQ(movie.profile, nullptr);
        EXPECT_EQ(movie.writer, nullptr);
        EXPECT_EQ(movie.videoProps, nullptr);
        EXPECT_EQ(movie.profileManager, nullptr);
        EXPECT_EQ(movie.deviceContext, nullptr);
        EXPECT_EQ(fake.liveObjects, 0);
        EXPECT_EQ(fake.liveDeviceContexts, 0);
    }
};

} // namespace

TEST(WmvProfile, IsTheMovieProfileText)
{
    // Width and height appear only as biwidth and biheight; every other attribute is fixed text.
    EXPECT_EQ(
        wmvProfileText(1280, 360),
        "<profile version=\"589824\" storageformat=\"1\" name=\"myprofile\" description=\"\"> <streamconfig "
        "majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" streamname=\"Video Stream\" "
        "inputname=\"Video809\" bitrate=\"7000\" bufferwindow=\"5000\" reliabletransport=\"0\" decodercomplexity=\"AU\" "
        "rfc1766langid=\"en-gb\" vbrenabled=\"1\" vbrquality=\"100\" bitratemax=\"0\" bufferwindowmax=\"0\"> "
        "<videomediaprops maxkeyframespacing=\"80000000\" quality=\"35\"/> <wmmediatype "
        "subtype=\"{33564D57-0000-0010-8000-00AA00389B71}\"  bfixedsizesamples=\"0\" btemporalcompression=\"1\" "
        "lsamplesize=\"0\"> <videoinfoheader dwbitrate=\"7000\" dwbiterrorrate=\"0\" avgtimeperframe=\"333333\"> "
        "<rcsource left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/> <rctarget left=\"0\" top=\"0\" right=\"0\" "
        "bottom=\"0\"/> <bitmapinfoheader biwidth=\"1280\" biheight=\"360\" biplanes=\"1\" bibitcount=\"24\" "
        "bicompression=\"WMV3\" bisizeimage=\"0\" bixpelspermeter=\"0\" biypelspermeter=\"0\" biclrused=\"0\" "
        "biclrimportant=\"0\"/> </videoinfoheader></wmmediatype></streamconfig> </profile>");
}

TEST_F(WmvFileTest, WritesFramesStampedFromTheFrameCount)
{
    // The writer holds one COM use from construction to destruction, so the count returns to its
    // old value after the block.
    int comBefore = comUseCount();
    {
        CwmvFile movie("movie.wmv", kW, kH, 30);
        EXPECT_FALSE(movie.released);
        // appendState is 1 once constructed and 2 after the first appended frame.
        EXPECT_EQ(movie.appendState, 1);
        EXPECT_STREQ(movie.errorText, "Method Succeeded");
        EXPECT_EQ(comUseCount(), comBefore + 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(append(movie), S_OK);
        EXPECT_EQ(movie.appendState, 2);
        EXPECT_EQ(movie.frameCount, 4u);
        // Times come from the frame count: frame n is at n × 1000 / 30 ms rounded down, so frame 4
        // is at 4000 / 30 = 133 ms.
        EXPECT_EQ(movie.sampleTimeMs, 133u);
        // Writing is ended only when the movie is destroyed, and once.
        EXPECT_EQ(fake.endCount, 0);
    }
    EXPECT_EQ(comUseCount(), comBefore);
    EXPECT_EQ(fake.beginCount, 1);
    EXPECT_EQ(fake.endCount, 1);
    EXPECT_EQ(fake.outputFilename, "movie.wmv");
    ASSERT_TRUE(fake.profile);
    EXPECT_EQ(fake.profile->width, kW);
    EXPECT_EQ(fake.profile->height, kH);
    EXPECT_EQ(fake.profile->streamName, "Video Stream");
    ASSERT_TRUE(fake.format);
    // A 24-bit frame is declared as RGB24 with 10,000,000 / 30 = 333333 hundred-nanosecond units
    // per frame.
    EXPECT_EQ(fake.format->subtype, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(fake.format->avgTimePerFrame, 333333);
    ASSERT_EQ(fake.frames.size(), 4u);
    // Sample times are milliseconds × 10000: 33, 66, 100 and 133 ms become 330000, 660000, 1000000
    // and 1330000.
    const uint64_t expected[] = {330000, 660000, 1000000, 1330000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fake.frames[i].sampleTime, expected[i]);
        EXPECT_EQ(fake.frames[i].bytes, frame);
    }
    EXPECT_EQ(fake.liveObjects, 0);
    EXPECT_EQ(fake.liveDeviceContexts, 0);
}

TEST_F(WmvFileTest, SampleTimesDoNotWrapAfterFourMillionFrames)
{
    CwmvFile movie("movie.wmv", kW, kH, 1);
    ASSERT_EQ(append(movie), S_OK);
    // 32-bit arithmetic would wrap frameCount x 1000 here.
    movie.frameCount = 4294967;
    ASSERT_EQ(append(movie), S_OK);
    EXPECT_EQ(movie.sampleTimeMs, 4294968000u);
    // The 100-ns sample time, 4294968000 × 10000, needs 64 bits as well.
    EXPECT_EQ(fake.frames.back().sampleTime, 4294968000u * 10000u);
}

TEST_F(WmvFileTest, ConstructionFailuresAreReportedAndReleaseEverything)
{
    struct Case {
        const char* call;
        const char* text;
    };
    // Each case makes one set-up call fail; the text names that step, and the movie must already
    // be released with nothing live and BeginWriting never reached.
    const Case cases[] = {
        {"WMCreateProfileManager", "Unable to Create WindowsMedia Profile Manager"},
        {"QueryInterface", "Unable to Query Interface for ProfileManager2"},
        {"SetSystemProfileVersion", "Unable to Set System Profile Version"},
        {"LoadProfileByData", "Unable to Load System Profile"},
        {"WMCreateWriter", "Unable to Create Media Writer Object"},
        {"SetProfile", "Unable to Set System Profile"},
        {"GetInputCount", "Unable to Get input count For Profile"},
        {"GetInputProps", "Unable to GetInput Properties"},
        {"GetType", "Unable to Get Input Property Type"},
        {"SetOutputFilename", "Unable to Set Output Filename"},
    };
    for (const Case& c : cases) {
        FakeBackend failing;
        failing.fail(c.call);
        // This ScopedBackend installs the per-case fake in place of the fixture's; declared before
        // movie, it outlives the writer in each iteration.
        ScopedBackend useFailing(failing);
        CwmvFile movie("movie.wmv", kW, kH, 30);
        EXPECT_TRUE(movie.released) << c.call;
        EXPECT_EQ(movie.appendState, 0) << c.call;
        EXPECT_STREQ(movie.errorText, c.text) << c.call;
        EXPECT_EQ(failing.liveObjects, 0) << c.call;
        EXPECT_EQ(append(movie), E_FAIL) << c.call;
        EXPECT_EQ(failing.beginCount, 0) << c.call;
        EXPECT_TRUE(failing.frames.empty()) << c.call;
    }
}

TEST_F(WmvFileTest, RefusesSettingsItCannotWrite)
{
    struct Case {
        const char* label;
        std::string name;
        int32_t width, height;
        uint32_t rate;
        const char* text;
    };
    const std::string longName(1024, 'm');
    // Rates outside 1 to 1000 get their own text; bad sizes surface as a profile load failure, and
    // names that do not fit the 1024-byte name buffer or are not UTF-8 as a conversion failure.
    const Case cases[] = {
        {"frame rate 0", "movie.wmv", kW, kH, 0, "Frame Rate Must Be 1 to 1000 per Second"},
        {"two frames a millisecond", "movie.wmv", kW, kH, 1001, "Frame Rate Must Be 1 to 1000 per Second"},
        {"odd width", "movie.wmv", 1281, 360, 30, "Unable to Load System Profile"},
        {"zero width", "movie.wmv", 0, 360, 30, "Unable to Load System Profile"},
        {"negative height", "movie.wmv", 1280, -360, 30, "Unable to Load System Profile"},
        {"name too long", longName, kW, kH, 30, "Unable to Convert Output Filename"},
        {"name not UTF-8", "movie\xff.wmv", kW, kH, 30, "Unable to Convert Output Filename"},
    };
    for (const Case& c : cases) {
        CwmvFile movie(c.name.c_str(), c.width, c.height, c.rate);
        EXPECT_TRUE(movie.released) << c.label;
        EXPECT_STREQ(movie.errorText, c.text) << c.label;
        EXPECT_EQ(append(movie), E_FAIL) << c.label;
        // Each refusal leaves nothing held, the same as a failed step.
        expectReleased(movie);
    }
    // 1023 characters and the terminator fill the name buffer exactly.
    CwmvFile fits(std::string(1023, 'm').c_str(), kW, kH, 1000);
    EXPECT_FALSE(fits.released);
    EXPECT_EQ(append(fits), S_OK);
}

TEST_F(WmvFileTest, ProfileWithoutVideoInputIsRefused)
{
    // The fake reports an input type other than video, so the profile is refused and everything
    // released.
    fake.reportInputType(fourccGuid('a', 'u', 'd', 's'));
    CwmvFile movie("movie.wmv", kW, kH, 30);
    EXPECT_STREQ(movie.errorText, "Profile Does not Accept Video input");
    expectReleased(movie);
}

TEST_F(WmvFileTest, FirstFrameFailuresAbandonTheMovie)
{
    struct Case {
        const char* call;
        const char* text;
        bool writingBegun;
    };
    // The first four steps fail before writing begins, so nothing needs ending; the last three
    // fail after BeginWriting, so the movie must be ended exactly once.
    const Case cases[] = {
        {"CreateCompatibleDC", "Unable to Create Device Context", false},
        {"SetMediaType", "Unable to Set Media Type", false},
        {"SetInputProps", "Unable to Set Input Properties for Media Writer", false},
        {"BeginWriting", "Unable to Initialize Writing", false},
        {"AllocateSample", "Unable to Allocate Memory", true},
        {"GetBufferAndLength", "Unable to Lock Buffer", true},
        {"WriteSample", "Unable to Write Frame", true},
    };
    for (const Case& c : cases) {
        FakeBackend failing;
        failing.fail(c.call);
        ScopedBackend useFailing(failing);
        {
            CwmvFile movie("movie.wmv", kW, kH, 30);
            // Construction succeeds; the failing step is reached only by the first append.
            ASSERT_FALSE(movie.released) << c.call;
            EXPECT_EQ(append(movie), E_FAIL) << c.call;
            EXPECT_STREQ(movie.errorText, c.text) << c.call;
            EXPECT_TRUE(movie.released) << c.call;
            EXPECT_EQ(failing.liveObjects, 0) << c.call;
            EXPECT_EQ(failing.liveDeviceContexts, 0) << c.call;
            // Refused from now on, without touching anything.
            size_t callsBefore = failing.calls.size();
            EXPECT_EQ(append(movie), E_FAIL) << c.call;
            EXPECT_EQ(failing.calls.size(), callsBefore) << c.call;
        }
        // A movie whose writing had begun is ended once, at the failure, and not again on deletion.
        EXPECT_EQ(failing.endCount, c.writingBegun ? 1 : 0) << c.call;
        EXPECT_TRUE(failing.frames.empty()) << c.call;
    }
}

TEST_F(WmvFileTest, RepeatedSetUpAfterARefusalHoldsOneDeviceContext)
{
    // SetMediaType fails on both set-up attempts below.
    fake.fail("SetMediaType", E_FAIL, 0);
    {
        CwmvFile movie("movie.wmv", kW, kH, 30);
        // Two failed InitMovieCreation calls still leave exactly one device context live, which is
        // released when the movie is destroyed.
        EXPECT_EQ(movie.InitMovieCreation(kW, kH, 24), E_FAIL);
        EXPECT_EQ(movie.InitMovieCreation(kW, kH, 24), E_FAIL);
        EXPECT_STREQ(movie.errorText, "Unable to Set Media Type");
        EXPECT_EQ(fake.liveDeviceContexts, 1);
    }
    EXPECT_EQ(fake.liveDeviceContexts, 0);
}

TEST_F(WmvFileTest, LaterFrameFailureKeepsTheFramesWrittenSoFar)
{
    // The first two WriteSample calls succeed and the third fails.
    fake.fail("WriteSample", E_FAIL, 2);
    {
        CwmvFile movie("movie.wmv", kW, kH, 30);
        EXPECT_EQ(append(movie), S_OK);
        EXPECT_EQ(append(movie), S_OK);
        EXPECT_EQ(append(movie), E_FAIL);
        EXPECT_STREQ(movie.errorText, "Unable to Write Frame");
        // The failed frame ends the movie at once; destruction does not end it again and the two
        // written frames stay.
        EXPECT_EQ(fake.endCount, 1);
        expectReleased(movie);
    }
    EXPECT_EQ(fake.endCount, 1);
    EXPECT_EQ(fake.frames.size(), 2u);
}

TEST_F(WmvFileTest, FramesItCannotTakeAreRefusedWithAReason)
{
    std::vector<uint8_t> odd = frameBytes(kW - 1, kH, 3, 2);
    std::vector<uint8_t> other = frameBytes(kW, kH + 2, 3, 3);
    std::vector<uint8_t> twelveBits = frameBytes(kW, kH, 2, 4);
    struct Case {
        const char* label;
        bool afterFirst; // appended after one good frame
        int32_t width, height, bits;
        const uint8_t* pixels;
        const char* text;
    };
    // Null pixels, and a later frame differing from the first in size or depth, are refused by
    // their own checks; invalid sizes and bit depths with no matching subtype, 8 bits included,
    // fail when the media type is set.
    const Case cases[] = {
        {"null first frame", false, kW, kH, 24, nullptr, "Frame Has No Pixels"},
        {"null later frame", true, kW, kH, 24, nullptr, "Frame Has No Pixels"},
        {"later frame of another size", true, kW, kH + 2, 24, other.data(), "Frame Size Differs From First Frame"},
        {"later frame of another depth", true, kW, kH, 32, other.data(), "Frame Size Differs From First Frame"},
        {"odd width", false, kW - 1, kH, 24, odd.data(), "Unable to Set Media Type"},
        {"zero height", false, kW, 0, 24, frame.data(), "Unable to Set Media Type"},
        {"negative width", false, -kW, kH, 24, frame.data(), "Unable to Set Media Type"},
        {"huge", false, 1 << 30, 1 << 30, 24, frame.data(), "Unable to Set Media Type"},
        {"bit depth without subtype", false, kW, kH, 12, twelveBits.data(), "Unable to Set Media Type"},
        {"8 bits without palette", false, kW, kH, 8, frame.data(), "Unable to Set Media Type"},
    };
    for (const Case& c : cases) {
        FakeBackend own;
        ScopedBackend useOwn(own);
        {
            CwmvFile movie("movie.wmv", kW, kH, 30);
            if (c.afterFirst) {
                ASSERT_EQ(append(movie), S_OK) << c.label;
            }
            // The bad frame releases the movie, so the good append after it is refused too.
            EXPECT_EQ(movie.AppendNewFrame(c.width, c.height, c.pixels, c.bits), E_FAIL) << c.label;
            EXPECT_STREQ(movie.errorText, c.text) << c.label;
            EXPECT_TRUE(movie.released) << c.label;
            EXPECT_EQ(append(movie), E_FAIL) << c.label;
        }
        EXPECT_EQ(own.frames.size(), c.afterFirst ? 1u : 0u) << c.label;
        // Refused before writing began: no empty movie is started.
        EXPECT_EQ(own.beginCount, c.afterFirst ? 1 : 0) << c.label;
        // Every begun movie is ended once, so endCount always equals beginCount here.
        EXPECT_EQ(own.endCount, own.beginCount) << c.label;
        EXPECT_EQ(own.liveObjects, 0) << c.label;
    }
}

TEST_F(WmvFileTest, TakesThirtyTwoAndSixteenBitFrames)
{
    // 32 bits map to RGB32 and 16 to RGB555; at 25 frames a second a frame lasts 400000 units and
    // the first sample is at 40 ms.
    for (int bits : {32, 16}) {
        FakeBackend own;
        ScopedBackend useOwn(own);
        std::vector<uint8_t> pixels = frameBytes(kW, kH, bits / 8, 5);
        {
            CwmvFile movie("movie.wmv", kW, kH, 25);
            EXPECT_EQ(movie.AppendNewFrame(kW, kH, pixels.data(), bits), S_OK) << bits;
        }
        ASSERT_TRUE(own.format) << bits;
        EXPECT_EQ(own.format->subtype, bits == 32 ? MEDIASUBTYPE_RGB32 : MEDIASUBTYPE_RGB555);
        EXPECT_EQ(own.format->avgTimePerFrame, 400000);
        ASSERT_EQ(own.frames.size(), 1u);
        EXPECT_EQ(own.frames[0].sampleTime, 400000u);
        EXPECT_EQ(own.frames[0].bytes, pixels);
    }
}

// Bitmap frames are read through the device context; the second 24-bit frame is at 66 ms, 660000
// units, with its bytes unchanged.
TEST_F(WmvFileTest, BitmapFramesAreReadThroughTheDeviceContext)
{
    Bitmap bitmap;
    bitmap.width = kW;
    bitmap.height = kH;
    bitmap.bitsPerPixel = 24;
    bitmap.bits = frameBytes(kW, kH, 3, 9);
    {
        CwmvFile movie("movie.wmv", kW, kH, 30);
        EXPECT_EQ(movie.AppendNewFrame(&bitmap), S_OK);
        EXPECT_EQ(movie.AppendNewFrame(&bitmap), S_OK);
        Bitmap smaller = bitmap;
        smaller.height = kH - 2;
        // A bitmap two rows shorter than the first frame is refused like a raw frame of another
        // size.
        EXPECT_EQ(movie.AppendNewFrame(&smaller), E_FAIL);
        EXPECT_STREQ(movie.errorText, "Frame Size Differs From First Frame");
    }
    ASSERT_EQ(fake.frames.size(), 2u);
    EXPECT_EQ(fake.frames[1].bytes, bitmap.bits);
    EXPECT_EQ(fake.frames[1].sampleTime, 660000u);

    // A failure of either bitmap read call gives one shared text and leaves nothing held.
    for (const char* call : {"GetObject", "GetDIBits"}) {
        FakeBackend failing;
        failing.fail(call);
        ScopedBackend useFailing(failing);
        CwmvFile movie("movie.wmv", kW, kH, 30);
        EXPECT_EQ(movie.AppendNewFrame(&bitmap), E_FAIL) << call;
        EXPECT_STREQ(movie.errorText, "Unable to Read Bitmap") << call;
        EXPECT_EQ(failing.liveObjects, 0) << call;
        EXPECT_EQ(failing.liveDeviceContexts, 0) << call;
    }
}

TEST_F(WmvFileTest, ReleaseRunsOnceAndErrorTextIsBounded)
{
    CwmvFile movie("movie.wmv", kW, kH, 30);
    ASSERT_EQ(append(movie), S_OK);
    // The second release does nothing: writing is ended once and the state stays released.
    movie.ReleaseMemory();
    movie.ReleaseMemory();
    EXPECT_EQ(fake.endCount, 1);
    expectReleased(movie);
    EXPECT_EQ(append(movie), E_FAIL);

    std::string longText(300, 'x');
    // The stored text is cut to 259 characters, and a null message leaves it empty.
    movie.SetErrorMessage(longText.c_str());
    EXPECT_EQ(std::string(movie.errorText), std::string(259, 'x'));
    movie.SetErrorMessage(nullptr);
    EXPECT_STREQ(movie.errorText, "");
}
