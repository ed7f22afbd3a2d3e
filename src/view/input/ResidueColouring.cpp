// Residue colouring commands: chain characters to chain indices, then the molecule's residue table.
#include "view/input/ResidueColouring.h"

#include <algorithm>

#include "molecule/Protein.h"

namespace view {

namespace {

// A colour with x = -1 marks a cancelled choice; only the x component is checked.
bool cancelled(const Vector3d& colour) { return colour.x == -1.0f; }

// Appends c only when it is absent, so the list keeps first-seen order with no duplicates.
void remember(std::vector<char>& chainIDs, char c)
{
    if (std::find(chainIDs.begin(), chainIDs.end(), c) == chainIDs.end())
        chainIDs.push_back(c);
}

} // namespace

// Both lists are cleared first, so rebuilding for another molecule keeps no old entries. Example:
// maxima {120, 85} return 120, and an empty list returns 0.
int buildChainLists(Protein& protein, std::vector<char>& listOfChainIDs, std::vector<int>& maxResNumbers)
{
    listOfChainIDs.clear();
    maxResNumbers.clear();
    protein.constructChainList(&listOfChainIDs);
    protein.constructMaxResidueInChains(&listOfChainIDs, &maxResNumbers);
    int highest = 0;
    for (int m : maxResNumbers)
        highest = std::max(highest, m);
    return highest;
}

// Linear search; a blank chain stored as '\0' matches like any other character.
int ResidueColouring::chainIndex(char c) const
{
    auto it = std::find(listOfChainIDs_.begin(), listOfChainIDs_.end(), c);
    return it == listOfChainIDs_.end() ? -1 : int(it - listOfChainIDs_.begin());
}

// -1 for a chain the maxima do not cover (lists of an older molecule).
int ResidueColouring::maxOfChain(int chain) const
{
    if (chain < 0 || size_t(chain) >= maxResNumbers_.size())
        return -1;
    return maxResNumbers_[size_t(chain)];
}

bool ResidueColouring::addNewResidue(const std::string& residueLabel, const Vector3d& colour, int residueInt)
{
    if (residueLabel.empty())
        return false;
    // Example: the label "12A" selects chain 'A', and the number comes from residueInt rather than
    // from the label.
    const char c = residueLabel.back();
    // The chain character is added to chainIDs_ before the molecule or the chain is checked.
    remember(chainIDs_, c);
    const int chain = chainIndex(c);
    if (!protein_ || chain < 0)
        return false;
    protein_->setResidueColour(chain, residueInt, colour);
    return true;
}

bool ResidueColouring::checkResChain(const std::string& residueLabel, int res) const
{
    if (!protein_ || residueLabel.empty())
        return false;
    const int chain = chainIndex(residueLabel.back());
    // The residue must lie in 0..the chain's maximum and exist in the table. Example: with a
    // maximum of 120, residue 121 gives false.
    return chain >= 0 && res >= 0 && res <= maxOfChain(chain) && protein_->checkResidue(chain, res);
}

bool ResidueColouring::checkResiduesInAllChains(const std::string& residueLabel, int resInt, const Vector3d& colour)
{
    bool any = false;
    for (char c : listOfChainIDs_) {
        // Appended with its length, so a blank chain's NUL stays part of the label.
        std::string label = residueLabel;
        label.append(1, c);
        // Colours the residue in every chain that has it; the result is true if at least one chain
        // had it.
        if (checkResChain(label, resInt)) {
            addNewResidue(label, colour, resInt);
            any = true;
        }
    }
    return any;
}

bool ResidueColouring::addAllResidues(char chainID, const Vector3d& colour)
{
    if (!protein_ || cancelled(colour))
        return false;
    bool any = false;
    auto colourChain = [&](int chain) {
        for (int r = 0; r <= maxOfChain(chain); ++r) {
            if (protein_->checkResidue(chain, r)) {
                protein_->setResidueColour(chain, r, colour);
                // Records the chain once for each coloured residue, so chainIDs_ can hold the same
                // character many times.
                chainIDs_.push_back(listOfChainIDs_[size_t(chain)]);
                any = true;
            }
        }
    };
    if (chainID == ' ') {
        chainIDs_.clear();
        // Stops at the shorter of the two lists, so per-chain maxima from an older molecule cannot
        // index past the chain list.
        for (size_t i = 0; i < maxResNumbers_.size() && i < listOfChainIDs_.size(); ++i)
            colourChain(int(i));
        return any;
    }
    const int chain = chainIndex(chainID);
    if (chain < 0)
        return false;
    colourChain(chain);
    return any;
}

bool ResidueColouring::removeResidue(const std::string& residueLabel, int residueInt, bool chainSpecified)
{
    if (!protein_)
        return false;
    if (chainSpecified) {
        if (residueLabel.empty())
            return false;
        const int chain = chainIndex(residueLabel.back());
        return chain >= 0 && protein_->removeResidueColour(chain, residueInt);
    }
    bool any = false;
    // Without a chain, the residue number is removed from every chain recorded in chainIDs_.
    for (char c : chainIDs_) {
        const int chain = chainIndex(c);
        if (chain >= 0 && protein_->removeResidueColour(chain, residueInt))
            any = true;
    }
    return any;
}

bool ResidueColouring::removeAllResidues(char chainID)
{
    const int chain = chainIndex(chainID);
    if (!protein_ || chain < 0)
        return false;
    bool any = false;
    for (int r = 0; r <= maxOfChain(chain); ++r)
        if (protein_->removeResidueColour(chain, r))
            any = true;
    return any;
}

void ResidueColouring::removeAllResidues()
{
    // chainIDs_ is emptied even when no molecule is loaded.
    if (protein_)
        protein_->clearResidueList();
    chainIDs_.clear();
}

int ResidueColouring::findMaxRes(char chainID) const
{
    // An unknown chain gives index -1, maxOfChain gives -1 for it, and the overall maximum is
    // returned instead.
    const int m = maxOfChain(chainIndex(chainID));
    return m < 0 ? maxResNumber_ : m;
}

std::string ResidueColouring::getListOfChains() const
{
    std::string text;
    for (size_t i = 0; i < listOfChainIDs_.size(); ++i) {
        if (i > 0)
            text += ", ";
        // Example: chains A and C give "A, C.", and an empty list gives ".".
        text.append(1, listOfChainIDs_[i]);
    }
    text += '.';
    return text;
}

std::string ResidueColouring::residueListText() const
{
    // The text always ends with CRLF; with no molecule loaded it is just "\r\n".
    return (protein_ ? protein_->constructStringOfResidues() : std::string()) + "\r\n";
}

} // namespace view
