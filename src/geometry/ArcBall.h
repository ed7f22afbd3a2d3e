// Arcball: turns the drag of a window point into a rotation.
#pragma once

// X, Y and T share storage, so T[0] is X and T[1] is Y.
union Tuple2f_t {
    struct {
        float X, Y;
    };
    float T[2];
};

union Tuple3f_t {
    struct {
        float X, Y, Z;
    };
    float T[3];
};

union Tuple4f_t {
    struct {
        float X, Y, Z, W;
    };
    float T[4];
};

// Column-major: element = column * 3 + row.
union Matrix3f_t {
    // The named fields follow memory order, so XY is M[1]: row 1 of column 0.
    float M[9];
    struct {
        float XX, XY, XZ; // column 0
        float YX, YY, YZ; // column 1
        float ZX, ZY, ZZ; // column 2
    };
};

// Column-major: element = column * 4 + row, translation in 12 to 14.
union Matrix4f_t {
    float M[16];
    struct {
        float XX, XY, XZ, XW;
        float YX, YY, YZ, YW;
        float ZX, ZY, ZZ, ZW;
        // TX, TY and TZ are M[12] to M[14], the translation.
        float TX, TY, TZ, TW;
    };
};

void Vector3fCross(Tuple3f_t* NewObj, const Tuple3f_t* v1, const Tuple3f_t* v2);
float Vector3fDot(const Tuple3f_t* NewObj, const Tuple3f_t* v1);
float Vector3fLengthSquared(const Tuple3f_t* NewObj);
float Vector3fLength(const Tuple3f_t* NewObj);
void Matrix3fSetRotationFromQuat4f(Matrix3f_t* NewObj, const Tuple4f_t* q1);
void Matrix3fMulMatrix3f(Matrix3f_t* NewObj, const Matrix3f_t* m1);
void Matrix4fSetRotationScaleFromMatrix4f(Matrix4f_t* NewObj, const Matrix4f_t* m1);
void Matrix4fSetRotationScaleFromMatrix3f(Matrix4f_t* NewObj, const Matrix3f_t* m1);
void Matrix4fMulRotationScale(Matrix4f_t* NewObj, float scale);
float Matrix4fSVD(const Matrix4f_t* NewObj, Matrix3f_t* rot3, Matrix4f_t* rot4);
void Matrix4fSetRotationFromMatrix3f(Matrix4f_t* NewObj, const Matrix3f_t* m1);

// click must come before drag, because drag reads ClickVec. Call setBounds again whenever the
// window is resized.
class ArcBall_t {
public:
    Tuple3f_t ClickVec;
    Tuple3f_t DragVec;
    // Each scale is 2/(size-1), as set by setBounds.
    float ScaleX;
    float ScaleY;

    ArcBall_t(float NewWidth, float NewHeight);

    void setBounds(float NewWidth, float NewHeight);
    void _mapToSphere(const Tuple2f_t* NewPt, Tuple3f_t* NewVec) const;
    void click(const Tuple2f_t* NewPt);
    // Returns a quaternion whose X, Y and Z come from ClickVec × DragVec and whose W is their dot
    // product.
    void drag(const Tuple2f_t* NewPt, Tuple4f_t* NewRot);
};
