// Writes captured frames as 8-bit RGB PNG files with libpng.
#pragma once
#include <cstdint>

// pixels: width x height RGBA, bottom row first; written upright without alpha. 0 on success, 1 on failure,
// and then no file is left behind. title null: no text chunk.
int writeImage4ByteFlip(const char* name, int32_t width, int32_t height, const uint8_t* pixels, const char* title);
// pixels: width x height RGB, top row first.
int writeImageRGB(const char* name, int32_t width, int32_t height, const uint8_t* pixels, const char* title);
// One RGB pixel from val to ptr.
void setRGB(uint8_t* ptr, const uint8_t* val);
