/*
 * Checks the frame manager as a stack of screens: the order frames are kept in, which of them is
 * active or hovered, and which of them receives mouse, touch and key input. The boards write each
 * event they hear into a shared log as "name:event", and the tests compare the whole log, so a
 * missing, extra or misplaced call shows up. Changes to the stack either take effect at once or
 * are queued and applied at the end of Update. Most tests clear the log after building the stack,
 * so that only the events under test remain.
 */
#include "Core/Base/Singletone.h"
#include "Core/Widget/Frame.h"
#include "Tests/Core/Widget/WidgetFixtures.h"

#include <gtest/gtest.h>

#include <string>

using test::BoxWidget;
using test::EventLog;
using test::LoggingBoard;

namespace
{

class FrameStack : public testing::Test
{
protected:
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // Joins the names of the frames from the bottom of the stack to the top. The cast holds
    // because the tests here put nothing but LoggingBoard objects into the stack.
    std::string Order() const
    {
        std::string order;
        for (const widget::FrameManager::FrameRecord& record : mManager.GetFrames())
        {
            order += static_cast<LoggingBoard*>(record.mFrame)->mName;
        }
        return order;
    }

    EventLog mLog;
    widget::FrameManager mManager;
};

} // namespace

TEST_F(FrameStack, ModesKeepTheirBands)
{
    struct Step
    {
        char mName;
        int mMode; // 0 normal, 1 kept above, 2 modal
    };
    struct Case
    {
        std::vector<Step> mSteps;
        std::string mOrder;
    };
    // A new frame goes on top of its own band, not on top of the stack. In the third case the
    // order grows from "a" to "ak", then "akm", and the late normal frame b slips in below k to
    // give "abkm".
    const Case cases[] = {
        {{{'a', 0}, {'b', 0}}, "ab"},
        {{{'a', 1}, {'b', 0}}, "ba"},
        {{{'a', 0}, {'k', 1}, {'m', 2}, {'b', 0}}, "abkm"},
        {{{'m', 2}, {'k', 1}}, "km"},
        {{{'k', 1}, {'l', 1}}, "kl"},
        {{{'m', 2}, {'n', 2}, {'k', 1}, {'a', 0}}, "akmn"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::unique_ptr<LoggingBoard>> boards;
        for (const Step& step : c.mSteps)
        {
            // The vector owns the boards, so the manager must never delete them. Names are single
            // letters so that Order can be read as a sequence.
            boards.push_back(std::make_unique<LoggingBoard>(std::string(1, step.mName), &mLog));
            if (step.mMode == 2)
            {
                ASSERT_EQ(mManager.AddModalFrame(boards.back().get(), false), PV_OK);
            }
            else
            {
                ASSERT_EQ(mManager.AddFrame(boards.back().get(), step.mMode == 1, false, false),
                          PV_OK);
            }
        }
        EXPECT_EQ(Order(), c.mOrder);
        // All cases share one manager, so its stack has to be empty again before the next case
        // starts.
        EXPECT_EQ(mManager.RemoveAllFrames(false, true), PV_OK);
    }
}

TEST_F(FrameStack, ModalFrameBlocksEverythingBelowIt)
{
    LoggingBoard below("below", &mLog, 0.0f, 0.0f, 400.0f, 400.0f);
    LoggingBoard modal("modal", &mLog, 0.0f, 0.0f, 50.0f, 50.0f);
    // The flags after the frame are: keep above normal frames, activate, and queue the change
    // until the next Update.
    mManager.AddFrame(&below, false, true, false);
    mManager.AddModalFrame(&modal, false);
    EXPECT_EQ(mManager.GetActiveFrame(), &modal);
    mLog.clear();

    // Outside the modal frame's area, inside the frame below.
    const float pos[2] = {200.0f, 200.0f};
    // The point (200, 200) lies within the 400 by 400 frame but outside the 50 by 50 modal one.
    // Without the block, the frame below would log all four events and take the activation.
    mManager.OnMouseDown(pos, 1);
    mManager.OnMouseUp(pos, 1);
    mManager.OnMouseMove(pos);
    mManager.OnMouseWheel(pos, 120);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mManager.GetActiveFrame(), &modal); // a modal frame stays active

    const float inside[2] = {10.0f, 10.0f};
    // The same wheel event inside the modal frame does arrive, so the silence above comes from the
    // position and not from a dead input path.
    mManager.OnMouseWheel(inside, 120);
    EXPECT_EQ(mLog, (EventLog{"modal:wheel"}));
}

TEST_F(FrameStack, PressOutsideEveryFrameDeactivates)
{
    LoggingBoard a("a", &mLog, 0.0f, 0.0f, 50.0f, 50.0f);
    LoggingBoard b("b", &mLog, 100.0f, 0.0f, 50.0f, 50.0f);
    mManager.AddFrame(&a, false, true, false);
    mManager.AddFrame(&b, false, false, false);
    mLog.clear();

    // b covers x from 100 to 150, so 120 hits it. The old frame is told to deactivate before the
    // new one activates, and the press itself arrives last.
    test::Press(mManager, 120.0f, 10.0f);
    EXPECT_EQ(mManager.GetActiveFrame(), &b);
    test::Press(mManager, 500.0f, 500.0f);
    EXPECT_EQ(mManager.GetActiveFrame(), nullptr);
    EXPECT_EQ(mLog, (EventLog{"a:deactivate", "b:activate", "b:press1", "b:deactivate"}));

    // A double click reaches the widgets as a second press.
    mLog.clear();
    const float pos[2] = {10.0f, 10.0f};
    mManager.OnMouseDoubleClick(pos, 3);
    // Nothing was active after the press outside, so a is activated first and then gets the press
    // with the button number 3.
    EXPECT_EQ(mLog, (EventLog{"a:activate", "a:press3"}));
}

TEST_F(FrameStack, QueuedChangesApplyAtTheEndOfTheUpdate)
{
    LoggingBoard a("a", &mLog);
    LoggingBoard modal("m", &mLog);
    bool deleted = false;
    // On the heap because its queued removal asks the manager to delete it.
    auto* doomed = new LoggingBoard("d", &mLog);
    doomed->mDeleted = &deleted;
    mManager.AddFrame(&a, false, true, false);
    mManager.AddFrame(doomed, false, false, false);
    mLog.clear();

    mManager.AddModalFrame(&modal, true);
    // The first flag hands the frame over for deletion, the second queues the removal. After the
    // Update below the pointer must not be used.
    mManager.RemoveFrame(doomed, true, true);
    EXPECT_EQ(Order(), "ad"); // nothing yet
    EXPECT_EQ(mManager.Update(0.1f), PV_OK);
    EXPECT_EQ(Order(), "am");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(mManager.GetActiveFrame(), &modal);
    // Frames update first (the frames of the stack as it was), then the
    // additions, then the removals.
    EXPECT_EQ(mLog, (EventLog{"a:update", "d:update", "m:attachManager", "a:deactivate",
                              "m:activate", "d:detachManager"}));

    // A removal queued twice: the first one takes it, the second fails the
    // tick, later ticks go on.
    mManager.RemoveFrame(&modal, false, true);
    mManager.RemoveFrame(&modal, false, true);
    EXPECT_EQ(mManager.Update(0.1f), PV_FAIL);
    EXPECT_EQ(Order(), "a");
    // The board that was modal comes back as a frame kept above. The mode belongs to the call that
    // adds a frame, not to the frame itself.
    mManager.AddFrame(&modal, true, false, true);
    EXPECT_EQ(mManager.Update(0.1f), PV_OK);
    EXPECT_EQ(Order(), "am");

    // Immediate removal of a frame that is not in the stack.
    LoggingBoard stranger("s", &mLog);
    EXPECT_EQ(mManager.RemoveFrame(&stranger, false, false), PV_FAIL);
    EXPECT_EQ(mManager.AddFrame(&a, false, false, false), PV_FAIL); // already in
}

TEST_F(FrameStack, RemovedActiveFrameIsNotToldToDeactivate)
{
    LoggingBoard a("a", &mLog);
    mManager.AddFrame(&a, false, true, false);
    // Puts the pointer over a, so that the removal has a hover to clear as well as an activation.
    test::Move(mManager, 10.0f, 10.0f);
    ASSERT_EQ(mManager.GetHoverFrame(), &a);
    mLog.clear();
    EXPECT_EQ(mManager.RemoveFrame(&a, false, false), PV_OK);
    // The frame keeps its own active flag although the manager has let go of it. Whoever needs to
    // know the active frame should ask the manager, since a removed frame may still say it is
    // active.
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(mManager.GetActiveFrame(), nullptr);
    EXPECT_EQ(mManager.GetHoverFrame(), nullptr);
    EXPECT_EQ(a.GetHoveredWidget(), nullptr);
    EXPECT_EQ(a.GetManager(), nullptr);
    // The hover is treated differently from the activation: the frame is told that it ended, and
    // that happens before it is detached.
    EXPECT_EQ(mLog, (EventLog{"a:unhover", "a:detachManager"}));
}

TEST_F(FrameStack, KeysGoToTheFocusWidgetOfTheActiveFrame)
{
    LoggingBoard a("a", &mLog);
    BoxWidget field("field", &mLog, 0.0f, 0.0f, 10.0f, 10.0f);
    a.AddWidget(&field);
    // A key with nobody to receive it counts as success, not as an error.
    EXPECT_EQ(mManager.OnKeyDown(13), PV_OK); // no active frame
    mManager.AddFrame(&a, false, true, false);
    mLog.clear();
    // No focus widget has been chosen yet, so the board itself receives the key. After
    // SetFocusWidget the same route ends at the field.
    mManager.OnKeyDown(13);
    a.SetFocusWidget(&field);
    mManager.OnKeyDown(27);
    mManager.OnChar(L'x');
    // Characters are logged by their code, and 'x' is 120.
    EXPECT_EQ(mLog, (EventLog{"a:key13", "field:key27", "field:char120"}));
}

TEST_F(FrameStack, FirstTouchActsAsTheMouse)
{
    LoggingBoard a("a", &mLog);
    mManager.AddFrame(&a, false, false, false);
    mLog.clear();
    // The second touch lies outside the board. If it acted as a press too, a would be deactivated
    // and the log would show it.
    const std::vector<input::Touch> touches = {{1, 10.0f, 10.0f}, {2, 500.0f, 500.0f}};
    mManager.OnTouchesBegan(touches);
    // An empty list is accepted and produces no move.
    mManager.OnTouchesMoved({});
    mManager.OnTouchesEnded(touches);
    EXPECT_EQ(mLog, (EventLog{"a:activate", "a:press1", "a:release"}));
}

TEST_F(FrameStack, CaptureConvertsIntoTheCaptureLayersParentSpace)
{
    class Recorder : public widget::WidgetListener
    {
    public:
        PvResultEnum OnCaptureMouseWheel(const widget::MouseCapture&, const math::Point3& p,
                                         int16_t delta) override
        {
            mPoint = p;
            mDelta = delta;
            return PV_OK;
        }
        math::Point3 mPoint;
        int mDelta = 0;
    };
    LoggingBoard a("a", &mLog, 0.0f, 0.0f, 400.0f, 400.0f);
    BoxWidget group("group", &mLog, 100.0f, 50.0f, 200.0f, 200.0f);
    BoxWidget knob("knob", &mLog, 10.0f, 10.0f, 10.0f, 10.0f);
    Recorder recorder;
    knob.SetListener(&recorder, false);
    a.AddWidget(&group);
    group.AddWidget(&knob);
    mManager.AddFrame(&a, false, true, false);
    // The knob's parent space now starts at (100, 50) and is scaled by two, so the offset and the
    // scale both have to be undone.
    group.GetLayer()->SetScale(2.0f, 2.0f, 1.0f);

    widget::MouseCapture capture;
    capture.mWidget = &knob;
    capture.mLayer = knob.GetLayer();
    mManager.BeginCapture(capture);
    EXPECT_TRUE(knob.IsCaptured());
    // In the group's space the point is ((140 - 100) / 2, (90 - 50) / 2) = (20, 20). The knob's
    // own position isn't subtracted, because its parent's space is wanted.
    const float pos[2] = {140.0f, 90.0f};
    mManager.OnMouseWheel(pos, 100000); // out of the 16-bit range
    EXPECT_FLOAT_EQ(recorder.mPoint.x, 20.0f);
    EXPECT_FLOAT_EQ(recorder.mPoint.y, 20.0f);
    // The delta is clamped to the largest 16-bit value. Plain truncation would turn 100000 into
    // -31072 and reverse the direction of the wheel.
    EXPECT_EQ(recorder.mDelta, 32767);

    // Without mRelative the knob's own offset of (10, 10) is taken off as well, so the same point
    // becomes (10, 10).
    capture.mRelative = false;
    mManager.BeginCapture(capture);
    mManager.OnMouseWheel(pos, -5);
    EXPECT_FLOAT_EQ(recorder.mPoint.x, 10.0f);
    EXPECT_FLOAT_EQ(recorder.mPoint.y, 10.0f);
    mManager.EndCapture(false);
    EXPECT_FALSE(knob.IsCaptured());
}
