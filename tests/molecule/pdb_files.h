// Test helpers: PDB lines laid out by column, files in a private temporary folder, reading them back.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "molecule/Atom.h"
#include "molecule/Backbone.h"
#include "molecule/FileHandle.h"
#include "support/ScratchDir.h"

namespace testpdb {

// Writes text over a line from 1-based column col, padding the line with blanks as needed.
inline std::string put(std::string line, size_t col, const std::string& text)
{
    if (line.size() < col - 1 + text.size())
        line.resize(col - 1 + text.size(), ' ');
    line.replace(col - 1, text.size(), text);
    return line;
}

inline std::string coordinate(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%8.3f", double(v));
    return buffer;
}

// An ATOM or HETATM line: name is the 4-column field 13-16 as it stands, resSeq right-aligned in 23-26.
// With an element the line is 78 columns long; without one it ends after the temperature factor (66).
inline std::string atomLine(const std::string& record, const std::string& name, const std::string& resName, char chain,
                            int resSeq, float x, float y, float z, const std::string& element = "")
{
    char seq[8];
    std::snprintf(seq, sizeof seq, "%4d", resSeq);
    std::string line = put("", 1, record);
    line = put(line, 7, "    1");
    line = put(line, 13, name);
    line = put(line, 18, resName);
    line = put(line, 22, std::string(1, chain));
    line = put(line, 23, seq);
    line = put(line, 31, coordinate(x) + coordinate(y) + coordinate(z));
    line = put(line, 55, "  1.00  0.00");
    if (!element.empty())
        line = put(line, 77, element.size() == 1 ? " " + element : element);
    return line;
}

inline std::string lines(const std::vector<std::string>& all, const std::string& end = "\n")
{
    std::string out;
    for (const auto& l : all)
        out += l + end;
    return out;
}

// One reader run and what it produced; owns the atoms.
struct Read {
    FileHandle reader;
    std::vector<Atom*> atoms;
    Backbone backbone;
    bool ok = false;

    explicit Read(const std::string& path) { ok = reader.openFile(path, &atoms, &backbone); }
    ~Read()
    {
        for (Atom* a : atoms)
            delete a;
    }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;
};

inline std::string dataFile(const std::string& name) { return std::string(TESSOMAR_TEST_DATA) + "/pdb/" + name; }

} // namespace testpdb
