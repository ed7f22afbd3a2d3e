// Vector3d arithmetic and the rigid-body matrix routines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/MatrixRoutines.h"
#include "geometry/Vector3d.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kPi = 3.141592653589793;

// The tolerance defaults to 1e-5 for each component separately.
void expectNear(const Vector3d& got, const Vector3d& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Vector3d, ArithmeticIsComponentWise)
{
    const Vector3d a(1, 2, 3), b(-4, 0.5f, 2);
    const float raw[3] = {7, 8, 9};
    EXPECT_EQ(Vector3d(), Vector3d(0, 0, 0));
    // The array constructor reads three floats in x, y, z order.
    EXPECT_EQ(Vector3d(raw), Vector3d(7, 8, 9));
    EXPECT_EQ(a + b, Vector3d(-3, 2.5f, 5));
    EXPECT_EQ(a - b, Vector3d(5, 1.5f, 1));
    EXPECT_EQ(-a, Vector3d(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Vector3d(2, 4, 6));
    EXPECT_EQ(a / 2.0f, Vector3d(0.5f, 1, 1.5f));
    EXPECT_EQ(a, Vector3d(1, 2, 3)); // operands unchanged

    // Division follows IEEE float rules: 1/0 is +inf, -1/0 is -inf and 0/0 is NaN.
    Vector3d byZero = Vector3d(1, -1, 0) / 0.0f;
    EXPECT_EQ(byZero.x, kInf);
    EXPECT_EQ(byZero.y, -kInf);
    EXPECT_TRUE(std::isnan(byZero.z));
}

TEST(Vector3d, CrossAndDotProducts)
{
    const Vector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), a(1, 2, 3), b(-4, 0.5f, 2);
    EXPECT_EQ(Vector3d::crossProduct(x, y), z);
    EXPECT_EQ(Vector3d::crossProduct(y, x), -z);
    // Between two vectors, operator* is the cross product, not a component-wise product. Example:
    // a * b = (2.5, -14, 8.5).
    EXPECT_EQ(x * y, z);
    EXPECT_EQ(a * b, Vector3d(2 * 2 - 3 * 0.5f, 3 * -4 - 1 * 2, 1 * 0.5f - 2 * -4));
    EXPECT_EQ(Vector3d::dotProduct(a, b), -4 + 1 + 6);
    // (2.5, -14, 8.5) . (1, 2, 3) = 2.5 - 28 + 25.5, exactly zero, since the cross product is
    // perpendicular to a.
    EXPECT_EQ(Vector3d::dotProduct(a * b, a), 0.0f);
}

TEST(Vector3d, IndexBeyondTwoReadsZero)
{
    const Vector3d v(4, 5, 6);
    const struct {
        unsigned int index;
        float value;
    } cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 0}, {4, 0}, {1000, 0}, {unsigned(-1), 0}, {unsigned(-3), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(v[c.index], c.value) << c.index;
}

TEST(Vector3d, LengthsAndDistances)
{
    const Vector3d a(3, 4, 12), b(1, 1, 1);
    // The 3-4-12 vector has length 13. b - a = (-2, -3, -11) gives 134, and x and z alone give
    // sqrt(9 + 144) = sqrt(153).
    EXPECT_FLOAT_EQ(a.size(), 13.0f);
    EXPECT_FLOAT_EQ(a.sizeSqr(), 169.0f);
    EXPECT_FLOAT_EQ(a.squaredEuclideanDistance(b), 4 + 9 + 121);
    EXPECT_FLOAT_EQ(a.squaredEuclideanDistanceSCALE(b), 4 + 9 + 121);
    EXPECT_FLOAT_EQ(b.euclideanDistance(a), std::sqrt(134.0f));
    EXPECT_FLOAT_EQ(Vector3d::xzLength(a), std::sqrt(153.0f));
    EXPECT_FLOAT_EQ(Vector3d::xzLengthSqr(a), 153.0f);
}

TEST(Vector3d, NormalizeLeavesTheZeroVectorAlone)
{
    Vector3d zero;
    // The zero vector stays zero instead of becoming NaN through a division by a zero length.
    zero.normalize();
    EXPECT_EQ(zero, Vector3d(0, 0, 0));
    EXPECT_EQ(Vector3d::normalize(Vector3d()), Vector3d(0, 0, 0));

    Vector3d v(3, 0, -4);
    v.normalize();
    expectNear(v, Vector3d(0.6f, 0, -0.8f));
    const Vector3d original(0, 0.5f, 0);
    // The static normalize returns a new vector and leaves its argument unchanged.
    EXPECT_EQ(Vector3d::normalize(original), Vector3d(0, 1, 0));
    EXPECT_EQ(original, Vector3d(0, 0.5f, 0));
    // Tiny but not zero still normalises.
    expectNear(Vector3d::normalize(Vector3d(1e-30f, 0, 0)), Vector3d(1, 0, 0));

    Vector3d withNaN(kNaN, 1, 1);
    // One NaN component makes all three NaN.
    withNaN.normalize();
    EXPECT_TRUE(std::isnan(withNaN.x) && std::isnan(withNaN.y) && std::isnan(withNaN.z));
}

TEST(Vector3d, EqualityTests)
{
    struct Case {
        Vector3d a, b;
        float threshold;
        bool near;
    };
    // The rows show that differences must be strictly below the threshold. Exactly 0.5 apart
    // fails, a threshold of 0 rejects even identical vectors, and any NaN fails.
    const Case cases[] = {
        {Vector3d(1, 2, 3), Vector3d(1, 2, 3), 0.001f, true},
        {Vector3d(1, 2, 3), Vector3d(1.5f, 2, 3), 0.5f, false}, // exactly the threshold apart
        {Vector3d(1, 2, 3), Vector3d(1.25f, 2, 3), 0.5f, true},
        {Vector3d(1, 2, 3), Vector3d(1, 2, 3.5f), 0.5f, false},
        {Vector3d(1, 2, 3), Vector3d(1, 2, 3), 0.0f, false},
        {Vector3d(kNaN, 2, 3), Vector3d(kNaN, 2, 3), 1.0f, false},
        {Vector3d(1, 2, 3), Vector3d(1, kNaN, 3), 1.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vector3d::isEqual(c.a, c.b, c.threshold), c.near) << c.b.x << " " << c.b.y << " " << c.b.z;

    const Vector3d n(kNaN, 0, 0), v(1, 2, 3);
    // == compares floats directly, so a NaN vector is unequal to itself, and a difference of
    // 0.0001 in z counts.
    EXPECT_FALSE(n == n);
    EXPECT_TRUE(n != n);
    EXPECT_FALSE(Vector3d::testEquality(n, n));
    EXPECT_TRUE(v == Vector3d(1, 2, 3));
    EXPECT_FALSE(v != Vector3d(1, 2, 3));
    EXPECT_TRUE(v != Vector3d(1, 2, 3.0001f));
    EXPECT_TRUE(Vector3d::testEquality(v, Vector3d(1, 2, 3)));
}

TEST(Vector3d, LimitVectorCapsTheLength)
{
    Vector3d exact(0, 3, 4);
    // A vector of exactly the limit length, 5, is left bit-for-bit unchanged.
    Vector3d::limitVector(exact, 5.0f);
    EXPECT_EQ(exact, Vector3d(0, 3, 4));

    Vector3d twice(0, 6, 8);
    // (0, 6, 8) has length 10, so it is scaled by 5 / 10 to (0, 3, 4).
    Vector3d::limitVector(twice, 5.0f);
    expectNear(twice, Vector3d(0, 3, 4));

    Vector3d shorter(1, 0, 0);
    Vector3d::limitVector(shorter, 5.0f);
    EXPECT_EQ(shorter, Vector3d(1, 0, 0));

    Vector3d withNaN(kNaN, 100, 0);
    Vector3d::limitVector(withNaN, 1.0f);
    EXPECT_TRUE(std::isnan(withNaN.x));
    // y stays 100, so a NaN length does not rescale the vector.
    EXPECT_EQ(withNaN.y, 100.0f);
}

TEST(Vector3d, Angles)
{
    struct Case {
        Vector3d a, b;
        double angle;
    };
    const Case cases[] = {
        {Vector3d(1, 0, 0), Vector3d(0, 1, 0), kPi / 2},
        {Vector3d(1, 0, 0), Vector3d(-2, 0, 0), kPi},
        {Vector3d(1, 1, 0), Vector3d(1, 0, 0), kPi / 4},
        // Parallel and antiparallel vectors whose cosine rounds past +-1.
        {Vector3d(1, 1, 1), Vector3d(1, 1, 1), 0},
        {Vector3d(0.3f, 0.7f, 0.1f), Vector3d(0.3f, 0.7f, 0.1f), 0},
        {Vector3d(0.3f, 0.7f, 0.1f), Vector3d(3, 7, 1), 0},
        {Vector3d(1, 1, 1), Vector3d(-1, -1, -1), kPi},
    };
    for (const auto& c : cases) {
        float angle = Vector3d::angleBetweenVectors(c.a, c.b);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.a.x << " " << c.b.x;
    }
    // Across 199 differing vectors, neither v against v nor v against -v may produce NaN.
    for (int i = 1; i < 200; ++i) {
        Vector3d v(i * 0.37f, i * 0.11f + 1, 3.0f / i);
        ASSERT_FALSE(std::isnan(Vector3d::angleBetweenVectors(v, v))) << i;
        ASSERT_FALSE(std::isnan(Vector3d::angleBetweenVectors(v, -v))) << i;
    }
    // A zero vector gives NaN, since the cosine divides by a zero length.
    EXPECT_TRUE(std::isnan(Vector3d::angleBetweenVectors(Vector3d(), Vector3d(1, 0, 0))));

    // Sign from the sum of the cross product's components.
    EXPECT_NEAR(Vector3d::signedAngleBetweenVectors(Vector3d(1, 0, 0), Vector3d(0, 1, 0)), kPi / 2, 1e-6);
    EXPECT_NEAR(Vector3d::signedAngleBetweenVectors(Vector3d(0, 1, 0), Vector3d(1, 0, 0)), -kPi / 2, 1e-6);
    // Parallel vectors have a zero cross product, and the result is not positive.
    EXPECT_LE(Vector3d::signedAngleBetweenVectors(Vector3d(1, 0, 0), Vector3d(1, 0, 0)), 0.0f);

    // A lower-case axis letter drops that component first. (1, 5, 0) and (0, -3, 1) become (1, 0,
    // 0) and (0, 0, 1), a right angle.
    EXPECT_NEAR(Vector3d::angleBetweenVectors2d(Vector3d(1, 5, 0), Vector3d(0, -3, 1), 'y'), kPi / 2, 1e-6);
    EXPECT_NEAR(Vector3d::angleBetweenVectors2d(Vector3d(1, 1, 5), Vector3d(1, 0, -2), 'z'), kPi / 4, 1e-6);
    EXPECT_NEAR(Vector3d::angleBetweenVectors2d(Vector3d(7, 1, 0), Vector3d(-3, 0, 1), 'x'), kPi / 2, 1e-6);
    // Any other character, upper case included, compares the whole vectors.
    EXPECT_NEAR(Vector3d::angleBetweenVectors2d(Vector3d(1, 1, 0), Vector3d(1, 0, 0), 'Y'), kPi / 4, 1e-6);
}

TEST(Vector3d, MultiplyMatrixIsRowMajorThreeByFour)
{
    // The rows are (1, 0, 0, 1), (0, 1, 0, 2) and (0, 0, 1, 3). The fourth entry of each row is
    // the translation, so the origin moves to (1, 2, 3).
    const float translate[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    Vector3d origin;
    origin.multiplyMatrix(translate);
    EXPECT_EQ(origin, Vector3d(1, 2, 3));

    // A quarter turn about z: every new component comes from the old ones.
    const float turn[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    Vector3d v(1, 2, 3);
    v.multiplyMatrix(turn);
    // Row 0 (0, -1, 0) gives -2, row 1 (1, 0, 0) gives 1 and row 2 keeps 3. This holds only if
    // every row reads the original components.
    EXPECT_EQ(v, Vector3d(-2, 1, 3));
}

TEST(Vector3d, RangeCompressAndReflection)
{
    // The three samples fit c * 0.5 + 0.5, mapping -1..1 onto 0..1.
    EXPECT_EQ(Vector3d(-1, 0, 1).rangeCompress(), Vector3d(0, 0.5f, 1));
    const Vector3d unused(99, 99, 99);
    // The object's own 99s play no part. Reflecting (1, -1, 0) in the normal (0, 1, 0) flips only
    // y.
    EXPECT_EQ(unused.reflectInNormal(Vector3d(1, -1, 0), Vector3d(0, 1, 0)), Vector3d(1, 1, 0));
    EXPECT_EQ(unused.reflectInNormal(Vector3d(2, 3, -4), Vector3d(0, 0, 1)), Vector3d(2, 3, 4));
}

// Reference 4x4 product, column-major.
void fullProduct(const float* A, const float* B, float* C)
{
    // Element (r, c) sits at 4c + r and is summed in double, giving a reference against which
    // float rounding in the routine under test is judged.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += double(A[4 * k + r]) * B[4 * c + k];
            C[4 * c + r] = float(s);
        }
}

// A rigid matrix: rotation by angle about a unit axis, then a translation.
void rigid(float* m, Vector3d axis, double angle, Vector3d t)
{
    // The axis is a copy, so normalising it leaves the caller's vector alone. R is the axis-angle
    // rotation matrix, stored column-major with the translation in m[12..14].
    axis.normalize();
    double c = std::cos(angle), s = std::sin(angle), x = axis.x, y = axis.y, z = axis.z;
    const double R[3][3] = {{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                            {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
                            {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            m[4 * col + r] = float(R[r][col]);
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
}

TEST(MatrixRoutines, IdentityAndRigidProduct)
{
    float m[16];
    std::fill(m, m + 16, 7.0f);
    MatrixRoutines<float>::setToIdentity(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;

    float A[16], B[16], C[16], want[16];
    rigid(A, Vector3d(1, 2, 3), 0.7, Vector3d(5, -6, 7));
    rigid(B, Vector3d(-1, 0, 2), -1.9, Vector3d(0.5f, 2, -3));
    fullProduct(A, B, want);
    // Junk in the bottom rows is never read, and C's bottom row is written as 0, 0, 0, 1.
    A[3] = B[7] = 5;
    A[11] = B[15] = -2;
    std::fill(C, C + 16, 9.0f);
    MatrixRoutines<float>::matrixMultiply4x4RigidBody(A, B, C);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(C[i], want[i], 1e-5) << i;
    EXPECT_EQ(C[3], 0.0f);
    EXPECT_EQ(C[7], 0.0f);
    EXPECT_EQ(C[11], 0.0f);
    EXPECT_EQ(C[15], 1.0f);

    // Applied to a point, C performs B first and A second.
    const float p[3] = {1, -2, 0.5f};
    float viaB[3], viaBA[3], viaC[3];
    MatrixRoutines<float>::multiplyPoint(p, B, viaB);
    MatrixRoutines<float>::multiplyPoint(viaB, A, viaBA);
    MatrixRoutines<float>::multiplyPoint(p, C, viaC);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(viaC[i], viaBA[i], 1e-5) << i;
}

TEST(MatrixRoutines, PointTransformsAndInverse)
{
    float m[16];
    rigid(m, Vector3d(0, 0, 1), kPi / 2, Vector3d(10, 20, 30));
    const float p[3] = {1, 0, 0};
    float q[3];
    // The quarter turn about z takes (1, 0, 0) to (0, 1, 0), and adding (10, 20, 30) gives (10,
    // 21, 30).
    MatrixRoutines<float>::multiplyPoint(p, m, q);
    EXPECT_NEAR(q[0], 10, 1e-5);
    EXPECT_NEAR(q[1], 21, 1e-5);
    EXPECT_NEAR(q[2], 30, 1e-5);

    const float points[][3] = {{1, 2, 3}, {-40, 0.25f, 17}, {0, 0, 0}, {1e3f, -1e3f, 5}};
    float n[16];
    rigid(n, Vector3d(2, -1, 0.5f), 2.3, Vector3d(-4, 8, 1));
    for (const auto& point : points) {
        float there[3], back[3];
        MatrixRoutines<float>::multiplyPoint(point, n, there);
        // ToLocal must undo multiplyPoint. The tolerance grows with the coordinate, allowing about
        // 1 for the 1e3 point.
        MatrixRoutines<float>::ToLocal(there, n, back);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], point[i], 1e-3f * (1 + std::fabs(point[i]))) << i;
    }

    // In place: the inverse replaces m, and m times the inverse is the identity.
    float inverse[16];
    std::copy(n, n + 16, inverse);
    // Junk in the bottom row must not affect the result. The in-place inverse has to match the one
    // made from the clean n exactly.
    inverse[3] = 4;
    inverse[15] = 3;
    // Input and output are the same array here.
    MatrixRoutines<float>::InvertMatrix(inverse, inverse);
    float separate[16];
    MatrixRoutines<float>::InvertMatrix(n, separate);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inverse[i], separate[i]) << i;
    float product[16], identity[16];
    MatrixRoutines<float>::matrixMultiply4x4RigidBody(n, inverse, product);
    MatrixRoutines<float>::setToIdentity(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity[i], 1e-5) << i;
    EXPECT_EQ(inverse[3], 0.0f);
    EXPECT_EQ(inverse[15], 1.0f);
}

TEST(MatrixRoutines, DoubleProductAndRotationOnly)
{
    float Af[16], Bf[16];
    rigid(Af, Vector3d(0, 1, 0), 0.3, Vector3d(1, 2, 3));
    rigid(Bf, Vector3d(1, 0, 0), -0.8, Vector3d(-3, 0, 9));
    double A[16], B[16], C[16];
    float Cf[16];
    for (int i = 0; i < 16; ++i) {
        A[i] = Af[i];
        B[i] = Bf[i];
    }
    // Junk in the double matrices' bottom rows still leaves C equal to the float result, with the
    // bottom row rewritten as 0, 0, 0, 1.
    A[3] = 8;
    B[11] = -8;
    MatrixRoutines<double>::matrixMultiply4x4RigidBody(A, B, C);
    MatrixRoutines<float>::matrixMultiply4x4RigidBody(Af, Bf, Cf);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(C[i], Cf[i], 1e-5) << i;
    EXPECT_EQ(C[3], 0.0);
    EXPECT_EQ(C[15], 1.0);

    const double p[3] = {1, 2, 3};
    double r[3];
    // Only the 3x3 block is used. A's translation (1, 2, 3) and the junk A[3] = 8 do not enter r.
    MatrixRoutines<double>::MultiplyRotationVector(p, A, r);
    for (int row = 0; row < 3; ++row)
        EXPECT_DOUBLE_EQ(r[row], A[row] * 1 + A[4 + row] * 2 + A[8 + row] * 3) << row;
}

} // namespace
