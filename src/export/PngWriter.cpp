/*
 * Writes an in-memory frame as an 8-bit RGB PNG through libpng, one row at a time. The two public
 * functions only choose the source layout. writeImage checks its arguments, opens the file,
 * creates libpng's structures and the row buffer, then hands a PngJob to writePng, which owns the
 * setjmp target for libpng's error jumps. Once the file is open, writeImage does all cleanup after
 * writePng returns or jumps back.
 */
#include "export/PngWriter.h"

#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <new>

#include <png.h>

namespace {

// BottomUpRGBA is 4 bytes per pixel with the last row first; TopDownRGB is 3 bytes per pixel with
// rows in order.
enum class Layout { BottomUpRGBA, TopDownRGB };

// Everything writePng touches lives in this caller-owned struct, so writeImage can still release
// the handles after a long jump.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
    const char* title = nullptr;
    png_bytep row = nullptr;
    Layout layout = Layout::BottomUpRGBA;
};

// Nothing with a destructor lives in this frame: libpng's errors long-jump back into it.
int writePng(PngJob& job)
{
    // setjmp returns 0 on the first pass; a libpng error jumps back here with a nonzero value, and
    // writePng reports failure.
    if (setjmp(png_jmpbuf(job.png)))
        return 1;
    png_init_io(job.png, job.file);
    png_set_IHDR(job.png, job.info, png_uint_32(job.width), png_uint_32(job.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.title) {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>("Title");
        text.text = const_cast<png_charp>(job.title);
        png_set_text(job.png, job.info, &text, 1);
    }
    // A capture writes a frame every few hundredths of a second: favour speed over the last bytes.
    png_set_compression_level(job.png, 1);
    // A single cheap Sub filter per row goes with compression level 1 for speed.
    png_set_filter(job.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(job.png, job.info);
    size_t width = size_t(job.width);
    for (int32_t i = 0; i < job.height; ++i) {
        if (job.layout == Layout::BottomUpRGBA) {
            // The buffer's last row is the picture's top row.
            const uint8_t* src = job.pixels + size_t(job.height - 1 - i) * width * 4;
            for (size_t c = 0; c < width; ++c) {
                job.row[3 * c] = src[4 * c];
                job.row[3 * c + 1] = src[4 * c + 1];
                job.row[3 * c + 2] = src[4 * c + 2];
            }
        } else {
            const uint8_t* src = job.pixels + size_t(i) * width * 3;
            for (size_t c = 0; c < width; ++c)
                setRGB(job.row + 3 * c, src + 3 * c);
        }
        png_write_row(job.png, job.row);
    }
    png_write_end(job.png, nullptr);
    return 0;
}

int writeImage(const char* name, int32_t width, int32_t height, const uint8_t* pixels, const char* title,
               Layout layout)
{
    if (!name || !*name) {
        std::fprintf(stderr, "Could not open file %s for writing\n", name ? name : "");
        return 1;
    }
    // Null pixels are accepted only when there is nothing to read, that is, when width or height
    // is 0.
    if (!pixels && width > 0 && height > 0) {
        std::fprintf(stderr, "No image data for %s\n", name);
        return 1;
    }
    PngJob job;
    job.width = width;
    job.height = height;
    job.pixels = pixels;
    job.title = title;
    job.layout = layout;

    job.file = std::fopen(name, "wb");
    if (!job.file) {
        std::fprintf(stderr, "Could not open file %s for writing\n", name);
        return 1;
    }
    struct stat status;
    // fstat on the open descriptor decides, before anything is written, whether a failure may
    // delete the file.
    bool regular = fstat(fileno(job.file), &status) == 0 && S_ISREG(status.st_mode);

    int result = 0;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!job.png) {
        std::fprintf(stderr, "Could not allocate write struct\n");
        result = 1;
    } else if (!(job.info = png_create_info_struct(job.png))) {
        std::fprintf(stderr, "Could not allocate info struct\n");
        result = 1;
    } else if (width > 0 && !(job.row = new (std::nothrow) png_byte[size_t(width) * 3])) {
        std::fprintf(stderr, "Could not allocate row buffer\n");
        result = 1;
    } else if (writePng(job) != 0) {
        std::fprintf(stderr, "Error during png creation\n");
        result = 1;
    }

    // Buffered bytes may only reach the disk at fclose, so its failure also fails the write, but
    // it is reported only when nothing failed before.
    if (std::fclose(job.file) != 0 && result == 0) {
        std::fprintf(stderr, "Error during png creation\n");
        result = 1;
    }
    // Passing null for parts never created lets one call clean up after any of the failure
    // branches above.
    png_destroy_write_struct(job.png ? &job.png : nullptr, job.info ? &job.info : nullptr);
    delete[] job.row;
    // A picture cut short is of no use to anyone; a device written to is left alone.
    if (result != 0 && regular)
        std::remove(name);
    return result;
}

} // namespace

int writeImage4ByteFlip(const char* name, int32_t width, int32_t height, const uint8_t* pixels, const char* title)
{
    return writeImage(name, width, height, pixels, title, Layout::BottomUpRGBA);
}

int writeImageRGB(const char* name, int32_t width, int32_t height, const uint8_t* pixels, const char* title)
{
    return writeImage(name, width, height, pixels, title, Layout::TopDownRGB);
}

// Used per pixel by the TopDownRGB path.
void setRGB(uint8_t* ptr, const uint8_t* val)
{
    ptr[0] = val[0];
    ptr[1] = val[1];
    ptr[2] = val[2];
}
