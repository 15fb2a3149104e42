/*
 * Finds the front-most layer under a point and delivers a mouse event to its listener, or to the
 * nearest ancestor that has one, then offers it to the listening ancestors above. Dispatch
 * refreshes the boxes and starts the recursion in HitTestMouse, which tries children before the
 * layer's own content. One HitTestState is shared by the whole walk, while the HitTestChain steps
 * live on the recursion's stack and lead back towards the root. The result in the state steers the
 * walk: consumed ends it, stop unwinds it to the stopping layer, and not consumed lets it go on to
 * the layers behind.
 */
#include "Core/Layer/Layer.h"

namespace layer
{

namespace
{

// One handler object per event type: it hands a delivery to the listener
// named in the param.
template <class E>
PvResultEnum CallListener(HitTestParam& param, const E& event)
{
    return param.mListener->Dispatch(param, event);
}

template <class E>
base::Delegate2<HitTestParam&, const E&, PvResultEnum>& HitTestDelegate()
{
    static base::StaticDelegate2<HitTestParam&, const E&, PvResultEnum> sDelegate(&CallListener<E>);
    return sDelegate;
}

} // namespace

// What one walk carries from layer to layer.
struct Layer::HitTestState
{
    int mResult = kHitNotConsumed;
    // The layer that was hit, which may have no listener itself. It and mHitPoint stay the same
    // for every listener one delivery reaches.
    Layer* mHitLayer = nullptr;
    math::Point3 mHitPoint;
    // The layer whose listener last answered kHitStop; it has a meaning only while mResult is
    // kHitStop.
    Layer* mStopLayer = nullptr;
};

// One step of the path from the root to the layer being tested: the point in
// that layer's local space, its listener, and the nearest step above it whose
// layer has a listener.
struct Layer::HitTestChain
{
    math::Point3 mPoint;
    Layer* mLayer = nullptr;
    HitTestListener* mListener = nullptr;
    const HitTestChain* mListeningAncestor = nullptr;
};

template <class E>
PvResultEnum Layer::Dispatch(const math::Point3& point, const E& event, bool* consumed)
{
    // The walk tests against the cached outer and local boxes, so they must be current before it
    // starts.
    UpdateBounds();
    HitTestState state;
    // This step stands for the space above the root: it has a point but no layer or listener, so
    // it is never taken for a listening ancestor.
    HitTestChain root;
    root.mPoint = point;
    if (PvResultEnum result = HitTestMouse(state, root, event); result != PV_OK)
    {
        return result;
    }
    if (consumed != nullptr)
    {
        *consumed = state.mResult == kHitConsumed;
    }
    return PV_OK;
}

template <class E>
PvResultEnum Layer::HitTestMouse(HitTestState& state, const HitTestChain& parentNode,
                                 const E& event)
{
    // Either flag shuts out the whole subtree, not just this layer.
    if (!mVisible || !mHitTestable)
    {
        return PV_OK;
    }
    // The outer box is in the parent's space, so the parent's point is tested before it is
    // converted.
    if (!IsInsideOuterBox(parentNode.mPoint))
    {
        return PV_OK;
    }
    HitTestChain node;
    node.mLayer = this;
    node.mListener = mListener;
    node.mListeningAncestor =
        parentNode.mListener != nullptr ? &parentNode : parentNode.mListeningAncestor;

    if (Is2D())
    {
        // Children take this as their parent's point, so each level converts by one step only.
        node.mPoint = ParentToLocal(parentNode.mPoint);
        // By index from the front-most child: a handler may edit the list.
        for (size_t i = mChildren.size(); i-- > 0;)
        {
            // The size is read again because a handler may have shortened the list. If five
            // children become two after index 4 was tested, 3 and 2 are skipped and the walk
            // resumes at 1.
            if (i >= mChildren.size())
            {
                continue;
            }
            if (PvResultEnum result = mChildren[i]->HitTestMouse(state, node, event);
                result != PV_OK)
            {
                return result;
            }
            if (state.mResult == kHitStop)
            {
                // A stop travels up until it reaches the layer that asked for it. That layer skips
                // its remaining children and goes on to test its own content; a stop from the hit
                // layer itself matches no parent and ends the walk.
                if (state.mStopLayer != this)
                {
                    return PV_OK;
                }
                state.mResult = kHitNotConsumed;
                state.mStopLayer = nullptr;
                break;
            }
            if (state.mResult == kHitConsumed)
            {
                return PV_OK;
            }
        }
        if (state.mResult == kHitStop)
        {
            state.mResult = kHitNotConsumed;
        }
    }

    // Tested after the children, since a descendant may have a listener even when nothing on the
    // path down to here has one.
    if (mListener == nullptr && node.mListeningAncestor == nullptr)
    {
        return PV_OK;
    }
    if (!mHasContent)
    {
        return PV_OK;
    }
    if (!IsInsideLocalBox(node.mPoint) || !HitTestPoint(node.mPoint))
    {
        return PV_OK;
    }
    // Consumed is the starting answer, so a result left unchanged by the listeners counts as
    // taken.
    state.mResult = kHitConsumed;
    state.mHitLayer = this;
    state.mHitPoint = node.mPoint;
    state.mStopLayer = nullptr;
    if (mListener != nullptr)
    {
        return DeliverMouse(state, node, event);
    }
    // The ancestor's own step goes along, so its listener gets the point in the ancestor's local
    // space while mHitLayer still names this layer.
    const HitTestChain& ancestor = *node.mListeningAncestor;
    return ancestor.mLayer->DeliverMouse(state, ancestor, event);
}

template <class E>
PvResultEnum Layer::DeliverOnce(HitTestState& state, const HitTestChain& node, const E& event,
                                bool bubbled, bool consumedBelow)
{
    HitTestParam param;
    param.mHitLayer = state.mHitLayer;
    param.mHitPoint = state.mHitPoint;
    param.mLayer = this;
    param.mPoint = node.mPoint;
    param.mListener = mListener;
    param.mResult = state.mResult;
    param.mBubbled = bubbled;
    param.mConsumedBelow = consumedBelow;
    if (PvResultEnum result = HitTestDelegate<E>().Invoke(param, event); result != PV_OK)
    {
        return result;
    }
    state.mResult = param.mResult;
    // An ancestor that leaves a stop from below unchanged becomes the stopping layer itself, and
    // the walk then unwinds as far as that ancestor.
    if (state.mResult == kHitStop)
    {
        state.mStopLayer = this;
    }
    return PV_OK;
}

template <class E>
PvResultEnum Layer::DeliverMouse(HitTestState& state, const HitTestChain& node, const E& event)
{
    // The first listener gets the event whatever its bubble mask says; the mask counts only for
    // the ancestors above.
    if (PvResultEnum result = DeliverOnce(state, node, event, false, false); result != PV_OK)
    {
        return result;
    }
    for (const HitTestChain* ancestor = node.mListeningAncestor; ancestor != nullptr;
         ancestor = ancestor->mListeningAncestor)
    {
        // An ancestor without the bit is passed over, but those above it are still asked.
        if ((ancestor->mListener->mBubbleMask & E::kBubbleBit) == 0)
        {
            continue;
        }
        // This reflects the last listener called. The ancestor may replace that answer, even
        // turning consumed back into not consumed.
        const bool consumedBelow = state.mResult == kHitConsumed;
        if (PvResultEnum result =
                ancestor->mLayer->DeliverOnce(state, *ancestor, event, true, consumedBelow);
            result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum Layer::DispatchMouseDown(const math::Point3& point, const layer::OnMouseDown& event,
                                      bool* consumed)
{
    return Dispatch(point, event, consumed);
}

PvResultEnum Layer::DispatchMouseUp(const math::Point3& point, const layer::OnMouseUp& event,
                                    bool* consumed)
{
    return Dispatch(point, event, consumed);
}

PvResultEnum Layer::DispatchMouseMove(const math::Point3& point, const layer::OnMouseMove& event,
                                      bool* consumed)
{
    return Dispatch(point, event, consumed);
}

PvResultEnum Layer::DispatchMouseDrag(const math::Point3& point, const layer::OnMouseDrag& event,
                                      bool* consumed)
{
    return Dispatch(point, event, consumed);
}

PvResultEnum Layer::DispatchMouseWheel(const math::Point3& point, const layer::OnMouseWheel& event,
                                       bool* consumed)
{
    return Dispatch(point, event, consumed);
}

// The template's body is in this source file only, so each event type needs an instantiation here
// to be usable from elsewhere.
template PvResultEnum Layer::Dispatch(const math::Point3&, const layer::OnMouseDown&, bool*);
template PvResultEnum Layer::Dispatch(const math::Point3&, const layer::OnMouseUp&, bool*);
template PvResultEnum Layer::Dispatch(const math::Point3&, const layer::OnMouseMove&, bool*);
template PvResultEnum Layer::Dispatch(const math::Point3&, const layer::OnMouseDrag&, bool*);
template PvResultEnum Layer::Dispatch(const math::Point3&, const layer::OnMouseWheel&, bool*);

} // namespace layer
