// Builds TGA files byte by byte for the reader's tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "support/ScratchDir.h"

struct TgaBuilder {
    uint8_t imageType = 2;
    uint8_t bits = 24;
    uint16_t width = 1, height = 1;
    std::string id;
    uint8_t colourMapType = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    std::vector<uint8_t> data;  // colour map (if any) and pixel data, as stored

    std::vector<uint8_t> bytes() const
    {
        const uint8_t header[18] = {uint8_t(id.size()), colourMapType, imageType, 0, 0,
                                    uint8_t(colourMapLength & 0xff), uint8_t(colourMapLength >> 8),
                                    colourMapEntryBits, 0, 0, 0, 0, uint8_t(width & 0xff), uint8_t(width >> 8),
                                    uint8_t(height & 0xff), uint8_t(height >> 8), bits, uint8_t(bits == 32 ? 8 : 0)};
        std::vector<uint8_t> out(18 + id.size() + data.size());
        std::copy(header, header + 18, out.begin());
        std::copy(id.begin(), id.end(), out.begin() + 18);
        std::copy(data.begin(), data.end(), out.begin() + 18 + std::ptrdiff_t(id.size()));
        return out;
    }

    void write(const std::string& path) const
    {
        std::vector<uint8_t> b = bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
};

// A folder of this test process's own (tests run as parallel processes), removed at exit.
inline const std::filesystem::path& scratchFolder()
{
    static const testsupport::ScratchDir folder("tga");
    return folder.path;
}
