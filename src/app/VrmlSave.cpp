/*
 * Saves through a temporary file beside the target that is renamed over it only after write
 * reports success; on any failure the temporary file is removed and a warning is returned.
 */
#include "app/VrmlSave.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

std::optional<Notice> saveVrml(const std::string& path, const std::function<bool(const std::string&)>& write)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps two running copies from writing the same temporary file.
    const std::string part = path + ".part" + std::to_string(getpid());
    std::error_code ec;
    bool ok = write(part);
    if (ok) {
        fs::rename(part, path, ec);
        ok = !ec;
    }
    if (ok)
        return std::nullopt;
    fs::remove(part, ec);
    return Notice{"The VRML97 file could not be written: " + path, "Save As", Notice::Icon::Warning};
}
