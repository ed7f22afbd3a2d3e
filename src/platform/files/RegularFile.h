// Opening a file for reading: regular files only, and an open that never waits for a writer.
#pragma once
#include <string>

// Why a path was not opened, or not read to its end. A FIFO or a device could block or never end, and a
// directory reads as nothing. readError: the file opened, but a read failed partway (a failing disk, a network
// mount), so what came before is not the whole file.
enum class FileRefusal { none, missing, directory, fifo, device, notRegular, noPermission, failed, readError };

struct RegularFile {
    int fd = -1; // open for reading when refusal is none; the caller closes it
    FileRefusal refusal = FileRefusal::none;
    int error = 0; // errno of the failed call, 0 when the file was opened or was of the wrong kind
};

RegularFile openRegularFile(const char* path);

// Why, in a few words for a message: "no such file", "a directory", ...; for a read error, after how many bytes.
std::string refusalText(FileRefusal refusal, int error, unsigned long long bytesRead = 0);
