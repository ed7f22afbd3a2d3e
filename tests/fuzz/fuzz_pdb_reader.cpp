// Feeds arbitrary bytes to the PDB reader and the protein's load, chain list and residue table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/Protein.h"

namespace {
// The reader takes a path: one file of this process's own, rewritten for every input and removed at exit.
struct InputFile {
    std::string path;
    InputFile()
    {
        char name[] = "/tmp/tessomar-fuzz-pdb.XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
            path = name;
        }
    }
    ~InputFile()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static InputFile input;
    const std::string& path = input.path;
    if (path.empty())
        return 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Protein protein;
    protein.init(path);
    if (protein.isInit()) {
        std::vector<char> chains;
        std::vector<int> maxRes;
        protein.constructChainList(&chains);
        protein.constructMaxResidueInChains(&chains, &maxRes);
        for (int i = 0; i < protein.getAmountOfAtoms(); ++i)
            (void)protein.getAtomColour(protein.getAtom(i));
        protein.setResidueColour(0, 1, Vector3d(1, 0, 0));
        (void)protein.constructStringOfResidues();
        bool carryOn = true;
        (void)protein.checkForChainIDExist("1", "A", carryOn);
        (void)protein.checkForConstantResidueExist("1", "A", carryOn);
        (void)protein.checkForResidueExist("ALA1A");
    }
    return 0;
}
