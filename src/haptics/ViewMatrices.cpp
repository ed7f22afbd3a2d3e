// Shared view matrices and the projection of a point to window coordinates.
#include "haptics/ViewMatrices.h"

#include <algorithm>
#include <cmath>

// Written by publish and read by copy under the same lock_, so one copy returns all three arrays
// from a single publish.
SharedViewMatrices sharedViewMatrices;

void SharedViewMatrices::publish(const double modelView[16], const double projection[16], const int viewport[4])
{
    std::lock_guard guard(lock_);
    std::copy(modelView, modelView + 16, matrices_.modelView);
    std::copy(projection, projection + 16, matrices_.projection);
    std::copy(viewport, viewport + 4, matrices_.viewport);
}

void SharedViewMatrices::publish(const ViewMatrices& matrices)
{
    std::lock_guard guard(lock_);
    matrices_ = matrices;
}

ViewMatrices SharedViewMatrices::copy() const
{
    std::lock_guard guard(lock_);
    return matrices_;
}

bool projectToWindow(const double object[3], const ViewMatrices& m, double window[3])
{
    window[0] = window[1] = window[2] = 0.0;
    double eye[4], clip[4];
    // The matrices are column-major 4x4 and the point's w is taken as 1, so row r sums elements r,
    // 4+r and 8+r plus the translation at 12+r.
    for (int r = 0; r < 4; ++r)
        eye[r] = m.modelView[r] * object[0] + m.modelView[4 + r] * object[1] + m.modelView[8 + r] * object[2] +
                 m.modelView[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = m.projection[r] * eye[0] + m.projection[4 + r] * eye[1] + m.projection[8 + r] * eye[2] +
                  m.projection[12 + r] * eye[3];
    // A zero or non-finite w would make the divide below infinite or NaN.
    if (clip[3] == 0.0 || !std::isfinite(clip[3]))
        return false;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    // Normalized -1..1 maps onto the viewport: with viewport {0, 0, 1280, 720}, nx = 0 gives 640
    // and nx = 1 gives 1280.
    window[0] = m.viewport[0] + m.viewport[2] * (nx * 0.5 + 0.5);
    window[1] = m.viewport[1] + m.viewport[3] * (ny * 0.5 + 0.5);
    window[2] = nz * 0.5 + 0.5;
    return true;
}
