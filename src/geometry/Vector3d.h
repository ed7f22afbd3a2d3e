// Three-float value type for positions, directions, forces and RGB colours.
#pragma once
#include <cmath>

// Intermediate sums are mostly formed in double and rounded back to float.
class Vector3d {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3d() = default;
    Vector3d(float newX, float newY, float newZ) : x(newX), y(newY), z(newZ) {}
    // Reads exactly three floats from input.
    explicit Vector3d(const float* input) : x(input[0]), y(input[1]), z(input[2]) {}

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(float scale) const { return {x * scale, y * scale, z * scale}; }
    Vector3d operator/(float scale) const { return {x / scale, y / scale, z / scale}; }
    // Cross product.
    Vector3d operator*(const Vector3d& v) const { return crossProduct(*this, v); }
    // Exact comparison. Use isEqual when rounding matters.
    bool operator==(const Vector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3d& v) const { return !(*this == v); }

    // A value, not a reference: indices past 2 read as 0 instead of outside the vector.
    float operator[](unsigned int index) const
    {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: return 0.0f;
        }
    }

    float sizeSqr() const { return float(double(x) * x + double(y) * y + double(z) * z); }
    float size() const { return float(std::sqrt(double(x) * x + double(y) * y + double(z) * z)); }

    float squaredEuclideanDistance(const Vector3d& other) const
    {
        double dx = double(other.x) - x, dy = double(other.y) - y, dz = double(other.z) - z;
        return float(dx * dx + dy * dy + dz * dz);
    }
    // Identical to squaredEuclideanDistance; no scale is applied.
    float squaredEuclideanDistanceSCALE(const Vector3d& toDo) const { return squaredEuclideanDistance(toDo); }
    float euclideanDistance(const Vector3d& other) const
    {
        double dx = double(other.x) - x, dy = double(other.y) - y, dz = double(other.z) - z;
        return float(std::sqrt(dx * dx + dy * dy + dz * dz));
    }

    void normalize()
    {
        float length = size();
        // A zero vector is left unchanged instead of being divided by zero.
        if (length == 0.0f)
            return;
        x /= length;
        y /= length;
        z /= length;
    }
    static Vector3d normalize(const Vector3d& toDo)
    {
        Vector3d copy = toDo;
        copy.normalize();
        return copy;
    }

    static float dotProduct(const Vector3d& first, const Vector3d& second)
    {
        return float(double(first.x) * second.x + double(first.y) * second.y + double(first.z) * second.z);
    }
    static Vector3d crossProduct(const Vector3d& f, const Vector3d& s)
    {
        return {float(double(f.y) * s.z - double(f.z) * s.y), float(double(f.z) * s.x - double(f.x) * s.z),
                float(double(f.x) * s.y - double(f.y) * s.x)};
    }
    static bool isEqual(const Vector3d& vector1, const Vector3d& vector2, float threshold)
    {
        // The comparison is strict, so a threshold of 0 never reports equal.
        return std::fabs(vector1.x - vector2.x) < threshold && std::fabs(vector1.y - vector2.y) < threshold &&
               std::fabs(vector1.z - vector2.z) < threshold;
    }
    static bool testEquality(const Vector3d& toBeTested1, const Vector3d& toBeTested2)
    {
        return toBeTested1 == toBeTested2;
    }

    // Row-major 3x4 matrix, unlike the column-major matrices of MatrixRoutines.
    void multiplyMatrix(const float* m)
    {
        // The old components are saved first, because x is overwritten before y and z are
        // computed.
        double ox = x, oy = y, oz = z;
        x = float(m[0] * ox + m[1] * oy + m[2] * oz + m[3]);
        y = float(m[4] * ox + m[5] * oy + m[6] * oz + m[7]);
        z = float(m[8] * ox + m[9] * oy + m[10] * oz + m[11]);
    }

    // Maps each component from [-1, 1] to [0, 1]. Example: (0,0,-1) becomes (0.5,0.5,0).
    Vector3d rangeCompress() const { return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, (z + 1.0f) * 0.5f}; }

    Vector3d reflectInNormal(const Vector3d& d, const Vector3d& normal) const
    {
        // Ignores *this and expects a unit normal. Example: d = (1,-1,0) and n = (0,1,0) give a
        // dot of -1, so the result is (1,1,0).
        return d - normal * (2.0f * dotProduct(d, normal));
    }

    static float angleBetweenVectors(const Vector3d& first, const Vector3d& second)
    {
        double c = double(dotProduct(first, second)) / (double(second.size()) * first.size());
        // Rounding takes the cosine of (anti)parallel vectors just past 1, where acos gives NaN; NaN stays NaN.
        if (c > 1.0)
            c = 1.0;
        else if (c < -1.0)
            c = -1.0;
        return float(std::acos(c));
    }
    static float signedAngleBetweenVectors(const Vector3d& first, const Vector3d& second)
    {
        float angle = angleBetweenVectors(first, second);
        Vector3d c = crossProduct(first, second);
        // The sign comes from the sum of the cross product's components, not from one fixed axis.
        // Example: (1,0,0) and (0,1,0) give a cross of (0,0,1), so the angle stays positive.
        return (c.x + c.y + c.z > 0.0f) ? angle : -angle;
    }
    static float angleBetweenVectors2d(const Vector3d& first, const Vector3d& second, char axis)
    {
        Vector3d a = first, b = second;
        // Zeroing one axis projects both vectors onto that plane. Any character other than 'x',
        // 'y' or 'z' measures the full 3D angle.
        switch (axis) {
        case 'x': a.x = b.x = 0.0f; break;
        case 'y': a.y = b.y = 0.0f; break;
        case 'z': a.z = b.z = 0.0f; break;
        default: break;
        }
        return angleBetweenVectors(a, b);
    }
    static void limitVector(Vector3d& input, float maxSize)
    {
        // Only vectors longer than maxSize change. They keep their direction and get length
        // maxSize.
        if (input.size() > maxSize)
            input = normalize(input) * maxSize;
    }
    // Horizontal length: y is ignored.
    static float xzLength(Vector3d v) { return float(std::sqrt(double(v.x) * v.x + double(v.z) * v.z)); }
    static float xzLengthSqr(Vector3d v) { return float(double(v.x) * v.x + double(v.z) * v.z); }
};
