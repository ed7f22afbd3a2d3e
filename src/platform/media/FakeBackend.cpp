/*
 * An in-memory movie runtime for tests. FakeWriter plugs into WriterBase's open, encode and finish
 * and stores the profile, input format, file name, frame bytes and begin and end counts in the
 * FakeBackend's public fields, so no file is written. check logs each named call in `calls`,
 * counts how often it was used and returns the failure set by fail once that count reaches
 * `after`. The factories and most device-context calls go through check first and then fall back
 * to Backend's defaults. liveDeviceContexts tracks device contexts created minus those deleted.
 */
#include "platform/media/FakeBackend.h"

#include <algorithm>
#include <new>

namespace wm {

namespace {

class FakeWriter : public WriterBase {
public:
    // The fake serves both as the writer's hook, which routes WriterBase's calls through check,
    // and as the place it records into.
    explicit FakeWriter(FakeBackend* fake_) : WriterBase(fake_), fake(fake_) {}

    // When reportInputType was used, the props from the base are released and replaced by props
    // that report that major type with no accepted format. The base's result code is still
    // returned.
    HResult GetInputProps(uint32_t input, InputMediaProps** props) override
    {
        HResult hr = WriterBase::GetInputProps(input, props);
        if (Succeeded(hr) && fake->inputType) {
            (*props)->Release();
            *props = new InputMediaPropsImpl(fake, *fake->inputType, std::nullopt);
        }
        return hr;
    }

protected:
    HResult open(const ProfileSettings& profile, const VideoInputFormat& input, const std::string& path) override
    {
        fake->profile = profile;
        fake->format = input;
        fake->outputFilename = path;
        ++fake->beginCount;
        return S_OK;
    }
    HResult encode(const uint8_t* frame, uint64_t sampleTime) override
    {
        // Copies exactly format->frameBytes() bytes. format is set in open, and encode is reached
        // only after BeginWriting's open succeeded.
        fake->frames.push_back({sampleTime, std::vector<uint8_t>(frame, frame + fake->format->frameBytes())});
        return S_OK;
    }
    HResult finish() override
    {
        ++fake->endCount;
        return S_OK;
    }

private:
    FakeBackend* fake;
};

} // namespace

int FakeBackend::count(const std::string& call) const
{
    return int(std::count(calls.begin(), calls.end(), call));
}

HResult FakeBackend::check(const char* call)
{
    calls.emplace_back(call);
    // used is the count before this call. With after = 0 the first use already fails. With after =
    // 2 uses 0 and 1 succeed and the third call fails, as does every one after it.
    int used = uses[call]++;
    auto it = failures.find(call);
    if (it != failures.end() && used >= it->second.after)
        return it->second.hr;
    return S_OK;
}

HResult FakeBackend::createProfileManager(ProfileManager** out)
{
    if (HResult hr = check("WMCreateProfileManager"); Failed(hr))
        return hr;
    *out = new ProfileManagerImpl(this);
    return S_OK;
}

HResult FakeBackend::createWriter(Writer** out)
{
    if (HResult hr = check("WMCreateWriter"); Failed(hr))
        return hr;
    *out = new FakeWriter(this);
    return S_OK;
}

DeviceContext FakeBackend::createCompatibleDC()
{
    // A failed check returns null without creating anything, so liveDeviceContexts stays
    // unchanged.
    if (Failed(check("CreateCompatibleDC")))
        return nullptr;
    DeviceContext dc = Backend::createCompatibleDC();
    if (dc)
        ++liveDeviceContexts;
    return dc;
}

bool FakeBackend::deleteDC(DeviceContext dc)
{
    // DeleteDC is logged but never goes through check, so fail("DeleteDC") has no effect. The
    // counter drops only when the default delete succeeds.
    calls.emplace_back("DeleteDC");
    bool deleted = Backend::deleteDC(dc);
    if (deleted)
        --liveDeviceContexts;
    return deleted;
}

int FakeBackend::getObject(BitmapHandle bitmap, int size, void* out)
{
    if (Failed(check("GetObject")))
        return 0;
    return Backend::getObject(bitmap, size, out);
}

int FakeBackend::getDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
                           BitmapInfoHeader* info, uint32_t usage)
{
    if (Failed(check("GetDIBits")))
        return 0;
    return Backend::getDIBits(dc, bitmap, start, lines, bits, info, usage);
}

} // namespace wm
