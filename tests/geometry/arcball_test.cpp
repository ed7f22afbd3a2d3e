// Arcball: window point to sphere, drag rotation, and the matrix helpers the drag step combines.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ArcBall.h"

namespace {

constexpr double kPi = 3.141592653589793;

Tuple2f_t point(float x, float y)
{
    Tuple2f_t p;
    p.X = x;
    p.Y = y;
    return p;
}

Tuple3f_t vec(float x, float y, float z)
{
    Tuple3f_t v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    return v;
}

Matrix3f_t identity3()
{
    Matrix3f_t m{};
    m.M[0] = m.M[4] = m.M[8] = 1;
    return m;
}

Matrix4f_t identity4()
{
    Matrix4f_t m{};
    m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1;
    return m;
}

// Rotation by angle (radians) about z, column-major 3x3.
Matrix3f_t aboutZ(double angle)
{
    Matrix3f_t m = identity3();
    m.M[0] = float(std::cos(angle));
    m.M[1] = float(std::sin(angle));
    m.M[3] = float(-std::sin(angle));
    m.M[4] = float(std::cos(angle));
    return m;
}

Matrix3f_t aboutX(double angle)
{
    Matrix3f_t m = identity3();
    m.M[4] = float(std::cos(angle));
    m.M[5] = float(std::sin(angle));
    m.M[7] = float(-std::sin(angle));
    m.M[8] = float(std::cos(angle));
    return m;
}

void expectVec(const Tuple3f_t& v, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

void expectMatrix3(const Matrix3f_t& got, const Matrix3f_t& want, float tolerance = 1e-6f)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.M[i], want.M[i], tolerance) << i;
}

// 641 x 481 pixels: the scale factors are 1/320 and 1/240, and the centre is (320, 240).
class ArcBall : public ::testing::Test {
protected:
    ArcBall_t ball{641, 481};

    Tuple3f_t map(float x, float y) const
    {
        Tuple2f_t p = point(x, y);
        Tuple3f_t v;
        ball._mapToSphere(&p, &v);
        return v;
    }
};

TEST_F(ArcBall, ConstructionSetsTheScaleFactors)
{
    EXPECT_FLOAT_EQ(ball.ScaleX, 1.0f / 320);
    EXPECT_FLOAT_EQ(ball.ScaleY, 1.0f / 240);
    expectVec(ball.ClickVec, 0, 0, 0, 0);
    expectVec(ball.DragVec, 0, 0, 0, 0);
    ball.setBounds(101, 11);
    EXPECT_FLOAT_EQ(ball.ScaleX, 1.0f / 50);
    EXPECT_FLOAT_EQ(ball.ScaleY, 1.0f / 5);
}

TEST_F(ArcBall, WindowPointsMapOntoTheUnitSphere)
{
    const float r2 = float(1 / std::sqrt(2.0));
    const struct {
        float px, py, x, y, z;
    } cases[] = {
        {320, 240, 0, 0, 1},                   // centre
        {0, 0, -r2, r2, 0},                    // top-left corner: outside, onto the equator
        {640, 480, r2, -r2, 0},                // bottom-right corner
        {640, 240, 1, 0, 0},                   // on the rim (L = 1): Z = 0, no normalisation
        {320, 0, 0, 1, 0},                     // the top of the window is sphere Y up
        {480, 240, 0.5f, 0, std::sqrt(0.75f)}, // inside
        {320, 360, 0, -0.5f, std::sqrt(0.75f)},
        {2000, 240, 1, 0, 0},                  // far outside
    };
    for (const auto& c : cases) {
        Tuple3f_t v = map(c.px, c.py);
        expectVec(v, c.x, c.y, c.z);
        EXPECT_NEAR(v.X * v.X + v.Y * v.Y + v.Z * v.Z, 1.0f, 1e-6f) << c.px << ", " << c.py;
    }
}

TEST_F(ArcBall, DragGivesTheQuaternionFromClickToDrag)
{
    Tuple2f_t centre = point(320, 240), right = point(480, 240);
    ball.click(&centre);
    expectVec(ball.ClickVec, 0, 0, 1);

    ball.drag(&right, nullptr);
    expectVec(ball.DragVec, 0.5f, 0, std::sqrt(0.75f));

    Tuple4f_t q;
    ball.drag(&right, &q);
    // (click x drag, click . drag): about Y by twice the 30 degrees between the two vectors.
    EXPECT_NEAR(q.X, 0, 1e-6);
    EXPECT_NEAR(q.Y, 0.5, 1e-6);
    EXPECT_NEAR(q.Z, 0, 1e-6);
    EXPECT_NEAR(q.W, std::sqrt(0.75), 1e-6);
    Matrix3f_t m;
    Matrix3fSetRotationFromQuat4f(&m, &q);
    const float c60 = 0.5f, s60 = std::sqrt(0.75f);
    Matrix3f_t want = identity3();
    want.M[0] = c60;
    want.M[6] = s60;  // (row 0, column 2)
    want.M[2] = -s60; // (row 2, column 0)
    want.M[8] = c60;
    expectMatrix3(m, want, 1e-6f);

    // Back to the press point: no rotation, and the zero quaternion's matrix is the identity.
    ball.drag(&centre, &q);
    EXPECT_EQ(q.X, 0.0f);
    EXPECT_EQ(q.Y, 0.0f);
    EXPECT_EQ(q.Z, 0.0f);
    EXPECT_EQ(q.W, 0.0f);
    Matrix3fSetRotationFromQuat4f(&m, &q);
    expectMatrix3(m, identity3(), 0);

    // A point whose sphere vector is parallel to the press vector counts as no rotation too.
    Tuple2f_t farRight = point(2000, 240), rim = point(640, 240);
    ball.click(&rim);
    ball.drag(&farRight, &q);
    EXPECT_EQ(q.W, 0.0f);
}

TEST_F(ArcBall, DragStepIsRelativeToThePress)
{
    Matrix4f_t transform = identity4();
    transform.M[12] = 5;
    transform.M[13] = -6;
    transform.M[14] = 7;
    Matrix3f_t last = identity3(), current = identity3();
    Tuple4f_t q;

    auto press = [&](float x, float y) {
        Tuple2f_t p = point(x, y);
        last = current;
        ball.click(&p);
    };
    auto dragTo = [&](float x, float y) {
        Tuple2f_t p = point(x, y);
        ball.drag(&p, &q);
        Matrix3fSetRotationFromQuat4f(&current, &q);
        Matrix3fMulMatrix3f(&current, &last);
        Matrix4fSetRotationFromMatrix3f(&transform, &current);
    };

    press(320, 240);
    dragTo(400, 240);
    dragTo(480, 240); // repeated drags do not accumulate
    EXPECT_NEAR(transform.M[0], 0.5f, 1e-6f);
    EXPECT_NEAR(transform.M[8], std::sqrt(0.75f), 1e-6f);
    EXPECT_EQ(transform.M[12], 5.0f);
    EXPECT_EQ(transform.M[13], -6.0f);
    EXPECT_EQ(transform.M[14], 7.0f);
    EXPECT_EQ(transform.M[15], 1.0f);
    const Matrix3f_t afterFirst = current;

    // A second gesture starts from the first one's rotation; returning to its press point restores it.
    press(320, 240);
    dragTo(320, 360);
    dragTo(320, 240);
    expectMatrix3(current, afterFirst, 1e-6f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(transform.M[col * 4 + row], afterFirst.M[col * 3 + row], 1e-6f);
}

TEST(ArcBallHelpers, VectorHelpers)
{
    Tuple3f_t a = vec(1, 2, 3), b = vec(-2, 0.5f, 4);
    EXPECT_FLOAT_EQ(Vector3fDot(&a, &b), -2 + 1 + 12);
    EXPECT_FLOAT_EQ(Vector3fLengthSquared(&a), 14);
    EXPECT_FLOAT_EQ(Vector3fLength(&a), std::sqrt(14.0f));
    // The target may be an input.
    Vector3fCross(&a, &a, &b);
    expectVec(a, 2 * 4 - 3 * 0.5f, 3 * -2 - 1 * 4, 1 * 0.5f - 2 * -2, 0);
    // Named components and the array are the same storage.
    EXPECT_EQ(a.T[1], a.Y);
    Matrix4f_t m = identity4();
    m.TX = 3;
    EXPECT_EQ(m.M[12], 3.0f);
}

TEST(ArcBallHelpers, QuaternionMatrixNormalisesAnyNonZeroQuaternion)
{
    Tuple4f_t unit, scaled;
    const float s = std::sin(float(kPi) / 4), c = std::cos(float(kPi) / 4);
    unit.X = unit.Y = 0;
    unit.Z = s;
    unit.W = c;
    scaled.X = scaled.Y = 0;
    scaled.Z = 3 * s;
    scaled.W = 3 * c;
    Matrix3f_t a, b;
    Matrix3fSetRotationFromQuat4f(&a, &unit);
    Matrix3fSetRotationFromQuat4f(&b, &scaled);
    expectMatrix3(a, aboutZ(kPi / 2));
    expectMatrix3(b, aboutZ(kPi / 2));
}

TEST(ArcBallHelpers, MatrixProductKeepsItsOrderAndMaySquareInPlace)
{
    Matrix3f_t m = aboutZ(kPi / 2);
    Matrix3fMulMatrix3f(&m, &m);
    expectMatrix3(m, aboutZ(kPi));

    // NewObj x m1: applied to a vector, m1 acts first.
    Matrix3f_t z = aboutZ(kPi / 2), x = aboutX(kPi / 2);
    Matrix3fMulMatrix3f(&z, &x);
    // y -> z under x, z stays under z: column 1 is (0, 0, 1).
    EXPECT_NEAR(z.M[3], 0, 1e-6);
    EXPECT_NEAR(z.M[4], 0, 1e-6);
    EXPECT_NEAR(z.M[5], 1, 1e-6);
}

TEST(ArcBallHelpers, RotationScaleHelpersTouchOnlyTheUpperLeftBlock)
{
    Matrix4f_t m{};
    for (int i = 0; i < 16; ++i)
        m.M[i] = float(100 + i);
    const Matrix4f_t original = m;

    Matrix3f_t r = aboutX(0.4);
    Matrix4fSetRotationScaleFromMatrix3f(&m, &r);
    Matrix4f_t n = original;
    Matrix4fSetRotationScaleFromMatrix4f(&n, &m);
    Matrix4fMulRotationScale(&n, 2);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            int i = col * 4 + row;
            bool block = col < 3 && row < 3;
            EXPECT_EQ(m.M[i], block ? r.M[col * 3 + row] : original.M[i]) << i;
            EXPECT_FLOAT_EQ(n.M[i], block ? 2 * r.M[col * 3 + row] : original.M[i]) << i;
        }
}

TEST(ArcBallHelpers, SvdGivesTheUniformScaleAndNormalisedColumns)
{
    Matrix4f_t m = identity4();
    Matrix3f_t r = aboutZ(0.3);
    Matrix4fSetRotationScaleFromMatrix3f(&m, &r);
    Matrix4fMulRotationScale(&m, 2.5f);
    m.M[12] = 9;
    EXPECT_NEAR(Matrix4fSVD(&m, nullptr, nullptr), 2.5f, 1e-6f);

    Matrix3f_t rot3;
    Matrix4f_t rot4 = identity4();
    rot4.M[12] = -1;
    Matrix4fSVD(&m, &rot3, &rot4);
    expectMatrix3(rot3, r);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(rot4.M[col * 4 + row], r.M[col * 3 + row], 1e-6f);
    EXPECT_EQ(rot4.M[12], -1.0f);

    // In place, rot4 being the matrix itself.
    Matrix4f_t self = m;
    Matrix4fSVD(&self, nullptr, &self);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(self.M[col * 4 + row], r.M[col * 3 + row], 1e-6f);
    EXPECT_EQ(self.M[12], 9.0f);
}

TEST(ArcBallHelpers, SetRotationKeepsScaleTranslationAndBottomRow)
{
    Matrix4f_t m = identity4();
    m.M[12] = 1;
    m.M[13] = 2;
    m.M[14] = 3;
    const Matrix3f_t r = aboutX(1.1);
    Matrix4fSetRotationFromMatrix3f(&m, &r);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m.M[col * 4 + row], r.M[col * 3 + row], 1e-6f);
    EXPECT_EQ(m.M[12], 1.0f);
    EXPECT_EQ(m.M[13], 2.0f);
    EXPECT_EQ(m.M[14], 3.0f);
    EXPECT_EQ(m.M[3], 0.0f);
    EXPECT_EQ(m.M[15], 1.0f);

    // A transform scaled by 3 keeps its scale under the new rotation.
    Matrix4fMulRotationScale(&m, 3);
    Matrix4fSetRotationFromMatrix3f(&m, &r);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m.M[col * 4 + row], 3 * r.M[col * 3 + row], 1e-5f);
}

} // namespace
