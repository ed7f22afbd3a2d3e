// The view's residue commands as the residue page uses them.
#pragma once
#include <string>

#include "geometry/Vector3d.h"

class ResidueView {
public:
    virtual ~ResidueView() = default;
    virtual bool addNewResidue(const std::string& residueLabel, Vector3d colour, int residueInt) = 0;
    virtual bool checkResChain(const std::string& residueLabel, int res) = 0;
    virtual bool checkResiduesInAllChains(const std::string& residueLabel, int resInt, Vector3d colour) = 0;
    virtual bool addAllResidues(char chainID, Vector3d colour) = 0;
    virtual bool removeResidue(const std::string& residueLabel, int residueInt, bool chainSpecified) = 0;
    virtual bool removeAllResidues(char chainID) = 0;
    virtual void removeAllResidues() = 0;
    virtual int findMaxRes(char chainID) = 0;
    // The highest residue number over all chains, at least 0.
    virtual int maxResidueNumber() = 0;
    virtual std::string getListOfChains() = 0;
    // Refreshes the molecule's colours and gives the text of the coloured-residue list box.
    virtual std::string updateLists() = 0;
};
