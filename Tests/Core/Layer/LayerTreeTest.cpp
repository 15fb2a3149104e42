/*
 * Builds small layer trees, mostly on the stack, and checks parent links, draw order, opacity,
 * transforms and bounding boxes. The drawing test gives its layers and hooks one shared log, so
 * the order of names shows the path a draw takes and where it stops. The transform tests call Draw
 * before they read mWorldTransform, while the box tests call UpdateBounds before they read the
 * boxes. Draw gets a null render::Graphics here, so layers used in these tests must not draw
 * through it.
 */
#include "Core/Base/MathUtils.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/RectHitLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Records its draws into a shared log.
class LoggingLayer : public layer::Layer
{
public:
    // The log is borrowed, so it must outlive the layer.
    LoggingLayer(std::string name, std::vector<std::string>* log)
        : mName(std::move(name)), mLog(log)
    {
    }
    PvResultEnum DrawSelf(render::Graphics*) override
    {
        // Logged before the result is returned, so a layer that fails still shows up as the last
        // name in the log.
        mLog->push_back(mName);
        mDrawnOpacity = mEffectiveOpacity;
        return mResult;
    }

    std::string mName;
    std::vector<std::string>* mLog;
    // Outside the 0 to 1 range of opacity, so a layer that was not drawn differs from one drawn
    // fully transparent.
    float mDrawnOpacity = -1.0f;
    PvResultEnum mResult = PV_OK;
};

// Target for a draw hook: Call has the signature that Hook binds, and the result fixed at
// construction lets a test make the hook refuse the draw.
class HookLog
{
public:
    HookLog(std::string name, std::vector<std::string>* log, PvResultEnum result = PV_OK)
        : mName(std::move(name)), mLog(log), mResult(result)
    {
    }
    PvResultEnum Call(render::Graphics*, layer::Layer*)
    {
        mLog->push_back(mName);
        return mResult;
    }

    std::string mName;
    std::vector<std::string>* mLog;
    PvResultEnum mResult;
};

using Hook = base::MemberDelegate2<HookLog, render::Graphics*, layer::Layer*, PvResultEnum>;

// The layer is on the heap and belongs to the caller, not to the parent it is added to; the box
// test deletes its rectangles itself.
layer::RectHitLayer* MakeRect(float x, float y, float w, float h)
{
    auto* layer = new layer::RectHitLayer;
    layer->mRect = {x, y, w, h};
    // mRect is written as a plain field, so the cached local box has to be marked stale by hand.
    layer->mLocalBoxValid = false;
    return layer;
}

math::Point3 Apply(const math::Transform3D& transform, const math::Point3& p)
{
    math::Point3 out;
    transform.GetMatrix().TransformPoint(p, out);
    return out;
}

} // namespace

TEST(LayerTree, AddingTakesTheLayerOutOfItsPreviousParent)
{
    layer::Layer a, b, child, front;
    a.AddChild(&child);
    b.AddChild(&front);
    // Adding appends: front is already in b, so child lands at index 1, and a must have let go of
    // it.
    b.AddChild(&child);
    EXPECT_TRUE(a.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), &b);
    ASSERT_EQ(b.GetChildren().size(), 2u);
    EXPECT_EQ(b.GetChildren()[1], &child);

    layer::Layer behind;
    b.InsertChild(&behind, 0);
    EXPECT_EQ(b.GetChildren()[0], &behind);

    b.RemoveChild(&a); // not a child: nothing happens
    EXPECT_EQ(b.GetChildren().size(), 3u);
    b.RemoveChild(&child);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(b.GetChildren().size(), 2u);
}

TEST(LayerTree, DestroyedLayerLeavesItsParentAndFreesItsChildren)
{
    // root and grandChild are on the stack and middle on the heap, so middle can go first while
    // both its neighbours live on.
    layer::Layer root;
    layer::Layer grandChild;
    auto* middle = new layer::Layer;
    root.AddChild(middle);
    middle->AddChild(&grandChild);
    // The destructor has to unlink both ways: root drops middle, and grandChild loses its parent
    // without being deleted.
    delete middle;
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(grandChild.GetParent(), nullptr);
    // Both survivors stay usable.
    root.AddChild(&grandChild);
    std::vector<std::string> log;
    // Draw and UpdateBounds walk the child list, so a pointer to middle left in it would be
    // followed here.
    EXPECT_EQ(root.Draw(nullptr), PV_OK);
    root.UpdateBounds();
}

TEST(LayerTree, PlacementChangesOnlyBeyondTheTolerance)
{
    struct Case
    {
        float x, y, z;
        bool changes;
    };
    const Case cases[] = {
        {10.0f, 20.0f, 0.0f, false},    {10.0002f, 20.0f, 0.0f, false},
        {10.0f, 19.9998f, 0.0f, false}, {10.0005f, 20.0f, 0.0f, true},
        {10.0f, 20.0f, 0.001f, true},
    };
    for (const Case& c : cases)
    {
        // A fresh layer for each case, with mX and mY written directly, so that mTransformed is
        // still false when SetPosition runs. A move of 0.0002 is ignored and the old 10 stays; one
        // of 0.0005 is taken.
        layer::Layer layer;
        layer.mX = 10.0f;
        layer.mY = 20.0f;
        layer.SetPosition(c.x, c.y, c.z);
        EXPECT_EQ(layer.mTransformed, c.changes) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(layer.mOuterBoxValid, !c.changes);
        EXPECT_FLOAT_EQ(layer.mX, c.changes ? c.x : 10.0f);
    }
    layer::Layer exact;
    exact.SetX(0.0001f); // SetX compares exactly
    EXPECT_TRUE(exact.mTransformed);
    EXPECT_FLOAT_EQ(exact.mX, 0.0001f);
}

TEST(LayerTree, DrawWalksTheTreeWithHooksAndOpacity)
{
    std::vector<std::string> log;
    LoggingLayer root("root", &log);
    LoggingLayer first("first", &log);
    LoggingLayer second("second", &log);
    LoggingLayer hidden("hidden", &log);
    LoggingLayer belowHidden("belowHidden", &log);
    root.AddChild(&first);
    root.AddChild(&second);
    root.AddChild(&hidden);
    hidden.AddChild(&belowHidden);
    // Hiding a layer drops its whole subtree: belowHidden is visible itself but must not be logged
    // either.
    hidden.mVisible = false;
    root.mOpacity = 0.5f;
    second.mOpacity = 0.5f;
    HookLog before("before", &log);
    HookLog after("after", &log);
    root.mBeforeDraw.Reset(new Hook(&before, &HookLog::Call));
    root.mAfterDraw.Reset(new Hook(&after, &HookLog::Call));

    EXPECT_EQ(root.Draw(nullptr), PV_OK);
    // The after hook runs once the children are done, not straight after root draws itself.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "root", "first", "second", "after"}));
    EXPECT_FLOAT_EQ(first.mDrawnOpacity, 0.5f);
    // Opacity multiplies down the tree: 0.5 of root times 0.5 of second is 0.25.
    EXPECT_FLOAT_EQ(second.mDrawnOpacity, 0.25f);

    // The first failure ends the draw and is returned.
    log.clear();
    first.mResult = PV_FAIL;
    EXPECT_EQ(root.Draw(nullptr), PV_FAIL);
    // Neither second nor the after hook runs once first has failed.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "root", "first"}));

    log.clear();
    first.mResult = PV_OK;
    HookLog refusing("refusing", &log, PV_FAIL);
    root.mBeforeDraw.Reset(new Hook(&refusing, &HookLog::Call));
    EXPECT_EQ(root.Draw(nullptr), PV_FAIL);
    // A before hook that fails stops the layer's own draw too, not just its children.
    EXPECT_EQ(log, (std::vector<std::string>{"refusing"}));
}

TEST(LayerTree, WorldTransformComposesScaleRotationAndPosition)
{
    layer::Layer root;
    layer::Layer child;
    root.AddChild(&child);
    root.SetPosition(100.0f, 50.0f, 0.0f);
    root.SetScale(2.0f, 2.0f, 1.0f);
    child.SetPosition(10.0f, 0.0f, 0.0f);
    child.mRotationZ = math::kPi / 2;
    // mRotationZ is a plain field, so the change has to be announced by hand; SetPosition marks
    // the layer itself.
    child.MarkTransformed();
    root.Draw(nullptr);

    // (1, 0) in the child: turned to (0, 1), moved to (10, 1), scaled to
    // (20, 2), moved to (120, 52).
    const math::Point3 world = Apply(child.mWorldTransform, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(world.x, 120.0f, 1e-4f);
    EXPECT_NEAR(world.y, 52.0f, 1e-4f);
    // Drawing leaves the flag set rather than clearing it.
    EXPECT_TRUE(child.mTransformed);
}

TEST(LayerTree, ScreenToLocalUndoesTheWorldTransform)
{
    layer::Layer root;
    layer::Layer middle;
    layer::Layer leaf;
    root.AddChild(&middle);
    middle.AddChild(&leaf);
    root.SetPosition(30.0f, -20.0f, 0.0f);
    root.mRotationZ = 0.3f;
    root.MarkTransformed();
    // An uneven scale between two rotations skews the leaf, so the way back needs a true inverse
    // and not just a negated angle and scale.
    middle.SetScale(2.0f, 0.5f, 1.0f);
    middle.SetPosition(5.0f, 7.0f, 0.0f);
    leaf.SetPosition(-3.0f, 4.0f, 0.0f);
    leaf.mRotationZ = -1.1f;
    leaf.MarkTransformed();
    root.Draw(nullptr);

    const math::Point3 samples[] = {{0.0f, 0.0f, 0.0f}, {12.5f, -3.0f, 0.0f}, {-40.0f, 9.0f, 0.0f}};
    for (const math::Point3& local : samples)
    {
        const math::Point3 screen = Apply(leaf.mWorldTransform, local);
        const math::Point3 back = leaf.ScreenToLocal(screen);
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
}

TEST(LayerTree, BoxesFollowContentChildrenAndTransforms)
{
    layer::Layer empty;
    empty.UpdateBounds();
    // An empty box is stored inside out, with min greater than max.
    EXPECT_GT(empty.mOuterBox.min.x, empty.mOuterBox.max.x); // still empty

    layer::Layer root;
    layer::RectHitLayer* a = MakeRect(0.0f, 0.0f, 10.0f, 20.0f);
    layer::RectHitLayer* b = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
    root.AddChild(a);
    root.AddChild(b);
    b->SetPosition(50.0f, 5.0f, 0.0f);
    b->mVisible = false; // hidden layers still count in the parent's box
    root.SetScale(2.0f, 1.0f, 1.0f);
    root.SetPosition(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(root.UpdateBounds());
    // In root's own space a covers x 0 to 10 and b 50 to 60, so the union ends at 60.
    EXPECT_FLOAT_EQ(root.mSubtreeBox.max.x, 60.0f);
    EXPECT_FLOAT_EQ(root.mOuterBox.min.x, 1.0f);
    // Scale first, then position: 60 * 2 + 1 = 121. In y the taller a decides, 20 * 1 + 1 = 21, as
    // b ends at 15.
    EXPECT_FLOAT_EQ(root.mOuterBox.max.x, 121.0f);
    EXPECT_FLOAT_EQ(root.mOuterBox.max.y, 21.0f);
    EXPECT_FALSE(root.UpdateBounds()); // nothing changed since

    // A quarter turn about z: the box of the turned corners.
    a->mRotationZ = math::kPi / 2;
    a->MarkTransformed();
    EXPECT_TRUE(root.UpdateBounds());
    // The turn takes (x, y) to (-y, x), so the 10 by 20 rectangle covers x -20 to 0 and y 0 to 10.
    EXPECT_NEAR(a->mOuterBox.min.x, -20.0f, 1e-4f);
    EXPECT_NEAR(a->mOuterBox.max.x, 0.0f, 1e-4f);
    EXPECT_NEAR(a->mOuterBox.max.y, 10.0f, 1e-4f);

    // A mirrored layer keeps an ordered box.
    b->SetScale(-1.0f, 1.0f, 1.0f);
    root.UpdateBounds();
    // Scaling by -1 turns 0 to 10 into 0 to -10, and the move by 50 gives 50 to 40, which must be
    // put back in order.
    EXPECT_FLOAT_EQ(b->mOuterBox.min.x, 40.0f);
    EXPECT_FLOAT_EQ(b->mOuterBox.max.x, 50.0f);

    // Deleting a child unlinks it from root, which must also make root's cached box stale.
    delete a;
    delete b;
    EXPECT_TRUE(root.UpdateBounds()); // the children left: the box is rebuilt
    EXPECT_GT(root.mOuterBox.min.x, root.mOuterBox.max.x);
}
