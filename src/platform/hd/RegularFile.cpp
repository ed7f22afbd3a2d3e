// Bounded reading of a regular file: opened without blocking, checked by its descriptor, read up to a limit.
#include "platform/hd/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hd::sim {

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool readRegularFile(const std::string& path, size_t limit, std::string& text, std::string& error)
{
    if (path.find('\0') != std::string::npos) {
        error = "the path holds a NUL character";
        return false;
    }
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(file.fd, &info) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is " + kindOf(info.st_mode) + ", not a regular file";
        return false;
    }
    const std::string tooLarge = path + " is larger than " + std::to_string(limit) + " bytes";
    if (info.st_size < 0 || uintmax_t(info.st_size) > limit) {
        error = tooLarge;
        return false;
    }
    // The size is only a hint: the file may grow while it is read, so the limit is kept while reading too.
    std::string bytes(size_t(info.st_size) + 1, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit) {
                error = tooLarge;
                return false;
            }
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        filled += size_t(got);
    }
    if (filled > limit) {
        error = tooLarge;
        return false;
    }
    bytes.resize(filled);
    text = std::move(bytes);
    return true;
}

} // namespace hd::sim
