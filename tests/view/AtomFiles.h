// Small structures written as PDB files for the start-up tests: carbon atoms at given places.
#pragma once
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace startuptest {

// Carbon atoms at the given positions (Å).
inline std::string writeAtoms(const testsupport::ScratchDir& dir, const std::string& name,
                              const std::vector<std::array<double, 3>>& atoms)
{
    const std::string path = dir.file(name);
    std::ofstream out(path);
    int serial = 1;
    for (const auto& a : atoms) {
        char line[100];
        std::snprintf(line, sizeof line, "ATOM  %5d  C   ALA A   1    %8.3f%8.3f%8.3f  1.00  0.00           C",
                      serial++, a[0], a[1], a[2]);
        out << line << "\n";
    }
    return path;
}

// A lattice of atoms 4 Å apart with a crowd of 205 atoms at its centre: the crowd lies in cells that every
// neighbour surrounds, so the worker, not the load pass, meets the 200th intersecting atom.
inline std::vector<std::array<double, 3>> crowdedCoreAtoms()
{
    std::vector<std::array<double, 3>> atoms;
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j)
            for (int k = 0; k < 11; ++k)
                atoms.push_back({4.0 * i, 4.0 * j, 4.0 * k});
    for (int i = 0; i < 205; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / 205, s = std::sqrt(1.0 - z * z), a = i * 2.399963;
        atoms.push_back({21.0 + 1.5 * s * std::cos(a), 21.0 + 1.5 * s * std::sin(a), 21.0 + 1.5 * z});
    }
    return atoms;
}

}  // namespace startuptest
