// A PDB file by name: the small copy in tests/data when there is one, else the shared folder's.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string pdbPath(const std::string& name)
{
    const std::string local = std::string(TESSOMAR_TEST_DATA) + "/pdb/" + name;
    if (std::filesystem::exists(local))
        return local;
    return std::string(TESSOMAR_SHARED_PDB) + "/" + name;
}

}  // namespace testsupport
