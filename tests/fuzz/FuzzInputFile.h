// For readers that take a path: one file of the fuzzer's own, rewritten for every input and removed at exit.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class FuzzInputFile {
public:
    // pattern: a mkstemp pattern, such as "/tmp/tessomar-fuzz-pdb.XXXXXX".
    explicit FuzzInputFile(std::string pattern)
    {
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
    }
    ~FuzzInputFile()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // The file's path with exactly these bytes in it; empty when it could not be made or written.
    std::string write(const uint8_t* data, size_t size) const
    {
        if (path_.empty())
            return std::string();
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            return std::string();
        const bool written = std::fwrite(data, 1, size, f) == size;
        return std::fclose(f) == 0 && written ? path_ : std::string();
    }

private:
    std::string path_;
};
