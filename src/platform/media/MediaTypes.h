// Result codes, identifiers and format records of the Windows-Media-shaped movie layer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wm {

using HResult = int32_t;

inline constexpr HResult S_OK = 0;
inline constexpr HResult E_FAIL = int32_t(0x80004005u);
inline constexpr HResult E_POINTER = int32_t(0x80004003u);
inline constexpr HResult E_NOINTERFACE = int32_t(0x80004002u);
inline constexpr HResult E_INVALIDARG = int32_t(0x80070057u);
inline constexpr HResult E_OUTOFMEMORY = int32_t(0x8007000Eu);
inline constexpr HResult E_UNEXPECTED = int32_t(0x8000FFFFu);
// Codes of this layer's own runtime.
inline constexpr HResult E_INVALID_PROFILE = int32_t(0x8004A001u);
inline constexpr HResult E_INVALID_FORMAT = int32_t(0x8004A002u);
inline constexpr HResult E_WRONG_STATE = int32_t(0x8004A003u);
inline constexpr HResult E_INVALID_SAMPLE = int32_t(0x8004A004u);
inline constexpr HResult E_FILE = int32_t(0x8004A005u);
inline constexpr HResult E_ENCODER = int32_t(0x8004A006u);

constexpr bool Succeeded(HResult hr) { return hr >= 0; }
constexpr bool Failed(HResult hr) { return hr < 0; }

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const Guid&) const = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits in either case.
std::optional<Guid> parseGuid(std::string_view text);
std::string toString(const Guid& g);

// Four-character-code subtype: the code in data1, then the fixed tail.
constexpr Guid fourccGuid(char a, char b, char c, char d)
{
    return {uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24,
            0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

inline constexpr Guid GUID_NULL{};
inline constexpr Guid MEDIATYPE_Video = fourccGuid('v', 'i', 'd', 's');
inline constexpr Guid MEDIASUBTYPE_WMV3 = fourccGuid('W', 'M', 'V', '3');
inline constexpr Guid MEDIASUBTYPE_WMV2 = fourccGuid('W', 'M', 'V', '2');
// Uncompressed inputs, bottom-up rows: B, G, R, X / B, G, R / 5-5-5 little-endian / 8-bit palette index.
inline constexpr Guid MEDIASUBTYPE_RGB32 = fourccGuid('R', 'G', 'B', 'A');
inline constexpr Guid MEDIASUBTYPE_RGB24 = fourccGuid('R', 'G', 'B', '3');
inline constexpr Guid MEDIASUBTYPE_RGB555 = fourccGuid('R', 'G', 'B', '5');
inline constexpr Guid MEDIASUBTYPE_RGB8 = fourccGuid('R', 'G', 'B', '8');
inline constexpr Guid FORMAT_VideoInfo = fourccGuid('V', 'I', 'H', '1');
inline constexpr Guid IID_ProfileManager2 = fourccGuid('P', 'M', 'G', '2');

inline constexpr uint32_t BI_RGB = 0;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct BitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct VideoInfoHeader {
    Rect rcSource;
    Rect rcTarget;
    uint32_t dwBitRate = 0;
    uint32_t dwBitErrorRate = 0;
    int64_t AvgTimePerFrame = 0; // 100-ns units
    BitmapInfoHeader bmiHeader;
};
static_assert(sizeof(VideoInfoHeader) == 88);

struct MediaType {
    Guid majortype;
    Guid subtype;
    bool bFixedSizeSamples = false;
    bool bTemporalCompression = false;
    uint32_t lSampleSize = 0;
    Guid formattype;
    void* pUnk = nullptr;
    uint32_t cbFormat = 0;
    const uint8_t* pbFormat = nullptr;
};

// An uncompressed video input as the writer accepts it.
struct VideoInputFormat {
    Guid subtype;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int64_t avgTimePerFrame = 0;
    uint32_t frameBytes() const { return uint32_t(width) * uint32_t(height) * uint32_t(bytesPerPixel); }
};

// Largest frame either side the runtime takes.
inline constexpr int32_t kMaxFrameSide = 4096;

// The encoder needs a positive size with an even width, within the runtime's limit.
bool encodableSize(int32_t width, int32_t height);

// Checks a media type offered for the video input; E_INVALID_FORMAT for anything it cannot take.
HResult checkVideoInput(const MediaType& type, VideoInputFormat* out);

} // namespace wm
