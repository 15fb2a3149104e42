/*
 * Checks how mouse events find their way through a tree of layers. Each test builds a small tree,
 * sends points in root coordinates to the root's dispatch methods, and compares the deliveries
 * with the expected order. Layers with a settable mask decide where content is hit, and the
 * listeners of a test append to one shared log, so the order across listeners is visible. Scripted
 * answers from the listeners then show how a result changes the rest of the walk.
 */
#include "Core/Base/MathUtils.h"
#include "Core/Layer/Layer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Content of width x height whose hit mask is given as the set of opaque
// pixels (all of them when the set is empty); counts the mask queries.
class MaskLayer : public layer::Layer
{
public:
    // Marks the layer as having content and its local box as out of date, so that the box comes
    // from UpdateLocalBox and not from a default.
    MaskLayer(float width, float height) : mWidth(width), mHeight(height)
    {
        mHasContent = true;
        mLocalBoxValid = false;
    }
    void UpdateLocalBox() override
    {
        // Extend only grows a box, so it is emptied first. The two corners then make it span (0,0)
        // to (width, height).
        mLocalBox.Reset();
        mLocalBox.Extend({0.0f, 0.0f, 0.0f});
        mLocalBox.Extend({mWidth, mHeight, 0.0f});
    }
    bool HitTestPoint(const math::Point3& p) override
    {
        // Counted before the mask is consulted, so a query that finds a hole counts as well. A
        // count of 0 therefore proves that the layer was not asked.
        ++mQueries;
        // The point is in the layer's own space and is cut down to whole pixels: (5.5, 5.5) looks
        // up pixel (5, 5).
        return mOpaque.empty() || mOpaque.count({int(p.x), int(p.y)}) != 0;
    }

    float mWidth;
    float mHeight;
    std::set<std::pair<int, int>> mOpaque;
    int mQueries = 0;
};

// A snapshot of one handler call, taken while it runs. The hit layer is the one whose content was
// struck, the other layer the one whose listener was called; they differ when an ancestor listens
// for its child.
struct Delivery
{
    std::string mListener;
    std::string mSlot;
    const layer::Layer* mHitLayer;
    const layer::Layer* mLayer;
    math::Point3 mPoint;
    bool mConsumedBelow;
};

// Logs every delivery; answers with a chosen result state and return value.
class RecordingListener : public layer::HitTestListener
{
public:
    RecordingListener(std::string name, std::vector<Delivery>* log)
        : mName(std::move(name)), mLog(log)
    {
    }

    // Common end of the handlers. It copies the delivery details that the base class holds during
    // the call, then sets the next scripted answer, if there is one.
    PvResultEnum Record(const char* slot, const math::Point3& point)
    {
        mLog->push_back({mName, slot, mDeliveryHitLayer, mDeliveryLayer, point, mConsumedBelow});
        // Answers are used up from the front, one per delivery. Once the list is empty the result
        // state is left as the dispatcher had it, which the tests rely on to mean consumed.
        if (!mAnswers.empty())
        {
            mResultState = mAnswers.front();
            mAnswers.erase(mAnswers.begin());
        }
        return mReturn;
    }
    PvResultEnum OnMouseDown(const math::Point3& p, int button) override
    {
        mLastValue = button;
        return Record("down", p);
    }
    PvResultEnum OnMouseUp(const math::Point3& p, int button) override
    {
        mLastValue = button;
        return Record("up", p);
    }
    PvResultEnum OnMouseMove(const math::Point3& p) override { return Record("move", p); }
    PvResultEnum OnMouseDrag(const math::Point3& p) override { return Record("drag", p); }
    PvResultEnum OnMouseWheel(const math::Point3& p, int16_t delta) override
    {
        // The same field holds a button or a wheel delta, whichever came last, so a test must read
        // it right after the dispatch it checks.
        mLastValue = delta;
        return Record("wheel", p);
    }
    PvResultEnum OnChildMouseDown(const math::Point3& p, int) override
    {
        return Record("childDown", p);
    }
    PvResultEnum OnChildMouseMove(const math::Point3& p) override { return Record("childMove", p); }

    std::string mName;
    // Not owned; the vector must outlive the listener.
    std::vector<Delivery>* mLog;
    std::vector<int> mAnswers; // result states for the next deliveries
    PvResultEnum mReturn = PV_OK;
    int mLastValue = 0;
};

// Sends a press of button 1 at a root position and returns whether it was consumed. The flag is
// cleared first because tests reuse it between presses. Success is expected as the result, so a
// failing handler has to be tested with a direct dispatch.
bool Press(layer::Layer& root, float x, float y, bool* consumed)
{
    *consumed = false;
    EXPECT_EQ(root.DispatchMouseDown({x, y, 0.0f}, layer::OnMouseDown{1}, consumed), PV_OK);
    return *consumed;
}

// Reduces the log to "listener:slot" strings, such as "front:down", so that who was called and in
// what order can be compared in one step.
std::vector<std::string> Names(const std::vector<Delivery>& log)
{
    std::vector<std::string> names;
    for (const Delivery& d : log)
    {
        names.push_back(d.mListener + ":" + d.mSlot);
    }
    return names;
}

// A new fixture is made for each test, so the log starts empty; within a test it has to be cleared
// by hand between presses.
class HitTest : public testing::Test
{
protected:
    std::vector<Delivery> mLog;
    bool mConsumed = false;
};

} // namespace

TEST_F(HitTest, FrontMostChildWinsAndTheOneBehindIsNotAsked)
{
    layer::Layer root;
    MaskLayer back(100.0f, 100.0f);
    MaskLayer front(100.0f, 100.0f);
    RecordingListener backListener("back", &mLog);
    RecordingListener frontListener("front", &mLog);
    back.mListener = &backListener;
    front.mListener = &frontListener;
    root.AddChild(&back);
    root.AddChild(&front);
    // The front layer now covers x 50 to 150 and overlaps the back one from 50 to 100. A press at
    // x 60 lies in both, at 60 - 50 = 10 in the front layer; a press at x 20 lies only in the back
    // one.
    front.SetPosition(50.0f, 0.0f, 0.0f);

    EXPECT_TRUE(Press(root, 60.0f, 10.0f, &mConsumed));
    ASSERT_EQ(Names(mLog), (std::vector<std::string>{"front:down"}));
    EXPECT_EQ(back.mQueries, 0);
    EXPECT_FLOAT_EQ(mLog[0].mPoint.x, 10.0f); // in the front layer's own space

    mLog.clear();
    EXPECT_TRUE(Press(root, 20.0f, 10.0f, &mConsumed));
    EXPECT_EQ(Names(mLog), (std::vector<std::string>{"back:down"}));
}

TEST_F(HitTest, SubtreeOutsideItsOuterBoxIsNeverEntered)
{
    layer::Layer root;
    layer::Layer group;
    MaskLayer left(10.0f, 10.0f);
    MaskLayer right(10.0f, 10.0f);
    RecordingListener listener("group", &mLog);
    group.mListener = &listener;
    root.AddChild(&group);
    group.AddChild(&left);
    group.AddChild(&right);
    // The group's box now spans x 0 to 40, with nothing between 10 and 30. A press at x 100 misses
    // the group, while x 20 is inside its box but outside both children's boxes.
    right.SetPosition(30.0f, 0.0f, 0.0f);

    EXPECT_FALSE(Press(root, 100.0f, 5.0f, &mConsumed)); // outside the group
    EXPECT_FALSE(Press(root, 20.0f, 5.0f, &mConsumed));  // in the gap between the two
    // The boxes alone rejected both presses, before a mask was looked at.
    EXPECT_EQ(left.mQueries + right.mQueries, 0);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(HitTest, MaskDecidesAndUnlistenedContentLetsTheEventThrough)
{
    layer::Layer root;
    MaskLayer below(50.0f, 50.0f);
    MaskLayer unlistened(50.0f, 50.0f);
    MaskLayer holed(50.0f, 50.0f);
    RecordingListener belowListener("below", &mLog);
    RecordingListener holedListener("holed", &mLog);
    below.mListener = &belowListener;
    holed.mListener = &holedListener;
    // Only pixel (5, 5) is opaque, so (5.5, 5.5) hits this layer, while (20, 20) passes through it
    // to the layers behind.
    holed.mOpaque = {{5, 5}};
    root.AddChild(&below);
    root.AddChild(&unlistened); // content hit, but nobody listens here
    root.AddChild(&holed);

    EXPECT_TRUE(Press(root, 5.5f, 5.5f, &mConsumed));
    EXPECT_EQ(Names(mLog), (std::vector<std::string>{"holed:down"}));

    mLog.clear();
    EXPECT_TRUE(Press(root, 20.0f, 20.0f, &mConsumed)); // a hole in the mask
    EXPECT_EQ(Names(mLog), (std::vector<std::string>{"below:down"}));
    EXPECT_EQ(unlistened.mQueries, 0); // no listener anywhere above it: not even tested
}

TEST_F(HitTest, NearestListeningAncestorReceivesAndBubblingFollowsTheMask)
{
    layer::Layer root;
    layer::Layer outer;
    layer::Layer inner;
    MaskLayer leaf(10.0f, 10.0f);
    RecordingListener outerListener("outer", &mLog);
    RecordingListener innerListener("inner", &mLog);
    outer.mListener = &outerListener;
    inner.mListener = &innerListener;
    root.AddChild(&outer);
    outer.AddChild(&inner);
    inner.AddChild(&leaf);
    outer.SetPosition(100.0f, 0.0f, 0.0f);
    // The leaf's origin is now at (110, 10) in the root. A press at (113, 14) is therefore (3, 4)
    // for inner and (13, 14) for outer.
    inner.SetPosition(10.0f, 10.0f, 0.0f);
    // The mask belongs to the ancestor that wants to hear of its children's events, not to the
    // listener that gets the event first.
    outerListener.mBubbleMask = layer::HitTestListener::kBubblePress;

    EXPECT_TRUE(Press(root, 113.0f, 14.0f, &mConsumed));
    ASSERT_EQ(Names(mLog), (std::vector<std::string>{"inner:down", "outer:childDown"}));
    EXPECT_EQ(mLog[0].mHitLayer, &leaf);
    EXPECT_EQ(mLog[0].mLayer, &inner);
    EXPECT_FLOAT_EQ(mLog[0].mPoint.x, 3.0f); // inner's space
    EXPECT_FLOAT_EQ(mLog[0].mPoint.y, 4.0f);
    EXPECT_FALSE(mLog[0].mConsumedBelow);
    EXPECT_EQ(mLog[1].mLayer, &outer);
    EXPECT_FLOAT_EQ(mLog[1].mPoint.x, 13.0f); // outer's space
    // Inner had already taken the press when it bubbled up to outer.
    EXPECT_TRUE(mLog[1].mConsumedBelow);

    // Moves have no bit in the mask: nothing bubbles.
    mLog.clear();
    EXPECT_EQ(root.DispatchMouseMove({113.0f, 14.0f, 0.0f}, {}, &mConsumed), PV_OK);
    EXPECT_EQ(Names(mLog), (std::vector<std::string>{"inner:move"}));
}

TEST_F(HitTest, ResultStatesSteerTheWalk)
{
    // Not consumed: the earlier sibling gets its turn.
    {
        layer::Layer root;
        MaskLayer a(10.0f, 10.0f);
        MaskLayer b(10.0f, 10.0f);
        RecordingListener la("a", &mLog);
        RecordingListener lb("b", &mLog);
        a.mListener = &la;
        b.mListener = &lb;
        // The answer covers b's single delivery. Listener a has no script and consumes the press,
        // which is why Press returns true.
        lb.mAnswers = {layer::kHitNotConsumed};
        root.AddChild(&a);
        root.AddChild(&b);
        EXPECT_TRUE(Press(root, 1.0f, 1.0f, &mConsumed));
        EXPECT_EQ(Names(mLog), (std::vector<std::string>{"b:down", "a:down"}));
    }
    // Stop: back to the layer delivered to, which goes on with its own
    // content; the sibling behind is not asked.
    mLog.clear();
    {
        layer::Layer root;
        MaskLayer sibling(10.0f, 10.0f);
        MaskLayer parent(10.0f, 10.0f);
        MaskLayer child(10.0f, 10.0f);
        RecordingListener ls("sibling", &mLog);
        RecordingListener lp("parent", &mLog);
        sibling.mListener = &ls;
        parent.mListener = &lp;
        // Only the first delivery, for the child's content, answers stop. The second, for the
        // parent's own content, finds no answer left and consumes the press.
        lp.mAnswers = {layer::kHitStop};
        root.AddChild(&sibling);
        root.AddChild(&parent);
        parent.AddChild(&child);
        EXPECT_TRUE(Press(root, 1.0f, 1.0f, &mConsumed));
        ASSERT_EQ(Names(mLog), (std::vector<std::string>{"parent:down", "parent:down"}));
        // The child has no listener, so its hit goes to the parent's. The two deliveries look
        // alike by name and are told apart by the layer that was hit.
        EXPECT_EQ(mLog[0].mHitLayer, &child);
        EXPECT_EQ(mLog[1].mHitLayer, &parent);
    }
    // Stop from a layer's own content: nothing is left, the event ends
    // unconsumed.
    mLog.clear();
    {
        layer::Layer root;
        MaskLayer only(10.0f, 10.0f);
        RecordingListener lo("only", &mLog);
        only.mListener = &lo;
        lo.mAnswers = {layer::kHitStop};
        root.AddChild(&only);
        EXPECT_FALSE(Press(root, 1.0f, 1.0f, &mConsumed));
        EXPECT_EQ(Names(mLog), (std::vector<std::string>{"only:down"}));
    }
}

TEST_F(HitTest, EveryEventReachesItsHandler)
{
    layer::Layer root;
    MaskLayer target(10.0f, 10.0f);
    RecordingListener listener("t", &mLog);
    target.mListener = &listener;
    root.AddChild(&target);
    const math::Point3 p = {2.0f, 3.0f, 0.0f};

    EXPECT_EQ(root.DispatchMouseDown(p, layer::OnMouseDown{3}, &mConsumed), PV_OK);
    EXPECT_EQ(listener.mLastValue, 3);
    EXPECT_EQ(root.DispatchMouseUp(p, layer::OnMouseUp{1}, &mConsumed), PV_OK);
    EXPECT_EQ(listener.mLastValue, 1);
    EXPECT_EQ(root.DispatchMouseMove(p, {}, &mConsumed), PV_OK);
    EXPECT_EQ(root.DispatchMouseDrag(p, {}, &mConsumed), PV_OK);
    // A negative delta checks that the sign survives the way to the handler.
    EXPECT_EQ(root.DispatchMouseWheel(p, layer::OnMouseWheel{-120}, &mConsumed), PV_OK);
    EXPECT_EQ(listener.mLastValue, -120);
    EXPECT_EQ(Names(mLog),
              (std::vector<std::string>{"t:down", "t:up", "t:move", "t:drag", "t:wheel"}));

    // A failing handler's result comes back; the out flag is left alone.
    listener.mReturn = PV_FAIL;
    // Set to true beforehand so that a write shows: the miss clears the flag, while the failing
    // delivery leaves it as it was.
    bool consumed = true;
    // The point lies outside the target, so the failing listener is not called and the dispatch
    // succeeds.
    EXPECT_EQ(root.DispatchMouseUp({50.0f, 50.0f, 0.0f}, {}, &consumed), PV_OK); // a miss
    EXPECT_FALSE(consumed);
    consumed = true;
    EXPECT_EQ(root.DispatchMouseUp(p, {}, &consumed), PV_FAIL);
    EXPECT_TRUE(consumed);
}

TEST_F(HitTest, HiddenAndUntestableLayersHideTheirSubtree)
{
    // The first round makes the group invisible, the second makes it untestable; the outcome must
    // be the same. The leaf itself stays visible and testable, so only the group's flag can keep
    // the press away.
    for (int variant = 0; variant < 2; ++variant)
    {
        layer::Layer root;
        layer::Layer group;
        MaskLayer leaf(10.0f, 10.0f);
        RecordingListener listener("leaf", &mLog);
        leaf.mListener = &listener;
        root.AddChild(&group);
        group.AddChild(&leaf);
        (variant == 0 ? group.mVisible : group.mHitTestable) = false;
        EXPECT_FALSE(Press(root, 1.0f, 1.0f, &mConsumed));
        EXPECT_TRUE(mLog.empty());
        // The width of 10 comes from the leaf, through the group that was passed over.
        EXPECT_FLOAT_EQ(root.mOuterBox.max.x, 10.0f); // its box still counts
    }
}

TEST_F(HitTest, TurnedLayerIsHitWhereItIsDrawn)
{
    layer::Layer root;
    MaskLayer bar(40.0f, 4.0f); // a horizontal bar ...
    RecordingListener listener("bar", &mLog);
    bar.mListener = &listener;
    // One opaque pixel near the far end makes the test sensitive to both the angle and the
    // direction of the turn.
    bar.mOpaque = {{35, 1}};
    root.AddChild(&bar);
    bar.SetPosition(100.0f, 100.0f, 0.0f);
    bar.mRotationZ = math::kPi / 2; // ... turned to point down
    // The rotation was written straight to its field, so the layer has to be told that its
    // transform changed.
    bar.MarkTransformed();

    EXPECT_FALSE(Press(root, 135.0f, 101.0f, &mConsumed)); // where it was
    // The quarter turn takes local (x, y) to (100 - y, 100 + x), so local (35.5, 1.5) lands at
    // (98.5, 135.5). The dispatch has to undo this to find the opaque pixel.
    EXPECT_TRUE(Press(root, 98.5f, 135.5f, &mConsumed));   // where it is
    ASSERT_EQ(mLog.size(), 1u);
    // A tolerance is needed because the sine and cosine of the turn are not exact in floating
    // point.
    EXPECT_NEAR(mLog[0].mPoint.x, 35.5f, 1e-3f);
    EXPECT_NEAR(mLog[0].mPoint.y, 1.5f, 1e-3f);
}

TEST_F(HitTest, ReparentedLayerCanBeHitAtOnce)
{
    layer::Layer root;
    layer::Layer left;
    layer::Layer right;
    MaskLayer moving(10.0f, 10.0f);
    RecordingListener listener("moving", &mLog);
    moving.mListener = &listener;
    root.AddChild(&left);
    root.AddChild(&right);
    right.SetPosition(200.0f, 0.0f, 0.0f);
    left.AddChild(&moving);
    EXPECT_TRUE(Press(root, 5.0f, 5.0f, &mConsumed));

    // Added to the new parent without being removed from the old one first: AddChild must detach
    // it from left itself. The layer then covers x 200 to 210 in the root.
    right.AddChild(&moving);
    EXPECT_FALSE(Press(root, 5.0f, 5.0f, &mConsumed));
    EXPECT_TRUE(Press(root, 205.0f, 5.0f, &mConsumed));

    right.RemoveChild(&moving);
    EXPECT_FALSE(Press(root, 205.0f, 5.0f, &mConsumed));
    // Just the two consumed presses reached the listener, one under each parent.
    EXPECT_EQ(mLog.size(), 2u);
}
