/*
 * Checks the widget tree below a frame: type numbers, hover, input locks, removal, destruction and
 * the hooks around drawing. The tests build small trees of logging boxes on a board, drive them
 * through the frame manager with pointer input and compare the log of events, whose order is part
 * of what is checked. Several tests then take apart a tree that is hovered, focused or capturing
 * the mouse and make sure that neither the manager, the board nor the layers still point to what
 * is gone. Trees are built before the log is cleared, so attach events don't clutter the
 * comparison.
 */
#include "Core/Base/Singletone.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/Slider.h"
#include "Tests/Core/Widget/WidgetFixtures.h"

#include <gtest/gtest.h>

using test::BoxWidget;
using test::EventLog;
using test::LoggingBoard;

namespace
{

class WidgetTree : public testing::Test
{
protected:
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    EventLog mLog;
    widget::FrameManager mManager;
};

} // namespace

// A type number holds one byte per level, with the first level in the lowest byte. Every type
// counts its own children from 1, so a child's number is its place among its siblings put in front
// of the parent's bytes.
TEST(WidgetTypeId, EachLevelAddsOneByteUpToFourLevels)
{
    widget::WidgetTypeId root;
    widget::WidgetTypeId first = widget::WidgetTypeId::Derive(root);
    widget::WidgetTypeId second = widget::WidgetTypeId::Derive(root);
    // The root contributes no byte, so its children are plainly 1 and 2.
    EXPECT_EQ(first.mId, 1u);
    EXPECT_EQ(second.mId, 2u);
    widget::WidgetTypeId d2 = widget::WidgetTypeId::Derive(second);
    widget::WidgetTypeId d3 = widget::WidgetTypeId::Derive(d2);
    widget::WidgetTypeId d4 = widget::WidgetTypeId::Derive(d3);
    widget::WidgetTypeId d5 = widget::WidgetTypeId::Derive(d4);
    // The first child of type 2 puts 1 into the second byte: 1 * 256 + 2 = 0x0102. The next two
    // levels add a 1 to the third and fourth byte in the same way.
    EXPECT_EQ(d2.mId, 0x0102u);
    EXPECT_EQ(d3.mId, 0x010102u);
    EXPECT_EQ(d4.mId, 0x01010102u);
    // Four bytes are used up, so the fifth level keeps its depth but gets the number 0, the same
    // as the root. Such deep types can't be told apart by mId.
    EXPECT_EQ(d5.mDepth, 5);
    EXPECT_EQ(d5.mId, 0u);

    // The engine's own classes sit one level below the widget class.
    EXPECT_EQ(widget::Widget::ClassTypeId().mId, 0u);
    const uint32_t ids[] = {widget::Frame::ClassTypeId().mId, widget::Button::ClassTypeId().mId,
                            widget::Slider::ClassTypeId().mId};
    // One level down means a single byte that isn't zero. The exact values aren't checked, just
    // the range and that neighbours in the list differ.
    for (uint32_t id : ids)
    {
        EXPECT_GE(id, 1u);
        EXPECT_LE(id, 255u);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    widget::Button button;
    // Addresses are compared, so the object must return the one shared id of its class and not a
    // copy.
    EXPECT_EQ(&button.GetTypeId(), &widget::Button::ClassTypeId());
}

TEST_F(WidgetTree, HoverMovesBelowTheCommonAncestor)
{
    // Positions are relative to the parent. Along y = 5 the box A lies at x from 0 to 10, A2 from
    // 20 to 30 and B, inside P2, from 150 to 160.
    LoggingBoard board("board", &mLog, 0.0f, 0.0f, 400.0f, 400.0f);
    BoxWidget root("R", &mLog, 0.0f, 0.0f, 300.0f, 300.0f);
    BoxWidget p1("P1", &mLog, 0.0f, 0.0f, 100.0f, 100.0f);
    BoxWidget p2("P2", &mLog, 150.0f, 0.0f, 100.0f, 100.0f);
    BoxWidget a("A", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    BoxWidget a2("A2", &mLog, 20.0f, 0.0f, 10.0f, 10.0f);
    BoxWidget b("B", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    board.AddWidget(&root);
    root.AddWidget(&p1);
    root.AddWidget(&p2);
    p1.AddWidget(&a);
    p1.AddWidget(&a2);
    p2.AddWidget(&b);
    mManager.AddFrame(&board, false, true, false);

    // Gives A the hover to start from; the events of this first move aren't of interest.
    test::Move(mManager, 5.0f, 5.0f);
    mLog.clear();
    // A to its sibling A2: P1 keeps its hover within.
    test::Move(mManager, 25.0f, 5.0f);
    EXPECT_EQ(mLog, (EventLog{"A:unhover", "A2:hover", "A2:move"}));
    // A2 to B under another parent: P1 and P2 change, R hears nothing.
    mLog.clear();
    test::Move(mManager, 155.0f, 5.0f);
    // The old branch is left from the bottom up, then the new one is entered the same way. Both
    // walks stop below R, the common ancestor. The move itself arrives after the hover has
    // settled.
    EXPECT_EQ(mLog, (EventLog{"A2:unhover", "P1:unwithin", "B:hover", "P2:within", "B:move"}));
    EXPECT_TRUE(b.IsHovered());
    EXPECT_TRUE(root.IsHoverWithin());
    EXPECT_EQ(mManager.GetHoverFrame(), &board);

    // Nothing under the pointer: the hover goes away.
    mLog.clear();
    test::Move(mManager, 1000.0f, 1000.0f);
    // With no new target there is no common ancestor, so the walk goes up to the board, and no
    // move is delivered.
    EXPECT_EQ(mLog, (EventLog{"B:unhover", "P2:unwithin", "R:unwithin", "board:unwithin"}));
    EXPECT_EQ(mManager.GetHoverFrame(), nullptr);
}

TEST_F(WidgetTree, LockedWidgetActivatesAndHoversButHandlesNothing)
{
    LoggingBoard other("other", &mLog, 0.0f, 0.0f, 50.0f, 50.0f);
    LoggingBoard board("board", &mLog, 100.0f, 0.0f, 100.0f, 100.0f);
    // The board's hit area starts at x = 100 but doesn't offset its children, so P needs 100 of
    // its own to lie inside. C then covers x from 100 to 110, and the press at 105 hits it.
    BoxWidget parent("P", &mLog, 100.0f, 0.0f, 50.0f, 50.0f);
    BoxWidget child("C", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    board.AddWidget(&parent);
    mManager.AddFrame(&board, false, false, false);
    // Active from the start, so that the press on the other board has an activation to take away.
    mManager.AddFrame(&other, false, true, false);
    parent.SetInputLocked(true);

    // A child joining a locked parent is locked at once.
    mLog.clear();
    parent.AddWidget(&child);
    EXPECT_EQ(mLog, (EventLog{"C:attachFrame", "C:attachManager", "C:locked"}));
    EXPECT_TRUE(child.IsLockedByParent());

    mLog.clear();
    test::Press(mManager, 105.0f, 5.0f);
    test::Move(mManager, 105.0f, 5.0f);
    EXPECT_EQ(mManager.GetActiveFrame(), &board);
    EXPECT_EQ(board.GetHoveredWidget(), &child);
    // The press still switches the active board and the move still sets the hover, but no
    // "C:press1" or "C:move" appears. A lock stops the handlers, not the bookkeeping around them.
    EXPECT_EQ(mLog, (EventLog{"other:deactivate", "board:activate", "C:hover", "P:within",
                              "board:within"}));

    mLog.clear();
    parent.SetInputLocked(false);
    // Only the child is told. The parent whose own lock was changed gets no event of its own.
    EXPECT_EQ(mLog, (EventLog{"C:unlocked"}));
    test::Press(mManager, 105.0f, 5.0f);
    // The log wasn't cleared, so the first entry is the old one. The board is already active and
    // isn't activated again.
    EXPECT_EQ(mLog, (EventLog{"C:unlocked", "C:press1"}));
}

TEST_F(WidgetTree, RemoveOfAStrangerChangesNothing)
{
    LoggingBoard board("board", &mLog);
    BoxWidget owner("owner", &mLog, 0.0f, 0.0f, 50.0f, 50.0f);
    BoxWidget stranger("stranger", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    BoxWidget other("other", &mLog, 0.0f, 0.0f, 50.0f, 50.0f);
    board.AddWidget(&owner);
    board.AddWidget(&other);
    owner.AddWidget(&stranger);
    mLog.clear();

    // The box does have a parent, just not this one. The request must fail before it touches the
    // widget links, the layers or the log.
    EXPECT_EQ(other.Remove(&stranger), PV_FAIL);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(stranger.GetParent(), &owner);
    EXPECT_EQ(stranger.GetLayer()->GetParent(), owner.GetLayer());
    EXPECT_EQ(stranger.GetFrame(), &board);
}

TEST_F(WidgetTree, RemovedSubtreeLeavesNoHoverFocusOrCapture)
{
    LoggingBoard board("board", &mLog, 0.0f, 0.0f, 400.0f, 400.0f);
    BoxWidget group("G", &mLog, 0.0f, 0.0f, 100.0f, 100.0f);
    BoxWidget item("I", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    // Without this the press below would not begin a capture, and the removal would have none to
    // end.
    item.SetCapturesOnPress(true);
    board.AddWidget(&group);
    group.AddWidget(&item);
    mManager.AddFrame(&board, false, true, false);
    test::Move(mManager, 5.0f, 5.0f);
    test::Press(mManager, 5.0f, 5.0f);
    board.SetFocusWidget(&item);
    // These have to hold before the removal; otherwise the checks for null below would pass
    // without proving anything.
    ASSERT_EQ(mManager.GetCapture().mWidget, &item);
    ASSERT_EQ(board.GetHoveredWidget(), &item);

    mLog.clear();
    EXPECT_EQ(board.Remove(&group), PV_OK);
    EXPECT_EQ(board.GetHoveredWidget(), nullptr);
    // The focus falls back to the board itself and never to null, so keys still have a receiver.
    EXPECT_EQ(board.GetFocusWidget(), &board);
    EXPECT_EQ(mManager.GetCapture().mWidget, nullptr);
    EXPECT_FALSE(item.IsCaptured());
    // The hover ends first, from the item upwards, while everything is still attached. Then the
    // whole subtree leaves the manager and after that the frame, each time parent before child.
    EXPECT_EQ(mLog, (EventLog{"I:unhover", "G:unwithin", "board:unwithin", "G:detachManager",
                              "I:detachManager", "G:detachFrame", "I:detachFrame"}));
    EXPECT_EQ(group.GetLayer()->GetParent(), nullptr);
    EXPECT_EQ(item.GetFrame(), nullptr);
}

TEST_F(WidgetTree, RefusedFrameDetachKeepsTheFrameLinksButStillRemoves)
{
    LoggingBoard board("board", &mLog);
    BoxWidget child("C", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    board.AddWidget(&child);
    child.mListenerPart.mDetachFrameResult = PV_FAIL;
    // PV_FAIL doesn't mean that nothing happened here, unlike removing a stranger: the child has
    // left the tree and only its link to the frame remains. A caller can't take the result as
    // proof that the widget is still a child.
    EXPECT_EQ(board.Remove(&child), PV_FAIL);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetFrame(), &board);
    EXPECT_TRUE(board.GetChildren().empty());
}

TEST_F(WidgetTree, DestroyedWidgetsLeaveNoPointersBehind)
{
    LoggingBoard board("board", &mLog, 0.0f, 0.0f, 400.0f, 400.0f);
    auto* group = new BoxWidget("G", &mLog, 0.0f, 0.0f, 100.0f, 100.0f);
    // The item is a local variable below a group on the heap. The group must let go of it and not
    // delete it.
    BoxWidget item("I", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    item.SetCapturesOnPress(true);
    board.AddWidget(group);
    group->AddWidget(&item);
    mManager.AddFrame(&board, false, true, false);
    test::Move(mManager, 5.0f, 5.0f);
    test::Press(mManager, 5.0f, 5.0f);

    // The group goes while it still hovers and captures through its child:
    // its owned layer leaves the board's layer, the child is let go.
    delete group;
    EXPECT_TRUE(board.GetChildren().empty());
    EXPECT_TRUE(board.GetLayer()->GetChildren().empty());
    EXPECT_EQ(item.GetParent(), nullptr);
    EXPECT_EQ(item.GetLayer()->GetParent(), nullptr);

    // A borrowed root layer is taken out of its parent layer, not deleted.
    layer::RectHitLayer borrowed;
    auto* holder = new widget::Widget;
    holder->SetLayer(&borrowed, false, false);
    board.AddWidget(holder);
    ASSERT_EQ(borrowed.GetParent(), board.GetLayer());
    // The holder takes the focus, so that its destruction has to hand it back to the board.
    board.SetFocusWidget(holder);
    delete holder;
    EXPECT_EQ(borrowed.GetParent(), nullptr);
    EXPECT_EQ(board.GetFocusWidget(), &board);

    // The frame itself: a widget below it outlives it.
    auto* frame = new LoggingBoard("frame", &mLog);
    BoxWidget survivor("S", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    frame->AddWidget(&survivor);
    mManager.AddFrame(frame, false, true, false);
    delete frame;
    // The pointer is dead by now and serves only as an address to search for.
    EXPECT_FALSE(mManager.IsInStack(frame));
    // The first board is still in the stack, but the activation isn't passed on to it.
    EXPECT_EQ(mManager.GetActiveFrame(), nullptr);
    EXPECT_EQ(survivor.GetFrame(), nullptr);
    EXPECT_EQ(survivor.GetParent(), nullptr);

    // A last move and tick make the manager walk its stack and hover again, where a pointer left
    // behind by the deletions would be used.
    EXPECT_EQ(test::Move(mManager, 5.0f, 5.0f), PV_OK);
    EXPECT_EQ(mManager.Update(0.1f), PV_OK);
}

TEST_F(WidgetTree, DrawHooksCallTheListener)
{
    class Hooks : public widget::WidgetListener
    {
    public:
        // Keeps the layer it was given, so the test can tell that the hook was called for the
        // widget's root layer.
        PvResultEnum OnBeforeDraw(render::Graphics*, layer::Layer* layer) override
        {
            mOrder += "before ";
            mLayer = layer;
            return PV_OK;
        }
        PvResultEnum OnAfterDraw(render::Graphics*, layer::Layer*) override
        {
            mOrder += "after";
            // The result can be chosen by the test, to see whether a failing hook reaches the
            // caller of Draw.
            return mAfter;
        }
        std::string mOrder;
        layer::Layer* mLayer = nullptr;
        PvResultEnum mAfter = PV_OK;
    };
    Hooks hooks;
    widget::Widget w;
    w.SetLayer(new layer::Layer, true, false);
    // The second argument asks for the draw hooks. The boxes of the fixtures pass false and don't
    // get them.
    w.SetListener(&hooks, true);
    EXPECT_EQ(w.Draw(nullptr), PV_OK);
    EXPECT_EQ(hooks.mOrder, "before after");
    EXPECT_EQ(hooks.mLayer, w.GetLayer());

    hooks.mAfter = PV_FAIL;
    // The result of the hook after drawing becomes the result of Draw.
    EXPECT_EQ(w.Draw(nullptr), PV_FAIL);

    // A new root layer gets the hooks again; without hook they are gone.
    w.SetLayer(new layer::Layer, true, true);
    hooks.mOrder.clear();
    w.Draw(nullptr);
    EXPECT_EQ(hooks.mOrder, "before after");
    w.SetListener(&hooks, false);
    hooks.mOrder.clear();
    // mAfter is still PV_FAIL, so a result of PV_OK is further proof that the hook wasn't reached.
    EXPECT_EQ(w.Draw(nullptr), PV_OK);
    EXPECT_TRUE(hooks.mOrder.empty());
}
