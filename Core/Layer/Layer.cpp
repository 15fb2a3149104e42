/*
 * Keeps a tree of placed layers and derives what drawing and hit testing need from it: world
 * matrices, opacity and boxes. Setters and tree edits store the change and set flags; the results
 * are worked out later, matrices and opacity downwards during Draw, boxes upwards during
 * UpdateBounds. The local and subtree boxes are in the layer's own space and the outer box is in
 * its parent's, so the box tests need UpdateBounds to have run since the last change. Children are
 * linked by raw pointers and are not owned.
 */
#include "Core/Layer/Layer.h"

#include "Core/Base/MathUtils.h"
#include "Core/Base/Matrix.h"

#include <algorithm>

namespace layer
{

namespace
{

constexpr float kTolerance = 0.0002f;

// Point3 compares within 0.0002 per component.
bool Differs(float x, float y, float z, float oldX, float oldY, float oldZ)
{
    return math::Point3{x, y, z} != math::Point3{oldX, oldY, oldZ};
}

bool IsTilted(float angle)
{
    return math::Abs(angle) > kTolerance;
}

} // namespace

// Unlinks both ways so that no pointer to this layer stays in the tree. The children are not
// deleted; each becomes the root of its own tree and must rebuild its matrix without this parent.
Layer::~Layer()
{
    if (mParent != nullptr)
    {
        mParent->RemoveChild(this);
    }
    for (Layer* child : mChildren)
    {
        child->mParent = nullptr;
        child->mParentRebuilt = true;
    }
}

// ---------------------------------------------------------------------------
// Tree editing

void Layer::Adopt(Layer* layer)
{
    layer->mParent = this;
    // The child's world transform was built under another parent (or none),
    // and this layer's subtree box no longer holds the child's outer box.
    layer->mParentRebuilt = true;
    mSubtreeBoxValid = false;
}

void Layer::AddChild(Layer* layer)
{
    if (layer == nullptr || layer == this)
    {
        return;
    }
    // A layer sits in one child list at a time. Adding a layer again to the same parent therefore
    // moves it to the end.
    if (layer->mParent != nullptr)
    {
        layer->mParent->RemoveChild(layer);
    }
    mChildren.push_back(layer);
    Adopt(layer);
}

void Layer::InsertChild(Layer* layer, int index)
{
    if (layer == nullptr || layer == this)
    {
        return;
    }
    if (layer->mParent != nullptr)
    {
        layer->mParent->RemoveChild(layer);
    }
    // Clamped after the removal, so the index counts the list without the layer: moving a to index
    // 2 in a, b, c gives b, c, a.
    index = std::clamp(index, 0, int(mChildren.size()));
    mChildren.insert(mChildren.begin() + index, layer);
    Adopt(layer);
}

void Layer::RemoveChild(Layer* layer)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), layer);
    if (it == mChildren.end())
    {
        return;
    }
    mChildren.erase(it);
    layer->mParent = nullptr;
    layer->mParentRebuilt = true;
    // The subtree box still includes the removed child and has to be merged anew.
    mSubtreeBoxValid = false;
}

// ---------------------------------------------------------------------------
// Placement

void Layer::MarkTransformed()
{
    mTransformed = true;
    // Only the outer box depends on the placement; the local and subtree boxes are in this layer's
    // own space and stay valid. Ancestors learn of the change from the return value of
    // UpdateBounds.
    mOuterBoxValid = false;
}

void Layer::SetX(float x)
{
    // Compared exactly, unlike SetPosition, where with mX at 1.0 a new x of 1.0001 is dropped and
    // 1.0003 is stored.
    if (x != mX)
    {
        mX = x;
        MarkTransformed();
    }
}

void Layer::SetY(float y)
{
    if (y != mY)
    {
        mY = y;
        MarkTransformed();
    }
}

void Layer::SetPosition(float x, float y, float z)
{
    if (Differs(x, y, z, mX, mY, mZ))
    {
        mX = x;
        mY = y;
        mZ = z;
        MarkTransformed();
    }
}

void Layer::SetScale(float x, float y, float z)
{
    if (Differs(x, y, z, mScaleX, mScaleY, mScaleZ))
    {
        mScaleX = x;
        mScaleY = y;
        mScaleZ = z;
        MarkTransformed();
    }
}

void Layer::SetRotation(float x, float y, float z)
{
    if (Differs(x, y, z, mRotationX, mRotationY, mRotationZ))
    {
        mRotationX = x;
        mRotationY = y;
        mRotationZ = z;
        MarkTransformed();
    }
}

// ---------------------------------------------------------------------------
// Geometry

math::Point3 Layer::ParentToLocal(const math::Point3& point) const
{
    // Undoes the placement in reverse order: position, rotation about Z, then scale. With position
    // (10, 0), a quarter turn and scale 2, the point (10, 4) becomes (0, 4), then (4, 0), then (2,
    // 0).
    math::Point3 p = {point.x - mX, point.y - mY, point.z - mZ};
    if (IsTilted(mRotationZ))
    {
        const float c = math::Cos(mRotationZ);
        const float s = math::Sin(mRotationZ);
        const float x = p.x * c + p.y * s;
        const float y = p.y * c - p.x * s;
        p.x = x;
        p.y = y;
    }
    if (mScaleX != 1.0f)
    {
        p.x /= mScaleX;
    }
    if (mScaleY != 1.0f)
    {
        p.y /= mScaleY;
    }
    if (mScaleZ != 1.0f)
    {
        p.z /= mScaleZ;
    }
    return p;
}

math::Point3 Layer::ScreenToLocal(const math::Point3& point) const
{
    // The root converts first: each layer's ParentToLocal expects a point of
    // its parent's space, which is what the step above it produced.
    std::vector<const Layer*> chain;
    for (const Layer* layer = this; layer != nullptr; layer = layer->mParent)
    {
        chain.push_back(layer);
    }
    math::Point3 p = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        // ParentToLocal undoes only the Z rotation, so a layer tilted about X or Y is passed over
        // and leaves the point unchanged.
        if ((*it)->Is2D())
        {
            p = (*it)->ParentToLocal(p);
        }
    }
    return p;
}

bool Layer::Is2D() const
{
    return !IsTilted(mRotationX) && !IsTilted(mRotationY);
}

// ---------------------------------------------------------------------------
// Drawing

PvResultEnum Layer::Draw(render::Graphics* graphics)
{
    if (!mVisible)
    {
        return PV_OK;
    }
    if (mBeforeDraw)
    {
        // Runs before the matrix and opacity are updated, so a placement or opacity the hook sets
        // takes effect in this same draw.
        if (PvResultEnum result = mBeforeDraw->Invoke(graphics, this); result != PV_OK)
        {
            return result;
        }
    }
    // Both updates read the parent's results, which are current because a parent updates itself
    // before it draws its children.
    UpdateWorldTransform();
    UpdateOpacity();
    // The layer draws before its children, so they appear on top of it. The first failure ends the
    // walk and also skips the after-draw hook.
    if (PvResultEnum result = DrawSelf(graphics); result != PV_OK)
    {
        return result;
    }
    // By index: a draw hook may edit the child list.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (PvResultEnum result = mChildren[i]->Draw(graphics); result != PV_OK)
        {
            return result;
        }
    }
    if (mAfterDraw)
    {
        return mAfterDraw->Invoke(graphics, this);
    }
    return PV_OK;
}

void Layer::UpdateWorldTransform()
{
    if (!mTransformed && !mParentRebuilt)
    {
        return;
    }
    BuildTransform();
    // Each child's matrix contains this one, so a rebuild here has to reach the whole subtree, one
    // level per Draw.
    for (Layer* child : mChildren)
    {
        child->mParentRebuilt = true;
    }
    mParentRebuilt = false;
}

void Layer::UpdateOpacity()
{
    // Opacities multiply down the tree: 0.5 inside a parent at 0.5 gives 0.25.
    mEffectiveOpacity = mOpacity * (mParent != nullptr ? mParent->mEffectiveOpacity : 1.0f);
}

void Layer::BuildTransform()
{
    // The order is scale, rotation, position and then the parent; UpdateWorldBox applies the same
    // first three steps, and ParentToLocal reverses them.
    mWorldTransform.Reset();
    if (mScaleX != 1.0f || mScaleY != 1.0f || mScaleZ != 1.0f)
    {
        mWorldTransform.Scale(mScaleX, mScaleY, mScaleZ);
    }
    if (mRotationX != 0.0f || mRotationY != 0.0f || mRotationZ != 0.0f)
    {
        mWorldTransform.Rotate(mRotationX, mRotationY, mRotationZ);
    }
    if (mX != 0.0f || mY != 0.0f || mZ != 0.0f)
    {
        mWorldTransform.Translate(mX, mY, mZ);
    }
    if (mParent != nullptr)
    {
        mWorldTransform.Append(mParent->mWorldTransform);
    }
    mTransformed = true;
}

// ---------------------------------------------------------------------------
// Boxes

bool Layer::UpdateBounds()
{
    // Returns whether the outer box was recomputed, which tells the parent to merge its children
    // again. Children are finished first because the merge reads their outer boxes.
    bool changed = false;
    if (mHasContent && !mLocalBoxValid)
    {
        UpdateLocalBox();
        mLocalBoxValid = true;
        changed = true;
    }
    if (!mSubtreeBoxValid)
    {
        // The flag is set by the first pass after a tree edit, which then always takes the merge
        // below, even when no child reports a change.
        mSubtreeBoxValid = true;
        changed = true;
    }
    for (Layer* child : mChildren)
    {
        // The loop goes on after the first change, since every child has to bring its own boxes up
        // to date.
        if (child->UpdateBounds())
        {
            changed = true;
        }
    }
    if (changed)
    {
        mSubtreeBox.Reset();
        for (const Layer* child : mChildren)
        {
            mSubtreeBox.Merge(child->mOuterBox);
        }
        if (mHasContent)
        {
            mSubtreeBox.Merge(mLocalBox);
        }
        UpdateWorldBox();
        mOuterBoxValid = true;
        return true;
    }
    // Nothing inside the layer changed. If only its placement did, the subtree box still holds and
    // just the outer box is derived again.
    if (mOuterBoxValid)
    {
        return false;
    }
    UpdateWorldBox();
    mOuterBoxValid = true;
    return true;
}

void Layer::UpdateWorldBox()
{
    mOuterBox = mSubtreeBox;
    // An empty box has min above max and must stay that way: a negative scale would swap the signs
    // and turn it into a box that seems to have content.
    if (mOuterBox.min.x > mOuterBox.max.x)
    {
        return;
    }
    math::AABB& box = mOuterBox;
    const float scale[3] = {mScaleX, mScaleY, mScaleZ};
    float* mins[3] = {&box.min.x, &box.min.y, &box.min.z};
    float* maxs[3] = {&box.max.x, &box.max.y, &box.max.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (scale[axis] != 1.0f)
        {
            *mins[axis] *= scale[axis];
            *maxs[axis] *= scale[axis];
            // A negative scale mirrors the box; keep its ends in order.
            if (*mins[axis] > *maxs[axis])
            {
                std::swap(*mins[axis], *maxs[axis]);
            }
        }
    }

    // A tilt about X or Y mixes depth into x and y, so all eight corners are rotated and boxed
    // again.
    if (IsTilted(mRotationX) || IsTilted(mRotationY))
    {
        math::Matrix4 rotation(true);
        rotation.SetRotation({mRotationX, mRotationY, mRotationZ});
        math::AABB rotated;
        for (int corner = 0; corner < 8; ++corner)
        {
            math::Point3 p = box.GetCorner(corner);
            rotation.TransformPointInPlace(p);
            rotated.Extend(p);
        }
        box = rotated;
    }
    else if (IsTilted(mRotationZ))
    {
        // Rotation about Z leaves z alone, so four corners do; two carry min.z and two max.z to
        // keep the depth range. A quarter turn takes a box of 0 to 4 by 0 to 2 to x from -2 to 0
        // and y from 0 to 4.
        const float c = math::Cos(mRotationZ);
        const float s = math::Sin(mRotationZ);
        const math::Point3 corners[4] = {{box.min.x, box.min.y, box.min.z},
                                         {box.max.x, box.min.y, box.min.z},
                                         {box.max.x, box.max.y, box.max.z},
                                         {box.min.x, box.max.y, box.max.z}};
        math::AABB rotated;
        for (const math::Point3& p : corners)
        {
            rotated.Extend({p.x * c - p.y * s, p.x * s + p.y * c, p.z});
        }
        // Assigns into mOuterBox itself, so mins and maxs still point at the values the offset
        // step moves.
        box = rotated;
    }

    const float offset[3] = {mX, mY, mZ};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (offset[axis] != 0.0f)
        {
            *mins[axis] += offset[axis];
            *maxs[axis] += offset[axis];
        }
    }
}

bool Layer::IsInsideOuterBox(const math::Point3& p) const
{
    // The point must be in the parent's space. The min edges belong to the box and the x and y max
    // edges do not, so neighbours sharing an edge do not both claim a point on it.
    const math::AABB& b = mOuterBox;
    return b.min.x <= p.x && p.x < b.max.x && b.min.y <= p.y && p.y < b.max.y && b.min.z <= p.z;
}

bool Layer::IsInsideLocalBox(const math::Point3& p) const
{
    // Unlike the outer test, this one takes a point in the layer's own space, as ScreenToLocal
    // gives it.
    const math::AABB& b = mLocalBox;
    return b.min.x <= p.x && p.x < b.max.x && b.min.y <= p.y && p.y < b.max.y && p.z <= b.min.z;
}

} // namespace layer
