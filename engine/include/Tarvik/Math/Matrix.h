#pragma once

#include "Tarvik/Math/Vector.h"

namespace Tarvik {
namespace Math {

// Points are column vectors (M x p); storage is row-major. Every in-place
// operation multiplies on the right, so the operation given last acts first on
// a point: translate, rotate, scale builds T x R x S. Angles are degrees.

class Matrix33 {
public:
    Matrix33() = default;

    void setIdentity();
    Matrix33& operator*=(const Matrix33& m);
    void setInverse(const Matrix33& m);
    void invert() { setInverse(*this); }
    void rotateX(float degrees);
    void rotateY(float degrees);
    void rotateZ(float degrees);

    float& operator()(int row, int column) { return m[row * 3 + column]; }
    float operator()(int row, int column) const { return m[row * 3 + column]; }

    float m[9];
};

// A 3x3 linear part with a translation in the fourth column; the fourth row
// (0, 0, 0, 1) is implicit.
class Matrix34 {
public:
    Matrix34() = default;

    void setIdentity();
    void setTranslation(float x, float y, float z);

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    Matrix34& operator*=(const Matrix34& o);
    Matrix34& operator*=(const Matrix33& o);
    void translate(const Vector3& v);
    void scale(const Vector3& v) { scale(v.x, v.y, v.z); }
    void scale(float x, float y, float z);
    void rotateX(float degrees);
    void rotateY(float degrees);
    void rotateZ(float degrees);

    void transform(Vector3* out, const Vector3& in) const;
    void transformDirection(Vector3* out, const Vector3& in) const;

    void setInverse(const Matrix34& o);
    void invert() { setInverse(*this); }
    // Transposes the linear part and clears the translation.
    void transpose();

    // Right-handed view space looking along -z.
    void setViewTransform(const Vector3& eye, const Vector3& target, const Vector3& up);

    bool operator==(const Matrix34& o) const;
    bool operator!=(const Matrix34& o) const { return !(*this == o); }

    float m[12];
};

class Matrix44 {
public:
    Matrix44() = default;

    void setIdentity();

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    // this = a x b, with b's implicit last row.
    void setMul(const Matrix44& a, const Matrix34& b);
    void transform(Vector4* out, const Vector3& v) const;

    // Direct3D clip space: depth 0 at zNear and 1 at zFar.
    void setOrthogonalTransform(float left, float right, float bottom, float top, float zFar, float zNear);
    // Without the flag, view-space z = -nearClip maps to depth 0 and -farClip to 1.
    void setPerspectiveTransform(float fieldOfViewY, float width, float height, float nearClip, float farClip,
                                 bool flag);
    // this = this x view: turns a projection into projection x view.
    void multiplyViewTransform(const Vector3& eye, const Vector3& target, const Vector3& up);

    bool operator==(const Matrix44& o) const;
    bool operator!=(const Matrix44& o) const { return !(*this == o); }

    float m[16];
};

} // namespace Math
} // namespace Tarvik
