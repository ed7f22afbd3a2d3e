// The layer's objects shared by every backend; the writer leaves opening, encoding and finishing to its backend.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/media/WindowsMedia.h"

namespace wm {

// Asked before every named call; a failure code makes the call fail without effect. Also counts live objects.
class CallHook {
public:
    // Virtual so that a hook implementation is destroyed properly through a CallHook pointer.
    virtual ~CallHook() = default;
    virtual HResult check(const char* call) = 0;
    // No-ops by default, so a hook that only fails calls need implement check alone.
    virtual void objectCreated() {}
    virtual void objectDestroyed() {}
};

// Adds the hook to RefCounted: creation is counted in the constructor and destruction in the
// destructor, which runs when the last Release deletes, so a hook's live count returns to its
// start once every object is released.
template <class Interface>
class Hooked : public RefCounted<Interface> {
protected:
    explicit Hooked(CallHook* hook_) : hook(hook_)
    {
        if (hook)
            hook->objectCreated();
    }
    ~Hooked() override
    {
        if (hook)
            hook->objectDestroyed();
    }
    // With no hook every call passes.
    HResult check(const char* call) { return hook ? hook->check(call) : S_OK; }
    CallHook* hook;
};

class ProfileManagerImpl : public Hooked<ProfileManager2> {
public:
    explicit ProfileManagerImpl(CallHook* hook) : Hooked(hook) {}
    HResult QueryInterface(const Guid& iid, void** out) override;
    HResult LoadProfileByData(const char16_t* profileText, Profile** out) override;
    HResult SetSystemProfileVersion(uint32_t version) override;

private:
    uint32_t systemVersion = 0x90000;
};

class ProfileImpl : public Hooked<Profile> {
public:
    ProfileImpl(CallHook* hook, ProfileSettings settings_) : Hooked(hook), values(std::move(settings_)) {}
    const ProfileSettings& settings() const override { return values; }

private:
    ProfileSettings values;
};

class InputMediaPropsImpl : public Hooked<InputMediaProps> {
public:
    InputMediaPropsImpl(CallHook* hook, Guid majorType_, std::optional<VideoInputFormat> format_)
        : Hooked(hook), majorType(majorType_), accepted(format_)
    {
    }
    HResult GetType(Guid* out) override;
    HResult SetMediaType(const MediaType* type) override;
    // The pointer refers into this object, so it is valid only while the object lives; null means
    // no format was accepted.
    const VideoInputFormat* format() const override { return accepted ? &*accepted : nullptr; }

private:
    Guid majorType;
    std::optional<VideoInputFormat> accepted;
};

class SampleImpl : public Hooked<Sample> {
public:
    SampleImpl(CallHook* hook, std::vector<uint8_t> bytes_) : Hooked(hook), bytes(std::move(bytes_)) {}
    HResult GetBufferAndLength(uint8_t** buffer, uint32_t* length) override;
    // Gives code that holds a SampleImpl a read-only view of the bytes without going through
    // GetBufferAndLength.
    const std::vector<uint8_t>& data() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

class WriterBase : public Hooked<Writer> {
public:
    HResult SetProfile(Profile* profile) override;
    HResult GetInputCount(uint32_t* count) override;
    HResult GetInputProps(uint32_t input, InputMediaProps** props) override;
    HResult SetInputProps(uint32_t input, InputMediaProps* props) override;
    HResult SetOutputFilename(const char16_t* filename) override;
    HResult BeginWriting() override;
    HResult AllocateSample(uint32_t size, Sample** sample) override;
    HResult WriteSample(uint32_t input, uint64_t sampleTime, uint32_t flags, Sample* sample) override;
    HResult EndWriting() override;

protected:
    explicit WriterBase(CallHook* hook) : Hooked(hook) {}
    // Called once BeginWriting has checked that profile, input format and file name are in place.
    virtual HResult open(const ProfileSettings& profile, const VideoInputFormat& input, const std::string& path) = 0;
    // One frame of input.frameBytes() bytes, bottom row first; time in 100-ns units, growing.
    virtual HResult encode(const uint8_t* frame, uint64_t sampleTime) = 0;
    virtual HResult finish() = 0;

    // Protected so that a backend can see which phase the writer is in.
    enum class State { Idle, Writing, Ended };
    State state = State::Idle;

private:
    // These three are the profile, input format and file name that BeginWriting must find in place
    // before it calls open.
    std::optional<ProfileSettings> profile;
    std::optional<VideoInputFormat> input;
    std::string path;
    // Empty until a sample time has been recorded.
    std::optional<uint64_t> lastTimeMs;
};

} // namespace wm
