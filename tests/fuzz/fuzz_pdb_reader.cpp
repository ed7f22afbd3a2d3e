// Feeds arbitrary bytes to the PDB reader and the protein's load, chain list and residue table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/Protein.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path = [] {
        char name[] = "/tmp/tessomar-fuzz-pdb.XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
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
