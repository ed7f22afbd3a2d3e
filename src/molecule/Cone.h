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
    Cone* getMyNeighbour() const;
    Atom* getMyOwner() const;
    Vector3d* getMyLocalBaseCoord();
    float getMyRadius() const;
    void setConeNeighbour(Cone* neighbour);
    // d: signed distance of the atom's centre from the circle's plane, along `axis`.
    bool checkConeToAtom(const Atom* atom, double& d) const;

    // Probe queries of the servo tick.
    bool checkConeIntersection(const Vector3d* H) const;
    bool reverseCheckConeIntersection(const Vector3d* H) const;
    Vector3d closestVectorOnCircle(const Vector3d* HIP) const;
};
