// Feeds arbitrary bytes to the PDB reader and the protein's load, chain list and residue table.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInputFile.h"
#include "molecule/Protein.h"

// The static FuzzInputFile is made once per process, so every input overwrites the same temporary
// file, and its destructor removes that file at exit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input("/tmp/tessomar-fuzz-pdb.XXXXXX");
    const std::string path = input.write(data, size);
    // An empty path means the file could not be created or fully written, so the input is skipped.
    if (path.empty())
        return 0;

    Protein protein;
    protein.init(path);
    if (protein.isInit()) {
        std::vector<char> chains;
        std::vector<int> maxRes;
        // The chain list filled here is passed to constructMaxResidueInChains, so these two calls
        // stay in this order.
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
