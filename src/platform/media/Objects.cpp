/*
 * Implements the profile manager, input props, sample and WriterBase objects of the movie layer.
 * Each public method first passes its call name to check, so a test backend can fail it before
 * arguments are examined, and then checks pointers and state. WriterBase moves from Idle through
 * Writing to Ended. SetProfile, SetInputProps and SetOutputFilename work only while Idle.
 * BeginWriting needs all three and hands them to the subclass's open, WriteSample hands each frame
 * to encode, and EndWriting calls finish.
 */
#include "platform/media/Objects.h"

#include <new>

namespace wm {

HResult ProfileManagerImpl::QueryInterface(const Guid& iid, void** out)
{
    if (HResult hr = check("QueryInterface"); Failed(hr))
        return hr;
    if (!out)
        return E_POINTER;
    if (iid != IID_ProfileManager2) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The caller receives a counted reference. For any other iid, out is set to null.
    AddRef();
    *out = static_cast<ProfileManager2*>(this);
    return S_OK;
}

HResult ProfileManagerImpl::LoadProfileByData(const char16_t* profileText, Profile** out)
{
    if (HResult hr = check("LoadProfileByData"); Failed(hr))
        return hr;
    if (!profileText || !out)
        return E_POINTER;
    *out = nullptr;
    // Only the Windows Media 9 profile format is read.
    if (systemVersion != 0x90000)
        return E_INVALID_PROFILE;
    ProfileSettings settings;
    if (HResult hr = parseProfile(profileText, &settings); Failed(hr))
        return hr;
    *out = new (std::nothrow) ProfileImpl(hook, std::move(settings));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HResult ProfileManagerImpl::SetSystemProfileVersion(uint32_t version)
{
    if (HResult hr = check("SetSystemProfileVersion"); Failed(hr))
        return hr;
    // Any other version is refused and the previous one is kept.
    if (version != 0x70001 && version != 0x80000 && version != 0x90000)
        return E_INVALIDARG;
    systemVersion = version;
    return S_OK;
}

HResult InputMediaPropsImpl::GetType(Guid* out)
{
    if (HResult hr = check("GetType"); Failed(hr))
        return hr;
    if (!out)
        return E_POINTER;
    *out = majorType;
    return S_OK;
}

HResult InputMediaPropsImpl::SetMediaType(const MediaType* type)
{
    if (HResult hr = check("SetMediaType"); Failed(hr))
        return hr;
    if (!type)
        return E_POINTER;
    VideoInputFormat format;
    // The major type is compared before the format is read, so props that report a non-video type
    // refuse every media type. On any failure, accepted keeps its earlier value.
    if (type->majortype != majorType)
        return E_INVALID_FORMAT;
    if (HResult hr = checkVideoInput(*type, &format); Failed(hr))
        return hr;
    accepted = format;
    return S_OK;
}

HResult SampleImpl::GetBufferAndLength(uint8_t** buffer, uint32_t* length)
{
    if (HResult hr = check("GetBufferAndLength"); Failed(hr))
        return hr;
    if (!buffer || !length)
        return E_POINTER;
    *buffer = bytes.data();
    *length = uint32_t(bytes.size());
    return S_OK;
}

HResult WriterBase::SetProfile(Profile* p)
{
    if (HResult hr = check("SetProfile"); Failed(hr))
        return hr;
    if (!p)
        return E_POINTER;
    if (state != State::Idle)
        return E_WRONG_STATE;
    profile = p->settings();
    // A new profile discards the input format already set, so SetInputProps has to come after
    // SetProfile.
    input.reset();
    return S_OK;
}

HResult WriterBase::GetInputCount(uint32_t* count)
{
    if (HResult hr = check("GetInputCount"); Failed(hr))
        return hr;
    if (!count)
        return E_POINTER;
    *count = profile ? 1 : 0;
    return S_OK;
}

HResult WriterBase::GetInputProps(uint32_t index, InputMediaProps** props)
{
    if (HResult hr = check("GetInputProps"); Failed(hr))
        return hr;
    if (!props)
        return E_POINTER;
    *props = nullptr;
    if (!profile || index != 0)
        return E_INVALIDARG;
    *props = new (std::nothrow) InputMediaPropsImpl(hook, profile->majorType, input);
    return *props ? S_OK : E_OUTOFMEMORY;
}

HResult WriterBase::SetInputProps(uint32_t index, InputMediaProps* props)
{
    if (HResult hr = check("SetInputProps"); Failed(hr))
        return hr;
    if (!props)
        return E_POINTER;
    if (!profile || index != 0)
        return E_INVALIDARG;
    if (state != State::Idle)
        return E_WRONG_STATE;
    // Props whose SetMediaType never succeeded carry no format and are refused.
    if (!props->format())
        return E_INVALID_FORMAT;
    input = *props->format();
    return S_OK;
}

HResult WriterBase::SetOutputFilename(const char16_t* filename)
{
    if (HResult hr = check("SetOutputFilename"); Failed(hr))
        return hr;
    if (!filename)
        return E_POINTER;
    if (state != State::Idle)
        return E_WRONG_STATE;
    // A name that converts to an empty string, an empty filename among them, is refused.
    std::string narrow = toNarrow(filename);
    if (narrow.empty())
        return E_INVALIDARG;
    path = std::move(narrow);
    return S_OK;
}

HResult WriterBase::BeginWriting()
{
    if (HResult hr = check("BeginWriting"); Failed(hr))
        return hr;
    if (state != State::Idle || !profile || !input || path.empty())
        return E_WRONG_STATE;
    // When open fails, state stays Idle, so BeginWriting can be called again.
    if (HResult hr = open(*profile, *input, path); Failed(hr))
        return hr;
    state = State::Writing;
    // Clearing the last time lets the first sample of a new movie carry any time.
    lastTimeMs.reset();
    return S_OK;
}

HResult WriterBase::AllocateSample(uint32_t size, Sample** sample)
{
    if (HResult hr = check("AllocateSample"); Failed(hr))
        return hr;
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    // resize inside try turns an oversized request into E_OUTOFMEMORY instead of an exception.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *sample = new (std::nothrow) SampleImpl(hook, std::move(bytes));
    return *sample ? S_OK : E_OUTOFMEMORY;
}

HResult WriterBase::WriteSample(uint32_t index, uint64_t sampleTime, uint32_t /*flags*/, Sample* sample)
{
    if (HResult hr = check("WriteSample"); Failed(hr))
        return hr;
    if (!sample)
        return E_POINTER;
    if (state != State::Writing)
        return E_WRONG_STATE;
    if (index != 0)
        return E_INVALIDARG;
    // Only samples of this layer are taken; read them without going through the hook again.
    const auto* own = dynamic_cast<const SampleImpl*>(sample);
    if (!own)
        return E_INVALIDARG;
    // The sample must be exactly one frame: 640×480 RGB24 needs 640 × 480 × 3 = 921600 bytes.
    if (own->data().size() != input->frameBytes())
        return E_INVALID_SAMPLE;
    // The container keeps whole milliseconds: two samples in one millisecond cannot both be stamped.
    uint64_t ms = sampleTime / 10000;
    if (lastTimeMs && ms <= *lastTimeMs)
        return E_INVALIDARG;
    if (HResult hr = encode(own->data().data(), sampleTime); Failed(hr))
        return hr;
    // The time is recorded only after a successful encode, so a failed sample does not block a
    // retry at the same time.
    lastTimeMs = ms;
    return S_OK;
}

HResult WriterBase::EndWriting()
{
    if (HResult hr = check("EndWriting"); Failed(hr))
        return hr;
    if (state != State::Writing)
        return E_WRONG_STATE;
    // State becomes Ended before finish runs, so even a failed finish allows no second EndWriting
    // and no new BeginWriting. FfmpegWriter's destructor then sees no Writing state and does not
    // finish again.
    state = State::Ended;
    return finish();
}

} // namespace wm
