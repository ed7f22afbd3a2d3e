// The residue colouring commands over the loaded molecule's residue table, by chain index. The view keeps
// the lists; this works on them for the length of one command.
#pragma once
#include <string>
#include <vector>

#include "geometry/Vector3d.h"

class Protein;

namespace view {

// Fills the chain list (first-seen order, a blank chain as '\0'), builds the molecule's residue table and the
// per-chain maxima, and returns the overall maximum (0 without chains).
int buildChainLists(Protein& protein, std::vector<char>& listOfChainIDs, std::vector<int>& maxResNumbers);

class ResidueColouring {
public:
    // protein may be null (nothing loaded): every command then reports false and changes nothing.
    ResidueColouring(Protein* protein, const std::vector<char>& listOfChainIDs, const std::vector<int>& maxResNumbers,
                     int maxResNumber, std::vector<char>& chainIDs)
        : protein_(protein), listOfChainIDs_(listOfChainIDs), maxResNumbers_(maxResNumbers),
          maxResNumber_(maxResNumber), chainIDs_(chainIDs)
    {
    }

    // A label is the residue number as typed followed by the chain character; only its last character counts.
    bool addNewResidue(const std::string& residueLabel, const Vector3d& colour, int residueInt);
    bool checkResChain(const std::string& residueLabel, int res) const;
    bool checkResiduesInAllChains(const std::string& residueLabel, int resInt, const Vector3d& colour);
    // A blank (' ') colours every chain.
    bool addAllResidues(char chainID, const Vector3d& colour);
    bool removeResidue(const std::string& residueLabel, int residueInt, bool chainSpecified);
    bool removeAllResidues(char chainID);
    // Reverts everything; the caller re-uploads the colours.
    void removeAllResidues();
    int findMaxRes(char chainID) const;
    std::string getListOfChains() const;
    // The whole text of the shell's residue list box.
    std::string residueListText() const;

    // Position of c in the chain list, -1 when it is not there.
    int chainIndex(char c) const;

private:
    int maxOfChain(int chain) const;

    Protein* protein_;
    const std::vector<char>& listOfChainIDs_;
    const std::vector<int>& maxResNumbers_;
    int maxResNumber_;
    std::vector<char>& chainIDs_;
};

} // namespace view
