// The probe camera: a look-at from the probe contact point along the stylus.
#pragma once

namespace recording {

struct LookAt {
    double eye[3];
    double centre[3];
    double up[3];
};

// Eye at the contact point, centre ten units along the stylus frame's negative z axis (its third column), up +y.
// When the stylus points (nearly) along +y or -y, up becomes -z, so the look-at stays defined; without a stylus
// transform (null), or a degenerate one, the camera looks along -z.
LookAt insetLookAt(const float contactPoint[3], const double* stylusTransform);

} // namespace recording
