#pragma once

// Draw-parameter temporaries. Every draw operation of render::Graphics returns
// one by value; it holds the draw record and draws it when it is destroyed,
// that is at the end of the full expression:
//
//   graphics.DrawImage(image).Anchor(kAnchorCentre, kAnchorCentre).Translate({x, y});
//
// A chained call that changes the kind of transform (Translate, Scale,
// ScaleXY, Transform) copies the record into a new temporary and hands the
// pending draw over, so the expression still draws once, with the last
// transform. Option calls (Anchor, Flip, Align, ...) change the record and
// return the same temporary. Temporaries hold no pointer into themselves: a
// move hands the pending draw to the new object and leaves nothing dangling.

#include "Core/Base/Transform.h"
#include "Core/Render/DrawRecords.h"

#include <utility>

namespace render
{

class VertexFormat;

// A transform that moves and scales x and y each on its own, as a list of
// steps in the order they apply: what the transforms without rotation do to
// every position. A quad whose corners share two x and two y values runs only
// those four values through the steps, with the same arithmetic in the same
// order as the position helpers below, so its vertices come out bit for bit
// the same.
class AxisSteps
{
public:
    // Each is false when the list is full.
    bool Translate(float x, float y) { return Push(false, x, y); }
    bool Scale(float x, float y) { return Push(true, x, y); }

    float ApplyX(float x) const
    {
        for (int i = 0; i < mCount; ++i)
        {
            x = mSteps[i].mScale ? x * mSteps[i].mX : x + mSteps[i].mX;
        }
        return x;
    }
    float ApplyY(float y) const
    {
        for (int i = 0; i < mCount; ++i)
        {
            y = mSteps[i].mScale ? y * mSteps[i].mY : y + mSteps[i].mY;
        }
        return y;
    }

private:
    struct Step
    {
        bool mScale;
        float mX;
        float mY;
    };
    // A draw's transform and the world transform, three steps each.
    static constexpr int kMaxSteps = 6;

    bool Push(bool scale, float x, float y)
    {
        if (mCount == kMaxSteps)
        {
            return false;
        }
        mSteps[mCount++] = Step{scale, x, y};
        return true;
    }

    // Only the first mCount are set.
    Step mSteps[kMaxSteps];
    int mCount = 0;
};

// Moves the position element of count vertices in place: the transform of a
// draw as the records apply it.
class DrawParam
{
public:
    virtual ~DrawParam() = default;
    virtual PvResultEnum Apply(void* vertices, const VertexFormat* format, int count) const = 0;
    // Appends what Apply does as axis steps; false when it cannot be said so
    // (a rotation, a matrix), and the draw then applies it vertex by vertex.
    virtual bool AppendAxisSteps(AxisSteps* steps) const = 0;
};

// Position helpers of the transforms; each leaves layouts it does not know alone.
// x, y += offset.
void TranslatePositions(void* vertices, const VertexFormat* format, int count, float x, float y);
// Through the transform: its matrix when it rotates (or is a matrix), else
// its translation, scale and post-translation, skipping offsets of at most
// 0.0002.
void TransformPositions(void* vertices, const VertexFormat* format, int count,
                        const math::Transform2D& transform);
void TransformPositions(void* vertices, const VertexFormat* format, int count,
                        const math::Transform3D& transform);
// What TransformPositions does to x and y as axis steps; false for a transform
// that rotates or is a matrix (or when the steps are full).
bool AppendAxisSteps(const math::Transform2D& transform, AxisSteps* steps);
bool AppendAxisSteps(const math::Transform3D& transform, AxisSteps* steps);
// x, y -= 0.5 and z = 0: pixel centres lie on integer coordinates.
void OffsetPositionsToPixelCenters(void* vertices, const VertexFormat* format, int count);

struct TagUntransformed
{
};
struct TagTranslate2D
{
};
struct TagTransform2D
{
};

template <class P>
class DrawUntransformedParam;
template <class P>
class DrawTranslate2DParam;
template <class P>
class DrawTransform2DParam;

// The record and its pending draw.
template <class P>
class DrawRecordParam : public DrawParam
{
public:
    DrawRecordParam(const DrawRecordParam&) = delete;
    DrawRecordParam& operator=(const DrawRecordParam&) = delete;

    P& Record() { return mRecord; }
    const P& Record() const { return mRecord; }
    bool IsPending() const { return mPending; }

protected:
    DrawRecordParam(const P& record, bool pending) : mPending(pending), mRecord(record) {}
    DrawRecordParam(DrawRecordParam&& other) : mPending(other.mPending), mRecord(other.mRecord)
    {
        other.mPending = false;
    }

    // Called by the destructor of the final class, so that the draw sees its
    // own Apply.
    void Finish()
    {
        if (mPending)
        {
            mPending = false;
            mRecord.Draw(this);
        }
    }
    // Hands the pending draw over to a temporary made from this one.
    bool TakePending() { return std::exchange(mPending, false); }

    bool mPending;
    P mRecord;
};

// The chained calls of each kind of temporary.
template <class Tag, class P>
class DrawParamInterface;

template <class P>
class DrawParamInterface<TagUntransformed, P> : public DrawRecordParam<P>
{
public:
    DrawTranslate2DParam<P> Translate(const math::Point3& offset)
    {
        return DrawTranslate2DParam<P>(this->mRecord, this->TakePending(), offset.x, offset.y);
    }
    DrawTransform2DParam<P> Scale(float s) { return ScaleXY({s, s, 0.0f}); }
    DrawTransform2DParam<P> ScaleXY(const math::Point3& scale)
    {
        math::Transform2D transform;
        transform.Scale(scale.x, scale.y);
        return Transform(transform);
    }
    DrawTransform2DParam<P> Transform(const math::Transform2D& transform)
    {
        return DrawTransform2DParam<P>(this->mRecord, this->TakePending(), transform);
    }

protected:
    using DrawRecordParam<P>::DrawRecordParam;
};

template <class P>
class DrawParamInterface<TagTranslate2D, P> : public DrawRecordParam<P>
{
public:
    // Scales the content about its own origin, then moves it to the offset.
    DrawTransform2DParam<P> Scale(float s)
    {
        math::Transform2D transform;
        transform.Scale(s, s);
        transform.Translate(mOffsetX, mOffsetY);
        return DrawTransform2DParam<P>(this->mRecord, this->TakePending(), transform);
    }

protected:
    DrawParamInterface(const P& record, bool pending, float x, float y)
        : DrawRecordParam<P>(record, pending), mOffsetX(x), mOffsetY(y)
    {
    }
    DrawParamInterface(DrawParamInterface&&) = default;

    float mOffsetX;
    float mOffsetY;
};

template <class P>
class DrawParamInterface<TagTransform2D, P> : public DrawRecordParam<P>
{
protected:
    DrawParamInterface(const P& record, bool pending, const math::Transform2D& transform)
        : DrawRecordParam<P>(record, pending), mTransform(transform)
    {
    }
    DrawParamInterface(DrawParamInterface&&) = default;

    math::Transform2D mTransform;
};

// Option calls of the records, on every kind of temporary (Self).
template <class P, class Self>
class DrawRecordOptions
{
};

template <class Self>
class DrawRecordOptions<DrawImageParam, Self>
{
public:
    // ImageAnchor values.
    Self& Anchor(int horizontal, int vertical)
    {
        DrawImageParam& record = static_cast<Self*>(this)->Record();
        record.mHorizontalAnchor = horizontal;
        record.mVerticalAnchor = vertical;
        return *static_cast<Self*>(this);
    }
    Self& Flip(bool x, bool y)
    {
        DrawImageParam& record = static_cast<Self*>(this)->Record();
        record.mFlipX = x;
        record.mFlipY = y;
        return *static_cast<Self*>(this);
    }
};

template <class Self>
class DrawRecordOptions<DrawTextParam, Self>
{
public:
    // TextAlignment values.
    Self& Align(int horizontal, int vertical)
    {
        DrawTextParam& record = static_cast<Self*>(this)->Record();
        record.mHorizontalAlignment = horizontal;
        record.mVerticalAlignment = vertical;
        return *static_cast<Self*>(this);
    }
    Self& Format(const TextFormat& format)
    {
        static_cast<Self*>(this)->Record().mFormat = format;
        return *static_cast<Self*>(this);
    }
    // Receive the measured box when the draw runs; either may be null.
    Self& Size(float* width, float* height)
    {
        DrawTextParam& record = static_cast<Self*>(this)->Record();
        record.mWidthOut = width;
        record.mHeightOut = height;
        return *static_cast<Self*>(this);
    }
    // Receives the box of the drawn text after every transform.
    Self& Bounds(math::AABB* bounds)
    {
        static_cast<Self*>(this)->Record().mBoundsOut = bounds;
        return *static_cast<Self*>(this);
    }
};

template <class Self>
class DrawRecordOptions<DrawParticlesParam, Self>
{
public:
    // Receive the number of particles drawn and their boxes before and after
    // the draw's transform; any may be null.
    Self& Outputs(int* count, math::AABB* before, math::AABB* after)
    {
        DrawParticlesParam& record = static_cast<Self*>(this)->Record();
        record.mCountOut = count;
        record.mBoundsBefore = before;
        record.mBoundsAfter = after;
        return *static_cast<Self*>(this);
    }
};

template <class P>
class DrawUntransformedParam final : public DrawParamInterface<TagUntransformed, P>,
                                     public DrawRecordOptions<P, DrawUntransformedParam<P>>
{
public:
    explicit DrawUntransformedParam(const P& record, bool pending = true)
        : DrawParamInterface<TagUntransformed, P>(record, pending)
    {
    }
    DrawUntransformedParam(DrawUntransformedParam&&) = default;
    ~DrawUntransformedParam() override { this->Finish(); }

    PvResultEnum Apply(void*, const VertexFormat*, int) const override { return PV_OK; }
    bool AppendAxisSteps(AxisSteps*) const override { return true; }
};

template <class P>
class DrawTranslate2DParam final : public DrawParamInterface<TagTranslate2D, P>,
                                   public DrawRecordOptions<P, DrawTranslate2DParam<P>>
{
public:
    DrawTranslate2DParam(const P& record, bool pending, float x, float y)
        : DrawParamInterface<TagTranslate2D, P>(record, pending, x, y)
    {
    }
    DrawTranslate2DParam(DrawTranslate2DParam&&) = default;
    ~DrawTranslate2DParam() override { this->Finish(); }

    PvResultEnum Apply(void* vertices, const VertexFormat* format, int count) const override
    {
        TranslatePositions(vertices, format, count, this->mOffsetX, this->mOffsetY);
        return PV_OK;
    }
    bool AppendAxisSteps(AxisSteps* steps) const override
    {
        return steps->Translate(this->mOffsetX, this->mOffsetY);
    }
};

template <class P>
class DrawTransform2DParam final : public DrawParamInterface<TagTransform2D, P>,
                                   public DrawRecordOptions<P, DrawTransform2DParam<P>>
{
public:
    DrawTransform2DParam(const P& record, bool pending, const math::Transform2D& transform)
        : DrawParamInterface<TagTransform2D, P>(record, pending, transform)
    {
    }
    DrawTransform2DParam(DrawTransform2DParam&&) = default;
    ~DrawTransform2DParam() override { this->Finish(); }

    PvResultEnum Apply(void* vertices, const VertexFormat* format, int count) const override
    {
        TransformPositions(vertices, format, count, this->mTransform);
        return PV_OK;
    }
    bool AppendAxisSteps(AxisSteps* steps) const override
    {
        return render::AppendAxisSteps(this->mTransform, steps);
    }

    const math::Transform2D& GetTransform() const { return this->mTransform; }
    void SetTransform(const math::Transform2D& transform) { this->mTransform = transform; }
};

} // namespace render
