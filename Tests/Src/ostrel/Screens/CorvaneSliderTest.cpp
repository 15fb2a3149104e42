/*
 * Plays pointer input against a slider on a real board and compares the reported values with the
 * thumb's place. Pressing the thumb drags it directly, while pressing the bar starts a glide that
 * advances with Tick. Values on the way are reported as drags, and one commit closes the gesture,
 * at the release or at the end of the glide, whichever comes later. The fixture opens two layouts,
 * one with the normal slider and one with bars too small for their thumb, and all reports go to
 * one log that tests clear between steps.
 */
#include "Src/ostrel/Screens/CorvaneSlider.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Widget/BaseBoard.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// "blik_1" loops a glow.
const char* const kEffects = R"(<effects version="1" textures="fx">
  <atlas image="glow.png" width="8" height="8">
    <frame name="dot" x="0" y="0" width="8" height="8"/>
  </atlas>
  <emitter name="blik_1" duration="200" loop="1">
    <particles frames="dot" rate="20" life="300" speed="5"/>
  </emitter>
</effects>)";

// What a slider reported, as "drag 0.5" or "commit 0.75".
class ValueLog : public widget::SliderListener
{
public:
    // The sender is ignored, which is enough while a test keeps a single slider on the panel at a
    // time.
    PvResultEnum OnValueChanged(widget::Slider*, float value) override
    {
        mEntries.push_back({'c', value});
        return PV_OK;
    }
    PvResultEnum OnValueDragged(widget::Slider*, float value) override
    {
        mEntries.push_back({'d', value});
        return PV_OK;
    }
    struct Entry
    {
        char mKind;
        float mValue;
    };
    std::vector<Entry> mEntries;
};

// The options layout's sound slider on a plain board: its thumb travels
// from 220 to 420 on the canvas, so a value is (x - 220) / 200.
class SliderTest : public test::ScreenTest
{
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        test::LayoutWriter layout;
        // The first bar is 2 units wider than its thumb, the second 10 units narrower. Neither
        // leaves the thumb any travel.
        layout.AddPicture("flat/bar", 200, 500, 42, 20).AddPicture("flat/thumb", 200, 490, 40, 40);
        layout.AddPicture("short/bar", 200, 600, 30, 20)
            .AddPicture("short/thumb", 200, 590, 40, 40);
        layout.Write(mWorld.mData.Dir(), "ui/sliders");
        Start();
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ostrel/options"));
        mOdd.reset(file::FileManager::Instance()->OpenImageContainer(L"ui/sliders"));
        mPanel.SetHitRect({0.0f, 0.0f, 1024.0f, 768.0f});
        mManager->AddFrame(&mPanel, false, true, false);
    }
    void TearDown() override
    {
        // Sliders that a test left on the panel go first, then the panel leaves the manager, and
        // the layouts they were built from are closed after that.
        mPanel.RemoveAll(true, true);
        mManager->RemoveFrame(&mPanel, false, false);
        mLayout.reset();
        mOdd.reset();
        test::ScreenTest::TearDown();
    }
    CorvaneSlider* Add(file::ImageContainer* layout, const std::wstring& bar,
                       const std::wstring& thumb)
    {
        auto* slider = new CorvaneSlider;
        // A gtest ASSERT needs a function returning void, so a failed init is recorded here and
        // the test runs on.
        EXPECT_EQ(slider->init(layout, bar, thumb), PV_OK);
        slider->SetSliderListener(&mValues);
        mPanel.AddWidget(slider);
        return slider;
    }
    CorvaneSlider* AddSound()
    {
        return Add(mLayout.get(), L"main_options/sound/sound_bar",
                   L"main_options/sound/sound_begunok");
    }
    // The thumb's place on the canvas.
    static float ThumbX(const CorvaneSlider* slider) { return slider->mX + slider->getThumbX(); }

    std::unique_ptr<file::ImageContainer> mLayout;
    std::unique_ptr<file::ImageContainer> mOdd;
    widget::BaseBoard mPanel;
    ValueLog mValues;
};

TEST_F(SliderTest, StartsAtItsMaximumWithTheBarDrawnUpToTheThumb)
{
    CorvaneSlider* slider = AddSound();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->mX + slider->getLowest(), 220.0f);
    EXPECT_FLOAT_EQ(slider->mX + slider->getHighest(), 420.0f);
    EXPECT_FLOAT_EQ(ThumbX(slider), 420.0f);
    // The bar's picture starts at 200, so its lit width is the thumb's place minus 200: 220 at the
    // maximum, and 70 when the thumb stands at 270.
    EXPECT_FLOAT_EQ(slider->getBar()->mSourceWidth, 220.0f);
    ASSERT_EQ(mValues.mEntries.size(), 0u); // its listener came later

    slider->SetValue(0.25f, true);
    EXPECT_FLOAT_EQ(ThumbX(slider), 270.0f);
    EXPECT_FLOAT_EQ(slider->getBar()->mSourceWidth, 70.0f);

    // With equal ends there is no span to divide by, and the thumb must fall back to the lowest
    // place.
    slider->SetRange(0.5f, 0.5f);
    slider->SetValue(0.5f, true);
    EXPECT_FLOAT_EQ(ThumbX(slider), 220.0f);
}

// Pointer scripts from the thumb at 270 (value 0.25). Each step is a press,
// drag or release at a canvas x (or a tick of dt), and what was reported
// after it, with the thumb's place.
struct PointerStep
{
    char mAction; // 'p' press, 'd' drag, 'r' release, 't' tick
    float mX;     // canvas x, or dt
    // An empty list is a check too: the step must report nothing.
    std::vector<std::pair<char, float>> mReported;
    float mThumbX;
};

struct PointerScript
{
    const char* mName;
    std::vector<PointerStep> mSteps;
};

// Glides run at 200 units a second on average: 100 units take 0.5 s, 150 units 0.75 s. The
// duration is fixed at the press. Dragging the target from 370 to 300 keeps the start at 270 and
// the 0.5 s, so after 0.25 s the thumb is at 285, value 65 / 200 = 0.325.
TEST_F(SliderTest, FollowsPointerScripts)
{
    const float y = 210.0f; // on the bar, and on the thumb where it stands
    const PointerScript scripts[] = {
        {"bar press held through the glide, committed at the release",
         {{'p', 370.0f, {}, 270.0f},
          {'t', 0.25f, {{'d', 0.5f}}, 320.0f}, // half the time, half the way
          {'t', 0.3f, {{'d', 0.75f}}, 370.0f},
          {'r', 370.0f, {{'c', 0.75f}}, 370.0f}}},
        {"bar press released during the glide, committed at its end",
         {{'p', 370.0f, {}, 270.0f},
          {'r', 370.0f, {}, 270.0f},
          {'t', 0.25f, {{'d', 0.5f}}, 320.0f},
          {'t', 0.3f, {{'c', 0.75f}}, 370.0f}}},
        {"bar press beyond the highest place glides only there",
         {{'p', 440.0f, {}, 270.0f},
          {'r', 440.0f, {}, 270.0f},
          {'t', 0.375f, {{'d', 0.625f}}, 345.0f},
          {'t', 0.4f, {{'c', 1.0f}}, 420.0f}}},
        {"a dragged glide changes its target",
         {{'p', 370.0f, {}, 270.0f},
          {'d', 300.0f, {}, 270.0f},
          {'t', 0.25f, {{'d', 0.325f}}, 285.0f},
          {'t', 0.3f, {{'d', 0.4f}}, 300.0f},
          {'r', 310.0f, {{'c', 0.45f}}, 310.0f}}},
        {"thumb press 3 units off its place keeps the offset",
         {{'p', 273.0f, {}, 270.0f},
          {'d', 303.0f, {{'d', 0.4f}}, 300.0f},
          {'d', 600.0f, {{'d', 1.0f}}, 420.0f},
          {'r', 313.0f, {{'c', 0.45f}}, 310.0f}}},
    };
    for (const PointerScript& script : scripts)
    {
        CorvaneSlider* slider = AddSound();
        slider->SetValue(0.25f, true);
        for (const PointerStep& step : script.mSteps)
        {
            // Clearing before each step also drops whatever the SetValue above may have reported.
            mValues.mEntries.clear();
            switch (step.mAction)
            {
            case 'p':
                Move(step.mX, y);
                Press(step.mX, y);
                break;
            case 'd':
                Drag(step.mX, y);
                break;
            case 'r':
                Release(step.mX, y);
                break;
            default:
                Tick(step.mX);
            }
            const std::string where = std::string(script.mName) + ", step " + step.mAction;
            // The sizes must match before the loop below indexes both lists.
            ASSERT_EQ(mValues.mEntries.size(), step.mReported.size()) << where;
            for (size_t i = 0; i < step.mReported.size(); ++i)
            {
                EXPECT_EQ(mValues.mEntries[i].mKind, step.mReported[i].first) << where;
                EXPECT_NEAR(mValues.mEntries[i].mValue, step.mReported[i].second, 1e-4f) << where;
            }
            EXPECT_NEAR(ThumbX(slider), step.mThumbX, 1e-3f) << where;
        }
        EXPECT_FALSE(slider->isDragging()) << script.mName;
        EXPECT_FALSE(slider->isGliding()) << script.mName;
        // Remove leaves the slider alive, so it is deleted by hand. Left on the panel, it would
        // lie in the same place as the next script's slider.
        mPanel.Remove(slider);
        delete slider;
    }
}

TEST_F(SliderTest, AHeldThumbShrinksAndComesBack)
{
    CorvaneSlider* slider = AddSound();
    Move(420.0f, 210.0f);
    Press(420.0f, 210.0f);
    Tick(0.1f);
    EXPECT_NEAR(slider->getThumbHolder()->mScaleX, 0.95f, 1e-4f);
    Release(420.0f, 210.0f);
    Tick(0.1f);
    EXPECT_NEAR(slider->getThumbHolder()->mScaleX, 1.0f, 1e-4f);
}

TEST_F(SliderTest, ABarWithoutRoomForItsThumbHoldsTheMinimum)
{
    for (const wchar_t* name : {L"flat", L"short"})
    {
        mValues.mEntries.clear();
        const std::wstring folder = name;
        CorvaneSlider* slider = Add(mOdd.get(), folder + L"/bar", folder + L"/thumb");
        // The flat bar's 2 spare units still count as no room, so both ends of the travel
        // coincide.
        EXPECT_FLOAT_EQ(slider->getHighest(), slider->getLowest());
        EXPECT_FLOAT_EQ(slider->valueAt(slider->getLowest() + 5.0f), 0.0f);
        const float y = folder == L"flat" ? 510.0f : 610.0f;
        Move(222.0f, y);
        Press(222.0f, y);
        Drag(240.0f, y);
        Release(240.0f, y);
        Tick(0.1f);
        // Without this the loop below would pass on an empty log. Its exact comparison also
        // rejects a NaN from dividing by zero travel.
        ASSERT_FALSE(mValues.mEntries.empty());
        for (const ValueLog::Entry& entry : mValues.mEntries)
        {
            EXPECT_EQ(entry.mValue, 0.0f);
        }
        EXPECT_FLOAT_EQ(ThumbX(slider), slider->mX + slider->getLowest());
        mPanel.Remove(slider);
        delete slider;
    }
}

TEST_F(SliderTest, GlowsWhileHoveredOrGlidingAndFinishesAfter)
{
    // The effects must be loaded before the slider is made, because it already has its glow when
    // AddSound returns.
    mWorld.mData.Write("fx/effects.ptc", kEffects);
    render::ParticleSystem::Instance()->SetFolder("fx/");
    ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    CorvaneSlider* slider = AddSound();
    ASSERT_NE(slider->getGlow(), nullptr);
    Tick(0.1f);
    EXPECT_FALSE(slider->isGlowing());
    Move(300.0f, 210.0f);
    Tick(0.1f);
    EXPECT_TRUE(slider->isGlowing());
    EXPECT_EQ(slider->getGlow()->GetState(), render::kParticlePlaying);
    // The glow is placed in the slider's own coordinates, hence no mX here.
    EXPECT_FLOAT_EQ(slider->getGlow()->GetPosition().x, slider->getThumbX());
    Move(800.0f, 600.0f);
    Tick(0.1f);
    EXPECT_FALSE(slider->isGlowing());
    // Leaving the slider lets the effect run out instead of cutting it off, so its state is
    // finishing while isGlowing is already false.
    EXPECT_EQ(slider->getGlow()->GetState(), render::kParticleFinishing);
}

TEST_F(SliderTest, WorksWithoutItsGlowAndRefusesMissingPictures)
{
    CorvaneSlider* slider = AddSound();
    // This test loads no effects, so the slider has to work with a null glow.
    EXPECT_EQ(slider->getGlow(), nullptr);
    Move(300.0f, 210.0f);
    Press(300.0f, 210.0f);
    // From 420 to 300 is 120 units, 0.6 s of gliding, so one second completes it while the press
    // is held. The value is (300 - 220) / 200 = 0.4.
    Tick(1.0f);
    Release(300.0f, 210.0f);
    EXPECT_NEAR(slider->GetValue(), 0.4f, 1e-4f);

    // This slider never joins the panel. Bar and thumb are each required, and init can be called
    // again after a failure.
    CorvaneSlider missing;
    EXPECT_EQ(missing.init(mLayout.get(), L"", L"main_options/sound/sound_begunok"), PV_FAIL);
    EXPECT_EQ(missing.init(mLayout.get(), L"main_options/sound/sound_bar", L"nothing"), PV_FAIL);
}

} // namespace
