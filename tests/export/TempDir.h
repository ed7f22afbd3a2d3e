// Test helpers: a private temporary folder and whole-file reads.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Creates a uniquely named folder under the system temporary directory with mkdtemp and removes
// it, with its contents, on destruction. path stays empty when creation fails.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessomar-export-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the string's own buffer is passed to it.
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempDir()
    {
        // The error_code overload of remove_all reports failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    // Copying is deleted, so only one object ever removes a given folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// Reads in binary so bytes arrive unchanged; a file that cannot be opened yields an empty string.
inline std::string readWholeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
