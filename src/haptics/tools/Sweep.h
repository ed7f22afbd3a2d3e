// The replay sweep: strokes over a molecule's outer surface as a user makes them, one hand position per tick.
// A molecule larger than the device's reach is brought to the hand as a user brings it: between strokes the hand
// lifts clear of the surface while the molecule is moved (the device's placing hook, a small step each tick), so
// that each stroke's spot arrives at the centre of the workspace and the hand stays within reach.
#pragma once
#include <vector>

#include "geometry/Vector3d.h"
#include "haptics/Haptics.h"

class Protein;

struct SweepSettings {
    float step = 0.1f;       // hand travel per tick near the surface, mm (100 mm/s at 1 kHz)
    float travelStep = 0.25f; // travel between strokes, clear of the surface (250 mm/s)
    float gap = 10.0f;       // a stroke starts this far outside the surface
    float press = 3.0f;      // the hand goes this far beyond the point where the stylus touched
    float slide = 30.0f;     // length of the slide across the surface
    float withdraw = 15.0f;  // withdrawal along the surface normal
    float lift = 20.0f;      // the hand moves to the next stroke this far above the start height
    int directions = 64;     // strokes, on a spiral over the sphere of directions
};

// The first point inside the surface met on the ray from beyond the molecule toward its centre along
// dir (unit), in molecule coordinates, in steps of `step`; false when the ray meets no atom.
bool outerSurfacePoint(const Protein& protein, const Vector3d& dir, Vector3d& point, float step = 0.25f);

// Unit directions on a spiral from pole to pole; neighbours in the list are neighbours on the sphere.
std::vector<Vector3d> spiralDirections(int n);

class Sweep {
public:
    // centre: the device position where each stroke's spot is brought (the workspace centre); the molecule is
    // not rotated.
    Sweep(const Protein& protein, const Vector3d& centre, const SweepSettings& settings = {});

    int strokeCount() const { return int(strokes_.size()); }
    // Where the molecule's centre goes when it is attached: the first stroke's spot at the workspace centre.
    Vector3d startTranslation() const { return translation_; }
    // The hand position before the first tick.
    Vector3d start() const { return hand_; }
    // How far the hand travels over the surface between strokes in a whole sweep, along the arcs from each
    // stroke's spot to the next one's (model units); at least what the travel between them takes.
    double travelLength() const;
    float travelStep() const { return settings_.travelStep; }
    // Strokes made so far; every stroke has been made once when it reaches strokeCount().
    int strokesDone() const { return done_; }
    // The hand position for the next tick, given the device after the previous one; between strokes it moves
    // the molecule with the device's setInitPositions.
    Vector3d next(Haptics& device);

private:
    struct Stroke {
        Vector3d direction;   // outward
        Vector3d surface;     // molecule coordinates
        Vector3d slide;       // unit tangent
        Vector3d translation; // molecule translation that brings the spot to the centre
    };
    enum class Phase { Travel, Approach, Press, Slide, Withdraw };

    static Vector3d currentTranslation(Haptics& device);
    void beginTravel(Haptics& device);
    Vector3d moveToward(const Vector3d& target, float maxStep);

    const Protein& protein_;
    SweepSettings settings_;
    Vector3d centre_;
    std::vector<Stroke> strokes_;
    size_t current_ = 0;
    int done_ = 0;
    Phase phase_ = Phase::Approach;
    Vector3d hand_;        // device coordinates
    Vector3d translation_; // where the molecule has been placed
    std::vector<Vector3d> path_;            // hand over the molecule, molecule coordinates
    std::vector<Vector3d> pathTranslation_; // the molecule's place at each path point
    size_t pathIndex_ = 0;
    Vector3d relative_;        // hand in molecule coordinates while travelling
    Vector3d segmentStart_;    // and where the current stretch of the path began
    Vector3d fromTranslation_; // the molecule's place there
    float travelled_ = 0.0f;
    Vector3d contactHand_;
    Vector3d normal_;
    int phaseTicks_ = 0;
};
