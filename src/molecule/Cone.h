// Intersection circle of two inflated spheres, seen from one of them; the pair points at each other.
#pragma once
#include <cmath>

#include "geometry/Vector3d.h"

class Atom;

class Cone {
public:
    Cone* neighbour = nullptr;
    Atom* owner = nullptr;
    Vector3d baseCentre;
    Vector3d apex;
    float radius = 0.0f;
    Vector3d apexToBase;

    Cone() = default;
    // apex is the owner's centre. What follows from the other fields is worked out when read, not kept.
    Cone(Atom* owner, Cone* neighbour, Vector3d baseCentre, Vector3d apex, float radius);
    ~Cone() = default;

    // Bit for bit what a stored field would hold. Unit vector from baseCentre toward the owner's centre: the
    // negated apexToBase (the same differences with their signs turned, over the same length), except where a
    // component is zero (its sign would differ) or not finite.
    Vector3d axis() const
    {
        const Vector3d& t = apexToBase;
        if (t.x != 0.0f && t.y != 0.0f && t.z != 0.0f && std::isfinite(t.x + t.y + t.z))
            return -t;
        return Vector3d::normalize(apex - baseCentre);
    }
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
    // H lies strictly on the paired cone's side of the circle's plane: the side of the partner's centre, where
    // the owner's sphere lies inside the partner's. Not apexToBase's side: where the spheres overlap so much that
    // the owner's centre lies inside the partner beyond the plane, apexToBase points away from the partner.
    bool onPartnerSide(const Vector3d* H) const;
    // H's projection onto the owner's sphere lies outside the partner's sphere, so the owner's face can hold the
    // proxy there. False for H at the owner's centre, which has no projection.
    bool projectionOutsidePartner(const Vector3d* H) const;
    Vector3d closestVectorOnCircle(const Vector3d* HIP) const;

private:
    float distanceAlong(const Vector3d& direction) const
    {
        return float(double(Vector3d::dotProduct(direction, baseCentre)) -
                     double(Vector3d::dotProduct(direction, apex)));
    }
};

// A surface holds tens of cones per atom: what one costs is what the surface costs.
static_assert(sizeof(Cone) == 56);
