/*
 * Resolves run-time file paths against the folder of the running executable, which is read from
 * the /proc/self/exe link.
 */
#include "platform/ui/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ui {

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link can't be read, paths fall back to the working folder.
    if (error)
        return ".";
    return exe.parent_path().string();
}

std::string resourcePath(const std::string& relative)
{
    std::string r = relative;
    std::replace(r.begin(), r.end(), '\\', '/');
    return (std::filesystem::path(executableFolder()) / r).string();
}

}  // namespace ui
