// The movie recorder's plain arithmetic: frame size ladder, frame rate and the packing of read-back pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace recording {

inline constexpr const char* kMovieTooLarge = "Movie could not be created: screen resolution is too high";
inline constexpr const char* kMovieNotCreated = "Movie could not be created";
inline constexpr const char* kImageAppendFailed = "Image Append Failed";
inline constexpr const char* kMovieAbandoned = "Movie creation abandoned";
inline constexpr const char* kImageWritingFailed = "Image Writing Failed";
inline constexpr const char* kImageTitle = "Image from TessomarOrvu";
inline constexpr const char* kCaptureAreaEmpty = "Images could not be captured: the capture area is empty";

// The smallest standard movie width (320 ... 1920) not below the capture width; none above 1920.
std::optional<int> movieWidthFor(int captureWidth);
// Likewise for heights, 240 ... 1200.
std::optional<int> movieHeightFor(int captureHeight);

// 1 / interval in double precision (the interval as typed), truncated, kept within 1 ... 1000 frames a second. An interval of 0 (or one
// that is not a number) would mean no finite rate: it gets the fastest rate.
uint32_t movieFrameRate(float intervalSeconds);

// A movie frame of frameWidth x frameHeight, 3 bytes (B, G, R) per pixel, rows bottom-up, from RGBA read-back
// pixels (width x height, rows bottom-up) placed at its lower-left corner; white where the capture does not reach.
std::vector<uint8_t> packMovieFrame(const uint8_t* rgba, int width, int height, int frameWidth, int frameHeight);

} // namespace recording
