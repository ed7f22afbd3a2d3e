// Opening a file for reading: regular files only, and an open that never waits for a writer.
#pragma once
#include <string>

// Why a path was not opened. A FIFO or a device could block or never end, and a directory reads as nothing.
enum class FileRefusal { none, missing, directory, fifo, device, notRegular, noPermission, failed };

struct RegularFile {
    int fd = -1; // open for reading when refusal is none; the caller closes it
    FileRefusal refusal = FileRefusal::none;
    int error = 0; // errno of the failed call, 0 when the file was opened or was of the wrong kind
};

RegularFile openRegularFile(const char* path);

// Why, in a few words for a message: "no such file", "a directory", ...
std::string refusalText(FileRefusal refusal, int error);
