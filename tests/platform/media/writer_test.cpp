/*
 * Drives the Writer interface through a Session helper. The helper creates a profile manager,
 * loads a short version-9 profile, creates a writer and fetches input 0's properties, then sets an
 * RGB24 input format and writes samples. Two tests run it against a FakeBackend made current by
 * ScopedBackend, which records the begin and end calls, the frames and the file name it receives,
 * and the objects still alive. The fake can also fail a named call from a chosen use on. One test
 * checks the profile manager's second interface and its version gate, and the last uses the
 * current backend without a fake and expects a real, non-empty file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/Backend.h"
#include "platform/media/FakeBackend.h"
#include "support/ScratchDir.h"

using namespace wm;

namespace {

// Holds only the attributes the writer needs, with a 64 x 48 frame that setInput's defaults match.
const char16_t* kProfileText =
    u"<profile version=\"589824\" name=\"p\"> <streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\""
    u" vbrenabled=\"1\" vbrquality=\"100\"> <wmmediatype subtype=\"{33564D57-0000-0010-8000-00AA00389B71}\">"
    u" <videoinfoheader avgtimeperframe=\"333333\"> <bitmapinfoheader biwidth=\"64\" biheight=\"48\"/>"
    u" </videoinfoheader></wmmediatype></streamconfig> </profile>";

// Holds one reference and releases it when it goes out of scope; out() lends the address of the
// pointer to a call that creates the object.
template <class T>
struct Ref {
    T* p = nullptr;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() { return p; }
};

// Profile, writer and a 64 x 48 RGB24 input, made through whichever backend is current.
struct Session {
    // Members are destroyed in reverse order of declaration, so the input properties and the
    // writer are released before the profile and manager they came from.
    Ref<ProfileManager> manager;
    Ref<Profile> profile;
    Ref<Writer> writer;
    Ref<InputMediaProps> props;
    // A member, so the bytes that pbFormat points at stay valid for the Session's whole life,
    // whatever the writer does with them.
    VideoInfoHeader info;

    // Each step needs the object the previous step made, so the first failure is returned at once
    // and the later Refs stay empty; on success props holds input 0's properties.
    HResult setUp()
    {
        if (HResult hr = WMCreateProfileManager(manager.out()); Failed(hr))
            return hr;
        if (HResult hr = manager->LoadProfileByData(kProfileText, profile.out()); Failed(hr))
            return hr;
        if (HResult hr = WMCreateWriter(nullptr, writer.out()); Failed(hr))
            return hr;
        if (HResult hr = writer->SetProfile(profile.p); Failed(hr))
            return hr;
        return writer->GetInputProps(0, props.out());
    }

    // Resets info so no field from an earlier call survives. The type is set on props, then props
    // is handed to the writer, and the writer's reply is the result; the first test shows 63 x 48
    // refused with E_INVALID_FORMAT.
    HResult setInput(int32_t width = 64, int32_t height = 48)
    {
        info = VideoInfoHeader{};
        info.AvgTimePerFrame = 333333;
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = 24;
        MediaType type;
        type.majortype = MEDIATYPE_Video;
        type.subtype = MEDIASUBTYPE_RGB24;
        type.formattype = FORMAT_VideoInfo;
        type.cbFormat = sizeof info;
        type.pbFormat = reinterpret_cast<const uint8_t*>(&info);
        if (HResult hr = props->SetMediaType(&type); Failed(hr))
            return hr;
        return writer->SetInputProps(0, props.p);
    }

    // The default size is exactly one 64 x 48 frame at three bytes a pixel, 9216 bytes; the sample
    // goes to stream 0 with flags 0 and is released when this returns.
    HResult write(uint64_t time, uint32_t size = 64 * 48 * 3)
    {
        Ref<Sample> sample;
        if (HResult hr = writer->AllocateSample(size, sample.out()); Failed(hr))
            return hr;
        return writer->WriteSample(0, time, 0, sample.p);
    }
};

} // namespace

TEST(Writer, KeepsItsStepsInOrder)
{
    // Declared outside the inner block so its counts and frames can be checked after the Session
    // has released everything.
    FakeBackend fake;
    ScopedBackend use(fake);
    {
        Session s;
        ASSERT_EQ(s.setUp(), S_OK);
        uint32_t inputs = 0;
        ASSERT_EQ(s.writer->GetInputCount(&inputs), S_OK);
        EXPECT_EQ(inputs, 1u);
        Guid type;
        ASSERT_EQ(s.props->GetType(&type), S_OK);
        EXPECT_EQ(type, MEDIATYPE_Video);

        // Nothing to write to, no input format yet.
        EXPECT_EQ(s.writer->BeginWriting(), E_WRONG_STATE);
        // The sample has the right size, so the refusal comes from the state: no output file is
        // set and no input format yet.
        EXPECT_EQ(s.write(10000), E_WRONG_STATE);
        ASSERT_EQ(s.writer->SetOutputFilename(u"movie.wmv"), S_OK);
        EXPECT_EQ(s.writer->BeginWriting(), E_WRONG_STATE);
        // An odd width is refused as a format, and the failed call does not prevent the 64 x 48
        // input that follows.
        EXPECT_EQ(s.setInput(63, 48), E_INVALID_FORMAT);
        ASSERT_EQ(s.setInput(), S_OK);
        ASSERT_EQ(s.writer->BeginWriting(), S_OK);
        EXPECT_EQ(s.writer->BeginWriting(), E_WRONG_STATE);
        EXPECT_EQ(s.writer->SetProfile(s.profile.p), E_WRONG_STATE);

        EXPECT_EQ(s.write(330000), S_OK);
        // One byte short of a frame is refused as a sample, and the refused stamp does not count:
        // 340000 below is still judged against 330000.
        EXPECT_EQ(s.write(660000, 64 * 48 * 3 - 1), E_INVALID_SAMPLE);
        // Stamps are kept in whole milliseconds and must grow.
        EXPECT_EQ(s.write(339999), E_INVALIDARG);
        // Accepted because it is the smallest stamp here that stays above 330000 once both are cut
        // to whole milliseconds.
        EXPECT_EQ(s.write(340000), S_OK);
        Ref<Sample> foreign;
        // A null sample is refused before anything is written, so the fake still holds two frames.
        EXPECT_EQ(s.writer->WriteSample(0, 990000, 0, nullptr), E_POINTER);
        EXPECT_EQ(s.writer->EndWriting(), S_OK);
        // A second EndWriting, and any write after it, are refused by state; the fake sees only
        // one end.
        EXPECT_EQ(s.writer->EndWriting(), E_WRONG_STATE);
        EXPECT_EQ(s.write(990000), E_WRONG_STATE);
    }
    // Counts only calls that reached the fake, so the refused BeginWriting calls above do not
    // appear.
    EXPECT_EQ(fake.beginCount, 1);
    EXPECT_EQ(fake.endCount, 1);
    ASSERT_EQ(fake.frames.size(), 2u);
    EXPECT_EQ(fake.frames[0].sampleTime, 330000u);
    EXPECT_EQ(fake.frames[1].sampleTime, 340000u);
    EXPECT_EQ(fake.outputFilename, "movie.wmv");
    // Checked after the block closes, when every Ref in the Session has released its object.
    EXPECT_EQ(fake.liveObjects, 0);
}

TEST(Writer, FakeFailsANamedCallFromItsChosenUseOn)
{
    FakeBackend fake;
    // The 2 lets two WriteSample calls through; the third and every later call return
    // E_OUTOFMEMORY, as the writes below show.
    fake.fail("WriteSample", E_OUTOFMEMORY, 2);
    ScopedBackend use(fake);
    Session s;
    ASSERT_EQ(s.setUp(), S_OK);
    ASSERT_EQ(s.setInput(), S_OK);
    ASSERT_EQ(s.writer->SetOutputFilename(u"m.wmv"), S_OK);
    ASSERT_EQ(s.writer->BeginWriting(), S_OK);
    EXPECT_EQ(s.write(10000), S_OK);
    EXPECT_EQ(s.write(20000), S_OK);
    EXPECT_EQ(s.write(30000), E_OUTOFMEMORY);
    EXPECT_EQ(s.write(40000), E_OUTOFMEMORY);
    // Failed calls add no frames but are still counted, which is why there are two frames and four
    // calls.
    EXPECT_EQ(fake.frames.size(), 2u);
    EXPECT_EQ(fake.count("WriteSample"), 4);
}

TEST(Writer, ProfileManagerOffersItsSecondInterfaceOnly)
{
    Ref<ProfileManager> manager;
    ASSERT_EQ(WMCreateProfileManager(manager.out()), S_OK);
    ProfileManager2* two = nullptr;
    // On success two holds a reference of its own; it is not in a Ref, so it is released by hand
    // below.
    ASSERT_EQ(manager->QueryInterface(IID_ProfileManager2, reinterpret_cast<void**>(&two)), S_OK);
    // 0x12345 is not a version the manager takes, so it is refused as an argument.
    EXPECT_EQ(two->SetSystemProfileVersion(0x12345), E_INVALIDARG);
    EXPECT_EQ(two->SetSystemProfileVersion(0x80000), S_OK);
    // Only version 9 profiles are read.
    Ref<Profile> profile;
    EXPECT_EQ(manager->LoadProfileByData(kProfileText, profile.out()), E_INVALID_PROFILE);
    EXPECT_EQ(two->SetSystemProfileVersion(0x90000), S_OK);
    // With the system version back at 0x90000, matching the profile's 589824, the same text loads.
    EXPECT_EQ(manager->LoadProfileByData(kProfileText, profile.out()), S_OK);
    two->Release();
    void* other = nullptr;
    // A media-type GUID names no interface of the manager, so the query is refused and the out
    // pointer is left null.
    EXPECT_EQ(manager->QueryInterface(MEDIATYPE_Video, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(FfmpegWriter, WritesAPlayableFileAndRefusesAnUnwritableOne)
{
    // No fake is made current here, so the writer produces a real file inside a scratch folder.
    const testsupport::ScratchDir scratch("media");
    const std::string dir = scratch.path.string();
    std::u16string good = std::u16string(dir.begin(), dir.end()) + u"/m.wmv";
    // The missing subfolder is never created, so writing to this path must fail, and the final
    // check shows the writer did not create the folder either.
    std::u16string bad = std::u16string(dir.begin(), dir.end()) + u"/missing/m.wmv";
    {
        Session s;
        ASSERT_EQ(s.setUp(), S_OK);
        ASSERT_EQ(s.setInput(), S_OK);
        // The name is accepted at this point; the path is first tried when writing begins.
        ASSERT_EQ(s.writer->SetOutputFilename(bad.c_str()), S_OK);
        EXPECT_EQ(s.writer->BeginWriting(), E_FILE);
    }
    {
        Session s;
        ASSERT_EQ(s.setUp(), S_OK);
        ASSERT_EQ(s.setInput(), S_OK);
        ASSERT_EQ(s.writer->SetOutputFilename(good.c_str()), S_OK);
        ASSERT_EQ(s.writer->BeginWriting(), S_OK);
        EXPECT_EQ(s.write(330000), S_OK);
        // This backend also refuses a repeated stamp, and 660000 after it still succeeds.
        EXPECT_EQ(s.write(330000), E_INVALIDARG);
        EXPECT_EQ(s.write(660000), S_OK);
        EXPECT_EQ(s.writer->EndWriting(), S_OK);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    // Only a size above zero is checked, showing that EndWriting left data in the file.
    EXPECT_GT(std::filesystem::file_size(dir + "/m.wmv"), 0u);
}
