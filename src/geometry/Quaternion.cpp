/*
 * Represents rotations as double quaternions and converts them to and from column-major 4x4
 * rotation matrices. getMatrix rewrites cachedMatrix on every call. It is the only method that
 * writes cachedMatrix after construction. slerp blends two orientations, and operator* composes
 * them.
 */
#include "geometry/Quaternion.h"

#include <cmath>

namespace {
void setIdentity(double* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// The square root is taken in float, so CreateFromMatrix results carry float rounding.
double floatSqrt(double v) { return double(std::sqrt(float(v))); }
} // namespace

Quaternion::Quaternion() { setIdentity(cachedMatrix); }

// Initialisers run in the declared order w, z, y, x. Each one reads only its own argument, so the
// order does not change the result.
Quaternion::Quaternion(double w_, double x_, double y_, double z_) : w(w_), z(z_), y(y_), x(x_)
{
    setIdentity(cachedMatrix);
}

void Quaternion::CreateFromAxisAngle(double ax, double ay, double az, double degrees)
{
    // Converts degrees to radians. The axis is not normalised here, so only a unit axis gives a
    // unit quaternion. Example: 90° about (0,0,1) gives w = z ≈ 0.7071.
    double a = degrees / 180.0 * 3.141592653589793;
    double s = std::sin(a / 2.0);
    w = std::cos(a / 2.0);
    x = ax * s;
    y = ay * s;
    z = az * s;
}

double* Quaternion::getMatrix()
{
    // The returned pointer is to cachedMatrix, whose contents the next call overwrites.
    CreateMatrix(cachedMatrix);
    return cachedMatrix;
}

void Quaternion::CreateMatrix(double* m) const
{
    // A null pointer is ignored and nothing is written.
    if (!m)
        return;
    m[0] = 1.0 - 2.0 * (y * y + z * z);
    m[1] = 2.0 * (x * y + w * z);
    m[2] = 2.0 * (x * z - w * y);
    m[3] = 0.0;
    m[4] = 2.0 * (x * y - w * z);
    m[5] = 1.0 - 2.0 * (x * x + z * z);
    m[6] = 2.0 * (y * z + w * x);
    m[7] = 0.0;
    m[8] = 2.0 * (x * z + w * y);
    m[9] = 2.0 * (y * z - w * x);
    m[10] = 1.0 - 2.0 * (x * x + y * y);
    m[11] = 0.0;
    m[12] = m[13] = m[14] = 0.0;
    m[15] = 1.0;
}

void Quaternion::CreateFromMatrix(const double* m)
{
    // For a unit quaternion, T = 4w². When T is tiny, w is near 0, so the branches below divide by
    // the largest diagonal term instead.
    double T = m[0] + m[5] + m[10] + 1.0;
    if (T > 0.0001) {
        double S = 0.5 / floatSqrt(T);
        w = 0.25 / S;
        x = (m[6] - m[9]) * S;
        y = (m[8] - m[2]) * S;
        z = (m[1] - m[4]) * S;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        double S = 2.0 * floatSqrt(1.0 + m[0] - m[5] - m[10]);
        x = 0.25 * S;
        y = (m[4] + m[1]) / S;
        z = (m[8] + m[2]) / S;
        w = (m[6] - m[9]) / S;
    } else if (m[5] > m[10]) {
        double S = 2.0 * floatSqrt(1.0 + m[5] - m[0] - m[10]);
        y = 0.25 * S;
        x = (m[4] + m[1]) / S;
        z = (m[9] + m[6]) / S;
        w = (m[8] - m[2]) / S;
    } else {
        double S = 2.0 * floatSqrt(1.0 + m[10] - m[0] - m[5]);
        z = 0.25 * S;
        x = (m[8] + m[2]) / S;
        y = (m[9] + m[6]) / S;
        w = (m[1] - m[4]) / S;
    }
}

Quaternion Quaternion::operator+(Quaternion q) const { return {w + q.w, x + q.x, y + q.y, z + q.z}; }

Quaternion Quaternion::operator-(Quaternion q) const { return {w - q.w, x - q.x, y - q.y, z - q.z}; }

// Hamilton product. The order matters: a*b is not b*a in general.
Quaternion Quaternion::operator*(Quaternion q) const
{
    return {w * q.w - x * q.x - y * q.y - z * q.z, x * q.w + w * q.x + y * q.z - z * q.y,
            y * q.w + w * q.y + z * q.x - x * q.z, z * q.w + w * q.z + x * q.y - y * q.x};
}

Quaternion Quaternion::slerp(Quaternion qb, double t) const
{
    double c = w * qb.w + x * qb.x + y * qb.y + z * qb.z;
    // |c| >= 1 means the two orientations coincide (or c is NaN), so this quaternion is returned
    // unchanged.
    if (std::fabs(c) >= 1.0 || std::isnan(c))
        return {w, x, y, z};
    double h = std::acos(c);
    double s = std::sqrt(1.0 - c * c);
    // A very small sine would make the weights blow up, so the plain midpoint is returned,
    // whatever t is.
    if (std::fabs(s) < 0.001 || std::isnan(s))
        return {0.5 * w + 0.5 * qb.w, 0.5 * x + 0.5 * qb.x, 0.5 * y + 0.5 * qb.y, 0.5 * z + 0.5 * qb.z};
    // With t = 0, a = 1 and b = 0, so the result is this quaternion. With t = 1, the result is qb.
    double a = std::sin((1.0 - t) * h) / s;
    double b = std::sin(t * h) / s;
    return {a * w + b * qb.w, a * x + b * qb.x, a * y + b * qb.y, a * z + b * qb.z};
}
