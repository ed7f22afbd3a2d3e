// Reading the XML profile text that describes the movie's one video stream.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/media/MediaTypes.h"

namespace wm {

struct ProfileSettings {
    uint32_t version = 0;
    std::string name;
    Guid majorType;
    uint32_t streamNumber = 0;
    std::string streamName;
    std::string inputName;
    uint32_t bitrate = 0;
    uint32_t bufferWindow = 0; // ms
    std::string language;
    bool vbrEnabled = false;
    uint32_t vbrQuality = 0; // 0..100
    uint64_t maxKeyFrameSpacing = 0; // 100-ns units
    uint32_t quality = 0;
    Guid subtype;
    int64_t avgTimePerFrame = 0; // 100-ns units
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    std::string compression;
};

// S_OK, or E_INVALID_PROFILE when the text is malformed, lacks the video stream or names a size the
// encoder cannot take.
HResult parseProfile(std::u16string_view text, ProfileSettings* out);

} // namespace wm
