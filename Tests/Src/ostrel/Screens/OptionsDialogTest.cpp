/*
 * Plays pointer events into the options dialog and checks what follows in the sound system, the
 * stored profile, the application's window mode and the dialog stack. The tests write or set their
 * data first, then call Start, open the dialog and click at fixed canvas points. Frames added to
 * or taken from the stack show up after the manager has processed once more, hence the ticks of
 * zero seconds before the stack is checked. The last test steps the manager by hand to stop in the
 * middle of the show and hide animations.
 */
#include "Src/ostrel/Screens/OptionsDialog.h"

#include "Core/Animation/AnimData.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Widget/DialogEffects.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/CorvaneSlider.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"
#include "Src/ostrel/Screens/TMessageBox.h"
#include "Tests/Helpers/AnimWriter.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Where the test layout puts the controls, on the canvas.
const float kMenu[2] = {140.0f, 670.0f};
const float kClose[2] = {340.0f, 670.0f};
const float kCheat[2] = {520.0f, 670.0f};
const float kSoundDown[2] = {115.0f, 210.0f};
const float kMusicUp[2] = {535.0f, 270.0f};
const float kWindow[2] = {350.0f, 370.0f};
const float kFullscreen[2] = {550.0f, 370.0f};
const float kMusicY = 270.0f;

class OptionsDialogTest : public test::ScreenTest
{
protected:
    // Hides the base class's two-number Click, so the call must be qualified. The pointer has to
    // lead to two floats, x then y.
    void Click(const float* at) { test::ScreenTest::Click(at[0], at[1]); }
    // The thumb's position is relative to the slider, so the slider's own x is added to compare on
    // the canvas. Thumbs run from 220 at volume 0 to 420 at volume 1, which puts 0.9 at 220 + 0.9
    // * 200 = 400.
    static float ThumbX(const CorvaneSlider* slider) { return slider->mX + slider->getThumbX(); }
    SoundSystem* Sound() const { return SoundSystem::Instance(); }
};

TEST_F(OptionsDialogTest, VolumeButtonsStepAQuarterWithinTheRangeAndStoreAtOnce)
{
    Start("<sound v=\"0.1\"/><music v=\"0.9\"/>");
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(Sound()->GetSoundVolume(), 0.1f);
    EXPECT_NEAR(ThumbX(dialog->mMusicSlider), 400.0f, 1e-3f);
    EXPECT_NEAR(ThumbX(dialog->mSoundSlider), 240.0f, 1e-3f);

    // The first press would take 0.9 to 1.15 and is held at 1.0. The second starts at the limit
    // and must leave everything there.
    for (int press = 0; press < 2; ++press)
    {
        Click(kMusicUp);
        EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 1.0f) << press;
        EXPECT_FLOAT_EQ(dialog->mMusicSlider->GetValue(), 1.0f) << press;
        EXPECT_FLOAT_EQ(ThumbX(dialog->mMusicSlider), 420.0f) << press;
        EXPECT_FLOAT_EQ(mWorld.Progress().getMusicVolume(), 1.0f) << press;
    }
    // 0.1 less a quarter would be negative, so the volume stops at 0 and the thumb at its left
    // end.
    Click(kSoundDown);
    EXPECT_FLOAT_EQ(Sound()->GetSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(ThumbX(dialog->mSoundSlider), 220.0f);
    // The text ends inside the number, so any further zeros the writer prints still match.
    EXPECT_TRUE(Saved("<sound v=\"0.0")) << mWorld.mUser.ReadProfiles();
}

TEST_F(OptionsDialogTest, ADraggedThumbChangesTheVolumeOnlyWhenLetGo)
{
    Start("<sound v=\"1\"/><music v=\"0.5\"/>");
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    // Kept to show that the file stays the same, byte for byte, during the drag.
    const std::string before = mWorld.mUser.ReadProfiles();
    Move(320.0f, kMusicY);
    // Volume 0.5 puts the thumb at 220 + 0.5 * 200 = 320, so this press takes hold of it.
    Press(320.0f, kMusicY); // on the thumb
    Drag(370.0f, kMusicY);
    Tick(0.1f);
    EXPECT_NEAR(ThumbX(dialog->mMusicSlider), 370.0f, 1e-3f);
    // The thumb has already moved, but the volume heard and the file keep the old value until the
    // release.
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.5f);
    EXPECT_EQ(mWorld.mUser.ReadProfiles(), before);
    Release(370.0f, kMusicY);
    // The thumb was let go at 370, and (370 - 220) / 200 = 0.75.
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.75f);
    EXPECT_TRUE(Saved("<music v=\"0.75")) << mWorld.mUser.ReadProfiles();
}

TEST_F(OptionsDialogTest, StoredVolumesOutsideTheRangeAreClampedAndLeftStored)
{
    Start("<sound v=\"-1\"/><music v=\"7\"/>");
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(Sound()->GetSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(ThumbX(dialog->mSoundSlider), 220.0f);
    EXPECT_FLOAT_EQ(ThumbX(dialog->mMusicSlider), 420.0f);
    // Whole elements are matched, closing included, so writing the clamped 0 or 1 back on opening
    // would fail here.
    EXPECT_TRUE(Saved("<sound v=\"-1\"/>"));
    EXPECT_TRUE(Saved("<music v=\"7\"/>"));
}

TEST_F(OptionsDialogTest, TheSwitchesShowTheModeAndOnlyTheOtherOneSwitches)
{
    Start();
    // Set before the dialog opens, because the switches are checked right after that with no click
    // between.
    mWorld.mApp.mWindowed = true;
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->mWindowSwitch->isSelected());
    EXPECT_FALSE(dialog->mFullscreenSwitch->isSelected());
    // This switch is already selected, so the click must not reach the application: the count of
    // mode changes stays at 0.
    Click(kWindow);
    EXPECT_EQ(mWorld.mApp.mSwitches, 0);
    Click(kFullscreen);
    EXPECT_EQ(mWorld.mApp.mSwitches, 1);
    EXPECT_FALSE(dialog->mWindowSwitch->isSelected());
    EXPECT_TRUE(dialog->mFullscreenSwitch->isSelected());
    Click(kFullscreen); // selected now
    EXPECT_EQ(mWorld.mApp.mSwitches, 1);
    Click(kWindow);
    EXPECT_EQ(mWorld.mApp.mSwitches, 2);
    EXPECT_TRUE(dialog->mWindowSwitch->isSelected());
}

TEST_F(OptionsDialogTest, AWindowTooLargeForTheScreenOpensTheMessageInstead)
{
    Start();
    mWorld.mApp.mWindowed = false;
    // With this set, going windowed is refused. The mode, the count and the selected switch must
    // all stay as they were.
    mWorld.mApp.mExceedsWorkArea = true;
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    Click(kWindow);
    // The message box joins the stack when the manager next processes; without this tick the count
    // below would be too early.
    Tick(0.0f);
    EXPECT_EQ(mWorld.mApp.mSwitches, 0);
    EXPECT_TRUE(dialog->mFullscreenSwitch->isSelected());
    // The options dialog and the message on top of it. A failed assertion ends the test here,
    // before the last frame is looked at.
    ASSERT_EQ(mManager->GetFrames().size(), 2u);
    EXPECT_NE(dynamic_cast<TMessageBox*>(mManager->GetFrames().back().mFrame), nullptr);
}

TEST_F(OptionsDialogTest, TheCheatKeysOutliveTheDialogAndTheMenuButtonClosesIt)
{
    Start();
    OptionsDialog* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    Click(kCheat);
    EXPECT_TRUE(mCheats.mEnabled);
    Click(kClose);
    Tick(0.0f);
    EXPECT_TRUE(mManager->GetFrames().empty());
    // The flag lives in the fixture's object, not in the dialog, so it can be read after the
    // dialog has left the stack.
    EXPECT_TRUE(mCheats.mEnabled);

    ASSERT_NE(OpenOptions(), nullptr);
    Click(kMenu);
    Tick(0.0f);
    EXPECT_TRUE(mManager->GetFrames().empty());
}

TEST_F(OptionsDialogTest, ALayoutMissingALayerShowsNoDialog)
{
    // Removed before anything is opened, so the dialog meets the gap while it loads its layout.
    std::filesystem::remove(mWorld.mData.Dir().Path() /
                            "ostrel/options/buttons/cheat/cheat_ac.tga");
    Start();
    EXPECT_EQ(OpenOptions(), nullptr);
    Tick(0.0f);
    EXPECT_TRUE(mManager->GetFrames().empty());
    // The log must name the layer that could not be found, here by its path without the extension.
    EXPECT_NE(mWorld.mLog.find(L"buttons/cheat/cheat_ac"), std::wstring::npos) << mWorld.mLog;
}

// An animation that holds the dialog in place for its span.
test::AnimWriter Still(float end)
{
    test::AnimWriter writer;
    writer.mEnd = end;
    test::AnimWriter::Object object = test::AnimWriter::Still("panel");
    // Both keys hold position 0, one at the start and one at the end, so nothing moves while the
    // animation still lasts its full span.
    object.mEnvelopes[animation::AnimObject::kPositionX].mKeys = {{0.0f, 0.0f, 3, {}},
                                                                  {0.0f, end, 3, {}}};
    writer.mObjects.push_back(object);
    return writer;
}

TEST_F(OptionsDialogTest, ShowAndHideEffectsKeepTheInputLockedWhileTheyPlay)
{
    // Showing lasts 0.5 s and hiding 0.25 s; the steps below are chosen to fall inside and then
    // past these spans.
    mWorld.mData.Write("dlg/show.anim", Still(0.5f).Build().Bytes());
    mWorld.mData.Write("dlg/hide.anim", Still(0.25f).Build().Bytes());
    Start("<sound v=\"0.5\"/><music v=\"0.5\"/>");
    tinyxml2::XMLDocument game;
    ASSERT_EQ(game.Parse("<Game><DialogEffects><Data><Anim name='fade' "
                         "show_anim_data='dlg/show.anim' hide_anim_data='dlg/hide.anim'/></Data>"
                         "<Dialogs><Options effects='fade'/></Dialogs></DialogEffects></Game>"),
              tinyxml2::XML_SUCCESS);
    ASSERT_EQ(widget::DialogEffectsManager::Instance()->Load(
                  game.FirstChildElement()->FirstChildElement("DialogEffects")),
              PV_OK);

    auto* dialog = new OptionsDialog(Services());
    ASSERT_TRUE(openModalDialog(dialog, mManager.get()));
    mManager->Process(0.0f); // the dialog joins the stack, its effects the tasks
    ASSERT_NE(dialog->GetEffects(), nullptr);
    mManager->Process(0.0f);
    // Halfway through the 0.5 s of the show animation.
    mManager->Process(0.25f);
    EXPECT_TRUE(dialog->IsLocked());
    // Both clicks would change something on an unlocked dialog, so the unchanged values below
    // prove that they were dropped.
    Click(kCheat);
    Click(kMusicUp);
    EXPECT_FALSE(mCheats.mEnabled);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.5f);

    // 0.25 + 0.3 = 0.55 s, which is past the end of the show animation and lifts the lock.
    mManager->Process(0.3f); // shown
    EXPECT_FALSE(dialog->IsLocked());
    Click(kMusicUp);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.75f);

    Click(kClose);
    // Closing locks the dialog at once, before the hide animation has been given any time.
    EXPECT_TRUE(dialog->IsLocked());
    Click(kMusicUp);
    EXPECT_FLOAT_EQ(Sound()->GetMusicVolume(), 0.75f);
    // 0.1 s of 0.25 s: the dialog must stay in the stack until it has finished hiding.
    mManager->Process(0.1f);
    EXPECT_TRUE(mManager->IsInStack(dialog));
    mManager->Process(0.3f);
    mManager->Process(0.0f);
    EXPECT_TRUE(mManager->GetFrames().empty());
}

} // namespace
