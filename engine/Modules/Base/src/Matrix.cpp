/*
 * Builds and combines the 3x3, 3x4 and 4x4 matrices that move, turn and project points. Storage is
 * row by row and points are column vectors, so a translation sits in the last column; a Matrix34
 * has an implied fourth row of 0, 0, 0, 1. The in-place operations multiply on the right, so the
 * one called last acts on a point first. A projection is set up in a Matrix44, and
 * multiplyViewTransform() then puts the view in front of it.
 */
#include "Tarvik/Math/Matrix.h"

namespace Tarvik {
namespace Math {
namespace {

// Inverse of a 3x3 block by cofactors; reads every input before writing, so
// in and out may be the same. `stride` is the row length of the storage.
void invert3(float* out, int outStride, const float* in, int inStride)
{
    auto a = [&](int r, int c) { return in[r * inStride + c]; };
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    float c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    float c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    float c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    float c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    // Expansion along row 0. The block must be invertible: a zero determinant leaves no finite
    // entry in the result.
    float determinant = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    float r = 1.f / determinant;
    // The inverse is the transposed cofactor matrix over the determinant.
    float result[9] = {c00 * r, c10 * r, c20 * r, c01 * r, c11 * r, c21 * r, c02 * r, c12 * r, c22 * r};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            out[row * outStride + col] = result[row * 3 + col];
        }
    }
}

// this = this x R on the two columns (i, j) of each row, for a rotation whose
// columns i and j are (c, s) and (-s, c) in the rotated plane.
void rotateColumns(float* m, int rows, int stride, int i, int j, float c, float s)
{
    for (int r = 0; r < rows; ++r) {
        float mi = m[r * stride + i];
        float mj = m[r * stride + j];
        m[r * stride + i] = c * mi + s * mj;
        m[r * stride + j] = -s * mi + c * mj;
    }
}

// Right-handed axes of a viewer, with z pointing from the target back to the eye. y needs no
// normalizing, being the cross product of two perpendicular unit vectors. eye must differ from
// target, and up must not be parallel to the line between them, or an axis has no direction.
void viewBasis(Vector3* x, Vector3* y, Vector3* z, const Vector3& eye, const Vector3& target, const Vector3& up)
{
    z->setSub(eye, target);
    z->normalize();
    x->setCross(up, *z);
    x->normalize();
    y->setCross(*z, *x);
}

} // namespace

// ---- Matrix33 ----

void Matrix33::setIdentity()
{
    for (int i = 0; i < 9; ++i) {
        m[i] = (i % 4 == 0) ? 1.f : 0.f;
    }
}

Matrix33& Matrix33::operator*=(const Matrix33& o)
{
    // The product is gathered aside because o may be this very matrix.
    float r[9];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r[row * 3 + col] = m[row * 3] * o.m[col] + m[row * 3 + 1] * o.m[3 + col] + m[row * 3 + 2] * o.m[6 + col];
        }
    }
    for (int i = 0; i < 9; ++i) {
        m[i] = r[i];
    }
    return *this;
}

void Matrix33::setInverse(const Matrix33& o)
{
    invert3(m, 3, o.m, 3);
}

void Matrix33::rotateX(float degrees)
{
    rotateColumns(m, 3, 3, 1, 2, Math::cos(degrees), Math::sin(degrees));
}

void Matrix33::rotateY(float degrees)
{
    // R_y has (cos, -sin) down column 0 and (sin, cos) down column 2.
    rotateColumns(m, 3, 3, 0, 2, Math::cos(degrees), -Math::sin(degrees));
}

void Matrix33::rotateZ(float degrees)
{
    rotateColumns(m, 3, 3, 0, 1, Math::cos(degrees), Math::sin(degrees));
}

// ---- Matrix34 ----

void Matrix34::setIdentity()
{
    setTranslation(0.f, 0.f, 0.f);
}

void Matrix34::setTranslation(float x, float y, float z)
{
    for (int i = 0; i < 12; ++i) {
        m[i] = (i % 5 == 0) ? 1.f : 0.f;
    }
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

Matrix34& Matrix34::operator*=(const Matrix34& o)
{
    float r[12];
    for (int row = 0; row < 3; ++row) {
        const float* a = &m[row * 4];
        for (int col = 0; col < 4; ++col) {
            r[row * 4 + col] = a[0] * o.m[col] + a[1] * o.m[4 + col] + a[2] * o.m[8 + col];
        }
        // The implied fourth row of o brings in this matrix's own translation, in the last column
        // only.
        r[row * 4 + 3] += a[3];
    }
    for (int i = 0; i < 12; ++i) {
        m[i] = r[i];
    }
    return *this;
}

Matrix34& Matrix34::operator*=(const Matrix33& o)
{
    for (int row = 0; row < 3; ++row) {
        float* a = &m[row * 4];
        float r0 = a[0] * o.m[0] + a[1] * o.m[3] + a[2] * o.m[6];
        float r1 = a[0] * o.m[1] + a[1] * o.m[4] + a[2] * o.m[7];
        float r2 = a[0] * o.m[2] + a[1] * o.m[5] + a[2] * o.m[8];
        a[0] = r0;
        a[1] = r1;
        a[2] = r2;
    }
    return *this;
}

// v goes through the 3x3 part first: after a scale by 2, translating by 3 along x adds 6 to m[3].
void Matrix34::translate(const Vector3& v)
{
    for (int row = 0; row < 3; ++row) {
        float* a = &m[row * 4];
        a[3] += a[0] * v.x + a[1] * v.y + a[2] * v.z;
    }
}

void Matrix34::scale(float x, float y, float z)
{
    for (int row = 0; row < 3; ++row) {
        m[row * 4] *= x;
        m[row * 4 + 1] *= y;
        m[row * 4 + 2] *= z;
    }
}

void Matrix34::rotateX(float degrees)
{
    rotateColumns(m, 3, 4, 1, 2, Math::cos(degrees), Math::sin(degrees));
}

void Matrix34::rotateY(float degrees)
{
    rotateColumns(m, 3, 4, 0, 2, Math::cos(degrees), -Math::sin(degrees));
}

void Matrix34::rotateZ(float degrees)
{
    rotateColumns(m, 3, 4, 0, 1, Math::cos(degrees), Math::sin(degrees));
}

void Matrix34::transform(Vector3* out, const Vector3& in) const
{
    float x = m[0] * in.x + m[1] * in.y + m[2] * in.z + m[3];
    float y = m[4] * in.x + m[5] * in.y + m[6] * in.z + m[7];
    float z = m[8] * in.x + m[9] * in.y + m[10] * in.z + m[11];
    // Stored only after all three sums, so out may point at in.
    out->set(x, y, z);
}

void Matrix34::transformDirection(Vector3* out, const Vector3& in) const
{
    float x = m[0] * in.x + m[1] * in.y + m[2] * in.z;
    float y = m[4] * in.x + m[5] * in.y + m[6] * in.z;
    float z = m[8] * in.x + m[9] * in.y + m[10] * in.z;
    out->set(x, y, z);
}

// The inverse of [R | t] is [R' | -R't], R' being the inverse of R. The block is inverted first
// because transformDirection() must read the new one. A scale by 2 with a translation of 6 becomes
// a scale by 0.5 with a translation of -3.
void Matrix34::setInverse(const Matrix34& o)
{
    float tx = o.m[3], ty = o.m[7], tz = o.m[11];
    invert3(m, 4, o.m, 4);
    Vector3 t;
    transformDirection(&t, Vector3(tx, ty, tz));
    m[3] = -t.x;
    m[7] = -t.y;
    m[11] = -t.z;
}

// Transposes the 3x3 part only and clears the translation; for a pure rotation the result is the
// inverse rotation.
void Matrix34::transpose()
{
    float r[12] = {m[0], m[4], m[8], 0.f, m[1], m[5], m[9], 0.f, m[2], m[6], m[10], 0.f};
    for (int i = 0; i < 12; ++i) {
        m[i] = r[i];
    }
}

void Matrix34::setViewTransform(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Vector3 x, y, z;
    viewBasis(&x, &y, &z, eye, target, up);
    const Vector3* rows[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row) {
        m[row * 4] = rows[row]->x;
        m[row * 4 + 1] = rows[row]->y;
        m[row * 4 + 2] = rows[row]->z;
        // Moves the eye to the origin. With the eye at (0, 0, 5), the target at the origin and y
        // up, the z row is 0, 0, 1, -5 and the target lands at z = -5: the view looks along -z.
        m[row * 4 + 3] = -rows[row]->dot(eye);
    }
}

// Compares exactly, without tolerance; a matrix holding a NaN is not equal even to itself.
bool Matrix34::operator==(const Matrix34& o) const
{
    for (int i = 0; i < 12; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

// ---- Matrix44 ----

void Matrix44::setIdentity()
{
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.f : 0.f;
    }
}

void Matrix44::setMul(const Matrix44& a, const Matrix34& b)
{
    float r[16];
    for (int row = 0; row < 4; ++row) {
        const float* ar = &a.m[row * 4];
        for (int col = 0; col < 4; ++col) {
            r[row * 4 + col] = ar[0] * b.m[col] + ar[1] * b.m[4 + col] + ar[2] * b.m[8 + col];
        }
        r[row * 4 + 3] += ar[3];
    }
    for (int i = 0; i < 16; ++i) {
        m[i] = r[i];
    }
}

// Leaves w in the fourth component without dividing by it.
void Matrix44::transform(Vector4* out, const Vector3& v) const
{
    for (int row = 0; row < 4; ++row) {
        (*out)[row] = m[row * 4] * v.x + m[row * 4 + 1] * v.y + m[row * 4 + 2] * v.z + m[row * 4 + 3];
    }
}

// Maps left and right to -1 and 1, bottom and top likewise, and zNear to 0 and zFar to 1; note
// that zFar comes first in the parameters. With left 0 and right 640, m[0] is 0.003125 and m[3] is
// -1, so x = 320 lands on 0.
void Matrix44::setOrthogonalTransform(float left, float right, float bottom, float top, float zFar, float zNear)
{
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.f;
    }
    m[0] = -2.f / (left - right);
    m[3] = 1.f - right * m[0];
    m[5] = -2.f / (bottom - top);
    m[7] = 1.f - top * m[5];
    m[10] = 1.f / (zFar - zNear);
    m[11] = -zNear * m[10];
    m[15] = 1.f;
}

void Matrix44::setPerspectiveTransform(float fieldOfViewY, float width, float height, float nearClip, float farClip,
                                       bool flag)
{
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.f;
    }
    m[5] = 1.f / Math::tan(fieldOfViewY * 0.5f);
    m[0] = m[5] * height / width;
    // w becomes -z, the distance d in front of the eye. Without flag, z / w runs from 0 at
    // nearClip to 1 at farClip: clips of 1 and 5 give m[10] = m[11] = -1.25, and z = -5 gives 5 /
    // 5. With flag, z before the division is (d - nearClip) / (farClip - nearClip), already 0 to 1
    // and linear in d.
    m[10] = flag ? 1.f / (nearClip - farClip) : farClip / (nearClip - farClip);
    m[11] = nearClip * m[10];
    m[14] = -1.f;
}

void Matrix44::multiplyViewTransform(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Matrix34 view;
    view.setViewTransform(eye, target, up);
    setMul(*this, view);
}

bool Matrix44::operator==(const Matrix44& o) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

} // namespace Math
} // namespace Tarvik
