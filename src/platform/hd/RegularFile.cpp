// A regular file: opened without blocking, its kind and size checked on the descriptor that is then read.
#include "platform/hd/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hd::sim {

namespace {

// Used only for modes that are not regular files, to name the kind in the error message.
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
    return "something else";
}

} // namespace

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RegularFile::open(const std::string& path, size_t limit, std::string& error)
{
    // Reopening closes the earlier descriptor first, so the object holds at most one.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_ = path;
    // open() reads the path only up to the first NUL, so such a path would name a different file.
    if (path.find('\0') != std::string::npos) {
        error = "the path holds a NUL character";
        return false;
    }
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is " + kindOf(info.st_mode) + ", not a regular file";
        return false;
    }
    // Size and kind come from fstat on the same descriptor that is read, so the file checked is
    // the file read.
    if (info.st_size < 0 || uintmax_t(info.st_size) > limit) {
        error = path + " is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    size_ = size_t(info.st_size);
    return true;
}

ssize_t RegularFile::read(char* to, size_t n, std::string& error)
{
    for (;;) {
        const ssize_t got = ::read(fd_, to, n);
        if (got >= 0)
            return got;
        // A read interrupted by a signal is retried; any other error returns -1 with the reason.
        if (errno != EINTR) {
            error = "cannot read " + path_ + ": " + std::strerror(errno);
            return -1;
        }
    }
}

} // namespace hd::sim
