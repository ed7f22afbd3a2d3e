// Intersection circle of two inflated spheres, seen from one of them; the pair points at each other.
#pragma once
#include "geometry/Vector3d.h"
#include "molecule/Atom.h"

class Cone {
public:
    Cone* neighbour = nullptr;
    Atom* owner = nullptr;
    Vector3d baseCentre;
    float radius = 0.0f;
    Vector3d apexToBase;

    Cone() = default;
    // apex is the owner's centre; the fields that follow from it are worked out when read, not kept.
    Cone(Atom* owner, Cone* neighbour, Vector3d baseCentre, Vector3d apex, float radius);
    ~Cone() = default;

    // Exactly the values the constructor would have stored.
    Vector3d apex() const { return owner ? owner->myLocalPosition : Vector3d(); }
    // Unit vector from baseCentre toward the owner's centre.
    Vector3d axis() const { return Vector3d::normalize(apex() - baseCentre); }
    // Distance from the apex to the circle's plane, and its negative (each dot product a float, the difference in
    // double).
    float baseDistance() const { return distanceAlong(apexToBase); }
    float reverseBaseDistance() const { return distanceAlong(-apexToBase); }

    // --- surface (defined by the surface library) ---
    Cone* getMyNeighbour() const;
    Atom* getMyOwner() const;
    Vector3d* getMyLocalBaseCoord();
    float getMyRadius() const;
    void setConeNeighbour(Cone* neighbour);
    // d: signed distance of the atom's centre from the circle's plane, along the axis.
    bool checkConeToAtom(const Atom* atom, double& d) const;

    // Probe queries of the servo tick.
    bool checkConeIntersection(const Vector3d* H) const;
    bool reverseCheckConeIntersection(const Vector3d* H) const;
    Vector3d closestVectorOnCircle(const Vector3d* HIP) const;

private:
    float distanceAlong(const Vector3d& direction) const
    {
        const Vector3d a = apex();
        return float(double(Vector3d::dotProduct(direction, baseCentre)) - double(Vector3d::dotProduct(direction, a)));
    }
};
