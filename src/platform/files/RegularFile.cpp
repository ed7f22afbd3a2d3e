/*
 * Opens a path read-only and keeps the descriptor only when fstat on it shows a regular file; any
 * other outcome closes it and reports why, as a FileRefusal plus the errno of the call that
 * failed. A failed open is mapped through refusalOfOpenError, while a file of the wrong kind is
 * judged from its stat mode with error left at 0. refusalText turns a refusal, its errno and, for
 * a read error, a byte count into a short phrase for a message.
 */
#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The refusal an errno of open(2) stands for.
FileRefusal refusalOfOpenError(int error)
{
    // Any errno not listed here, such as EMFILE or ELOOP, becomes failed, whose text then carries
    // the system's description of it.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileRefusal::missing;
    case EACCES:
    case EPERM:
        return FileRefusal::noPermission;
    case EISDIR:
        return FileRefusal::directory;
    case ENXIO: // a socket, or a device without its driver
        return FileRefusal::notRegular;
    default:
        return FileRefusal::failed;
    }
}

} // namespace

RegularFile openRegularFile(const char* path)
{
    RegularFile result;
    // Non-blocking, so that a FIFO without a writer opens at once and is then refused for what it is.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        result.refusal = refusalOfOpenError(result.error);
        return result;
    }
    struct stat info;
    // The kind is read from the descriptor already open, not from the path, so it describes the
    // file that was actually opened.
    if (fstat(fd, &info) != 0) {
        result.error = errno;
        result.refusal = FileRefusal::failed;
    } else if (S_ISDIR(info.st_mode)) {
        result.refusal = FileRefusal::directory;
    } else if (S_ISFIFO(info.st_mode)) {
        result.refusal = FileRefusal::fifo;
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        result.refusal = FileRefusal::device;
    } else if (!S_ISREG(info.st_mode)) {
        result.refusal = FileRefusal::notRegular;
    } else {
        // Only this branch keeps the descriptor; every other branch falls through to the close
        // below.
        result.fd = fd;
        return result;
    }
    ::close(fd);
    return result;
}

std::string refusalText(FileRefusal refusal, int error, unsigned long long bytesRead)
{
    switch (refusal) {
    case FileRefusal::none:
        return std::string();
    case FileRefusal::missing:
        return "no such file";
    case FileRefusal::directory:
        return "a directory, not a file";
    case FileRefusal::fifo:
        return "a FIFO, not a regular file";
    case FileRefusal::device:
        return "a device, not a regular file";
    case FileRefusal::notRegular:
        return "not a regular file";
    case FileRefusal::noPermission:
        return "no permission to read it";
    case FileRefusal::readError:
        // With bytesRead 1 this gives "a read error after 1 byte"; with 4096 and EIO it gives "a
        // read error after 4096 bytes: " followed by the system's text for EIO.
        return "a read error after " + std::to_string(bytesRead) + (bytesRead == 1 ? " byte" : " bytes") +
               (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
    case FileRefusal::failed:
        break;
    }
    // Reached for failed; with error 0 the text names no cause.
    return error != 0 ? std::string("cannot be opened: ") + std::strerror(error) : "cannot be opened";
}
