/*
 * Accumulates 2D and 3D transforms in which each new operation acts after the earlier ones. While
 * a chain fits the order translation, then scale or rotation, then post-translation, calls only
 * change components and set mDirty, and GetMatrix folds them into the cached matrix when it is
 * next asked for. An operation that breaks the order bakes the components into the matrix through
 * SwitchToMatrixMode, and later calls multiply into it directly. Component mode never holds a
 * scale and a rotation together, which is why the rebuild can treat them as alternatives.
 */
#include "Core/Base/Transform.h"

#include "Core/Base/MathUtils.h"

namespace math
{

namespace
{

// Affine 2D matrices on column vectors.
Matrix3 Translation2D(float x, float y)
{
    return {1, 0, x, 0, 1, y, 0, 0, 1};
}

// Maps (1, 0) to (c, -s), so a positive quarter turn takes the x axis to negative y.
Matrix3 Rotation2D(float radians)
{
    const float c = Cos(radians);
    const float s = Sin(radians);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Matrix3 Scale2D(float sx, float sy)
{
    return {sx, 0, 0, 0, sy, 0, 0, 0, 1};
}

bool IsZero(const Point3& p)
{
    return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

} // namespace

void Transform2D::SetIdentity()
{
    *this = Transform2D();
}

void Transform2D::SwitchToMatrixMode()
{
    // The pending components must be folded in before the mode changes. In matrix mode no
    // operation sets mDirty, so GetMatrix cannot rebuild from the old components and lose later
    // products.
    GetMatrix();
    mMatrixMode = true;
}

void Transform2D::Translate(float x, float y)
{
    if (mMatrixMode)
    {
        // With column vectors the left factor acts last, so the new operation goes on the left.
        mMatrix = Matrix3::Multiply(Translation2D(x, y), mMatrix);
        return;
    }
    // An offset that follows a scale or rotation must not be scaled or turned by it. Scale(2, 2)
    // then Translate(3, 0) stores 3 as post-translation and takes x = 1 to 1 * 2 + 3 = 5.
    float* target = (mHasRotation || mHasScale) ? mPostTranslation : mTranslation;
    target[0] += x;
    target[1] += y;
    mDirty = true;
}

void Transform2D::Rotate(float radians)
{
    // A rotation after a post-translation would turn that offset too, which the
    // components cannot express.
    const bool hasPostTranslation = mPostTranslation[0] != 0.0f || mPostTranslation[1] != 0.0f;
    if (!mMatrixMode && !mHasScale && !hasPostTranslation)
    {
        // Turns about the same origin in the plane simply add up, so repeated rotations stay in
        // components.
        mAngle += radians;
        mHasRotation = true;
        mDirty = true;
        return;
    }
    SwitchToMatrixMode();
    mMatrix = Matrix3::Multiply(Rotation2D(radians), mMatrix);
}

void Transform2D::RotateDegrees(float degrees)
{
    Rotate(degrees * (kPi / 180.0f));
}

void Transform2D::Scale(float sx, float sy)
{
    // The components scale about the origin after the translation has been
    // applied unscaled, so they hold only while no offset precedes the scale.
    // Negative factors stay in components only as a plain horizontal mirror.
    const bool noOffset = mTranslation[0] == 0.0f && mTranslation[1] == 0.0f &&
                          mPostTranslation[0] == 0.0f && mPostTranslation[1] == 0.0f;
    // On a fresh transform Scale(-1, 1) gives -1 * 1 == -1 and stays in components; a second one
    // gives -1 * -1 = 1 and goes to the matrix.
    const bool mirrorOrPositive = sy >= 0.0f && (sx >= 0.0f || sx * mScale[0] == -1.0f);
    if (!mMatrixMode && !mHasRotation && noOffset && mirrorOrPositive)
    {
        mScale[0] *= sx;
        mScale[1] *= sy;
        mHasScale = true;
        mDirty = true;
        return;
    }
    SwitchToMatrixMode();
    mMatrix = Matrix3::Multiply(Scale2D(sx, sy), mMatrix);
}

const Matrix3& Transform2D::GetMatrix() const
{
    if (mDirty)
    {
        mMatrix = Translation2D(mTranslation[0], mTranslation[1]);
        if (mHasScale)
        {
            // Scale accepts components only without an offset and later offsets go to
            // post-translation, so the matrix is still the identity here and setting its diagonal
            // is enough.
            mMatrix.m0 = mScale[0];
            mMatrix.m4 = mScale[1];
        }
        else if (mHasRotation)
        {
            mMatrix = Matrix3::Multiply(Rotation2D(mAngle), mMatrix);
        }
        if (mPostTranslation[0] != 0.0f || mPostTranslation[1] != 0.0f)
        {
            mMatrix =
                Matrix3::Multiply(Translation2D(mPostTranslation[0], mPostTranslation[1]), mMatrix);
        }
        mDirty = false;
    }
    return mMatrix;
}

Transform3D::Transform3D() : mMatrix(true) {}

void Transform3D::Reset()
{
    *this = Transform3D();
}

void Transform3D::SwitchToMatrixMode()
{
    GetMatrix();
    mMatrixMode = true;
}

void Transform3D::Translate(float x, float y, float z)
{
    if (mMatrixMode)
    {
        mMatrix.Translate({x, y, z});
        return;
    }
    Point3& target = (mHasRotation || mHasScale) ? mPostTranslation : mTranslation;
    target += {x, y, z};
    mDirty = true;
}

void Transform3D::Rotate(float x, float y, float z)
{
    // Turns about different axes do not commute, so the angles of a second rotation cannot be
    // added to the first.
    if (!mMatrixMode && !mHasRotation && !mHasScale)
    {
        mRotation += {x, y, z};
        mHasRotation = true;
        mDirty = true;
        return;
    }
    SwitchToMatrixMode();
    mMatrix.Rotate({x, y, z});
}

void Transform3D::Scale(float x, float y, float z)
{
    const bool noNegative = x >= 0.0f && y >= 0.0f && z >= 0.0f;
    // Unlike in 2D, an earlier translation is no obstacle, because GetMatrix applies the scale on
    // top of it.
    if (!mMatrixMode && !mHasRotation && IsZero(mPostTranslation) && noNegative)
    {
        mScale = {mScale.x * x, mScale.y * y, mScale.z * z};
        mHasScale = true;
        mDirty = true;
        return;
    }
    SwitchToMatrixMode();
    mMatrix.Scale({x, y, z});
}

const Matrix4& Transform3D::GetMatrix() const
{
    if (mDirty)
    {
        mMatrix.SetIdentity();
        mMatrix.SetTranslation(mTranslation);
        if (mHasScale)
        {
            mMatrix.Scale(mScale);
        }
        else if (mHasRotation)
        {
            mMatrix.Rotate(mRotation);
        }
        if (!IsZero(mPostTranslation))
        {
            mMatrix.Translate(mPostTranslation);
        }
        mDirty = false;
    }
    return mMatrix;
}

void Transform3D::Append(const Transform3D& other)
{
    if (other.mMatrixMode)
    {
        // A copy rather than a reference, since other may be this very transform and the product
        // overwrites mMatrix.
        const Matrix4 otherMatrix = other.GetMatrix();
        SwitchToMatrixMode();
        mMatrix.MultiplyInPlace(otherMatrix);
        return;
    }
    // Copied first so that appending a transform to itself reads the original
    // components.
    const Transform3D parts = other;
    // Replays the components in the order GetMatrix applies them. Each call decides for itself
    // whether this transform can stay in component mode.
    if (!IsZero(parts.mTranslation))
    {
        Translate(parts.mTranslation.x, parts.mTranslation.y, parts.mTranslation.z);
    }
    if (parts.mHasScale)
    {
        Scale(parts.mScale.x, parts.mScale.y, parts.mScale.z);
    }
    if (parts.mHasRotation)
    {
        Rotate(parts.mRotation.x, parts.mRotation.y, parts.mRotation.z);
    }
    if (!IsZero(parts.mPostTranslation))
    {
        Translate(parts.mPostTranslation.x, parts.mPostTranslation.y, parts.mPostTranslation.z);
    }
}

} // namespace math
