/*
 * Drives a button and a slider with simulated mouse input through a frame manager and a board, and
 * checks states, capture, clicks and values. A button offers each new state to its mediator, which
 * records it and may refuse; a click goes to the click delegate first and then to the listener. A
 * slider likewise asks a delegate before it takes a value. Both keep their old state or value when
 * the answer is PV_FAIL. Once a press has captured the mouse, drags outside the widget still reach
 * it.
 */
#include "Core/Base/Singletone.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/Slider.h"
#include "Tests/Core/Widget/WidgetFixtures.h"

#include <gtest/gtest.h>

using test::EventLog;
using test::LoggingBoard;

namespace
{

class RecordingMediator : public widget::ButtonMediator
{
public:
    PvResultEnum OnStateChanged(int state) override
    {
        // Recorded before the answer is given, so a refused state is in the list too.
        mStates.push_back(state);
        return mRefuse ? PV_FAIL : PV_OK;
    }
    std::vector<int> mStates;
    bool mRefuse = false;
};

class ClickCounter : public widget::ButtonListener
{
public:
    PvResultEnum OnButtonClick(widget::Button*) override
    {
        ++mClicks;
        return PV_OK;
    }
    int mClicks = 0;
};

// A 20 x 20 button at (10, 10) on a 400 x 400 board.
class ButtonTest : public testing::Test
{
protected:
    ButtonTest() : mBoard("board", &mLog, 0.0f, 0.0f, 400.0f, 400.0f)
    {
        auto* rect = new layer::RectHitLayer;
        // The rectangle is in the layer's own coordinates. Moved by (10, 10) it covers 10 to 30 on
        // both axes, so the points (15, 15) and (25, 25) used below hit it and (200, 200) misses.
        rect->mRect = {0.0f, 0.0f, 20.0f, 20.0f};
        // mRect was written directly, so the layer's local box is marked as no longer valid.
        rect->mLocalBoxValid = false;
        rect->SetPosition(10.0f, 10.0f, 0.0f);
        mButton.SetLayer(rect, true, false);
        mMediator = new RecordingMediator;
        mMediator->Attach(&mButton, true);
        // Hits on the rectangle are reported to the mediator, which links the mouse to the button.
        rect->mListener = static_cast<widget::WidgetHitTestListener*>(mMediator);
        mButton.SetButtonListener(&mClicks);
        mBoard.AddWidget(&mButton);
        mManager.AddFrame(&mBoard, false, true, false);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // Declared before mBoard, which is given its address, so it is built first and destroyed after
    // it.
    EventLog mLog;
    widget::FrameManager mManager;
    LoggingBoard mBoard;
    widget::Button mButton;
    RecordingMediator* mMediator;
    ClickCounter mClicks;
};

} // namespace

TEST_F(ButtonTest, PressDragOffAndReleaseDoesNotClick)
{
    test::Move(mManager, 15.0f, 15.0f);
    test::Press(mManager, 15.0f, 15.0f);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStatePressed);
    EXPECT_TRUE(mButton.IsCaptured());
    test::Drag(mManager, 200.0f, 200.0f);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateNormal);
    test::Release(mManager, 200.0f, 200.0f);
    EXPECT_EQ(mClicks.mClicks, 0);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateNormal);
    EXPECT_FALSE(mButton.IsCaptured());
    // The move gives 1 (hover), the press 2 (pressed) and the drag off 0 (normal). The release
    // outside adds nothing, as the button is already normal.
    EXPECT_EQ(mMediator->mStates, (std::vector<int>{1, 2, 0}));
}

TEST_F(ButtonTest, DragBackOntoTheButtonClicksOnce)
{
    test::Move(mManager, 15.0f, 15.0f);
    test::Press(mManager, 15.0f, 15.0f);
    test::Drag(mManager, 300.0f, 15.0f);
    // While captured, drags far outside still reach the button's layers.
    EXPECT_EQ(mBoard.GetHoveredWidget(), nullptr);
    // Back inside the rectangle while still captured: the button is pressed again, so the release
    // here counts as a click.
    test::Drag(mManager, 25.0f, 25.0f);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStatePressed);
    test::Release(mManager, 25.0f, 25.0f);
    EXPECT_EQ(mClicks.mClicks, 1);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateHover);
    EXPECT_EQ(mMediator->mStates, (std::vector<int>{1, 2, 0, 2, 1}));
    // The board below never saw the drags.
    for (const std::string& entry : mLog)
    {
        EXPECT_NE(entry, "board:release");
    }
}

TEST_F(ButtonTest, LockFollowsTheHover)
{
    test::Move(mManager, 15.0f, 15.0f);
    mBoard.SetInputLocked(true);
    // The mouse has not moved; the lock alone takes the hover away, and unlocking gives it back,
    // again without a move.
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateNormal);
    test::Press(mManager, 15.0f, 15.0f); // locked: no capture, no press state
    EXPECT_FALSE(mButton.IsCaptured());
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateNormal);
    mBoard.SetInputLocked(false);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateHover);
}

TEST_F(ButtonTest, RefusedStateChangeKeepsTheState)
{
    test::Move(mManager, 15.0f, 15.0f);
    // Set after the move, so the hover is accepted and only the pressed state is refused.
    mMediator->mRefuse = true;
    test::Press(mManager, 15.0f, 15.0f);
    EXPECT_EQ(mButton.GetVisualState(), widget::Button::kStateHover);
}

TEST_F(ButtonTest, ClickDelegateRunsFirstAndCanStopTheListener)
{
    struct Target
    {
        PvResultEnum OnClick(widget::Button*)
        {
            ++mCalls;
            return mResult;
        }
        int mCalls = 0;
        PvResultEnum mResult = PV_OK;
    };
    // The delegate holds the address of this local and the button outlives it, so nothing may
    // click the button after the test body.
    Target target;
    mButton.SetClickDelegate(new base::MemberDelegate1<Target, widget::Button*, PvResultEnum>(
        &target, &Target::OnClick));
    EXPECT_EQ(mButton.Click(), PV_OK);
    EXPECT_EQ(target.mCalls, 1);
    EXPECT_EQ(mClicks.mClicks, 1);
    // The delegate's failure becomes the result of Click, and the listener's count stays at 1.
    target.mResult = PV_FAIL;
    EXPECT_EQ(mButton.Click(), PV_FAIL);
    EXPECT_EQ(mClicks.mClicks, 1);
}

namespace
{

class ViewSlider : public widget::Slider
{
public:
    PvResultEnum UpdateView() override
    {
        ++mViews;
        return PV_OK;
    }
    int mViews = 0;
};

// Stands behind the slider's delegates: takes values up to and including 1.0 and refuses larger
// ones. The value is noted before the decision, so refused ones can be checked as well.
struct Veto
{
    PvResultEnum OnValue(widget::Slider*, float value)
    {
        mSeen.push_back(value);
        return value > 1.0f ? PV_FAIL : PV_OK;
    }
    std::vector<float> mSeen;
};

using ValueHook = base::MemberDelegate2<Veto, widget::Slider*, float, PvResultEnum>;

} // namespace

TEST(Slider, CommitAndDragAskTheirDelegateFirst)
{
    // One row for each pairing of commit or drag with a value that is taken or refused.
    struct Case
    {
        bool mDrag;
        float mValue;
        bool mAccepted;
    };
    const Case cases[] = {
        {false, 0.5f, true},
        {false, 2.0f, false},
        {true, 0.75f, true},
        {true, 3.0f, false},
    };
    for (const Case& c : cases)
    {
        ViewSlider slider;
        Veto changed;
        Veto dragged;
        slider.SetValueChangedDelegate(new ValueHook(&changed, &Veto::OnValue));
        slider.SetValueDraggedDelegate(new ValueHook(&dragged, &Veto::OnValue));
        // Passing false gives the starting value without a view update, and no delegate is asked,
        // so the counts and lists below begin empty.
        slider.SetValue(0.25f, false);
        const PvResultEnum result =
            c.mDrag ? slider.DragValue(c.mValue, true) : slider.CommitValue(c.mValue, true);
        EXPECT_EQ(result, c.mAccepted ? PV_OK : PV_FAIL);
        // A refused 2.0 or 3.0 leaves the starting 0.25 and updates no view.
        EXPECT_FLOAT_EQ(slider.GetValue(), c.mAccepted ? c.mValue : 0.25f);
        EXPECT_EQ(slider.mViews, c.mAccepted ? 1 : 0);
        // Only the delegate for the kind of change made is asked, and just once; the other must
        // have seen nothing.
        EXPECT_EQ((c.mDrag ? dragged : changed).mSeen, (std::vector<float>{c.mValue}));
        EXPECT_TRUE((c.mDrag ? changed : dragged).mSeen.empty());
    }

    // Without delegates every value is taken; the range is not enforced.
    widget::Slider plain;
    EXPECT_EQ(plain.CommitValue(-4.0f, false), PV_OK);
    EXPECT_FLOAT_EQ(plain.GetValue(), -4.0f);
}

TEST(Slider, CapturedKnobKeepsReceivingDragsOutsideIt)
{
    class Knob : public widget::WidgetListener
    {
    public:
        PvResultEnum OnCaptureMouseDrag(const widget::MouseCapture&, const math::Point3& p) override
        {
            mDrags.push_back(p.x);
            return PV_OK;
        }
        std::vector<float> mDrags;
    };
    EventLog log;
    widget::FrameManager manager;
    LoggingBoard board("board", &log, 0.0f, 0.0f, 400.0f, 400.0f);
    widget::Slider slider;
    Knob knob;
    widget::WidgetHitTestListener hitPart(&slider);
    auto* rect = new layer::RectHitLayer;
    // The layer is not moved, so this is also its place on the board: 0 to 100 across and 0 to 10
    // down. The press at (50, 5) hits it.
    rect->mRect = {0.0f, 0.0f, 100.0f, 10.0f};
    rect->mLocalBoxValid = false;
    rect->mListener = &hitPart;
    slider.SetLayer(rect, true, false);
    slider.SetListener(&knob, false);
    board.AddWidget(&slider);
    manager.AddFrame(&board, false, true, false);

    test::Press(manager, 50.0f, 5.0f);
    ASSERT_TRUE(slider.IsCaptured());
    // Both drags miss the rectangle, and the second, at x = -50, even leaves the board. They
    // arrive because the press captured the mouse.
    test::Drag(manager, 250.0f, 300.0f);
    test::Drag(manager, -50.0f, 5.0f);
    EXPECT_EQ(knob.mDrags, (std::vector<float>{250.0f, -50.0f}));
    // A plain TEST has no fixture with a TearDown, so the singletons are destroyed by hand.
    base::SingletoneBase::DestroyAll();
}
