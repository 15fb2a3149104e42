#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Screens/CorvaneSlider.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"
#include "Src/ostrel/Screens/OptionsDialog.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

using ScreenFlowTest = test::ScreenTest;

// From start-up to the options: the splash skipped by two presses (the
// controller then closes it and opens the main menu itself), then the
// options opened as the menu's button does and used.
TEST_F(ScreenFlowTest, FromTheSplashThroughTheOptions)
{
    const test::Picture picture{16, 8, std::vector<uint32_t>(128, 0xFFFFFFFFu)};
    mWorld.mData.Write("logo/studio.tga", test::TgaFile(picture, true));
    mWorld.mData.Write("logo/engine.tga", test::TgaFile(picture, true));
    mWorld.mData.Write("logo/logo.ini", "logos;studio.tga,engine.tga");
    Start("<sound v=\"0.25\"/><music v=\"0.5\"/>");
    mWorld.mApp.mWindowed = true;

    test::RecordingHudPort hud;
    OstrelSplashScreens splash(nullptr, &hud);
    splash.update(0.25f);
    for (const wchar_t* answer : {L"", L"done"})
    {
        ASSERT_EQ(splash.buttonNameAt(512, 384), answer);
    }
    EXPECT_TRUE(splash.mAlive);
    EXPECT_TRUE(hud.mCalls.empty());

    OptionsDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    Move(272.0f, 210.0f); // the sound thumb at 0.25
    Press(272.0f, 210.0f);
    Drag(322.0f, 210.0f);
    Release(322.0f, 210.0f);
    Click(535.0f, 270.0f); // music up, twice
    Click(535.0f, 270.0f);
    Click(550.0f, 370.0f); // the fullscreen switch
    Tick(0.5f);

    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetMusicVolume(), 1.0f);
    EXPECT_EQ(mWorld.mApp.mSwitches, 1);
    EXPECT_TRUE(options->mFullscreenSwitch->isSelected());
    EXPECT_FALSE(options->mWindowSwitch->isSelected());
    EXPECT_FLOAT_EQ(
        options->mFullscreenSwitch->GetStateLayer(CorvaneSwitchButton::kSelected)->mOpacity, 1.0f);
    EXPECT_FLOAT_EQ(options->mWindowSwitch->GetStateLayer(CorvaneSwitchButton::kNormal)->mOpacity,
                    1.0f);
    EXPECT_TRUE(Saved("<sound v=\"0.5")) << mWorld.mUser.ReadProfiles();
    EXPECT_TRUE(Saved("<music v=\"1.0")) << mWorld.mUser.ReadProfiles();
}

} // namespace
