// Test helper: switches the process (C and C++ global locales) to one that writes a decimal comma.
#pragma once
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "support/Require.h"

namespace commalocale {

inline bool writesComma(const char* name)
{
    if (!std::setlocale(LC_ALL, name))
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%g", 1.5);
    std::setlocale(LC_ALL, "C");
    return std::string(text) == "1,5";
}

// A locale name with a decimal comma: an installed one, else one built with localedef into the build folder.
inline std::optional<std::string> find()
{
    static const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8",
                                       "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8", "pt_BR.UTF-8"};
    for (const char* name : candidates)
        if (writesComma(name))
            return std::string(name);
    static bool built = false;
    std::string dir = std::string(TESSOMAR_BINARY_DIR) + "/test-locales";
    if (!built) {
        built = true;
        std::filesystem::create_directories(dir);
        if (!std::filesystem::exists(dir + "/de_DE.UTF-8")) {
            // Tests run in parallel: build privately, then move into place in one step.
            std::string part = dir + "/de_DE.UTF-8.part" + std::to_string(getpid());
            std::string command = "localedef -i de_DE -f UTF-8 '" + part + "' >/dev/null 2>&1";
            (void)std::system(command.c_str());
            std::error_code ignored;
            std::filesystem::rename(part, dir + "/de_DE.UTF-8", ignored);
            std::filesystem::remove_all(part, ignored);
        }
    }
    setenv("LOCPATH", dir.c_str(), 1);
    if (writesComma("de_DE.UTF-8"))
        return std::string("de_DE.UTF-8");
    unsetenv("LOCPATH");
    return std::nullopt;
}

// Sets the locale for the scope; the classic one comes back at the end.
class Scope {
public:
    explicit Scope(const std::string& name)
    {
        std::setlocale(LC_ALL, name.c_str());
        std::locale::global(std::locale(name.c_str()));
    }
    ~Scope()
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

inline constexpr const char* kSkipReason =
    "no locale with a decimal comma is installed and localedef could not build one";

} // namespace commalocale
