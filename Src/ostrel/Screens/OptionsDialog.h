#pragma once

#include "Core/Widget/Button.h"
#include "Core/Widget/Slider.h"
#include "Src/ostrel/Screens/CorvaneDialog.h"

#include <initializer_list>
#include <string>

class AppPort;
class BoardPort;
class CheatKeys;
class CorvaneButton;
class CorvaneSlider;
class CorvaneSwitchButton;
class PlayerProgress;

// What the options dialog works on: the application's screen mode, the
// board's fonts, the player's stored volumes and the controller's debug keys.
struct OptionsServices
{
    AppPort* mApp = nullptr;
    BoardPort* mBoard = nullptr;
    PlayerProgress* mProgress = nullptr;
    CheatKeys* mCheats = nullptr;
};

// The options: sound and music volumes (applied at once and stored in the
// profile when a slider commits), windowed or fullscreen display, and the
// debug keys. Named "Options", so the game's dialog effects may show and hide
// it.
class OptionsDialog : public CorvaneDialog,
                      public widget::ButtonListener,
                      public widget::SliderListener
{
public:
    static constexpr float kVolumeStep = 0.25f;

    explicit OptionsDialog(const OptionsServices& services);
    ~OptionsDialog() override;

    // The layout "ostrel/options" with its captions and controls, then the
    // volumes and the screen mode shown.
    PvResultEnum Init() override;
    PvResultEnum OnButtonClick(widget::Button* button) override;
    // The committed volume goes to the sound system and the profile.
    PvResultEnum OnValueChanged(widget::Slider* slider, float value) override;
    // A volume changes when the thumb is let go, not while it moves.
    PvResultEnum OnValueDragged(widget::Slider* slider, float value) override { return PV_OK; }

    CorvaneButton* mMusicDown = nullptr;
    CorvaneButton* mMusicUp = nullptr;
    CorvaneButton* mSoundDown = nullptr;
    CorvaneButton* mSoundUp = nullptr;
    CorvaneButton* mMenu = nullptr;
    CorvaneButton* mClose = nullptr;
    CorvaneButton* mCheat = nullptr;
    CorvaneSlider* mSoundSlider = nullptr;
    CorvaneSlider* mMusicSlider = nullptr;
    CorvaneSwitchButton* mWindowSwitch = nullptr;
    CorvaneSwitchButton* mFullscreenSwitch = nullptr;

private:
    // A push button and its two pictures.
    struct ButtonPlace
    {
        CorvaneButton** mButton;
        const wchar_t* mNormal;
        const wchar_t* mOver;
    };

    PvResultEnum addCaptions();
    // In order, up to the first that fails.
    PvResultEnum addButtons(std::initializer_list<ButtonPlace> buttons);
    PvResultEnum addButton(CorvaneButton** button, const std::wstring& normal,
                           const std::wstring& over);
    PvResultEnum addSlider(CorvaneSlider** slider, const std::wstring& bar,
                           const std::wstring& thumb, const std::wstring& backdrop);
    PvResultEnum addSwitch(CorvaneSwitchButton** button, const std::wstring& normal,
                           const std::wstring& hover, const std::wstring& selected,
                           const std::wstring& decoration);
    PvResultEnum addWindowTexts();
    PvResultEnum addFullscreenText();
    void showVolumes();
    void showScreenMode();
    void toggleScreenMode();
    void openTooLargeMessage();
    // The slider's volume moved by a step and committed, kept within [0, 1].
    PvResultEnum stepVolume(CorvaneSlider* slider, float current, float step);
    resource::ResourceHandle<render::Font> font(const wchar_t* name) const;

    OptionsServices mServices;
};
