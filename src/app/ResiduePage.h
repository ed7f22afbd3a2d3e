// The residue colouring page's commands: parses the residue and chain boxes, calls the view, writes the result.
#pragma once
#include <functional>
#include <string>

#include "app/ResidueView.h"
#include "geometry/Vector3d.h"

inline const char* const kResidueBoxStart = "Enter Residue ID";
inline const char* const kChainBoxStart = "Enter Chain ID";

class ResiduePage {
public:
    // chooseColour: the colour dialog; a cancelled dialog gives (-1, -1, -1).
    ResiduePage(ResidueView& view, std::function<Vector3d()> chooseColour);

    // The page's text controls, copied in before and out after each command.
    std::string residueText = kResidueBoxStart;
    std::string chainText = kChainBoxStart;  // one character, or no chain
    std::string resultsText;
    std::string listText;

    void colour();      // "Colour Residue..."
    void revert();      // "Revert residue colour to CPK"
    void revertAll();   // "Colour all residues with CPK colouring"

private:
    bool hasChain() const { return chainText.size() == 1; }
    char chain() const { return chainText[0]; }
    std::string text() const { return residueText.substr(0, 30); }
    void refreshList() { listText = view_.updateLists(); }
    void resetBoxes();

    void multiResAdd();
    void singleResidueSearch();
    bool singleResidueSearch(int residue, Vector3d colour);
    void removeMultiResidue();
    void removeResidue();

    // Walks the list's items; act returns whether residue r changed. Returns the summary text, or empty.
    std::string walkList(const std::function<bool(int)>& act, bool numbersWithChain, bool& skipped);

    ResidueView& view_;
    std::function<Vector3d()> chooseColour_;
};
