// Entry point. The main window is not built yet: for now this reads a structure and reports what it holds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "molecule/Protein.h"

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : std::string();
    if (path.empty()) {
        std::printf("Tessomar Orvu: the application window is not built yet.\n"
                    "Usage: tessomar-orvu FILE.pdb  (reads the structure and prints its model)\n");
        return 0;
    }
    Protein protein;
    protein.init(path);
    if (!protein.isInit()) {
        std::fprintf(stderr, "A Problem initializing the protein has occured. The software will now close.\n");
        return 1;
    }
    std::vector<char> chains;
    std::vector<int> maxRes;
    protein.constructChainList(&chains);
    protein.constructMaxResidueInChains(&chains, &maxRes);
    std::printf("Tessomar Orvu: %s\natoms=%d heavy=%d hydrogens=%d chains=%zu residues<=%d\n", path.c_str(),
                protein.GetMyListSize(), protein.heavyAtomCount, protein.hydrogenCount, chains.size(),
                protein.maxResidueNumber);
    return 0;
}
