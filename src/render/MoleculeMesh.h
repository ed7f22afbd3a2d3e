// Host-side sphere meshes of the molecule: which atoms go in, and filling the arrays.
#pragma once
#include <cstdint>
#include <vector>

class Atom;
class Protein;

enum class AtomSet { Heavy, Hydrogen };

// Waters belong to neither set; hydrogens are atoms of element exactly "H".
bool inHeavySet(const Atom& atom);
bool inHydrogenSet(const Atom& atom);

// Views of one set's fields of a Protein.
struct MeshFields {
    std::vector<uint32_t>& indices;
    std::vector<float>& vertices;
    std::vector<float>& normals;
    std::vector<float>& colours;
    int64_t& triangleCount;
    int64_t& vertexCount;
    int& level;
};
MeshFields meshFields(Protein& protein, AtomSet set);

// Beyond this many bytes of host arrays per set the molecule is drawn atom by atom instead.
constexpr uint64_t kMaxMeshBytes = uint64_t(4) << 30;
// The limit in force; tests lower it to see the fallback.
extern uint64_t meshByteLimit;

// Builds the set's mesh at level (clamped to 3..22) into arrays sized for that level.
// False, with the arrays released and the counts 0, when the mesh cannot be held.
bool fillMesh(Protein& protein, AtomSet set, int level, uint64_t maxBytes = meshByteLimit);

// Rewrites the heavy-atom colours of the mesh as built; false when no heavy-atom mesh exists.
bool fillHeavyColours(Protein& protein);

void releaseMesh(Protein& protein, AtomSet set);
