// Feeds arbitrary bytes to the TGA decoder; the image it returns must be exactly as large as it says.
#include <cstdint>
#include <cstdlib>

#include "render/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<tImageTGA> image = ImageLoader::decodeTGA(data, size);
    if (image) {
        size_t expected = size_t(image->width) * size_t(image->height) * size_t(image->channels);
        if (image->pixels.size() != expected || image->width <= 0 || image->height <= 0)
            std::abort();
        unsigned sum = 0;
        for (unsigned char c : image->pixels)
            sum += c;
        (void)sum;
    }
    return 0;
}
