// Quaternion: axis-angle construction, its matrix, construction from a matrix, operators and slerp.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "geometry/Quaternion.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The indices with i % 5 == 0 below 16 are 0, 5, 10 and 15, the diagonal of a 4x4 array. A
// tolerance of 0 demands exact ones and zeros.
void expectIdentity(const double* m, double tolerance = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0 : 0.0, tolerance) << i;
}

void expectComponents(const Quaternion& q, double w, double x, double y, double z, double tolerance = 1e-9)
{
    EXPECT_NEAR(q.w, w, tolerance);
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
}

// Rodrigues' rotation of v about the unit axis k.
void rotate(const double k[3], double degrees, const double v[3], double out[3])
{
    // The result is v cos a + (k x v) sin a + k (k . v)(1 - cos a), with degrees turned into
    // radians. Example: k = z, 90 degrees, v = x gives cross = (0, 1, 0) and kv = 0, so out = (0,
    // 1, 0).
    double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * c + cross[i] * s + k[i] * kv * (1 - c);
}

TEST(Quaternion, DefaultAndZeroAngleAreTheIdentity)
{
    Quaternion q;
    expectComponents(q, 1, 0, 0, 0, 0);
    expectIdentity(q.cachedMatrix, 0);
    expectIdentity(q.getMatrix(), 0);

    // An angle of 0 yields the identity for every axis tried, the zero axis included.
    for (auto axis : {std::array<double, 3>{0, 0, 1}, {1, 2, 3}, {0, 0, 0}}) {
        Quaternion r;
        r.CreateFromAxisAngle(axis[0], axis[1], axis[2], 0);
        expectIdentity(r.getMatrix());
    }
    Quaternion zeroAxis;
    // With a zero axis, w is still cos of half the angle (35 of 70 degrees) and the vector part is
    // zero. The matrix check below still passes at the default tolerance.
    zeroAxis.CreateFromAxisAngle(0, 0, 0, 70);
    expectComponents(zeroAxis, std::cos(35 * kPi / 180), 0, 0, 0);
    expectIdentity(zeroAxis.getMatrix());
    // A virtual destructor lets a derived type be deleted through a Quaternion pointer.
    EXPECT_TRUE(std::has_virtual_destructor_v<Quaternion>);
}

TEST(Quaternion, QuarterTurnAboutZTurnsXOntoY)
{
    Quaternion q;
    q.CreateFromAxisAngle(0, 0, 1, 90);
    const double s45 = std::sin(kPi / 4);
    expectComponents(q, s45, 0, 0, s45, 1e-15);
    // The cached matrix is only refreshed by getMatrix.
    expectIdentity(q.cachedMatrix, 0);
    const double* m = q.getMatrix();
    EXPECT_EQ(m, q.cachedMatrix);
    // The matrix is column-major. m[1] is row 1 of column 0, so x goes to y, and m[4] = -1 sends y
    // to -x.
    EXPECT_NEAR(m[1], 1, 1e-15);
    EXPECT_NEAR(m[4], -1, 1e-15);
    EXPECT_NEAR(m[0], 0, 1e-15);
    EXPECT_NEAR(m[10], 1, 1e-15);
    // The axis is not normalised: twice the axis gives twice the vector part.
    Quaternion twice;
    twice.CreateFromAxisAngle(0, 0, 2, 90);
    expectComponents(twice, s45, 0, 0, 2 * s45, 1e-15);
}

TEST(Quaternion, MatrixRotatesLikeTheAxisAndAngle)
{
    const struct {
        double axis[3];
        double degrees;
    } cases[] = {{{1, 0, 0}, 30}, {{0, 1, 0}, -120}, {{0.6, 0, 0.8}, 200}, {{1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, 77}};
    const double v[3] = {0.3, -1.2, 2.5};
    for (const auto& c : cases) {
        Quaternion q;
        q.CreateFromAxisAngle(c.axis[0], c.axis[1], c.axis[2], c.degrees);
        const double* m = q.getMatrix();
        double want[3];
        rotate(c.axis, c.degrees, v, want);
        // Row r of the 3x3 block in column-major order is m[r], m[4 + r], m[8 + r]. Multiplying it
        // by v must match the Rodrigues rotation.
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2], want[r], 1e-12) << c.degrees << " row " << r;
        // The translation column and the first three bottom-row entries are exactly zero, and
        // m[15] is exactly one.
        for (int i : {3, 7, 11, 12, 13, 14})
            EXPECT_EQ(m[i], 0.0);
        EXPECT_EQ(m[15], 1.0);
    }
}

TEST(Quaternion, CreateMatrixWritesTheSameValuesAndIgnoresNull)
{
    Quaternion q;
    q.CreateFromAxisAngle(0.6, 0, 0.8, 40);
    // A null target returns without crashing.
    q.CreateMatrix(nullptr);
    double out[16];
    q.CreateMatrix(out);
    // CreateMatrix writes only to the caller's array; the cached matrix is changed only by
    // getMatrix.
    expectIdentity(q.cachedMatrix, 0); // untouched
    const double* m = q.getMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], m[i]) << i;
    // getMatrix always hands out the same storage.
    q.CreateFromAxisAngle(1, 0, 0, 10);
    EXPECT_EQ(q.getMatrix(), m);
}

TEST(Quaternion, FromMatrixTakesTheBranchOfTheLargestDiagonal)
{
    const double s45 = std::sin(kPi / 4);
    const struct {
        const char* what;
        double axis[3];
        double degrees;
        double w, x, y, z;
    } cases[] = {
        {"identity", {1, 0, 0}, 0, 1, 0, 0, 0},
        {"half turn about x", {1, 0, 0}, 180, 0, 1, 0, 0},
        {"half turn about y", {0, 1, 0}, 180, 0, 0, 1, 0},
        {"half turn about z", {0, 0, 1}, 180, 0, 0, 0, 1},
        {"quarter turn about z", {0, 0, 1}, 90, s45, 0, 0, s45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quaternion made;
        made.CreateFromAxisAngle(c.axis[0], c.axis[1], c.axis[2], c.degrees);
        double m[16];
        made.CreateMatrix(m);
        // Every component starts at 7, so the checks below show that CreateFromMatrix overwrites
        // all four.
        Quaternion q(7, 7, 7, 7);
        q.CreateFromMatrix(m);
        // The square roots are single precision.
        expectComponents(q, c.w, c.x, c.y, c.z, 1e-6);
        // Building from a matrix leaves the cached matrix at the identity.
        expectIdentity(q.cachedMatrix, 0);
    }

    // Half turn about y, exactly: m0 = m10 = -1, m5 = 1, T = 0.
    double m[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    Quaternion q;
    // m5 is the largest diagonal entry, so the y branch is taken and gives y = 1 with w, x and z
    // exactly zero (tolerance 0).
    q.CreateFromMatrix(m);
    expectComponents(q, 0, 0, 1, 0, 0);
}

TEST(Quaternion, OperatorsGiveNewQuaternionsWithAnIdentityMatrix)
{
    Quaternion a(1, 2, 3, 4), b(-0.5, 0.25, 2, -1);
    // The operands' caches are filled before the operators run. The results still hold the
    // identity, so the cache is not carried into the new quaternions.
    a.getMatrix();
    b.getMatrix();
    Quaternion sum = a + b, difference = a - b, product = a * b;
    // The constructor order is (w, x, y, z). Example: the sum is (1 - 0.5, 2 + 0.25, 3 + 2, 4 - 1)
    // = (0.5, 2.25, 5, 3).
    expectComponents(sum, 0.5, 2.25, 5, 3, 0);
    expectComponents(difference, 1.5, 1.75, 1, 5, 0);
    // Hamilton product, written out.
    expectComponents(product, 1 * -0.5 - 2 * 0.25 - 3 * 2 - 4 * -1, 2 * -0.5 + 1 * 0.25 + 3 * -1 - 4 * 2,
                     3 * -0.5 + 1 * 2 + 4 * 0.25 - 2 * -1, 4 * -0.5 + 1 * -1 + 2 * 2 - 3 * 0.25, 0);
    for (const Quaternion* q : {&sum, &difference, &product})
        expectIdentity(q->cachedMatrix, 0);

    // The product composes rotations: q1 * q2 rotates by q2 first.
    Quaternion r1, r2;
    r1.CreateFromAxisAngle(0, 0, 1, 90);
    r2.CreateFromAxisAngle(1, 0, 0, 90);
    Quaternion both = r1 * r2;
    const double* m = both.getMatrix();
    // y -> z by r2, z stays under r1.
    EXPECT_NEAR(m[4], 0, 1e-12);
    EXPECT_NEAR(m[5], 0, 1e-12);
    EXPECT_NEAR(m[6], 1, 1e-12);

    // The copy constructor copies the filled cache of a along with its components.
    Quaternion copy(a);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.cachedMatrix[i], a.cachedMatrix[i]);
    expectComponents(copy, 1, 2, 3, 4, 0);
}

TEST(Quaternion, SlerpBetweenEndPoints)
{
    Quaternion a, b;
    a.CreateFromAxisAngle(0, 0, 1, 20);
    b.CreateFromAxisAngle(0, 0, 1, 100);
    // With both turns about z at 20 and 100 degrees, t = 0.5 must land on the 60 degree turn.
    Quaternion start = a.slerp(b, 0), end = a.slerp(b, 1), middle = a.slerp(b, 0.5);
    expectComponents(start, a.w, a.x, a.y, a.z, 1e-12);
    expectComponents(end, b.w, b.x, b.y, b.z, 1e-12);
    Quaternion want;
    want.CreateFromAxisAngle(0, 0, 1, 60);
    expectComponents(middle, want.w, want.x, want.y, want.z, 1e-12);
    expectIdentity(middle.cachedMatrix, 0);

    // |c| = 1: the first argument comes back.
    Quaternion same = a.slerp(a, 0.7);
    expectComponents(same, a.w, a.x, a.y, a.z, 0);
    // Nearly the same (s below 0.001): the component-wise mean.
    Quaternion close;
    close.CreateFromAxisAngle(0, 0, 1, 20.05);
    // The half-angles differ by only 0.025 degrees. The result is the plain mean even at t = 0.9,
    // with no weighting by t.
    Quaternion mean = a.slerp(close, 0.9);
    expectComponents(mean, 0.5 * (a.w + close.w), 0, 0, 0.5 * (a.z + close.z), 1e-15);
    // NaN components: the first argument.
    Quaternion broken(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0);
    // With a NaN component the first argument comes back exactly, with no NaN spread into the
    // result.
    Quaternion fromBroken = a.slerp(broken, 0.5);
    expectComponents(fromBroken, a.w, a.x, a.y, a.z, 0);
}

} // namespace
