/*
 * Builds the recorders' output names from the loaded file's base name, and writes files whole.
 * Bytes go to a per-process part file beside the target, which is renamed over it only after a
 * clean write. copyLoadedPdb reads the whole source into memory and writes it through
 * writeFileWhole.
 */
#include "view/RecordingFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace recording {

std::string inputBaseName(const std::string& inputPath)
{
    // Paths typed on another system may carry backslashes.
    size_t slash = inputPath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
    // The search runs after the folder is cut off, so a dot in a folder name is ignored:
    // C:\data\1abc.pdb gives "1abc", and a.b.pdb gives "a.b".
    size_t dot = name.find_last_of('.');
    // dot > 0 keeps a name that only starts with a dot, such as ".pdb", whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string imageSequencePrefix(const std::string& directory, const std::string& base)
{
    return directory + "/imageSequence_" + base + "_";
}

std::string imageSequenceFileName(const std::string& prefix, int counter)
{
    // There is no zero fill: counter 7 with prefix "out/imageSequence_1abc_" gives
    // "out/imageSequence_1abc_7.png".
    return prefix + std::to_string(counter) + ".png";
}

namespace {

// The process id keeps two processes writing the same path apart, and the part file sits beside
// its target.
std::string partName(const std::string& path) { return path + ".part" + std::to_string(getpid()); }

std::string because(const std::string& what, const std::string& path, const std::error_code& ec)
{
    return what + " " + path + (ec ? ": " + ec.message() : std::string());
}

} // namespace

std::string writeFileWhole(const std::string& path, const std::string& bytes)
{
    const std::string part = partName(path);
    std::error_code ec;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return "Could not open " + part + " for writing";
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing first flushes the stream, so a failed final write shows in fail().
        out.close();
        if (out.fail()) {
            fs::remove(part, ec);
            return "Could not write " + path;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        std::error_code ignored;
        // A separate code, so a failed cleanup cannot replace the rename error reported below.
        fs::remove(part, ignored);
        return because("Could not write", path, ec);
    }
    return {};
}

std::string copyLoadedPdb(const std::string& sourcePath, const std::string& directory)
{
    const std::string target = directory + "/" + inputBaseName(sourcePath) + ".pdb";
    std::error_code ec;
    // Copying a file onto itself would truncate it first.
    if (fs::equivalent(sourcePath, target, ec))
        return {};
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
        return "Could not read " + sourcePath;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return "Could not read " + sourcePath;
    std::string failure = writeFileWhole(target, bytes);
    // Any write failure comes back as this copy message, and writeFileWhole's own text is dropped.
    return failure.empty() ? failure : "Could not copy " + sourcePath + " to " + target;
}

} // namespace recording
