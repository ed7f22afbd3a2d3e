// TGA reading (uncompressed and run-length encoded true colour, uncompressed grey) with every size checked.
#include "render/ImageLoader.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// The fixed header: id length at byte 0, colour-map type at 1, image type at 2, colour-map length
// at 5 and 6, map entry bits at 7, width at 12 and 13, height at 14 and 15, and bits per pixel at
// 16. The image id follows it.
constexpr std::size_t kHeaderBytes = 18;

// TGA image types.
constexpr unsigned kTrueColour = 2;
constexpr unsigned kGrey = 3;
// Run-length images are decoded only at 24 or 32 bits; decodeTGA refuses the others.
constexpr unsigned kTrueColourRle = 10;

// Little-endian: the bytes 0x34, 0x12 give 0x1234. Both bytes must lie inside the buffer, which
// the callers ensure.
unsigned read16(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// Stores one file pixel (blue, green, red (, alpha)) as red, green, blue (, alpha).
void storeSwapped(const unsigned char* src, unsigned char* dst, std::size_t channels)
{
    // The file stores blue first, so byte 2 becomes channel 0; alpha keeps its place.
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
    if (channels == 4)
        dst[3] = src[3];
}

// Fills out with exactly pixelCount pixels from data[pos, size), and is false when the data ends
// early or a packet runs past the last pixel. Each packet starts with a header byte whose low
// seven bits plus one give a count from 1 to 128. With the high bit clear, count raw pixels
// follow. With it set, one pixel follows and is repeated count times, so 0x83 gives four copies of
// the next pixel. Only 24 and 32 bit images get here, so channels is also the file's bytes per
// pixel.
bool decodeRle(const unsigned char* data, std::size_t size, std::size_t pos, std::size_t pixelCount,
               std::size_t channels, unsigned char* out)
{
    std::size_t done = 0;
    while (done < pixelCount) {
        if (pos >= size)
            return false;
        unsigned header = data[pos++];
        std::size_t count = (header & 0x7f) + 1;
        // done < pixelCount holds inside the loop, so the subtraction cannot wrap.
        if (count > pixelCount - done)
            return false;  // a packet past the last pixel means the file is not what it claims
        if (header < 128) {
            // Comparing against size - pos, not pos + count * channels, avoids overflow; pos <=
            // size holds here.
            if (count * channels > size - pos)
                return false;
            for (std::size_t i = 0; i < count; ++i, pos += channels, ++done)
                storeSwapped(data + pos, out + done * channels, channels);
        } else {
            if (channels > size - pos)
                return false;
            for (std::size_t i = 0; i < count; ++i, ++done)
                storeSwapped(data + pos, out + done * channels, channels);
            // A run packet reads its single pixel once, whatever its count.
            pos += channels;
        }
    }
    return true;
}

}  // namespace

// Checks the header, skips the image id and any colour map, and refuses data too short to hold the
// pixels before allocating anything. It then decodes into red, green, blue (, alpha) order. The
// descriptor byte 17 is never read, so rows stay in the order the file stores them.
std::unique_ptr<tImageTGA> ImageLoader::decodeTGA(const unsigned char* data, std::size_t size)
{
    if (!data || size < kHeaderBytes)
        return nullptr;
    const std::size_t idLength = data[0];
    const unsigned colourMapType = data[1];
    const unsigned imageType = data[2];
    const std::size_t width = read16(data + 12);
    const std::size_t height = read16(data + 14);
    const unsigned bits = data[16];

    // Colour-mapped images (1, 9) and the types we do not decode are no image rather than misread pixels.
    if (imageType != kTrueColour && imageType != kGrey && imageType != kTrueColourRle)
        return nullptr;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    if (imageType == kTrueColourRle && bits < 24)
        return nullptr;
    // Width and height are each at most 65535, so their product cannot overflow size_t before it
    // is compared with kMaxPixels.
    if (width == 0 || height == 0 || width * height > kMaxPixels)
        return nullptr;

    std::size_t pos = kHeaderBytes + idLength;
    if (colourMapType == 1) {
        // A colour map may come with a true-colour image; it is not used, only skipped.
        std::size_t entries = read16(data + 5);
        // Entry bits are rounded up to whole bytes: 24 bits give 3 and 15 bits give 2. At most
        // 65535 entries of 32 bytes keep the sum small.
        std::size_t entryBytes = (std::size_t(data[7]) + 7) / 8;
        pos += entries * entryBytes;
    }
    // From here on, size - pos cannot wrap.
    if (pos > size)
        return nullptr;

    const std::size_t pixelCount = width * height;
    // 8 bits give one grey channel, 16 bits are widened to 3 channels, and 24 and 32 bits keep 3
    // and 4.
    const std::size_t channels = bits == 8 ? 1 : bits == 16 ? 3 : bits / 8;
    const std::size_t fileBytesPerPixel = bits / 8;
    // Nothing is allocated for data the file cannot hold: the shortest run-length encoding spends one header
    // and one pixel on every 128 pixels.
    const std::size_t leastData = imageType == kTrueColourRle ? (pixelCount + 127) / 128 * (1 + channels)
                                                              : pixelCount * fileBytesPerPixel;
    // This is only a lower bound for run-length data; decodeRle still rejects a stream that ends
    // early.
    if (leastData > size - pos)
        return nullptr;

    auto image = std::make_unique<tImageTGA>();
    image->pixels.resize(pixelCount * channels);
    unsigned char* out = image->pixels.data();

    if (imageType == kTrueColourRle) {
        if (!decodeRle(data, size, pos, pixelCount, channels, out))
            return nullptr;
    } else {
        const unsigned char* src = data + pos;
        if (bits == 8) {
            std::copy(src, src + pixelCount, out);
        } else if (bits == 16) {
            // Bits 10 to 14 are red, 5 to 9 green and 0 to 4 blue, each moved to the top of a
            // byte; bit 15 is dropped. 0x7FFF gives 0xF8, 0xF8, 0xF8.
            for (std::size_t i = 0; i < pixelCount; ++i, src += 2, out += 3) {
                unsigned v = read16(src);
                out[0] = (unsigned char)((v >> 7) & 0xF8);
                out[1] = (unsigned char)((v >> 2) & 0xF8);
                out[2] = (unsigned char)((v & 0x1F) << 3);
            }
        } else {
            // At 24 and 32 bits, file bytes per pixel equal channels, so both pointers advance
            // together.
            for (std::size_t i = 0; i < pixelCount; ++i, src += channels, out += channels)
                storeSwapped(src, out, channels);
        }
    }
    image->channels = int32_t(channels);
    image->width = int32_t(width);
    image->height = int32_t(height);
    return image;
}

// Reads the whole file into memory and hands it to decodeTGA. It is null for a null name, a file
// that will not open, a length outside 18 to kMaxFileBytes, or a short read.
std::unique_ptr<tImageTGA> ImageLoader::LoadTGA(const char* fileName)
{
    if (!fileName)
        return nullptr;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return nullptr;
    file.seekg(0, std::ios::end);
    // A failed tellg gives -1, which the next check rejects like a too-short file.
    std::streamoff length = file.tellg();
    if (length < std::streamoff(kHeaderBytes) || length > std::streamoff(kMaxFileBytes))
        return nullptr;
    file.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length))
        return nullptr;
    return decodeTGA(bytes.data(), bytes.size());
}

// Refuses bad sizes, too few pixels or an unknown channel count before a texture name is
// generated, so 0 means nothing was created. Otherwise the new texture stays bound.
GLuint ImageLoader::createTexture(const tImageTGA& image, bool mipmap)
{
    const std::size_t needed = std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < needed ||
        (image.channels != 1 && image.channels != 3 && image.channels != 4))
        return 0;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of odd-width RGB or grey images are not 4-byte multiples.
    GLint alignment = 4;
    // Saves the current unpack alignment and sets it to 1, because a 5-pixel RGB row is 15 bytes
    // and would be read as 16 under alignment 4. The saved value is restored after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char* pixels = image.pixels.data();
    if (image.channels == 1) {
        // Grey images become a one-component texture from the red channel and never get mipmaps.
        glTexImage2D(GL_TEXTURE_2D, 0, 1, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        GLenum format = image.channels == 3 ? GL_RGB : GL_RGBA;
        if (mipmap) {
            // Builds every mipmap level from the pixels; only 3 and 4 channel images take this
            // path.
            gluBuild2DMipmaps(GL_TEXTURE_2D, image.channels, image.width, image.height, format, GL_UNSIGNED_BYTE,
                              pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                         pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture;
}

// The decoded image is freed on return; only the texture remains.
GLuint ImageLoader::createTGA(const char* fileName, bool mipmap)
{
    std::unique_ptr<tImageTGA> image = LoadTGA(fileName);
    return image ? createTexture(*image, mipmap) : 0;
}

// Writes an 18-byte uncompressed header, true colour for 24 and 32 bits and grey type otherwise,
// then the rows. data must hold width * height * depth / 8 bytes.
int32_t ImageLoader::tgaSave(const char* fileName, int16_t width, int16_t height, uint8_t depth,
                             const unsigned char* data)
{
    // depth must be a positive multiple of 8, at most 248 in a uint8_t.
    if (width <= 0 || height <= 0 || depth < 8 || depth % 8 != 0 || !data)
        return 0;
    std::FILE* file = fileName ? std::fopen(fileName, "wb") : nullptr;
    if (!file) {
        std::printf("open error\n");
        return 0;
    }
    const std::size_t bytesPerPixel = depth / 8;
    // Width and height are stored little-endian at bytes 12 to 15 and depth at 16; id length,
    // colour map and descriptor stay 0.
    const unsigned char header[kHeaderBytes] = {
        0, 0, (unsigned char)(depth == 24 || depth == 32 ? kTrueColour : kGrey), 0, 0, 0, 0, 0, 0, 0, 0, 0,
        (unsigned char)(width & 0xff), (unsigned char)(width >> 8), (unsigned char)(height & 0xff),
        (unsigned char)(height >> 8), depth, 0};
    bool ok = std::fwrite(header, 1, kHeaderBytes, file) == kHeaderBytes;
    // One row at a time in file order (blue, green, red), so the caller's buffer is not touched.
    std::vector<unsigned char> row(std::size_t(width) * bytesPerPixel);
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char* src = data + std::size_t(y) * row.size();
        std::copy(src, src + row.size(), row.begin());
        // Swaps bytes 0 and 2 of each pixel to turn red, green, blue into the file's blue, green,
        // red; 8 and 16 bit rows are written unchanged.
        if (bytesPerPixel >= 3)
            for (std::size_t i = 0; i < row.size(); i += bytesPerPixel)
                std::swap(row[i], row[i + 2]);
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // fclose runs even after a failed write, and its failure also makes the result 0.
    ok = std::fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}
