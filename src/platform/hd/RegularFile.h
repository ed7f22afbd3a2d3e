// Reads a whole regular file of bounded size, never blocking on a FIFO or reading a device for ever.
#pragma once
#include <cstddef>
#include <string>

namespace hd::sim {

// The bytes of the file at `path` into `text`; false with the reason in `error` when it cannot be opened, is
// not a regular file (a directory, a FIFO, a device, a socket) or holds more than `limit` bytes.
bool readRegularFile(const std::string& path, size_t limit, std::string& text, std::string& error);

} // namespace hd::sim
