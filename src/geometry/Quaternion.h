// Double-precision rotation with a cached column-major matrix.
#pragma once

class Quaternion {
public:
    // Declared w, z, y, x; every operation names them w, x, y, z.
    double w = 1.0;
    double z = 0.0;
    double y = 0.0;
    double x = 0.0;
    double cachedMatrix[16];

    Quaternion();
    Quaternion(double w, double x, double y, double z);
    Quaternion(const Quaternion& other) = default;
    Quaternion& operator=(const Quaternion& other) = default;
    virtual ~Quaternion() = default;

    void CreateFromAxisAngle(double x, double y, double z, double degrees);
    double* getMatrix();
    void CreateMatrix(double* pMatrix) const;
    void CreateFromMatrix(const double* pMatrix);

    Quaternion operator+(Quaternion q) const;
    Quaternion operator-(Quaternion q) const;
    Quaternion operator*(Quaternion q) const;
    Quaternion slerp(Quaternion qb, double t) const;
};
