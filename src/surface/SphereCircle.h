// The circle in which two inflated spheres meet, and whether there is one at all.
#pragma once
#include "geometry/Vector3d.h"

struct SphereCircle {
    Vector3d centre;
    float radius = 0.0f;
    // False for coincident centres, one sphere inside the other or internal tangency: the formulas then give
    // NaN, infinities or a zero radius, nothing that may become a cone or a vertex.
    bool real = false;
};

// Sphere A at pa with radius rA, sphere B at pb with radius rB; the circle as seen from A.
SphereCircle circleOfSpheres(const Vector3d& pa, float rA, const Vector3d& pb, float rB);
