// Run-time files (fonts, textures, icons, help) live in folders beside the executable, not the working folder.
#pragma once
#include <string>

namespace ui {

// The executable's folder.
std::string executableFolder();
// executableFolder()/relative; a relative path written with '\' is taken with '/'.
std::string resourcePath(const std::string& relative);

}  // namespace ui
