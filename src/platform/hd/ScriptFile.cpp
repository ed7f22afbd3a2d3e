/*
 * Opens the hand script's file through openRegularFile, turning each refusal into a message that
 * names the path, then bounds its size with fstat on the same descriptor and reads it in blocks
 * through FileSource. open must succeed before read; a repeated open closes the earlier descriptor
 * first, and the destructor closes the last one.
 */
#include "platform/hd/ScriptFile.h"

#include "platform/files/ByteSource.h"
#include "platform/files/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hd::sim {

ScriptFile::~ScriptFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ScriptFile::open(const std::string& path, size_t limit, std::string& error)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_ = path;
    if (path.find('\0') != std::string::npos) {
        error = "the path holds a NUL character";
        return false;
    }
    const RegularFile opened = openRegularFile(path.c_str());
    // A directory gets its own wording; FIFOs, devices and other kinds use refusalText; any other
    // refusal is reported as a failure to open.
    switch (opened.refusal) {
    case FileRefusal::none:
        break;
    case FileRefusal::directory:
        error = path + " is a directory, not a regular file";
        return false;
    case FileRefusal::fifo:
    case FileRefusal::device:
    case FileRefusal::notRegular:
        error = path + " is " + refusalText(opened.refusal, opened.error);
        return false;
    default:
        error = "cannot open " + path + ": " + refusalText(opened.refusal, opened.error);
        return false;
    }
    // fd_ is taken only after a successful open, so on a refusal it stays -1.
    fd_ = opened.fd;
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (info.st_size < 0 || uintmax_t(info.st_size) > limit) {
        error = path + " is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    size_ = size_t(info.st_size);
    return true;
}

ssize_t ScriptFile::read(char* to, size_t n, std::string& error)
{
    const ssize_t got = FileSource(fd_).read(to, n);
    if (got < 0)
        error = "cannot read " + path_ + ": " + std::strerror(errno);
    return got;
}

} // namespace hd::sim
