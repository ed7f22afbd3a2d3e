// The replay sweep: strokes over a molecule's outer surface as a user makes them, one hand position per tick.
#pragma once
#include <vector>

#include "geometry/Vector3d.h"
#include "haptics/Haptics.h"

class Protein;

struct SweepSettings {
    float step = 0.1f;      // hand travel per tick, mm (100 mm/s at 1 kHz)
    float gap = 10.0f;      // a stroke starts this far outside the surface
    float press = 3.0f;     // the hand goes this far beyond the point where the stylus touched
    float slide = 30.0f;    // length of the slide across the surface
    float withdraw = 15.0f; // withdrawal along the surface normal
    float lift = 20.0f;     // the hand moves to the next stroke this far above the start height
    int directions = 64;    // strokes, on a spiral over the sphere of directions
};

// The first point inside the surface met on the ray from beyond the molecule toward its centre along
// dir (unit), in molecule coordinates, in steps of `step`; false when the ray meets no atom.
bool outerSurfacePoint(const Protein& protein, const Vector3d& dir, Vector3d& point, float step = 0.25f);

// Unit directions on a spiral from pole to pole; neighbours in the list are neighbours on the sphere.
std::vector<Vector3d> spiralDirections(int n);

class Sweep {
public:
    // centre: device position of the molecule's centre (the molecule is not rotated).
    Sweep(const Protein& protein, const Vector3d& centre, const SweepSettings& settings = {});

    int strokeCount() const { return int(strokes_.size()); }
    // The hand position before the first tick.
    Vector3d start() const { return hand_; }
    // The hand position for the next tick, given the device state after the previous one.
    Vector3d next(const Haptics::DrawState& state);

private:
    struct Stroke {
        Vector3d direction; // outward
        Vector3d surface;   // device coordinates
        Vector3d slide;     // unit tangent
    };
    enum class Phase { Travel, Approach, Press, Slide, Withdraw };

    void beginTravel();
    const Protein& protein_;
    Vector3d moveToward(const Vector3d& target, float maxStep);

    SweepSettings settings_;
    Vector3d centre_;
    std::vector<Stroke> strokes_;
    size_t current_ = 0;
    Phase phase_ = Phase::Approach;
    Vector3d hand_;
    std::vector<Vector3d> path_;
    size_t pathIndex_ = 0;
    float travelled_ = 0.0f;
    Vector3d contactHand_;
    Vector3d normal_;
    int phaseTicks_ = 0;
};
