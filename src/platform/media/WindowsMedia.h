// Reference-counted profile manager, profile, writer, input properties and sample of the movie layer.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/media/MediaTypes.h"
#include "platform/media/Profile.h"

namespace wm {

class Unknown {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~Unknown() = default;
};

// One reference held by the creator; the last Release deletes.
template <class Interface>
class RefCounted : public Interface {
public:
    uint32_t AddRef() override { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override
    {
        uint32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<uint32_t> count{1};
};

class Profile : public Unknown {
public:
    virtual const ProfileSettings& settings() const = 0;
};

class ProfileManager : public Unknown {
public:
    // IID_ProfileManager2 gives a ProfileManager2 with one more reference.
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
    virtual HResult LoadProfileByData(const char16_t* profileText, Profile** out) = 0;
};

class ProfileManager2 : public ProfileManager {
public:
    virtual HResult SetSystemProfileVersion(uint32_t version) = 0;
};

class InputMediaProps : public Unknown {
public:
    virtual HResult GetType(Guid* majorType) = 0;
    // Copies the type and its format block; the writer takes it with SetInputProps.
    virtual HResult SetMediaType(const MediaType* type) = 0;
    // The accepted format, when one was set.
    virtual const VideoInputFormat* format() const = 0;
};

class Sample : public Unknown {
public:
    virtual HResult GetBufferAndLength(uint8_t** buffer, uint32_t* length) = 0;
};

class Writer : public Unknown {
public:
    virtual HResult SetProfile(Profile* profile) = 0;
    virtual HResult GetInputCount(uint32_t* count) = 0;
    virtual HResult GetInputProps(uint32_t input, InputMediaProps** props) = 0;
    virtual HResult SetInputProps(uint32_t input, InputMediaProps* props) = 0;
    virtual HResult SetOutputFilename(const char16_t* filename) = 0;
    virtual HResult BeginWriting() = 0;
    virtual HResult AllocateSample(uint32_t size, Sample** sample) = 0;
    // sampleTime in 100-ns units; times must grow from sample to sample.
    virtual HResult WriteSample(uint32_t input, uint64_t sampleTime, uint32_t flags, Sample* sample) = 0;
    virtual HResult EndWriting() = 0;
};

// The current backend's objects.
HResult WMCreateProfileManager(ProfileManager** out);
HResult WMCreateWriter(void* reserved, Writer** out);

// Per-thread use count, kept so that unbalanced use shows in tests.
void CoInitialize();
void CoUninitialize();
int comUseCount();

// UTF-8 to UTF-16 into out (capacity units, terminator included); the units written or 0 when the text
// is not valid UTF-8 or does not fit.
int toWide(const char* text, char16_t* out, int capacity);
std::string toNarrow(const std::u16string& text);

} // namespace wm
