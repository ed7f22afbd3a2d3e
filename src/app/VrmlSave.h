// File > Save As: the scene goes to a private file beside the chosen one and replaces it only when complete.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/Notice.h"

// write: the view's writer, true when it wrote the whole file. Gives the message to show when it failed.
std::optional<Notice> saveVrml(const std::string& path, const std::function<bool(const std::string&)>& write);
