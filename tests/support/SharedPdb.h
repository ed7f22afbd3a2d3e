// The shared folder of real PDB files (-DTESSOMAR_SHARED_PDB=..., by default ../shared/pdb beside the checkout).
#pragma once
#include <filesystem>
#include <string>

#include "support/Require.h"

namespace testsupport {

inline std::string sharedPdb(const std::string& name) { return std::string(TESSOMAR_SHARED_PDB) + "/" + name; }

inline std::string sharedPdbMissing(const std::string& path)
{
    return "no " + path + " (the shared PDB folder is set with -DTESSOMAR_SHARED_PDB=...)";
}

}  // namespace testsupport

// Inside a test body: the file must exist, or the test fails under the test command (skips by hand).
#define TESSOMAR_REQUIRE_SHARED_PDB(path)                                            \
    do {                                                                         \
        if (!std::filesystem::exists(path))                                      \
            TESSOMAR_UNAVAILABLE(::testsupport::sharedPdbMissing(path));         \
    } while (false)
