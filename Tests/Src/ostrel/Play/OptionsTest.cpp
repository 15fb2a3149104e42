// The options dialog of the main menu: the volume buttons and the window
// switch change what the player hears and sees at once, and the next start
// of the game brings them back.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Screens/CorvaneButton.h"
#include "Src/ostrel/Screens/CorvaneSlider.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"
#include "Src/ostrel/Screens/OptionsDialog.h"

namespace play
{
namespace
{

// Each check acts through a click on a dialog widget and then reads the outcome where it takes
// effect: the sound system, the slider, the window's mode or the profile file on disk.
class OptionsTest : public PlayTest
{
protected:
    // A screen on which the game's window fits.
    OptionsTest()
    {
        // These fields are inherited, so the constructor body assigns them; an initialiser list
        // could not.
        mScreenWidth = 1920;
        mScreenHeight = 1080;
    }

    // The main menu's "options", once the dialog has played its way in.
    void openOptions()
    {
        ASSERT_TRUE(player().pressButton(L"options")) << player().describe();
        ASSERT_TRUE(player().waitFor([&] { return player().optionsDialog() != nullptr; }, 2.0f))
            << "no options dialog";
        // The dialog counts as open as soon as it is among the frames, while its widgets may still
        // be moving. A centre worked out at that moment could be stale when the click lands.
        player().seconds(1.0f);
    }
    void pressControl(const widget::Widget* control, const char* what)
    {
        // The centre is worked out anew for each press, so it stays right after the window switch
        // has changed the layout. It is empty for a null control or one with nothing to hit, hence
        // the assertion before it is used.
        const std::optional<math::Point3> centre = player().widgetCentre(control);
        ASSERT_TRUE(centre) << what << " is not on the screen";
        player().click(*centre);
    }
    bool windowed() { return player().game().GetWindow()->IsWindowed(); }
};

TEST_F(OptionsTest, VolumesAndTheWindowSwitchChangeAndComeBackAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Fay"));
    ASSERT_TRUE(player().pressButton(L"back")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the episode select's back"));
    ASSERT_FALSE(windowed());

    ASSERT_NO_FATAL_FAILURE(openOptions());
    OptionsDialog* options = player().optionsDialog();
    SoundSystem* sound = SoundSystem::Instance();
    // Full volume is the starting point of the sums below: one step of 0.25 leaves 0.75, two leave
    // 0.5. These values are exact in binary, so plain equality works.
    ASSERT_EQ(sound->GetMusicVolume(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(pressControl(options->mMusicDown, "music down"));
    EXPECT_EQ(sound->GetMusicVolume(), 0.75f) << "one step down";
    ASSERT_NO_FATAL_FAILURE(pressControl(options->mSoundDown, "sound down"));
    ASSERT_NO_FATAL_FAILURE(pressControl(options->mSoundDown, "sound down"));
    EXPECT_EQ(sound->GetSoundVolume(), 0.5f) << "two steps down";
    EXPECT_EQ(options->mMusicSlider->GetValue(), 0.75f) << "the slider follows";
    ASSERT_NO_FATAL_FAILURE(pressControl(options->mWindowSwitch, "the window switch"));
    EXPECT_TRUE(windowed()) << "the window switch";
    // The file is read while the dialog is still open, so each change must be stored when it is
    // made and not at closing or quitting.
    EXPECT_NE(player().profiles().find("<music v=\"0.750000\"/>"), std::string::npos)
        << player().profiles();
    EXPECT_NE(player().profiles().find("<sound v=\"0.500000\"/>"), std::string::npos);
    EXPECT_NE(player().profiles().find("<fs v=\"0\"/>"), std::string::npos);

    // The dialog is looked up again because the old pointer would dangle if the window switch had
    // closed it.
    options = player().optionsDialog();
    ASSERT_NE(options, nullptr) << "the switch closed the dialog";
    ASSERT_NO_FATAL_FAILURE(pressControl(options->mClose, "close"));
    ASSERT_TRUE(player().waitFor([&] { return player().optionsDialog() == nullptr; }, 2.0f))
        << "the dialog stays";
    ASSERT_TRUE(player().pressButton(L"cloze")) << player().describe();

    ASSERT_NO_FATAL_FAILURE(restartGame());
    EXPECT_TRUE(windowed());
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    // The sound system is asked for again, since the pointer in sound was taken before the
    // restart.
    EXPECT_EQ(SoundSystem::Instance()->GetMusicVolume(), 0.75f)
        << "the main menu's music plays at the stored volume";
    ASSERT_NO_FATAL_FAILURE(openOptions());
    EXPECT_EQ(player().optionsDialog()->mMusicSlider->GetValue(), 0.75f);
    EXPECT_EQ(player().optionsDialog()->mSoundSlider->GetValue(), 0.5f);
}

} // namespace
} // namespace play
