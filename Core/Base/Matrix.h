#pragma once

#include "Core/Base/MathTypes.h"

namespace math
{

// 3x3 matrix, row-major, for 2D transforms on column vectors:
// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5. Affine matrices keep the last
// row at 0, 0, 1. A default-constructed matrix is all zeros.
struct Matrix3
{
    float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    float m3 = 0.0f, m4 = 0.0f, m5 = 0.0f;
    float m6 = 0.0f, m7 = 0.0f, m8 = 0.0f;

    void SetIdentity();

    // The row-major product a x b: on column vectors, b applies first.
    static Matrix3 Multiply(const Matrix3& a, const Matrix3& b);

    // in and out point to (x, y) pairs and may be the same pair.
    void TransformPoint(const float* in, float* out) const;
    void TransformPointInPlace(float* point) const { TransformPoint(point, point); }
};

// 4x4 matrix, row-major, for row vectors: x' = x m0 + y m4 + z m8 + m12 and so
// on; the translation lives in m12, m13, m14. The operations named after a
// transform (Translate, Scale, Rotate) append it: this matrix applies first.
struct Matrix4
{
    float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m3 = 0.0f;
    float m4 = 0.0f, m5 = 0.0f, m6 = 0.0f, m7 = 0.0f;
    float m8 = 0.0f, m9 = 0.0f, m10 = 0.0f, m11 = 0.0f;
    float m12 = 0.0f, m13 = 0.0f, m14 = 0.0f, m15 = 0.0f;

    Matrix4() = default;
    // Identity when identity is true, all zeros otherwise.
    explicit Matrix4(bool identity);

    void SetIdentity();

    // The row-major product a x b: on row vectors, a applies first.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // this = this x other.
    void MultiplyInPlace(const Matrix4& other);

    void SetTranslation(const Point3& offset);
    void Translate(const Point3& offset);

    // Writes the diagonal only.
    void SetScale(const Point3& scale);
    // Scales the first three columns of every row, the translation row included.
    void Scale(const Point3& scale);

    // Writes the 3x3 part as roll about z, then pitch about x, then yaw about y
    // (angles in radians); the other elements are left as they are.
    void SetRotation(const Point3& angles);
    // this = this x the rotation; m3, m7, m11 and m15 are unchanged.
    void Rotate(const Point3& angles);

    // out may be in.
    void TransformPoint(const Point3& in, Point3& out) const;
    void TransformPointInPlace(Point3& point) const { TransformPoint(point, point); }
};

} // namespace math
