// Residue colouring commands of the view: chain characters to chain indices over the loaded molecule.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include "molecule/Protein.h"
#include "view/input/ResidueColouring.h"

namespace OpenGLForm {

namespace {

// A new ResidueColouring is built for every call from the molecule pointer (null before a load),
// the chain list, the per-chain highest residue numbers, their maximum and chainIDs, so each
// command works on these as they stand at that moment.
view::ResidueColouring commandsOf(COpenGL& v)
{
    return {v.protein.get(), v.listOfChainIDs, v.maxResNumbers, v.maxResNumber, chainIDs};
}

} // namespace

bool COpenGL::addNewResidue(const std::string& residueLabel, Vector3d colour, int residueInt)
{
    return commandsOf(*this).addNewResidue(residueLabel, colour, residueInt);
}

bool COpenGL::checkResChain(const std::string& residueLabel, int res)
{
    return commandsOf(*this).checkResChain(residueLabel, res);
}

bool COpenGL::checkResiduesInAllChains(const std::string& residueLabel, int resInt, Vector3d colour)
{
    return commandsOf(*this).checkResiduesInAllChains(residueLabel, resInt, colour);
}

bool COpenGL::addAllResidues(char chainID, Vector3d colour) { return commandsOf(*this).addAllResidues(chainID, colour); }

bool COpenGL::removeResidue(const std::string& residueLabel, int residueInt, bool chainSpecified)
{
    return commandsOf(*this).removeResidue(residueLabel, residueInt, chainSpecified);
}

bool COpenGL::removeAllResidues(char chainID) { return commandsOf(*this).removeAllResidues(chainID); }

void COpenGL::removeAllResidues()
{
    commandsOf(*this).removeAllResidues();
    // Colours are rebuilt only when there is a molecule and the context can be made current;
    // otherwise the residues are only removed.
    if (protein != nullptr && makeCurrent())
        protein->updateColours(sphereResolution);
}

int COpenGL::findMaxRes(char chainID) { return commandsOf(*this).findMaxRes(chainID); }

std::string COpenGL::getListOfChains() { return commandsOf(*this).getListOfChains(); }

std::string COpenGL::updateLists()
{
    // The list text is taken before recolouring, and it is returned even when no molecule or
    // context allows the recolour.
    const std::string text = commandsOf(*this).residueListText();
    if (protein != nullptr && makeCurrent())
        protein->updateColours(sphereResolution);
    return text;
}

bool COpenGL::checkForResidueExist(const std::string& residueLabel)
{
    // Without a molecule each check answers false, and the carryOn flags of the two checks below
    // are then left as the caller set them.
    return protein != nullptr && protein->checkForResidueExist(residueLabel);
}

bool COpenGL::checkForChainIDExist(const std::string& residueLabel, const std::string& chainID, bool& carryOn)
{
    return protein != nullptr && protein->checkForChainIDExist(residueLabel, chainID, carryOn);
}

bool COpenGL::checkForConstantResidueExist(const std::string& residueLabel, const std::string& chainID,
                                          bool& carryOn)
{
    return protein != nullptr && protein->checkForConstantResidueExist(residueLabel, chainID, carryOn);
}

} // namespace OpenGLForm
