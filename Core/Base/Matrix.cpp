/*
 * Builds and combines 2D and 3D transforms and applies them to points. Full products go through
 * one array-based routine shared by both sizes, while translation and scaling edit the affected
 * elements directly. SetTranslation, SetScale and SetRotation overwrite only their own elements,
 * so the rest must already be valid, for instance from SetIdentity.
 */
#include "Core/Base/Matrix.h"

#include <array>
#include <cmath>

namespace math
{

namespace
{

// The products run over arrays; the matrices keep named fields, so they are
// copied in and out.
using Elements3 = std::array<float, 9>;
using Elements4 = std::array<float, 16>;

Elements3 Load(const Matrix3& m)
{
    return {m.m0, m.m1, m.m2, m.m3, m.m4, m.m5, m.m6, m.m7, m.m8};
}

Matrix3 Store(const Elements3& e)
{
    return {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]};
}

Elements4 Load(const Matrix4& m)
{
    return {m.m0, m.m1, m.m2,  m.m3,  m.m4,  m.m5,  m.m6,  m.m7,
            m.m8, m.m9, m.m10, m.m11, m.m12, m.m13, m.m14, m.m15};
}

Matrix4 Store(const Elements4& e)
{
    Matrix4 m;
    m.m0 = e[0], m.m1 = e[1], m.m2 = e[2], m.m3 = e[3];
    m.m4 = e[4], m.m5 = e[5], m.m6 = e[6], m.m7 = e[7];
    m.m8 = e[8], m.m9 = e[9], m.m10 = e[10], m.m11 = e[11];
    m.m12 = e[12], m.m13 = e[13], m.m14 = e[14], m.m15 = e[15];
    return m;
}

// Each element is a row of a times a column of b; for N = 3, c[5] is a[3] * b[2] + a[4] * b[5] +
// a[5] * b[8].
template <size_t N, typename Elements>
Elements Product(const Elements& a, const Elements& b)
{
    Elements c{};
    for (size_t row = 0; row < N; ++row)
    {
        for (size_t column = 0; column < N; ++column)
        {
            float sum = 0.0f;
            for (size_t k = 0; k < N; ++k)
            {
                sum += a[row * N + k] * b[k * N + column];
            }
            c[row * N + column] = sum;
        }
    }
    return c;
}

} // namespace

void Matrix3::SetIdentity()
{
    *this = Matrix3();
    m0 = m4 = m8 = 1.0f;
}

Matrix3 Matrix3::Multiply(const Matrix3& a, const Matrix3& b)
{
    return Store(Product<3>(Load(a), Load(b)));
}

void Matrix3::TransformPoint(const float* in, float* out) const
{
    // Both inputs are read before out is written, since the two pointers may be equal.
    const float x = in[0];
    const float y = in[1];
    out[0] = m0 * x + m1 * y + m2;
    out[1] = m3 * x + m4 * y + m5;
}

Matrix4::Matrix4(bool identity)
{
    if (identity)
    {
        SetIdentity();
    }
}

void Matrix4::SetIdentity()
{
    *this = Matrix4();
    m0 = m5 = m10 = m15 = 1.0f;
}

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b)
{
    return Store(Product<4>(Load(a), Load(b)));
}

void Matrix4::MultiplyInPlace(const Matrix4& other)
{
    *this = Multiply(*this, other);
}

void Matrix4::SetTranslation(const Point3& offset)
{
    m12 = offset.x;
    m13 = offset.y;
    m14 = offset.z;
}

// Equals appending a translation only while the fourth column is 0, 0, 0, 1, since that column is
// not read.
void Matrix4::Translate(const Point3& offset)
{
    m12 += offset.x;
    m13 += offset.y;
    m14 += offset.z;
}

void Matrix4::SetScale(const Point3& scale)
{
    m0 = scale.x;
    m5 = scale.y;
    m10 = scale.z;
}

// Each column takes one factor, so an existing translation scales too: m12 = 10 with scale.x = 2
// becomes 20.
void Matrix4::Scale(const Point3& scale)
{
    m0 *= scale.x, m1 *= scale.y, m2 *= scale.z;
    m4 *= scale.x, m5 *= scale.y, m6 *= scale.z;
    m8 *= scale.x, m9 *= scale.y, m10 *= scale.z;
    m12 *= scale.x, m13 *= scale.y, m14 *= scale.z;
}

void Matrix4::SetRotation(const Point3& angles)
{
    const double cx = std::cos(double(angles.x));
    const double sx = std::sin(double(angles.x));
    const double cy = std::cos(double(angles.y));
    const double sy = std::sin(double(angles.y));
    const double cz = std::cos(double(angles.z));
    const double sz = std::sin(double(angles.z));

    // With only angles.z set, to a quarter turn, m1 is 1 and m4 is -1, so (1, 0, 0) maps to (0, 1,
    // 0).
    m0 = float(sz * sx * sy + cz * cy);
    m1 = float(sz * cx);
    m2 = float(sz * sx * cy - cz * sy);
    m4 = float(sx * cz * sy - sz * cy);
    m5 = float(cz * cx);
    m6 = float(sz * sy + cy * sx * cz);
    m8 = float(sy * cx);
    m9 = float(-sx);
    m10 = float(cy * cx);
}

void Matrix4::Rotate(const Point3& angles)
{
    // Starts from the identity because SetRotation leaves the fourth row and column alone; zeros
    // there would erase the translation.
    Matrix4 rotation(true);
    rotation.SetRotation(angles);
    MultiplyInPlace(rotation);
}

void Matrix4::TransformPoint(const Point3& in, Point3& out) const
{
    // The copy keeps the inputs intact when out is in. The fourth column is ignored and no
    // division by w takes place.
    const Point3 p = in;
    out.x = p.x * m0 + p.y * m4 + p.z * m8 + m12;
    out.y = p.x * m1 + p.y * m5 + p.z * m9 + m13;
    out.z = p.x * m2 + p.y * m6 + p.z * m10 + m14;
}

} // namespace math
