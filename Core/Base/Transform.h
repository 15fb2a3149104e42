#pragma once

#include "Core/Base/Matrix.h"

namespace math
{

// A 2D transform built up by appending translations, rotations and scales.
// Simple chains are kept as components (translation, then scale or rotation,
// then post-translation) and the matrix is rebuilt from them on demand; once
// an operation cannot be expressed by the components, the transform switches
// to matrix mode for good and every later operation multiplies into the
// matrix. Drawing code reads the flags and components to take a fast path for
// transforms without rotation outside matrix mode.
class Transform2D
{
public:
    // The identity in component mode; the matrix is built on first use.
    Transform2D() = default;

    // Back to the identity in component mode.
    void SetIdentity();

    void Translate(float x, float y);
    void Rotate(float radians);
    void RotateDegrees(float degrees);
    void Scale(float sx, float sy);

    const Matrix3& GetMatrix() const;

    bool IsMatrixMode() const { return mMatrixMode; }
    bool HasRotation() const { return mHasRotation; }
    bool HasScale() const { return mHasScale; }
    // (x, y) pairs.
    const float* GetTranslation() const { return mTranslation; }
    const float* GetPostTranslation() const { return mPostTranslation; }
    const float* GetScale() const { return mScale; }
    float GetAngle() const { return mAngle; }

private:
    void SwitchToMatrixMode();

    // Rebuilt from the components while mDirty is set, so GetMatrix stays const.
    mutable Matrix3 mMatrix;
    mutable bool mDirty = true;
    bool mMatrixMode = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    float mTranslation[2] = {0.0f, 0.0f};
    float mPostTranslation[2] = {0.0f, 0.0f};
    float mScale[2] = {1.0f, 1.0f};
    float mAngle = 0.0f;
};

// The same scheme in 3D over Matrix4 (row vectors: operations apply in the
// order they are called). The components are translation, then scale or
// rotation (angles per axis, in radians), then post-translation.
class Transform3D
{
public:
    Transform3D();

    // Back to the identity in component mode.
    void Reset();

    void Translate(float x, float y, float z);
    void Rotate(float x, float y, float z);
    void Scale(float x, float y, float z);

    const Matrix4& GetMatrix() const;

    // Appends other: the result applies this transform, then other.
    void Append(const Transform3D& other);

    bool IsMatrixMode() const { return mMatrixMode; }
    bool HasRotation() const { return mHasRotation; }
    bool HasScale() const { return mHasScale; }
    const Point3& GetTranslation() const { return mTranslation; }
    const Point3& GetPostTranslation() const { return mPostTranslation; }
    const Point3& GetScale() const { return mScale; }
    const Point3& GetRotation() const { return mRotation; }

private:
    void SwitchToMatrixMode();

    bool mMatrixMode = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    Point3 mTranslation;
    Point3 mPostTranslation;
    Point3 mScale = {1.0f, 1.0f, 1.0f};
    Point3 mRotation;
    // Rebuilt from the components while mDirty is set, so GetMatrix stays const.
    mutable Matrix4 mMatrix;
    mutable bool mDirty = true;
};

} // namespace math
