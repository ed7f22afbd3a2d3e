// An outside check of the proxy walk: how deep the proxy lies inside the heavy atoms' inflated spheres, found
// from the atoms themselves, how far it moves from one contact tick to the next and how far the hand gets from it.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Vector3d.h"

class Protein;

class WalkCheck {
public:
    explicit WalkCheck(const Protein& protein);

    // One servo tick: contact, the proxy and the hand in molecule coordinates.
    void tick(bool inContact, const Vector3d& proxy, const Vector3d& hand);

    // The deepest the point lies inside any heavy atom's inflated sphere; 0 when outside them all.
    double depth(const Vector3d& p) const;

    double depthMax = 0.0;   // over contact ticks
    uint64_t deepTicks = 0;  // contact ticks deeper than kDeep
    double stepMax = 0.0;    // between two consecutive contact ticks
    double handGapMax = 0.0; // hand to proxy, in contact

    static constexpr double kDeep = 0.5;

private:
    struct Sphere {
        double x, y, z, r;
    };
    int64_t key(int64_t i, int64_t j, int64_t k) const;
    int64_t cellOf(double v) const;

    double cell_ = 1.0;
    std::unordered_map<int64_t, std::vector<Sphere>> cells_;
    bool wasInContact_ = false;
    Vector3d last_;
};
