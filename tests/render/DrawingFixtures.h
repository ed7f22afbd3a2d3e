// Small molecules for the drawing tests, written as PDB text and read the usual way.
#pragma once
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "molecule/Protein.h"
#include "support/ScratchDir.h"

namespace drawingtest {

struct PdbAtom {
    std::string name;     // four columns, e.g. " CA "
    std::string residue;  // e.g. "ALA"
    char chain;
    int residueNumber;
    float x, y, z;
    std::string element;  // e.g. " C"
    bool het = false;
};

inline std::string pdbLine(int serial, const PdbAtom& a)
{
    char line[128];
    std::snprintf(line, sizeof line, "%-6s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s",
                  a.het ? "HETATM" : "ATOM", serial, a.name.c_str(), a.residue.c_str(), a.chain, a.residueNumber,
                  double(a.x), double(a.y), double(a.z), a.element.c_str());
    return line;
}

inline std::string writePdb(const std::string& name, const std::vector<PdbAtom>& atoms)
{
    // Tests run as parallel processes: each writes into a folder of its own, removed when the process ends.
    static const testsupport::ScratchDir dir("drawing");
    std::string text;
    int serial = 1;
    for (const PdbAtom& a : atoms)
        text += pdbLine(serial++, a) + "\n";
    return dir.write(name, text + "END\n");
}

// Reads the file and builds the residue table, as the view does at load.
inline std::unique_ptr<Protein> loadProtein(const std::string& path)
{
    auto protein = std::make_unique<Protein>();
    protein->init(path);
    if (!protein->isInit())
        return nullptr;
    std::vector<char> chainIDs;
    protein->constructChainList(&chainIDs);
    std::vector<int> maxRes;
    protein->constructMaxResidueInChains(&chainIDs, &maxRes);
    return protein;
}

// Two residues of chain A with a hydrogen, a water with its hydrogens, and an ion.
inline std::vector<PdbAtom> mixedMolecule()
{
    return {
        {" N  ", "ALA", 'A', 1, 0.0f, 0.0f, 0.0f, " N"},
        {" CA ", "ALA", 'A', 1, 1.4f, 0.3f, 0.0f, " C"},
        {" H  ", "ALA", 'A', 1, -0.8f, 0.5f, 0.2f, " H"},
        {" O  ", "GLY", 'A', 2, 2.5f, 1.5f, -0.7f, " O"},
        {" CA ", "GLY", 'A', 2, 3.8f, 1.0f, 0.4f, " C"},
        {" HA ", "GLY", 'A', 2, 4.1f, 0.2f, 1.2f, " H"},
        {" O  ", "HOH", 'A', 3, 8.0f, 8.0f, 8.0f, " O", true},
        {" H1 ", "HOH", 'A', 3, 8.6f, 8.5f, 8.0f, " H", true},
        {" H2 ", "HOH", 'A', 3, 7.4f, 8.5f, 8.0f, " H", true},
        {"NA  ", " NA", 'A', 4, -5.0f, -4.0f, 2.0f, "NA", true},
    };
}

} // namespace drawingtest
