// The hand script's file: a regular file of bounded size, read in blocks.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace hd::sim {

class ScriptFile {
public:
    ScriptFile() = default;
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    // False with the reason in `error` when `path` cannot be opened, is not a regular file (a directory, a FIFO,
    // a device, a socket) or is larger than `limit` bytes.
    bool open(const std::string& path, size_t limit, std::string& error);
    size_t size() const { return size_; }
    // Up to n bytes into `to`: how many were read, 0 at the end, -1 on an error with the reason in `error`.
    ssize_t read(char* to, size_t n, std::string& error);

private:
    int fd_ = -1;
    size_t size_ = 0;
    std::string path_;
};

} // namespace hd::sim
