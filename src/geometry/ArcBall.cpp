/*
 * Provides vector and matrix helpers on the union types, plus an arcball that turns mouse motion
 * into a rotation. setBounds stores the scale that maps window pixels to the range -1 to 1. click
 * maps the press point onto the unit sphere and stores it in ClickVec. Each drag maps the current
 * point into DragVec and returns a quaternion built from the two vectors. A caller can turn that
 * quaternion into a 3x3 matrix, compose it with Matrix3fMulMatrix3f, and place it into a 4x4
 * matrix with Matrix4fSetRotationFromMatrix3f. Sums are formed in double and rounded to float when
 * stored.
 */
#include "geometry/ArcBall.h"

#include <cmath>

void Vector3fCross(Tuple3f_t* NewObj, const Tuple3f_t* v1, const Tuple3f_t* v2)
{
    // The result is built in r and copied at the end, so NewObj may be the same object as v1 or
    // v2.
    Tuple3f_t r;
    r.X = float(double(v1->Y) * v2->Z - double(v1->Z) * v2->Y);
    r.Y = float(double(v1->Z) * v2->X - double(v1->X) * v2->Z);
    r.Z = float(double(v1->X) * v2->Y - double(v1->Y) * v2->X);
    *NewObj = r;
}

float Vector3fDot(const Tuple3f_t* NewObj, const Tuple3f_t* v1)
{
    return float(double(NewObj->X) * v1->X + double(NewObj->Y) * v1->Y + double(NewObj->Z) * v1->Z);
}

float Vector3fLengthSquared(const Tuple3f_t* NewObj) { return Vector3fDot(NewObj, NewObj); }

float Vector3fLength(const Tuple3f_t* NewObj)
{
    const Tuple3f_t& v = *NewObj;
    return float(std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z));
}

void Matrix3fSetRotationFromQuat4f(Matrix3f_t* NewObj, const Tuple4f_t* q1)
{
    double X = q1->X, Y = q1->Y, Z = q1->Z, W = q1->W;
    double n = X * X + Y * Y + Z * Z + W * W;
    // Scaling by 2/n lets a non-unit quaternion still give a pure rotation. A zero quaternion
    // gives s = 0, so every product is zero and the matrix is the identity.
    double s = (n > 0.0) ? 2.0 / n : 0.0;
    double xs = X * s, ys = Y * s, zs = Z * s;
    double wx = W * xs, wy = W * ys, wz = W * zs;
    double xx = X * xs, xy = X * ys, xz = X * zs;
    double yy = Y * ys, yz = Y * zs, zz = Z * zs;
    // (row, column) at index column * 3 + row
    float* m = NewObj->M;
    // Example: q = (0,0,1,1) gives n = 2 and s = 1, so zz = wz = 1. Then m[0] = 0, m[1] = 1, m[3]
    // = -1, m[4] = 0 and m[8] = 1, which is a 90 degree turn about Z.
    m[0] = float(1.0 - (yy + zz));
    m[3] = float(xy - wz);
    m[6] = float(xz + wy);
    m[1] = float(xy + wz);
    m[4] = float(1.0 - (xx + zz));
    m[7] = float(yz - wx);
    m[2] = float(xz - wy);
    m[5] = float(yz + wx);
    m[8] = float(1.0 - (xx + yy));
}

// Computes NewObj = NewObj * m1, with NewObj on the left. Writing into r first lets m1 be NewObj.
void Matrix3fMulMatrix3f(Matrix3f_t* NewObj, const Matrix3f_t* m1)
{
    Matrix3f_t r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(NewObj->M[k * 3 + row]) * m1->M[col * 3 + k];
            r.M[col * 3 + row] = float(sum);
        }
    *NewObj = r;
}

// Copies only the upper-left 3x3. Translation and the bottom row of NewObj are left as they were.
void Matrix4fSetRotationScaleFromMatrix4f(Matrix4f_t* NewObj, const Matrix4f_t* m1)
{
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            NewObj->M[col * 4 + row] = m1->M[col * 4 + row];
}

void Matrix4fSetRotationScaleFromMatrix3f(Matrix4f_t* NewObj, const Matrix3f_t* m1)
{
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            NewObj->M[col * 4 + row] = m1->M[col * 3 + row];
}

// Scales only the rotation part; translation is untouched.
void Matrix4fMulRotationScale(Matrix4f_t* NewObj, float scale)
{
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            NewObj->M[col * 4 + row] = float(double(NewObj->M[col * 4 + row]) * scale);
}

namespace {
double columnLength(const Matrix4f_t* m, int col)
{
    double a = m->M[col * 4], b = m->M[col * 4 + 1], c = m->M[col * 4 + 2];
    return std::sqrt(a * a + b * b + c * c);
}
} // namespace

float Matrix4fSVD(const Matrix4f_t* NewObj, Matrix3f_t* rot3, Matrix4f_t* rot4)
{
    double sum = 0.0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            double v = NewObj->M[col * 4 + row];
            sum += v * v;
        }
    // For a rotation scaled uniformly by k, each column has length k, so the sum is 3k² and s = k.
    // Example: k = 2 gives sum = 12 and s = 2.
    float s = float(std::sqrt(sum / 3.0));
    if (rot3) {
        for (int col = 0; col < 3; ++col) {
            double len = columnLength(NewObj, col);
            for (int row = 0; row < 3; ++row)
                rot3->M[col * 3 + row] = float(NewObj->M[col * 4 + row] / len);
        }
    }
    if (rot4) {
        // The column lengths are taken before rot4 is written, so rot4 may be NewObj.
        double lengths[3] = {columnLength(NewObj, 0), columnLength(NewObj, 1), columnLength(NewObj, 2)};
        if (rot4 != NewObj)
            Matrix4fSetRotationScaleFromMatrix4f(rot4, NewObj);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                rot4->M[col * 4 + row] = float(rot4->M[col * 4 + row] * (1.0 / lengths[col]));
    }
    return s;
}

void Matrix4fSetRotationFromMatrix3f(Matrix4f_t* NewObj, const Matrix3f_t* m1)
{
    // Keeps the current uniform scale and replaces the rotation with m1. Translation is not
    // touched.
    float scale = Matrix4fSVD(NewObj, nullptr, nullptr);
    Matrix4fSetRotationScaleFromMatrix3f(NewObj, m1);
    Matrix4fMulRotationScale(NewObj, scale);
}

ArcBall_t::ArcBall_t(float NewWidth, float NewHeight)
{
    ClickVec.X = ClickVec.Y = ClickVec.Z = 0.0f;
    DragVec.X = DragVec.Y = DragVec.Z = 0.0f;
    setBounds(NewWidth, NewHeight);
}

void ArcBall_t::setBounds(float NewWidth, float NewHeight)
{
    // Gives 2/(size-1), so pixel 0 maps to -1 and pixel size-1 maps to +1. Example: width 641
    // gives ScaleX = 1/320, so x = 320 maps to 0.
    ScaleX = float(1.0 / ((double(NewWidth) - 1.0) * 0.5));
    ScaleY = float(1.0 / ((double(NewHeight) - 1.0) * 0.5));
}

void ArcBall_t::_mapToSphere(const Tuple2f_t* NewPt, Tuple3f_t* NewVec) const
{
    float px = float(double(NewPt->X) * ScaleX - 1.0);
    // Y is flipped, so the top row of the window maps to +1.
    float py = float(1.0 - double(NewPt->Y) * ScaleY);
    double length = double(px) * px + double(py) * py;
    // A point outside the unit circle is pulled onto its rim with Z = 0. A point inside is lifted
    // onto the sphere at Z = sqrt(1 - r²).
    if (length > 1.0) {
        double norm = 1.0 / std::sqrt(length);
        NewVec->X = float(px * norm);
        NewVec->Y = float(py * norm);
        NewVec->Z = 0.0f;
    } else {
        NewVec->X = px;
        NewVec->Y = py;
        NewVec->Z = float(std::sqrt(1.0 - length));
    }
}

void ArcBall_t::click(const Tuple2f_t* NewPt) { _mapToSphere(NewPt, &ClickVec); }

void ArcBall_t::drag(const Tuple2f_t* NewPt, Tuple4f_t* NewRot)
{
    _mapToSphere(NewPt, &DragVec);
    // With a null NewRot, only DragVec is updated.
    if (!NewRot)
        return;
    Tuple3f_t perp;
    Vector3fCross(&perp, &ClickVec, &DragVec);
    // Both vectors have unit length, so perp's length is the sine of the angle between them. Its
    // quaternion, with W as the cosine, rotates by twice that angle. Near-parallel vectors give a
    // zero quaternion, which Matrix3fSetRotationFromQuat4f turns into the identity.
    if (double(Vector3fLength(&perp)) > 1.0e-5) {
        NewRot->X = perp.X;
        NewRot->Y = perp.Y;
        NewRot->Z = perp.Z;
        NewRot->W = Vector3fDot(&ClickVec, &DragVec);
    } else {
        NewRot->X = NewRot->Y = NewRot->Z = NewRot->W = 0.0f;
    }
}
