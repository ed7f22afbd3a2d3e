// Intersection circle of two inflated spheres, seen from one of them; the pair points at each other.
#pragma once
#include "geometry/Vector3d.h"

class Atom;

class Cone {
public:
    Cone* neighbour = nullptr;
    Atom* owner = nullptr;
    Vector3d baseCentre;
    Vector3d apex;
    Vector3d axis;
    float radius = 0.0f;
    Vector3d apexToBase;
    float baseDistance = 0.0f;
    float reverseBaseDistance = 0.0f;

    Cone() = default;
    Cone(Atom* owner, Cone* neighbour, Vector3d baseCentre, Vector3d apex, float radius);
    ~Cone() = default;

    // --- surface (defined by the surface library) ---
};
