/*
 * Loads a PDB file through FileHandle into myList and moves every atom so the structure's midpoint
 * is the origin. It then builds a table per chain and residue number that the residue colouring
 * and checks work on, and it searches residues by their labels. load must succeed before the
 * residue table is built. constructChainList fills the chain list that constructMaxResidueInChains
 * then indexes. The destructor frees the grid cells before the atoms and the surface store after
 * them.
 */
#include "molecule/Protein.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <new>

#include "molecule/AtomLinkedList.h"
#include "molecule/FileHandle.h"
#include "molecule/Text.h"

void (*Protein::deleteVBOStructures)(Protein&) = nullptr;

Protein::~Protein()
{
    // Cells that surfaceStore owns are pooled storage and are freed with the store, so only the
    // other cells are deleted one by one.
    if (gridCells) {
        for (int32_t i = 0; i < cellCount; ++i)
            if (!surfaceStore || !surfaceStore->ownsCell(gridCells[i]))
                delete gridCells[i];
        delete[] gridCells;
    }
    delete[] boundaryCells;
    for (Atom* atom : myList)
        delete atom;
    myList.clear();
    // The atoms' cones and vertices live here: only after the atoms.
    surfaceStore.reset();
    if (useVBO && deleteVBOStructures)
        deleteVBOStructures(*this);
}

void Protein::init(std::string input)
{
    // Cleared before loading, so a refused, empty or out-of-memory load leaves the protein
    // uninitialised.
    initialised = false;
    needsGridUpdate = false;
    try {
        load(input);
    } catch (const std::bad_alloc&) {
        // The load-failure path, as for a file that cannot be read; the atoms read so far go with the protein.
        initialised = false;
        loadFailure = kOutOfMemoryReading;
    }
}

void Protein::load(const std::string& input)
{
    inputFilename = input;

    // The reader's element tables take the probe radius now; the writers subtract this same value.
    loadedProbeRadius = SuperAtom::origHapticRadius;
    FileHandle reader;
    myBackbone.init();
    const bool opened = reader.openFile(input, &myList, &myBackbone);
    // The refusal is copied even when the open succeeded, so it reads none after a successful
    // open.
    openRefusal = reader.getRefusal();
    openError = reader.getRefusalError();
    openReadBytes = reader.getRefusalBytes();
    if (!opened)
        return;
    // Nothing after the load works without atoms: refuse such a file as a failed load.
    if (myList.empty())
        return;

    midPoint = reader.getMidPointOfStructure();
    minCoord = reader.getMinCoord();
    maxCoord = reader.getMaxCoord();
    heavyAtomCount = reader.getNumberOfNonWaterAtoms();
    hydrogenCount = reader.getNumberOfHydrogens();

    // Moves the bounds into the recentred frame and adds 0.1, computed in double. Example:
    // minCoord.x 5 with midPoint.x 10 gives -4.9.
    minCoord = Vector3d(float(double(minCoord.x) - midPoint.x + 0.1), float(double(minCoord.y) - midPoint.y + 0.1),
                        float(double(minCoord.z) - midPoint.z + 0.1));
    maxCoord = Vector3d(float(double(maxCoord.x) - midPoint.x + 0.1), float(double(maxCoord.y) - midPoint.y + 0.1),
                        float(double(maxCoord.z) - midPoint.z + 0.1));

    // Points into myList's storage, so it stays valid only while myList is not reallocated.
    theListPtr = myList.data();
    myListSize = int32_t(myList.size());
    for (Atom* atom : myList)
        atom->subtractVectorFromLocalPosition(midPoint);
    initialised = true;
}

Atom* Protein::getAtom(int index) const
{
    if (index < 0 || size_t(index) >= myList.size())
        return nullptr;
    return myList[size_t(index)];
}

void Protein::constructChainList(std::vector<char>* chainIDs)
{
    // A chain is the first character of chainID, or '\0' when it is empty. New chains are appended
    // in order of first appearance after any entries already in chainIDs.
    for (Atom* atom : myList) {
        const std::string& id = atom->chainID;
        char c = id.empty() ? '\0' : id[0];
        if (std::find(chainIDs->begin(), chainIDs->end(), c) == chainIDs->end())
            chainIDs->push_back(c);
    }
    for (char c : *chainIDs)
        chainNames.push_back(c == '\0' ? std::string() : std::string(1, c));
}

Vector3d Protein::getAtomColour(Atom* t) const
{
    const Vector3d* entry = residueEntry(t->getChainIDInt(), t->getResidueInt());
    // The table colour is used only when the entry exists and x is not -2 (absent) or -1 (present
    // without colour); otherwise the atom's own colour is used.
    if (entry && entry->x > -2.0f && entry->x != -1.0f)
        return *entry;
    return t->getMyColour();
}

// Skips leading spaces, takes one sign, then reads digits up to the first non-digit and clamps at
// INT_MAX. Example: " -12A" gives -12, and "A" gives 0.
int Protein::residueNumberOf(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
        ++i;
    }
    return int(negative ? -value : value);
}

const Vector3d* Protein::residueEntry(int chain, int res) const
{
    // Out-of-range chains or residues, including negative ones, give null, so callers never index
    // past the table.
    if (residueColourTable.empty() || chain < 0 || chain >= numberOfChains || res < 0 || res > maxResidueNumber)
        return nullptr;
    const auto& row = residueColourTable[size_t(chain)];
    if (size_t(res) >= row.size())
        return nullptr;
    return &row[size_t(res)];
}

void Protein::constructMaxResidueInChains(std::vector<char>* chainIDs, std::vector<int>* maxRes)
{
    size_t n = chainIDs->size();
    numberOfChains = int32_t(n);
    size_t firstMax = maxRes->size();
    maxRes->insert(maxRes->end(), n, 0);

    // M starts at 0 and only positive residue numbers raise a chain's maximum, so negative numbers
    // never get a table entry. Atoms whose chain is not in chainIDs get chain -1.
    int M = 0;
    std::vector<int> chainOf(myList.size(), -1);
    for (size_t i = 0; i < myList.size(); ++i) {
        Atom* atom = myList[i];
        char c = atom->chainID.empty() ? '\0' : atom->chainID[0];
        auto it = std::find(chainIDs->begin(), chainIDs->end(), c);
        int chain = (it == chainIDs->end()) ? -1 : int(it - chainIDs->begin());
        int r = residueNumberOf(atom->residue);
        if (chain >= 0 && r > (*maxRes)[firstMax + size_t(chain)]) {
            (*maxRes)[firstMax + size_t(chain)] = r;
            M = std::max(M, r);
        }
        atom->setResidueInt(r);
        atom->setChainIDInt(chain);
        chainOf[i] = chain;
    }
    maxResidueNumber = M;

    // Each row has M+1 entries marked absent (-2); the second pass marks residues that occur as
    // present (-1). Example: chain A with residues 1 to 120 gives a row of 121 entries, with entry
    // 0 still absent.
    residueColourTable.assign(n, std::vector<Vector3d>(size_t(M) + 1, Vector3d(-2.0f, 0.0f, 0.0f)));
    for (size_t i = 0; i < myList.size(); ++i) {
        int r = myList[i]->getResidueInt();
        if (chainOf[i] >= 0 && r >= 0 && r <= M)
            residueColourTable[size_t(chainOf[i])][size_t(r)].x = -1.0f;
    }
}

bool Protein::checkResidue(int chain, int res) const
{
    const Vector3d* e = residueEntry(chain, res);
    return e && e->x > -2.0f;
}

bool Protein::AtomHasBeenColoured(int chain, int res) const
{
    const Vector3d* e = residueEntry(chain, res);
    // x above -1 means a colour has been set through setResidueColour.
    return e && e->x > -1.0f;
}

void Protein::setResidueColour(int chain, int res, Vector3d colour)
{
    if (checkResidue(chain, res))
        residueColourTable[size_t(chain)][size_t(res)] = colour;
}

bool Protein::removeResidueColour(int chain, int res)
{
    if (!AtomHasBeenColoured(chain, res))
        return false;
    // Returns the entry to present without colour rather than absent, so it can be coloured again.
    residueColourTable[size_t(chain)][size_t(res)].x = -1.0f;
    return true;
}

void Protein::clearResidueList()
{
    for (auto& chain : residueColourTable)
        for (auto& entry : chain)
            if (entry.x > -1.0f)
                entry.x = -1.0f;
}

std::string Protein::constructStringOfResidues() const
{
    std::string out;
    for (int chain = 0; chain < int(residueColourTable.size()); ++chain) {
        bool any = false;
        std::string name = size_t(chain) < chainNames.size() ? chainNames[size_t(chain)] : std::string();
        for (int r = 0; r <= maxResidueNumber; ++r) {
            if (AtomHasBeenColoured(chain, r)) {
                // Produces entries such as "12A, 15A, ", with one line ending per chain that has
                // any coloured residue.
                out += std::to_string(r) + name + ", ";
                any = true;
            }
        }
        if (any)
            out += "\r\n";
    }
    return out;
}

namespace {
int numberOrZero(const std::string& s)
{
    int n = 0;
    // Text after the leading number is ignored, so "12A" gives 12; text with no number gives 0.
    if (!from_string<int>(n, s, std::dec))
        n = 0;
    return n;
}
} // namespace

bool Protein::checkForChainIDExist(std::string residueLabel, std::string testChainID, bool& carryOn)
{
    int wanted = numberOrZero(residueLabel);
    // The search resumes from the last hit, so successive calls walk forward through myList. A
    // miss clears carryOn and restarts the next search at the first atom.
    for (int i = std::max(0, residueSearchPosition); i < int(myList.size()); ++i) {
        Atom* atom = myList[size_t(i)];
        if (numberOrZero(atom->residue) >= wanted && atom->chainID == testChainID) {
            residueSearchPosition = i;
            return true;
        }
    }
    carryOn = false;
    residueSearchPosition = 0;
    return false;
}

bool Protein::checkForConstantResidueExist(std::string residueLabel, std::string /*testChainID*/, bool& carryOn)
{
    int wanted = numberOrZero(residueLabel);
    std::string label = trimWhiteSpace(residueLabel);
    for (Atom* atom : myList) {
        if (numberOrZero(atom->residue) < wanted)
            continue;
        // carryOn is set once any atom reaches the wanted residue number, even when no label
        // matches exactly.
        carryOn = true;
        if (trimWhiteSpace(atom->residue) == label)
            return true;
    }
    carryOn = false;
    return false;
}

bool Protein::checkForResidueExist(std::string residueLabel)
{
    std::string label = trimWhiteSpace(residueLabel);
    for (Atom* atom : myList) {
        std::string res = trimWhiteSpace(atom->residue);
        // Accepts the residue text, the residue name, the name followed by the number (e.g.
        // "ALA12"), the trimmed number followed by the chain (e.g. "12A"), or getEntireRes.
        if (residueLabel == atom->residue || residueLabel == atom->residueName ||
            residueLabel == atom->residueName + res || label == res + trimWhiteSpace(atom->chainID) ||
            residueLabel == atom->getEntireRes())
            return true;
    }
    return false;
}
