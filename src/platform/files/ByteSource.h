// Where a reader's bytes come from: an open file, or anything else that may fail partway through.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes into `to`: how many were read, 0 at the end, -1 on an error with errno set.
    virtual ssize_t read(char* to, size_t n) = 0;
};

// An open file descriptor; an interrupted read is retried. Does not own the descriptor.
class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    ssize_t read(char* to, size_t n) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, to, n);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int fd_;
};
