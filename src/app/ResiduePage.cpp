/*
 * Runs the residue colouring commands. The residue box is read up to 30 characters, and the chain
 * box counts as a chain only when it holds exactly one character. residueTextForm sorts the text
 * into a list, "*" or a single number, and each form goes to its own handler. The handlers ask the
 * colour function for a colour, call the view, write resultsText and, after most changes, copy the
 * view's updateLists into listText.
 */
#include "app/ResiduePage.h"

#include <algorithm>
#include <optional>

#include "app/ResidueText.h"
#include "molecule/Text.h"

namespace {

const char* const kIgnored = " (some characters ignored)";

// Only x is compared, against the (-1, -1, -1) that the colour function gives for a cancelled
// dialog.
bool cancelled(const Vector3d& c) { return c.x == -1.0f; }

}  // namespace

ResiduePage::ResiduePage(ResidueView& view, std::function<Vector3d()> chooseColour)
    : view_(view), chooseColour_(std::move(chooseColour))
{
}

void ResiduePage::resetBoxes()
{
    residueText = kResidueBoxStart;
    chainText = kChainBoxStart;
    resultsText.clear();
    listText.clear();
}

std::string ResiduePage::walkList(const std::function<bool(int)>& act, bool numbersWithChain, bool& skipped)
{
    std::string summary;
    skipped = false;
    // Range ends are capped at this highest residue number.
    const int top = view_.maxResidueNumber();
    for (const ResidueItem& item : splitResidueList(text())) {
        if (item.kind == ResidueItem::Kind::Skipped) {
            skipped = true;
            continue;
        }
        if (item.kind == ResidueItem::Kind::Number) {
            // A number whose action fails is left out of the summary without any other message.
            if (!act(item.first))
                continue;
            summary += summary.empty() ? " " : ", ";
            summary += std::to_string(item.first);
            if (numbersWithChain && hasChain())
                summary += chain();
            continue;
        }
        // Without a chain "*" ends at the highest number of any chain, not at that of a blank chain.
        int last = item.kind == ResidueItem::Kind::RangeToEnd ? (hasChain() ? view_.findMaxRes(chain()) : top)
                                                                : item.last;
        // Only numbers that can exist are walked, so a range up to INT_MAX ends promptly.
        int from = std::max(item.first, 0);
        // A range reports its first and last changed residues, even across gaps. With 5-7, where
        // only 6 fails, the summary still reads " 5-7". The end found for a chain by findMaxRes is
        // also capped at top.
        int to = std::min(last, top);
        std::optional<int> lo, hi;
        for (int r = from; r <= to; ++r) {
            if (act(r)) {
                if (!lo)
                    lo = r;
                hi = r;
            }
        }
        // A range in which nothing changed adds no entry at all.
        if (!lo)
            continue;
        summary += summary.empty() ? " " : ", ";
        summary += std::to_string(*lo) + "-" + std::to_string(*hi);
    }
    return summary;
}

void ResiduePage::colour()
{
    switch (residueTextForm(text())) {
    case ResidueTextForm::List:
        multiResAdd();
        return;
    case ResidueTextForm::All:
        // "*" with a chain colours the whole chain. A cancelled colour dialog leaves every box as
        // it was.
        if (hasChain()) {
            Vector3d c = chooseColour_();
            if (cancelled(c))
                return;
            if (view_.addAllResidues(chain(), c)) {
                resultsText = "Chain Coloured";
                refreshList();
            } else {
                resultsText = "Chain not found";
            }
        } else if (view_.addAllResidues(' ', chooseColour_())) {
            resultsText = "All residues coloured";
            refreshList();
        }
        return;
    case ResidueTextForm::Single:
        singleResidueSearch();
        // The list is refreshed even when the search failed.
        refreshList();
        return;
    }
}

void ResiduePage::multiResAdd()
{
    // One colour is chosen before the walk and used for every residue in the list.
    Vector3d c = chooseColour_();
    if (cancelled(c))
        return;
    bool skipped = false;
    std::string summary = walkList([&](int r) { return singleResidueSearch(r, c); }, false, skipped);
    // The summary is empty when nothing changed, including when every item was skipped.
    if (summary.empty()) {
        resultsText = "Residue does not exist";
        return;
    }
    resultsText = "Residue coloured: " + summary + (skipped ? kIgnored : "");
    refreshList();
}

bool ResiduePage::singleResidueSearch(int residue, Vector3d colour)
{
    // Each call overwrites resultsText, but multiResAdd replaces it with the summary once the walk
    // ends.
    resultsText.clear();
    std::string s = std::to_string(residue);
    // With a chain, the label is the number followed by the chain, so 12 and 'A' give "12A", and
    // its existence is checked before colouring. Without a chain, checkResiduesInAllChains both
    // checks and colours.
    if (hasChain()) {
        std::string label = s + chain();
        if (!view_.checkResChain(label, residue)) {
            resultsText = "Residue not found";
            return false;
        }
        view_.addNewResidue(label, colour, residue);
        resultsText = "Residue Coloured: " + label;
        return true;
    }
    if (!view_.checkResiduesInAllChains(s, residue, colour)) {
        resultsText = "Residue not found";
        return false;
    }
    resultsText = "Residue Coloured: " + s;
    return true;
}

void ResiduePage::singleResidueSearch()
{
    resultsText.clear();
    std::string typed = trimWhiteSpace(text());
    // Empty text with a chain set goes on to the parse, which fails, and the user sees "Residue
    // should be a number".
    if (typed.empty() && !hasChain()) {
        resultsText = "Insert Residue ID for Add";
        return;
    }
    std::optional<int> number = parseResidueInt(typed);
    if (!number) {
        resultsText = "Residue should be a number";
        return;
    }
    // The label carries the number as read, so " 12" and "+12" name residue 12.
    std::string s = std::to_string(*number);
    if (hasChain()) {
        std::string label = s + chain();
        if (!view_.checkResChain(label, *number)) {
            resultsText = "Residue not found";
            return;
        }
        Vector3d c = chooseColour_();
        if (cancelled(c))
            return;
        view_.addNewResidue(label, c, *number);
        resultsText = "Residue Coloured: " + label;
        return;
    }
    Vector3d c = chooseColour_();
    if (cancelled(c))
        return;
    resultsText = view_.checkResiduesInAllChains(s, *number, c) ? "Residue Coloured: " + s : "Residue not found";
}

void ResiduePage::revert()
{
    resultsText.clear();
    switch (residueTextForm(text())) {
    case ResidueTextForm::List:
        removeMultiResidue();
        return;
    case ResidueTextForm::All:
        if (hasChain()) {
            // "*" with a chain removes that chain's colouring, and the message repeats the typed
            // text.
            if (view_.removeAllResidues(chain())) {
                resultsText = "Residue colouring removed: " + text();
                refreshList();
            } else {
                resultsText = "Chain not Found";
            }
            return;
        }
        // Without a chain, "*" clears every box, listText included, instead of refreshing the
        // list.
        resetBoxes();
        view_.removeAllResidues();
        resultsText = "All residue colouring removed";
        return;
    case ResidueTextForm::Single:
        removeResidue();
        return;
    }
}

void ResiduePage::removeMultiResidue()
{
    if (trimWhiteSpace(text()).empty()) {
        resultsText = "Insert Residue ID to select";
        return;
    }
    bool skipped = false;
    // removeResidue gets the same number-plus-chain label as when colouring, and whether a chain
    // was given.
    auto revertOne = [&](int r) {
        std::string label = std::to_string(r);
        if (hasChain())
            label += chain();
        return view_.removeResidue(label, r, hasChain());
    };
    // Here single numbers carry the chain suffix in the summary, so 3 on chain 'A' shows as "3A".
    std::string summary = walkList(revertOne, true, skipped);
    if (summary.empty()) {
        resultsText = "Residue not Found";
        return;
    }
    resultsText = "Residue colouring removed: " + summary + (skipped ? kIgnored : "");
    refreshList();
}

void ResiduePage::removeResidue()
{
    std::string typed = trimWhiteSpace(text());
    if (typed.empty() && !hasChain()) {
        resultsText = "Insert Residue ID to select";
        return;
    }
    std::optional<int> number = parseResidueInt(typed);
    if (!number) {
        resultsText = "Residue should be a number";
        return;
    }
    std::string label = std::to_string(*number);
    if (hasChain())
        label += chain();
    resultsText = view_.removeResidue(label, *number, hasChain()) ? "Coloured Residue CPK: " + label
                                                                    : "Residue not Found";
    // Refreshed whether or not the removal succeeded.
    refreshList();
}

void ResiduePage::revertAll()
{
    // The boxes are reset before any colouring is removed.
    resetBoxes();
    view_.removeAllResidues();
    resultsText = "All residues coloured with CPK colouring";
}
