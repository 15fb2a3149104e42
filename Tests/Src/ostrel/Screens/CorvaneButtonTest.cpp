/*
 * Drives the two button classes through a real board and checks opacity, scale and reported
 * clicks. The fixture writes a picture layout, opens it and puts a panel in the frame manager;
 * each test then builds its buttons from that layout, and most of them add the buttons to the
 * panel. Pointer helpers change a button's state at once, while fades and scaling advance with
 * Tick, so a test has to tick before it reads an animated value. Clicks arrive in a shared counter
 * in the order they happen.
 */
#include "Src/ostrel/Screens/CorvaneButton.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/BaseBoard.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

// Counts the clicks of the buttons it listens to.
class ClickCounter : public widget::ButtonListener
{
public:
    // Repeats are kept, so comparing the whole vector also catches a click reported twice or in
    // the wrong order.
    PvResultEnum OnButtonClick(widget::Button* button) override
    {
        mClicked.push_back(button);
        return PV_OK;
    }
    std::vector<widget::Button*> mClicked;
};

// Skinned buttons on a plain board: "a" at (10, 10, 40, 20), "b" at
// (100, 10, 40, 20), each with normal, over and selected pictures and a
// decoration.
class SkinnedButtonTest : public test::ScreenTest
{
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        test::LayoutWriter layout;
        // The x is a left edge: with a width of 40 the centres lie at 30 and 120, and with y 10
        // and height 20 at y 20. The tests aim the pointer there.
        for (const auto& [name, x] : {std::pair{"a", 10}, std::pair{"b", 100}})
        {
            for (const char* part : {"normal", "over", "selected"})
            {
                layout.AddPicture(std::string(name) + "/" + part, x, 10, 40, 20);
            }
            layout.AddPicture(std::string(name) + "/shadow", x, 30, 40, 4);
        }
        layout.Write(mWorld.mData.Dir(), "ui/buttons");
        Start();
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ui/buttons"));
        ASSERT_NE(mLayout, nullptr);
        mPanel.SetHitRect({0.0f, 0.0f, 300.0f, 300.0f});
        mManager->AddFrame(&mPanel, false, true, false);
    }
    void TearDown() override
    {
        // Tests allocate buttons with new and never delete them, so they leave the board here,
        // before the layout they were built from is closed. The panel is a fixture member and must
        // leave the manager before it is destroyed.
        mPanel.RemoveAll(true, true);
        mLayout.reset();
        mManager->RemoveFrame(&mPanel, false, false);
        test::ScreenTest::TearDown();
    }
    // A built control joins the board with its layers.
    void Add(widget::Button* control)
    {
        control->SetButtonListener(&mClicks);
        mPanel.AddWidget(control);
    }

    std::unique_ptr<file::ImageContainer> mLayout;
    widget::BaseBoard mPanel;
    ClickCounter mClicks;
};

TEST_F(SkinnedButtonTest, HoverCrossFadesInAThirdOfASecondAndAPressShrinks)
{
    auto* button = new CorvaneButton;
    ASSERT_EQ(button->init(mLayout.get(), L"a/normal", L"a/over", L"a/shadow"), PV_OK);
    Add(button);
    EXPECT_FLOAT_EQ(button->mX, 30.0f); // the centre of its pictures
    layer::ImageLayer* normal = button->GetStateLayer(CorvaneButton::kNormal);
    layer::ImageLayer* over = button->GetStateLayer(CorvaneButton::kOver);
    ASSERT_EQ(button->layer::Layer::GetChildren().size(), 3u);
    EXPECT_FALSE(button->layer::Layer::GetChildren()[0]->mHitTestable); // the decoration, behind

    Move(30.0f, 20.0f);
    EXPECT_EQ(button->GetVisualState(), widget::Button::kStateHover);
    // Hit testing passes from the normal to the over picture with the move itself, before any
    // tick, although the fade has not begun.
    EXPECT_FALSE(normal->mHitTestable);
    EXPECT_TRUE(over->mHitTestable);
    struct Step
    {
        float dt;
        float over;
        float normal;
    };
    // Hover fractions 0.3, 0.9, 0.96 and 1: the normal picture holds until 0.9.
    const Step steps[] = {
        {0.1f, 0.3f, 1.0f}, {0.2f, 0.9f, 1.0f}, {0.02f, 0.96f, 0.4f}, {0.1f, 1.0f, 0.0f}};
    // The hover fraction grows by 3 a second: 0.1 s gives 0.3, and 0.42 s would give 1.26 but
    // stops at 1. The normal picture fades over the last tenth, so at 0.96 it shows (1 - 0.96) /
    // 0.1 = 0.4.
    for (const Step& step : steps)
    {
        Tick(step.dt);
        EXPECT_NEAR(over->mOpacity, step.over, 1e-4f) << step.over;
        EXPECT_NEAR(normal->mOpacity, step.normal, 1e-4f) << step.over;
    }
    EXPECT_FLOAT_EQ(button->mScaleX, 1.0f);

    Press(30.0f, 20.0f);
    Tick(0.1f); // half way: the cosine ease is at one half
    // The full shrink is 0.05 over 0.2 s, so half of it leaves 1 - 0.025 = 0.975.
    EXPECT_NEAR(button->mScaleX, 0.975f, 1e-4f);
    Tick(0.1f);
    EXPECT_NEAR(button->mScaleX, 0.95f, 1e-4f);
    EXPECT_NEAR(button->mScaleY, 0.95f, 1e-4f);
    Release(30.0f, 20.0f);
    EXPECT_EQ(mClicks.mClicked, (std::vector<widget::Button*>{button}));
    Move(250.0f, 250.0f);
    // Half a second outlasts both the fade of a third of a second and the 0.2 s scaling, so
    // everything must be back at rest.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(button->mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(over->mOpacity, 0.0f);
    EXPECT_FLOAT_EQ(normal->mOpacity, 1.0f);
}

TEST_F(SkinnedButtonTest, OfTwoSwitchesOnlyTheUnselectedOneReacts)
{
    auto* a = new CorvaneSwitchButton;
    auto* b = new CorvaneSwitchButton;
    ASSERT_EQ(a->init(mLayout.get(), L"a/normal", L"a/over", L"a/selected", L"a/shadow"), PV_OK);
    ASSERT_EQ(b->init(mLayout.get(), L"b/normal", L"b/over", L"b/selected", L"b/shadow"), PV_OK);
    Add(a);
    Add(b);
    a->setSelected(true);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(a->GetStateLayer(CorvaneSwitchButton::kSelected)->mOpacity, 1.0f);
    EXPECT_FLOAT_EQ(a->GetStateLayer(CorvaneSwitchButton::kNormal)->mOpacity, 0.0f);
    EXPECT_FLOAT_EQ(b->GetStateLayer(CorvaneSwitchButton::kSelected)->mOpacity, 0.0f);
    EXPECT_FLOAT_EQ(b->GetStateLayer(CorvaneSwitchButton::kNormal)->mOpacity, 1.0f);

    // The pointer ends over the selected switch, yet it reports no click and does not even enter
    // the hover state.
    Click(30.0f, 20.0f);
    EXPECT_TRUE(mClicks.mClicked.empty());
    EXPECT_EQ(a->GetVisualState(), widget::Button::kStateNormal);

    Move(120.0f, 20.0f);
    Press(120.0f, 20.0f);
    Tick(0.2f); // a pressed switch grows to 1.1
    EXPECT_NEAR(b->mScaleX, 1.1f, 1e-4f);
    Release(120.0f, 20.0f);
    EXPECT_EQ(mClicks.mClicked, (std::vector<widget::Button*>{b}));

    // The owner swaps the selection: the first switch can be clicked again.
    b->setSelected(true);
    a->setSelected(false);
    mClicks.mClicked.clear();
    // The first click lands on the switch that is now selected and must add nothing, so the list
    // holds just the second one.
    Click(120.0f, 20.0f);
    Click(30.0f, 20.0f);
    EXPECT_EQ(mClicks.mClicked, (std::vector<widget::Button*>{a}));
}

TEST_F(SkinnedButtonTest, EachControlHasItsOwnClassBelowTheEngines)
{
    CorvaneButton push;
    CorvaneSwitchButton toggle;
    const widget::WidgetTypeId& button = widget::Button::ClassTypeId();
    for (const widget::WidgetTypeId* id : {&push.GetTypeId(), &toggle.GetTypeId()})
    {
        EXPECT_EQ(id->mDepth, button.mDepth + 1);
        // An id holds one byte per class level, the base levels lowest. The mask keeps the low 8 *
        // depth bits, for example 0xFFFF at depth 2, and what remains of a derived id must equal
        // the button's own id.
        EXPECT_EQ(id->mId & ((1u << (8 * button.mDepth)) - 1u), button.mId);
    }
    EXPECT_NE(push.GetTypeId().mId, toggle.GetTypeId().mId);
}

TEST_F(SkinnedButtonTest, AMissingPictureFailsTheBuildWithWhatWasMade)
{
    auto* button = new CorvaneButton;
    EXPECT_EQ(button->init(mLayout.get(), L"a/normal", L"a/nothing", L"a/shadow"), PV_FAIL);
    // The button goes to the board even after a failed init: the pictures made before the failure
    // stay usable, and TearDown then handles it like the others.
    Add(button);
    EXPECT_NE(button->GetStateLayer(CorvaneButton::kNormal), nullptr);
    EXPECT_EQ(button->GetStateLayer(CorvaneButton::kOver), nullptr);
    Move(30.0f, 20.0f);
    Tick(0.5f); // a half-built button still updates without its picture
}

} // namespace
