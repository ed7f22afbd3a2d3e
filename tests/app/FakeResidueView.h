// A residue table with the view's colouring rules, for the residue page's tests: chains A, C and a blank chain.
#pragma once
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ResidueView.h"

// Fake residue table for the residue page's tests. A chain is known by its position in `chains`,
// and each residue key is (chain position, residue number). `present` lists the residues each
// chain has, `coloured` maps each coloured residue to its colour, and `chainIDs` collects the
// chain characters that the add calls have touched.
class FakeResidueView : public ResidueView {
public:
    // Chain A holds residues 1-120, chain C 5-12, the blank chain (waters, read as NUL) 1-40.
    FakeResidueView()
    {
        // The order fixes the positions (A is 0, C is 1, the blank chain is 2), and
        // getListOfChains prints the chains in this order.
        addChain('A', 1, 120);
        addChain('C', 5, 12);
        addChain('\0', 1, 40);
    }

    // Both ends are inclusive, so addChain('C', 5, 12) records eight residues. `to` becomes the
    // chain's highest residue number.
    void addChain(char id, int from, int to)
    {
        chains.push_back(id);
        maxRes.push_back(to);
        for (int r = from; r <= to; ++r)
            present.insert({int(chains.size()) - 1, r});
    }

    // Returns the first position holding c, or -1 for a chain that was never added. A NUL chain
    // character is matched like any other.
    int index(char c) const
    {
        auto it = std::find(chains.begin(), chains.end(), c);
        return it == chains.end() ? -1 : int(it - chains.begin());
    }
    bool isColoured(char chain, int r) const { return coloured.count({index(chain), r}) > 0; }
    int colouredCount() const { return int(coloured.size()); }

    // The chain is the label's last character, so the label must not be empty. chainIDs gains the
    // chain once even when the chain is unknown or lacks the residue. Only a listed residue is
    // coloured, and the result is true either way.
    bool addNewResidue(const std::string& label, Vector3d colour, int r) override
    {
        char c = label.back();
        if (chainIDs.find(c) == std::string::npos)
            chainIDs += c;
        int i = index(c);
        if (i >= 0 && present.count({i, r}))
            coloured[{i, r}] = colour;
        return true;
    }
    // True only for a known chain that lists r, so residue 3 of chain C is false.
    bool checkResChain(const std::string& label, int r) override
    {
        int i = index(label.back());
        return i >= 0 && r <= maxRes[i] && present.count({i, r});
    }
    // Tries the residue in every chain by appending each chain character to the label. For r = 10
    // all three chains hold it, so all are coloured. For r = 100 only chain A is coloured, and for
    // r = 200 none is, so the result is false.
    bool checkResiduesInAllChains(const std::string& label, int r, Vector3d colour) override
    {
        bool any = false;
        for (char c : chains) {
            std::string l = label + c;
            if (checkResChain(l, r)) {
                addNewResidue(l, colour, r);
                any = true;
            }
        }
        return any;
    }
    // A colour whose x is -1 colours nothing and returns false. ' ' colours every chain. Any other
    // character colours that chain only, and an unknown chain gives false.
    bool addAllResidues(char c, Vector3d colour) override
    {
        if (colour.x == -1.0f)
            return false;
        bool any = false;
        auto colourChain = [&](int i) {
            // Scans 0 to the chain's highest residue and colours only listed residues. chainIDs
            // gains one character per coloured residue, so colouring chain C adds eight 'C's.
            for (int r = 0; r <= maxRes[i]; ++r)
                if (present.count({i, r})) {
                    coloured[{i, r}] = colour;
                    chainIDs += chains[i];
                    any = true;
                }
        };
        // Clearing chainIDs first means that afterwards it names only the chains this call
        // coloured.
        if (c == ' ') {
            chainIDs.clear();
            for (int i = 0; i < int(chains.size()); ++i)
                colourChain(i);
            return any;
        }
        if (index(c) < 0)
            return false;
        colourChain(index(c));
        return any;
    }
    // With a chain given, only that chain's entry is erased. Otherwise residue r is erased from
    // every chain that chainIDs names. Repeated characters in chainIDs only repeat an erase that
    // has already happened.
    bool removeResidue(const std::string& label, int r, bool chainSpecified) override
    {
        if (chainSpecified) {
            int i = index(label.back());
            return i >= 0 && coloured.erase({i, r}) > 0;
        }
        bool changed = false;
        for (char c : chainIDs)
            if (index(c) >= 0)
                changed |= coloured.erase({index(c), r}) > 0;
        return changed;
    }
    // Unknown chains and chains with nothing coloured both give false.
    bool removeAllResidues(char c) override
    {
        int i = index(c);
        if (i < 0)
            return false;
        bool changed = false;
        for (int r = 0; r <= maxRes[i]; ++r)
            changed |= coloured.erase({i, r}) > 0;
        return changed;
    }
    // Clears the colours and the touched chains, and counts an upload as updateLists does.
    void removeAllResidues() override
    {
        coloured.clear();
        chainIDs.clear();
        ++colourUploads;
    }
    // An unknown chain falls back to the highest residue number of all chains, which is 120 here.
    int findMaxRes(char c) override { return index(c) < 0 ? maxResidueNumber() : maxRes[index(c)]; }
    // Needs at least one chain, since max_element on an empty vector returns end. The constructor
    // always adds three chains.
    int maxResidueNumber() override { return std::max(0, *std::max_element(maxRes.begin(), maxRes.end())); }
    // Joins the chains in order, giving "A, C, " followed by a NUL character and then ".".
    std::string getListOfChains() override
    {
        std::string s;
        for (std::size_t i = 0; i < chains.size(); ++i)
            s += (i ? ", " : "") + std::string(1, chains[i]);
        return s + ".";
    }
    // Produces one line per chain that has colours, ending in "\r\n", with one more "\r\n" at the
    // end. Colouring residues 5-8 and 12 of chain A gives "5A, 6A, 7A, 8A, 12A, \r\n\r\n". Each
    // call counts an upload.
    std::string updateLists() override
    {
        ++colourUploads;
        std::string s;
        for (int i = 0; i < int(chains.size()); ++i) {
            bool any = false;
            // The bound is the highest residue of all chains, so every chain is scanned from 0 to
            // 120.
            for (int r = 0; r <= maxResidueNumber(); ++r)
                if (coloured.count({i, r})) {
                    s += std::to_string(r) + chains[i] + ", ";
                    any = true;
                }
            if (any)
                s += "\r\n";
        }
        return s + "\r\n";
    }

    // Chain characters; a chain's position in this vector is its index in every key.
    std::vector<char> chains;
    // Highest residue number per chain, kept in the same order as `chains`.
    std::vector<int> maxRes;
    // Residues that exist, keyed by (chain index, residue number).
    std::set<std::pair<int, int>> present;
    // Residues coloured so far, with their colours.
    std::map<std::pair<int, int>, Vector3d> coloured;
    // Chain characters touched by the add calls. Unqualified removals work through these.
    std::string chainIDs;
    // Incremented by updateLists and by removeAllResidues(), so tests can count refreshes.
    int colourUploads = 0;
};
