/*
 * Builds the options dialog and ties its controls to the sound system, the stored progress and the
 * screen mode. Init makes the controls step by step and stops at the first failure; the button,
 * slider and switch helpers hand each control to the dialog before its result is reported, so a
 * half-built dialog still owns what it made. Later, clicks and slider changes are told apart by
 * comparing the sender with the member pointers. The volume buttons go through their slider, and
 * OnValueChanged is where a changed volume is applied and stored.
 */
#include "Src/ostrel/Screens/OptionsDialog.h"

#include "Core/Layer/TextLayer.h"
#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/AppPort.h"
#include "Src/ostrel/Ports/CheatKeys.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/CorvaneButton.h"
#include "Src/ostrel/Screens/CorvaneSlider.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"
#include "Src/ostrel/Screens/TMessageBox.h"

#include <algorithm>

namespace
{

const wchar_t* const kTitleFont = kFontTitle;
const wchar_t* const kTextFont = kFontMain32Bold;
// Every plain button uses this one layer, the close, cheat and volume buttons included, so a
// layout without it fails them all.
const wchar_t* const kButtonDecoration = L"buttons/menu/menu_sh";

} // namespace

// Only names the dialog. The controls come from Init, which can report a failure.
OptionsDialog::OptionsDialog(const OptionsServices& services) : mServices(services)
{
    SetName("Options");
}

OptionsDialog::~OptionsDialog()
{
    // The members such as mMenu and mSoundSlider are plain pointers that own nothing; the controls
    // behind them were handed over with AddWidget and are let go here.
    RemoveAll(true, true);
}

resource::ResourceHandle<render::Font> OptionsDialog::font(const wchar_t* name) const
{
    return boardFontHandle(mServices.mBoard, name);
}

// The order matters. The layout has to be open before any part is built from it, and the switches
// must exist before addWindowTexts and addFullscreenText hang their texts on them. On a failure
// the remaining members are not filled in.
PvResultEnum OptionsDialog::Init()
{
    if (PvResultEnum result = openLayout(L"ostrel/options", L"title"); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = addCaptions(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            addButtons({{&mMenu, L"buttons/menu/menu_in", L"buttons/menu/menu_ac"},
                        {&mClose, L"buttons/close/ok_in", L"buttons/close/ok_ac"},
                        {&mCheat, L"buttons/cheat/cheat_in", L"buttons/cheat/cheat_ac"}});
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = checkPart(addCaption(L"buttons/close/close_caption",
                                                   L"options_OptionsOk", font(kTitleFont), nullptr),
                                        L"buttons/close/close_caption");
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            addSlider(&mSoundSlider, L"main_options/sound/sound_bar",
                      L"main_options/sound/sound_begunok", L"main_options/sound/sound_back");
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            addSlider(&mMusicSlider, L"main_options/music/music_bar",
                      L"main_options/music/music_begunok", L"main_options/music/music_back");
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            addButtons({{&mMusicDown, L"buttons/music_dec/b_in", L"buttons/music_dec/b_ac"},
                        {&mMusicUp, L"buttons/music_inc/b_in", L"buttons/music_inc/b_ac"},
                        {&mSoundDown, L"buttons/sound_dec/b_in", L"buttons/sound_dec/b_ac"},
                        {&mSoundUp, L"buttons/sound_inc/b_in", L"buttons/sound_inc/b_ac"}});
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            addSwitch(&mWindowSwitch, L"main_options/window/window_nonselected",
                      L"main_options/window/window_ac", L"main_options/window/window_in",
                      L"main_options/window/window_sh");
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = addWindowTexts(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = addSwitch(
            &mFullscreenSwitch, L"main_options/fullscreen/fullscreen_nonselected",
            L"main_options/fullscreen/fullscreen_ac", L"main_options/fullscreen/main_menu_in",
            L"main_options/fullscreen/main_menu_sh");
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = addFullscreenText(); result != PV_OK)
    {
        return result;
    }
    // Left until all parts exist, because showVolumes uses both sliders without testing them for
    // null.
    showVolumes();
    showScreenMode();
    return PV_OK;
}

PvResultEnum OptionsDialog::addCaptions()
{
    const struct
    {
        const wchar_t* mLayer;
        const wchar_t* mKey;
        const wchar_t* mFont;
    } captions[] = {
        {L"main_options/options_title", L"options_OptionsTitle", kTitleFont},
        {L"main_options/sounds_and_music", L"options_OptionsSounds", kTextFont},
        {L"main_options/game_type", L"options_OptionsGameType", kTextFont},
        {L"main_options/window_type", L"options_OptionsWindowType", kTextFont},
    };
    // The layer path serves twice: it places the caption and names the part to checkPart. The
    // first failure ends the loop, so later captions are not added.
    for (const auto& caption : captions)
    {
        if (PvResultEnum result =
                checkPart(addCaption(caption.mLayer, caption.mKey, font(caption.mFont), nullptr),
                          caption.mLayer);
            result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

// Adds the buttons in the order given and stops at the first that fails; those already added stay
// with the dialog.
PvResultEnum OptionsDialog::addButtons(std::initializer_list<ButtonPlace> buttons)
{
    for (const ButtonPlace& place : buttons)
    {
        if (PvResultEnum result = addButton(place.mButton, place.mNormal, place.mOver);
            result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum OptionsDialog::addButton(CorvaneButton** button, const std::wstring& normal,
                                      const std::wstring& over)
{
    // The control joins at once, so the dialog deletes it whatever the build
    // gives.
    *button = new CorvaneButton;
    const PvResultEnum result = (*button)->init(GetLayout(), normal, over, kButtonDecoration);
    (*button)->SetButtonListener(this);
    AddWidget(*button);
    // The result covers all three layers at once, so the text lists each one that may be the
    // cause.
    return checkPart(result, normal + L", " + over + L" or " + kButtonDecoration);
}

PvResultEnum OptionsDialog::addSlider(CorvaneSlider** slider, const std::wstring& bar,
                                      const std::wstring& thumb, const std::wstring& backdrop)
{
    *slider = new CorvaneSlider;
    PvResultEnum result =
        checkPart((*slider)->init(GetLayout(), bar, thumb), bar + L" or " + thumb);
    // The backdrop is tried only when the bar and thumb were built, so the first error is the one
    // returned. In either case the slider still gets its listener and joins the dialog below.
    if (result == PV_OK)
    {
        result = checkPart((*slider)->AddImageLayerBelow(backdrop, kInputTrap, nullptr, nullptr),
                           backdrop);
    }
    (*slider)->SetSliderListener(this);
    AddWidget(*slider);
    return result;
}

// The layer endings differ from those of plain buttons: "_in" is the resting picture of a button
// but the selected picture of a switch, while "_ac" is the hovered one for both.
PvResultEnum OptionsDialog::addSwitch(CorvaneSwitchButton** button, const std::wstring& normal,
                                      const std::wstring& hover, const std::wstring& selected,
                                      const std::wstring& decoration)
{
    *button = new CorvaneSwitchButton;
    const PvResultEnum result = (*button)->init(GetLayout(), normal, hover, selected, decoration);
    (*button)->SetButtonListener(this);
    AddWidget(*button);
    return checkPart(result, normal + L", " + hover + L", " + selected + L" or " + decoration);
}

// Puts two texts on the window switch: the caption, and a smaller addition beneath it. The switch
// must have been made already.
PvResultEnum OptionsDialog::addWindowTexts()
{
    const resource::ResourceHandle<render::Font> textFont = font(kTextFont);
    auto* caption =
        new layer::TextLayer(textFont, LocalStrings::Instance()->get(L"options_caption"));
    auto* addition =
        new layer::TextLayer(textFont, LocalStrings::Instance()->get(L"options_window_add"));
    for (layer::TextLayer* text : {caption, addition})
    {
        text->mHorizontalAlignment = 2;
        text->mVerticalAlignment = 0;
        text->mFormat.mLineAlignment = 2;
        mWindowSwitch->AttachLayer(text, kInputNone, nullptr);
    }
    // A missing font counts as height 0 rather than being followed.
    const float lineHeight = textFont ? textFont->GetLineHeight() : 0.0f;
    caption->mFormat.mLetterSpacing = 0.0f;
    // Raises the caption by half the line height less 2: a height of 32 gives y = -15, above the
    // addition at 0.
    caption->SetPosition(0.0f, -(lineHeight - 2.0f) / 2.0f, 0.0f);
    addition->SetScale(0.6f, 0.6f, 1.0f);
    addition->mFormat.mLetterSpacing = 2.0f;
    addition->SetPosition(0.0f, 0.0f, 0.0f);
    // Snapping comes after the positions and the scale, since a later change could take the texts
    // off whole pixels again.
    caption->SnapToPixel();
    addition->SnapToPixel();
    return PV_OK;
}

PvResultEnum OptionsDialog::addFullscreenText()
{
    layer::TextLayer* text = nullptr;
    if (PvResultEnum result =
            addTextLayer(*mFullscreenSwitch, font(kTextFont),
                         LocalStrings::Instance()->get(L"options_fs"), kInputNone, nullptr, &text);
        result != PV_OK)
    {
        return result;
    }
    // The pointer is filled in by addTextLayer, so it is used only once that has reported success.
    text->mFormat.mLetterSpacing = 2.0f;
    text->SnapToPixel();
    return PV_OK;
}

// Stored volumes go to the sound system first and the sliders are then set from what it reports.
// Without stored progress they simply show the volumes in force.
void OptionsDialog::showVolumes()
{
    SoundSystem* sound = SoundSystem::Instance();
    if (mServices.mProgress != nullptr)
    {
        sound->SetMusicVolume(mServices.mProgress->getMusicVolume());
        sound->SetSoundVolume(mServices.mProgress->getSoundVolume());
    }
    mSoundSlider->SetValue(sound->GetSoundVolume(), true);
    mMusicSlider->SetValue(sound->GetMusicVolume(), true);
}

void OptionsDialog::showScreenMode()
{
    // Without an application port the mode counts as full screen. The two switches are set from
    // one value, so exactly one of them is selected.
    const bool windowed = mServices.mApp != nullptr && mServices.mApp->isWindowed();
    if (mFullscreenSwitch != nullptr)
    {
        mFullscreenSwitch->setSelected(!windowed);
    }
    if (mWindowSwitch != nullptr)
    {
        mWindowSwitch->setSelected(windowed);
    }
}

void OptionsDialog::toggleScreenMode()
{
    if (mServices.mApp != nullptr)
    {
        mServices.mApp->switchScreenMode();
    }
    // The switches are set from the mode the application now reports, not from the button pressed,
    // so a change that did not happen is not shown as done.
    showScreenMode();
}

void OptionsDialog::openTooLargeMessage()
{
    // The message box takes the board by reference, so without a board none can be opened.
    if (mServices.mBoard != nullptr)
    {
        openModalDialog(new TMessageBox(*mServices.mBoard), GetManager());
    }
}

// Starts from the volume given by the caller, not from the slider's own value, and keeps the sum
// within 0 to 1: with a step of 0.1, a volume of 0.95 goes to 1. The volume itself is not written
// here. A missing slider counts as success.
PvResultEnum OptionsDialog::stepVolume(CorvaneSlider* slider, float current, float step)
{
    if (slider == nullptr)
    {
        return PV_OK;
    }
    return slider->CommitValue(std::clamp(current + step, 0.0f, 1.0f), true);
}

PvResultEnum OptionsDialog::OnButtonClick(widget::Button* button)
{
    // Played before the button is looked at, so each click sounds, even one that leads to no
    // action.
    w7::SoundTags::Instance()->play(L"simple");
    if (button == nullptr)
    {
        return PV_OK;
    }
    SoundSystem* sound = SoundSystem::Instance();
    // Both buttons do no more than hide the dialog. Volumes need no saving at this point, as
    // OnValueChanged has handed them to the progress already.
    if (button == mMenu || button == mClose)
    {
        return Hide(true);
    }
    if (button == mFullscreenSwitch)
    {
        toggleScreenMode();
    }
    else if (button == mWindowSwitch)
    {
        // Only the way to a window asks whether it fits the work area; when it does not, a message
        // opens and the mode stays. Without an application port the test is skipped, and
        // toggleScreenMode merely sets the switches again.
        if (mServices.mApp != nullptr && mServices.mApp->windowExceedsWorkArea())
        {
            openTooLargeMessage();
        }
        else
        {
            toggleScreenMode();
        }
    }
    else if (button == mCheat)
    {
        if (mServices.mCheats != nullptr)
        {
            mServices.mCheats->enableCheatKeys();
        }
    }
    else if (button == mMusicDown || button == mMusicUp)
    {
        // Up and down share a branch, and the button only decides the sign of the step.
        stepVolume(mMusicSlider, sound->GetMusicVolume(),
                   button == mMusicUp ? kVolumeStep : -kVolumeStep);
    }
    else if (button == mSoundDown || button == mSoundUp)
    {
        stepVolume(mSoundSlider, sound->GetSoundVolume(),
                   button == mSoundUp ? kVolumeStep : -kVolumeStep);
    }
    return PV_OK;
}

// Applies a new value at once and then stores it, so the change is heard even when there is no
// progress to keep it. A slider that is neither of the two is ignored and still answers PV_OK.
PvResultEnum OptionsDialog::OnValueChanged(widget::Slider* slider, float value)
{
    if (slider == nullptr)
    {
        return PV_OK;
    }
    SoundSystem* sound = SoundSystem::Instance();
    if (slider == mMusicSlider)
    {
        sound->SetMusicVolume(value);
        if (mServices.mProgress != nullptr)
        {
            mServices.mProgress->setMusicVolume(value);
        }
    }
    else if (slider == mSoundSlider)
    {
        sound->SetSoundVolume(value);
        if (mServices.mProgress != nullptr)
        {
            mServices.mProgress->setSoundVolume(value);
        }
    }
    return PV_OK;
}
