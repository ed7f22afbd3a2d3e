/*
 * Builds the probe camera's look-at from the contact point and an optional column-major stylus
 * matrix, viewing along the negative of its third column with +y up.
 */
#include "view/InsetCamera.h"

#include <cmath>

namespace recording {

LookAt insetLookAt(const float contactPoint[3], const double* stylusTransform)
{
    double axis[3] = {0.0, 0.0, 1.0};
    if (stylusTransform) {
        double x = stylusTransform[8], y = stylusTransform[9], z = stylusTransform[10];
        double length = std::sqrt(x * x + y * y + z * z);
        if (std::isfinite(length) && length > 1e-9) {
            axis[0] = x;
            axis[1] = y;
            axis[2] = z;
        }
    }
    LookAt view{};
    for (int i = 0; i < 3; ++i) {
        view.eye[i] = contactPoint[i];
        view.centre[i] = double(contactPoint[i]) - 10.0 * axis[i];
    }
    view.up[1] = 1.0;
    // A view direction along up leaves the look-at's side axis (direction x up) zero.
    double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // sine is the sine of the angle between the axis and y: (0, 1, 0) gives 0 and switches up to
    // -z, while (0.5, 0, 0.5) gives 1.
    double sine = std::sqrt(axis[0] * axis[0] + axis[2] * axis[2]) / length;
    if (sine < 1e-4) {
        view.up[1] = 0.0;
        view.up[2] = -1.0;
    }
    return view;
}

} // namespace recording
