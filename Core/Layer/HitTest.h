#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"

#include <cstdint>

namespace layer
{

class HitTestListener;
class Layer;

// The mouse events the layer tree delivers. Double clicks reach the tree as
// presses. Each event knows its bit in a listener's bubble mask.
struct OnMouseDown
{
    static constexpr int kBubbleBit = 0x01;
    int mButton = 1; // 1 left, 3 right
};

struct OnMouseUp
{
    static constexpr int kBubbleBit = 0x02;
    int mButton = 1;
};

struct OnMouseMove
{
    static constexpr int kBubbleBit = 0x08;
};

struct OnMouseDrag
{
    static constexpr int kBubbleBit = 0x10;
};

struct OnMouseWheel
{
    static constexpr int kBubbleBit = 0x20;
    int16_t mDelta = 0;
};

// What a listener answers about a delivered event.
enum HitTestResultState
{
    kHitConsumed = 0,    // the walk ends
    kHitNotConsumed = 1, // the walk goes on with earlier siblings and the ancestors
    kHitStop = 2,        // climb back to the layer delivered to, which goes on unconsumed
};

// One delivery of an event to one listener.
struct HitTestParam
{
    Layer* mHitLayer = nullptr; // the layer whose content was hit
    math::Point3 mHitPoint;     // in the hit layer's local space
    Layer* mLayer = nullptr;    // the layer delivered to
    math::Point3 mPoint;        // in the delivered layer's local space
    HitTestListener* mListener = nullptr;
    int mResult = kHitConsumed;
    bool mBubbled = false;
    bool mConsumedBelow = false; // a deeper listener already consumed the event
};

// Receives the mouse events that hit the layers it is attached to. The
// handlers get the point in the delivered layer's local space; the child
// handlers receive events bubbled up from deeper listeners (only for the
// events whose bits are set in the bubble mask). Every handler returns 0 by
// default; a listener sets mResultState to let an event through.
class HitTestListener
{
public:
    static constexpr int kBubblePress = layer::OnMouseDown::kBubbleBit;
    static constexpr int kBubbleRelease = layer::OnMouseUp::kBubbleBit;
    static constexpr int kBubbleDoubleClick = 0x04;
    static constexpr int kBubbleMove = layer::OnMouseMove::kBubbleBit;
    static constexpr int kBubbleDrag = layer::OnMouseDrag::kBubbleBit;
    static constexpr int kBubbleWheel = layer::OnMouseWheel::kBubbleBit;

    virtual ~HitTestListener() = default;
    virtual PvResultEnum OnMouseDown(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseUp(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseDoubleClick(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseMove(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum OnMouseDrag(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum OnMouseWheel(const math::Point3& point, int16_t delta) { return PV_OK; }
    virtual PvResultEnum OnChildMouseDown(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum OnChildMouseUp(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum OnChildMouseDoubleClick(const math::Point3& point, int button)
    {
        return PV_OK;
    }
    virtual PvResultEnum OnChildMouseMove(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum OnChildMouseDrag(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum OnChildMouseWheel(const math::Point3& point, int16_t delta)
    {
        return PV_OK;
    }

    // Takes over the delivery, calls the handler of the event (the child
    // handler for a bubbled delivery) and hands the result state back.
    template <class E>
    PvResultEnum Dispatch(HitTestParam& param, const E& event)
    {
        mDeliveryHitLayer = param.mHitLayer;
        mDeliveryLayer = param.mLayer;
        mDeliveryPoint = param.mPoint;
        mResultState = param.mResult;
        mConsumedBelow = param.mConsumedBelow;
        if (PvResultEnum result = CallHandler(event, param.mPoint, param.mBubbled); result != PV_OK)
        {
            return result;
        }
        param.mResult = mResultState;
        return PV_OK;
    }

    // The current delivery, readable by the handlers; a handler sets
    // mResultState to let the event through.
    Layer* mDeliveryHitLayer = nullptr;
    Layer* mDeliveryLayer = nullptr;
    math::Point3 mDeliveryPoint;
    int mResultState = kHitConsumed;
    bool mConsumedBelow = false;
    int mBubbleMask = 0;

private:
    PvResultEnum CallHandler(const layer::OnMouseDown& event, const math::Point3& point,
                             bool bubbled)
    {
        return bubbled ? OnChildMouseDown(point, event.mButton) : OnMouseDown(point, event.mButton);
    }
    PvResultEnum CallHandler(const layer::OnMouseUp& event, const math::Point3& point, bool bubbled)
    {
        return bubbled ? OnChildMouseUp(point, event.mButton) : OnMouseUp(point, event.mButton);
    }
    PvResultEnum CallHandler(const layer::OnMouseMove&, const math::Point3& point, bool bubbled)
    {
        return bubbled ? OnChildMouseMove(point) : OnMouseMove(point);
    }
    PvResultEnum CallHandler(const layer::OnMouseDrag&, const math::Point3& point, bool bubbled)
    {
        return bubbled ? OnChildMouseDrag(point) : OnMouseDrag(point);
    }
    PvResultEnum CallHandler(const layer::OnMouseWheel& event, const math::Point3& point,
                             bool bubbled)
    {
        return bubbled ? OnChildMouseWheel(point, event.mDelta) : OnMouseWheel(point, event.mDelta);
    }
};

} // namespace layer
