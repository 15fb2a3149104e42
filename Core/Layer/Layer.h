#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"
#include "Core/Base/SharedRef.h"
#include "Core/Base/Transform.h"
#include "Core/Layer/HitTest.h"
#include "Core/Render/Color.h"

#include <vector>

namespace render
{
class Graphics;
}

namespace layer
{

class Layer;

using LayerList = std::vector<Layer*>;

// The state of one node of the layer tree: its own placement, look and the
// cached boxes. Whoever changes what a node draws clears mLocalBoxValid;
// whoever moves, turns or scales it sets mTransformed and clears
// mOuterBoxValid (the setters of Layer do both). mTransformed is never
// cleared: a node that moved once rebuilds its world transform at every draw.
class Drawable
{
public:
    Drawable() = default;
    virtual ~Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    // Draws this node's own content only.
    virtual PvResultEnum DrawSelf(render::Graphics* graphics) = 0;
    // Recomputes mLocalBox from the content.
    virtual void UpdateLocalBox() {}
    // Draws this node and its subtree.
    virtual PvResultEnum Draw(render::Graphics* graphics) = 0;
    // Whether a point in local space hits the content.
    virtual bool HitTestPoint(const math::Point3& point) { return false; }
    virtual LayerList::const_iterator ChildrenEnd() const = 0;
    virtual LayerList::const_iterator ChildrenBegin() const = 0;

    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    // Radians; the 2D paths use the rotation about z only.
    float mRotationX = 0.0f;
    float mRotationY = 0.0f;
    float mRotationZ = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mScaleZ = 1.0f;
    float mOpacity = 1.0f;
    bool mVisible = true;
    bool mHitTestable = true;
    bool mTransformed = false;
    bool mTinted = false;
    // Only r, g and b are drawn; the alpha is the effective opacity.
    render::Color mColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float mTint = 0.0f;
    bool mAdditive = false;
    math::Transform3D mWorldTransform;
    bool mHasContent = false;
    bool mLocalBoxValid = true;
    math::AABB mLocalBox;   // the content, local space
    math::AABB mSubtreeBox; // the children's outer boxes and the content, local space
    bool mOuterBoxValid = true;
    math::AABB mOuterBox;         // the subtree box in the parent's space
    bool mSubtreeBoxValid = true; // cleared when a child joins or leaves
};

// A node of the UI scene graph. Children are not owned: owners delete the
// layers they made. Children draw first to last and are hit-tested last to
// first, so the last child is the front-most.
class Layer : public Drawable
{
public:
    using DrawDelegate = base::Delegate2<render::Graphics*, Layer*, PvResultEnum>;

    Layer() = default;
    // Leaves the parent and lets the children go (they become roots); the
    // children themselves are not deleted.
    ~Layer() override;

    PvResultEnum DrawSelf(render::Graphics* graphics) override { return PV_OK; }
    PvResultEnum Draw(render::Graphics* graphics) override;
    LayerList::const_iterator ChildrenEnd() const override { return mChildren.end(); }
    LayerList::const_iterator ChildrenBegin() const override { return mChildren.begin(); }

    // Tree editing. A layer joining takes itself out of its previous parent.
    void AddChild(Layer* layer);
    void InsertChild(Layer* layer, int index); // index 0 draws first, behind the others
    // Nothing happens when the layer is not a child.
    void RemoveChild(Layer* layer);

    Layer* GetParent() const { return mParent; }
    const LayerList& GetChildren() const { return mChildren; }

    // Placement. SetX and SetY compare exactly; SetPosition and SetScale
    // change nothing while every component stays within 0.0002.
    void SetX(float x);
    void SetY(float y);
    void SetPosition(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    // Sets mTransformed and clears mOuterBoxValid.
    void MarkTransformed();

    // A point of the parent's space in local space.
    math::Point3 ParentToLocal(const math::Point3& point) const;
    // A point of the root's parent space (canvas units) in local space,
    // converted from the root down to this layer.
    math::Point3 ScreenToLocal(const math::Point3& point) const;
    // Not tilted about x or y.
    bool Is2D() const;

    // Brings the cached boxes up to date; true when anything was recomputed.
    bool UpdateBounds();
    void UpdateWorldTransform();
    void UpdateOpacity();

    // Hit-test entries, called on a root layer with a point in its parent's
    // space. consumed tells whether a listener took the event; it is left
    // untouched when the walk fails.
    PvResultEnum DispatchMouseDown(const math::Point3& point, const layer::OnMouseDown& event,
                                   bool* consumed);
    PvResultEnum DispatchMouseUp(const math::Point3& point, const layer::OnMouseUp& event,
                                 bool* consumed);
    PvResultEnum DispatchMouseMove(const math::Point3& point, const layer::OnMouseMove& event,
                                   bool* consumed);
    PvResultEnum DispatchMouseDrag(const math::Point3& point, const layer::OnMouseDrag& event,
                                   bool* consumed);
    PvResultEnum DispatchMouseWheel(const math::Point3& point, const layer::OnMouseWheel& event,
                                    bool* consumed);
    template <class E>
    PvResultEnum Dispatch(const math::Point3& point, const E& event, bool* consumed);

    HitTestListener* mListener = nullptr;
    base::SharedRef<DrawDelegate> mBeforeDraw;
    base::SharedRef<DrawDelegate> mAfterDraw;
    bool mParentRebuilt = false;
    float mEffectiveOpacity = 1.0f;

protected:
    // The world transform from the parent's: scale, rotation, position, then
    // the parent's world transform.
    void BuildTransform();
    // Carries the subtree box into the parent's space.
    void UpdateWorldBox();
    bool IsInsideOuterBox(const math::Point3& point) const;
    bool IsInsideLocalBox(const math::Point3& point) const;

    Layer* mParent = nullptr;
    LayerList mChildren;

private:
    struct HitTestState;
    struct HitTestChain;

    void Adopt(Layer* layer);
    template <class E>
    PvResultEnum HitTestMouse(HitTestState& state, const HitTestChain& parentNode, const E& event);
    template <class E>
    PvResultEnum DeliverMouse(HitTestState& state, const HitTestChain& node, const E& event);
    template <class E>
    PvResultEnum DeliverOnce(HitTestState& state, const HitTestChain& node, const E& event,
                             bool bubbled, bool consumedBelow);
};

} // namespace layer
