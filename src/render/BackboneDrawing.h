// Drawing of the C-alpha trace: which segments are drawn, in which colour and orientation.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"
#include "molecule/Backbone.h"

constexpr int kChainPaletteSize = 9;
extern const Vector3d chainPalette[kChainPaletteSize];
const Vector3d kBackboneGrey(0.5f, 0.5f, 0.5f);

// One drawn C-alpha: a sphere at start and a cylinder of length (model units) along rotation's X axis.
struct BackboneSegment {
    size_t entry = 0;
    Vector3d start;
    Vector3d colour;
    float length = 0.0f;
    double rotation[16];
};

// Segments for entries whose next C-alpha is strictly between 3 and 4 Å away; the palette advances
// at the first drawn segment of each new chain and starts over after its ninth colour.
std::vector<BackboneSegment> planBackboneSegments(const std::vector<BackboneData>& entries, bool colourChains);

// Column-major rotation turning the X axis onto the unit direction d.
void backboneOrientation(const Vector3d& d, double* matrix);

// The GL side of Backbone: two GLU display lists per molecule, released with it.
class BackboneGL : public BackboneDrawing {
public:
    void init(Backbone& backbone) override;
    void render(Backbone& backbone, std::map<std::string, Vector3d>& coloursAndChains, bool colourChains) override;
    void release(Backbone& backbone) override;

    // One line segment; nothing draws it.
    static void drawLine(Vector3d coordStart, Vector3d coordEnd);
};

// The process's one instance, for Backbone::drawing.
BackboneGL* backboneGL();
