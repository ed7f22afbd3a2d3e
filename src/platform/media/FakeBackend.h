// A movie runtime for tests: keeps what it is given in memory, logs every named call, and fails the calls it is told to.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Backend.h"
#include "platform/media/Objects.h"

namespace wm {

class FakeBackend : public Backend, public CallHook {
public:
    struct Frame {
        uint64_t sampleTime = 0; // 100-ns units
        std::vector<uint8_t> bytes;
    };

    // Calls named by the layer's call names ("WMCreateWriter", "SetMediaType", "WriteSample", "CreateCompatibleDC",
    // ...); the call fails with hr from its (after + 1)-th use on.
    void fail(const std::string& call, HResult hr = E_FAIL, int after = 0) { failures[call] = {hr, after}; }
    // The major type the writer's input reports, for a profile whose input takes no video.
    void reportInputType(const Guid& type) { inputType = type; }

    std::vector<std::string> calls;
    int liveObjects = 0;
    int liveDeviceContexts = 0;
    std::optional<ProfileSettings> profile;
    std::optional<VideoInputFormat> format;
    std::string outputFilename;
    int beginCount = 0;
    int endCount = 0;
    std::vector<Frame> frames;

    int count(const std::string& call) const;

    HResult createProfileManager(ProfileManager** out) override;
    HResult createWriter(Writer** out) override;
    DeviceContext createCompatibleDC() override;
    bool deleteDC(DeviceContext dc) override;
    int getObject(BitmapHandle bitmap, int size, void* out) override;
    int getDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
                  BitmapInfoHeader* info, uint32_t usage) override;

    HResult check(const char* call) override;
    void objectCreated() override { ++liveObjects; }
    void objectDestroyed() override { --liveObjects; }

    std::optional<Guid> inputType;

private:
    struct Failure {
        HResult hr;
        int after;
    };
    std::map<std::string, Failure> failures;
    std::map<std::string, int> uses;
};

} // namespace wm
