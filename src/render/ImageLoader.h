// Truevision TGA files: decoded into memory, turned into GL textures, and written uncompressed.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct tImageTGA {
    int32_t channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    int32_t width = 0;
    int32_t height = 0;
    std::vector<unsigned char> pixels;  // rows in file order, channels red, green, blue (, alpha)
};

class ImageLoader {
public:
    // Files are outside input: nothing larger is read or allocated.
    static constexpr std::size_t kMaxPixels = std::size_t(4096) * 4096;
    static constexpr std::size_t kMaxFileBytes = std::size_t(128) << 20;

    // No image (null) when the file cannot be read, is malformed, truncated, too large, colour-mapped or of a
    // depth or type that is not supported.
    static std::unique_ptr<tImageTGA> LoadTGA(const char* fileName);
    static std::unique_ptr<tImageTGA> decodeTGA(const unsigned char* data, std::size_t size);

    // GL texture name, left bound to GL_TEXTURE_2D; 0 (and no texture made) when no image could be loaded.
    static GLuint createTGA(const char* fileName, bool mipmap);
    static GLuint createTexture(const tImageTGA& image, bool mipmap);

    // 1 written, 0 when the file could not be created or written or the arguments describe no image.
    // The caller's pixels (red, green, blue order) are left as they are.
    static int32_t tgaSave(const char* fileName, int16_t width, int16_t height, uint8_t depth,
                           const unsigned char* data);
};
