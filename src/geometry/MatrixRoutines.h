// Rigid-body routines on column-major 4x4 matrices (translation in elements 12 to 14).
#pragma once

template <typename T>
class MatrixRoutines;

template <>
class MatrixRoutines<float> {
public:
    // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal of a column-major 4x4.
    static void setToIdentity(float* m)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    // C must not alias A or B: it is written while they are read.
    static void matrixMultiply4x4RigidBody(const float* A, const float* B, float* C)
    {
        // The bottom rows of A and B are never read; C's bottom row is then set to 0, 0, 0, 1.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                C[4 * c + r] = float(double(A[r]) * B[4 * c] + double(A[4 + r]) * B[4 * c + 1] +
                                     double(A[8 + r]) * B[4 * c + 2]);
            // C's translation is A's rotation applied to B's translation, plus A's own
            // translation.
            C[12 + r] = float(double(A[r]) * B[12] + double(A[4 + r]) * B[13] + double(A[8 + r]) * B[14] +
                              double(A[12 + r]));
        }
        C[3] = C[7] = C[11] = 0.0f;
        C[15] = 1.0f;
    }

    static void ToLocal(const float* p, const float* matrix, float* newP)
    {
        // Subtracts the translation, then multiplies by the transposed rotation. This undoes
        // multiplyPoint only when the rotation is orthonormal.
        double d0 = double(p[0]) - matrix[12], d1 = double(p[1]) - matrix[13], d2 = double(p[2]) - matrix[14];
        for (int i = 0; i < 3; ++i)
            newP[i] = float(matrix[4 * i] * d0 + matrix[4 * i + 1] * d1 + matrix[4 * i + 2] * d2);
    }

    // Applies rotation and then translation to a point.
    static void multiplyPoint(const float* point, const float* matrix, float* resultingPoint)
    {
        double p0 = point[0], p1 = point[1], p2 = point[2];
        for (int r = 0; r < 3; ++r)
            resultingPoint[r] = float(matrix[r] * p0 + matrix[4 + r] * p1 + matrix[8 + r] * p2 + matrix[12 + r]);
    }

    // The two arrays may be the same: everything is read first.
    static void InvertMatrix(const float* matrix, float* invertedMatrix)
    {
        // The bottom row is never read: callers may leave it unset.
        float m[16] = {};
        for (int i = 0; i < 15; ++i)
            if (i % 4 != 3)
                m[i] = matrix[i];
        // Transposes the rotation. It reads from the copy m, so invertedMatrix may be matrix.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                invertedMatrix[4 * c + r] = m[4 * r + c];
        // The new translation is -Rᵀt. Example: with an identity rotation and t = (1,2,3), the
        // result is (-1,-2,-3).
        for (int i = 0; i < 3; ++i)
            invertedMatrix[12 + i] =
                float(-(double(m[4 * i]) * m[12] + double(m[4 * i + 1]) * m[13] + double(m[4 * i + 2]) * m[14]));
        invertedMatrix[3] = invertedMatrix[7] = invertedMatrix[11] = 0.0f;
        invertedMatrix[15] = 1.0f;
    }
};

template <>
class MatrixRoutines<double> {
public:
    // Same rigid-body product as the float version, carried out fully in double.
    static void matrixMultiply4x4RigidBody(const double* A, const double* B, double* C)
    {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                C[4 * c + r] = A[r] * B[4 * c] + A[4 + r] * B[4 * c + 1] + A[8 + r] * B[4 * c + 2];
            C[12 + r] = A[r] * B[12] + A[4 + r] * B[13] + A[8 + r] * B[14] + A[12 + r];
        }
        C[3] = C[7] = C[11] = 0.0;
        C[15] = 1.0;
    }

    // Uses only the rotation part and ignores translation, so it suits direction vectors.
    static void MultiplyRotationVector(const double* point, const double* matrix, double* resultingPoint)
    {
        double p0 = point[0], p1 = point[1], p2 = point[2];
        for (int r = 0; r < 3; ++r)
            resultingPoint[r] = matrix[r] * p0 + matrix[4 + r] * p1 + matrix[8 + r] * p2;
    }
};
