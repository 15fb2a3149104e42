/*
 * Lets the player type a profile name and carries out the choice of ok or cancel. The controller's
 * screen state selects the mode twice: in the constructor for the starting text, and at the
 * release for the profile action. Each edit changes mName, copies it to the flow and then has
 * nameChanged() decide again whether ok is shown. The actions are free functions that work on
 * copies, because closing the window can delete the object that called them.
 */
#include "Src/ostrel/Screens/HUDModalInput.h"

#include "Core/Base/Formatter.h"
#include "Core/Base/Log.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/MenuFlow.h"
#include "Src/ostrel/Ports/ScreenStack.h"
#include "Src/ostrel/Progress/PlayerProgress.h"

#include <algorithm>

namespace
{

constexpr int kBackspace = 8;
constexpr int kSpace = 32;
constexpr float kNameInset = 10.0f;

// The screen states a name entry returns to.
constexpr int kMainMenuState = 7;
constexpr int kProfilesState = 13;

// Without a controller the answer is -1, which matches neither entry mode: the name starts empty
// and confirming neither creates nor renames a profile.
int screenState(const HudContext* context)
{
    return context != nullptr && context->mController != nullptr
               ? context->mController->getScreenState()
               : -1;
}

void setScreenState(const HudContext* context, int state)
{
    if (context != nullptr && context->mController != nullptr)
    {
        context->mController->setScreenState(state);
    }
}

void setTypedName(const HudContext* context, const std::wstring& name)
{
    if (context != nullptr && context->mFlow != nullptr)
    {
        context->mFlow->setTypedProfileName(name);
    }
}

std::wstring returnScreen(const HudContext* context)
{
    return context != nullptr && context->mFlow != nullptr ? context->mFlow->getReturnScreen()
                                                           : std::wstring();
}

ScreenStack* stackOf(const HudContext* context)
{
    return context != nullptr ? context->mStack : nullptr;
}

// "ok": the profile is made or renamed, the entry closes and the flow goes
// on to the screen it came for. The entry is gone by the time this runs, so
// it takes only copies.
void confirmName(const HudContext* context, int state, const std::wstring& name)
{
    PlayerProgress* progress = context != nullptr ? context->mProgress : nullptr;
    // The profile changes before any window is closed or opened, so the screens shown afterwards
    // read the new list.
    if (progress != nullptr && state == HUDModalInput::kNewProfile)
    {
        progress->createProfile(name);
    }
    else if (progress != nullptr && state == HUDModalInput::kRenameProfile)
    {
        progress->renameProfile(name);
    }
    ScreenStack* stack = stackOf(context);
    if (stack != nullptr)
    {
        stack->closeTopWindow();
    }
    setTypedName(context, std::wstring());
    const std::wstring back = returnScreen(context);
    // The entry was closed above, so the close in this branch takes the window beneath it before
    // the next screen is shown. Without a stack both named branches fail and the profiles state is
    // set instead.
    if (back == L"mmenu" && stack != nullptr)
    {
        stack->closeTopWindow();
        stack->showEpisodeSelect();
    }
    else if (back == L"shop" && stack != nullptr)
    {
        stack->closeTopWindow();
        stack->showShop(0);
        if (context->mFlow != nullptr)
        {
            context->mFlow->setShopReturnScreen(L"mmenu");
        }
    }
    else
    {
        setScreenState(context, kProfilesState);
    }
    // Last, so that it reaches whichever window is on top after the closing and opening above.
    if (stack != nullptr)
    {
        stack->refreshTopWindow();
    }
}

// "cancel" while renaming: back to the screen below.
void cancelRename(const HudContext* context)
{
    setTypedName(context, std::wstring());
    const std::wstring back = returnScreen(context);
    if (back == L"mmenu" || back == L"shop")
    {
        setScreenState(context, kMainMenuState);
        return;
    }
    if (ScreenStack* stack = stackOf(context))
    {
        stack->closeTopWindow();
    }
    setScreenState(context, kProfilesState);
}

} // namespace

HUDModalInput::HUDModalInput(const HudContext* context) : HUDButtonWindow(context)
{
    mDrawPass = 1;
    loadModalLayout();
    PlayerProgress* progress = context != nullptr ? context->mProgress : nullptr;
    const int state = screenState(context);
    // The number is the count of existing profiles: 0 for the first, 3 when there are three. The
    // result can be taken already: if the default is "P" and "P0" is deleted from "P0" and "P1",
    // the count 1 gives "P1" again. nameChanged() at the end then hides ok until the player edits
    // the name.
    if (state == kNewProfile)
    {
        const int count = progress != nullptr ? int(progress->getProfileNames().size()) : 0;
        base::Formatter<wchar_t> number = base::Format(L"%d");
        number % count;
        number.Finish();
        mName = LocalStrings::Instance()->get(L"default_player") + number.mText;
    }
    else if (state == kRenameProfile && progress != nullptr)
    {
        // An unchanged name that is in the profile list counts as taken, so ok appears after an
        // edit.
        mName = progress->getCurrentProfileName();
    }
    for (const auto& entry : mImages)
    {
        if (entry->mName == L"input")
        {
            mInput = entry.get();
        }
    }
    // Logged only when a layout was loaded. The entry still works without the field, as draw()
    // skips just the name.
    if (mLayout != nullptr && mInput == nullptr)
    {
        PV_LOG(L"The name entry's layout has no field \"input\"; the name is not drawn\n");
    }
    setTypedName(context, mName);
    setText(L"caption", LocalStrings::Instance()->get(L"profile_edit_caption"));
    nameChanged();
}

bool HUDModalInput::isAcceptable() const
{
    if (mName.empty())
    {
        return false;
    }
    // With no list to compare against, any name that is not empty will do.
    if (mContext == nullptr || mContext->mProgress == nullptr)
    {
        return true;
    }
    const std::vector<std::wstring>& names = mContext->mProgress->getProfileNames();
    // The comparison is exact, so names that differ only in case count as different.
    return std::find(names.begin(), names.end(), mName) == names.end();
}

void HUDModalInput::nameChanged()
{
    if (HUDButtonOver* ok = ownButton(1))
    {
        ok->mShown = isAcceptable();
    }
}

void HUDModalInput::onChar(int character)
{
    // The range is checked before the cast to 16 bits, which would otherwise wrap: 65601 (0x10041)
    // would become 0x41 and be entered as "A". The length is tested before appending, so the
    // sixteenth character still fits and the seventeenth is ignored.
    if (mName.size() < kMaxNameLength && character != kSpace && character > 0 &&
        character <= 0xFFFF)
    {
        render::Font* font = boardFont(mContext, kFontMain32Bold);
        if (font != nullptr && font->HasGlyph(uint16_t(character)))
        {
            mName += wchar_t(character);
            setTypedName(mContext, mName);
        }
    }
    nameChanged();
}

void HUDModalInput::onKeyDown(int key)
{
    if (key != kBackspace)
    {
        return;
    }
    // pop_back() on an empty string is undefined, so backspace on an empty name changes nothing.
    if (!mName.empty())
    {
        mName.pop_back();
        setTypedName(mContext, mName);
    }
    nameChanged();
}

void HUDModalInput::onMouseMove(int x, int y)
{
    moveOwnButtons(x, y);
}

void HUDModalInput::draw(render::Graphics* graphics)
{
    HUDButtonWindow::draw(graphics);
    if (mInput == nullptr)
    {
        return;
    }
    if (render::Font* font = boardFont(mContext, kFontMain32Bold))
    {
        graphics->mFont = font;
    }
    const math::Rect<float>& field = mInput->mRect;
    math::Transform2D transform;
    // The text starts 10 in from the field's left edge and is centred on half its height: a field
    // at (100, 200) that is 40 high puts it at (110, 220).
    transform.Translate(field.x + kNameInset, field.y + field.height * 0.5f);
    graphics->DrawText(mName).Align(render::kAlignStart, render::kAlignCentre).Transform(transform);
}

std::wstring HUDModalInput::buttonNameAt(int x, int y)
{
    // Kept in a local, so it can still be returned once the window is gone.
    const std::wstring name = HUDButtonWindow::buttonNameAt(x, y);
    // Both actions may delete this window: everything they need is copied
    // first and no member is touched after them.
    const HudContext* context = mContext;
    // Read before the action, since confirmName() may set another state, and passed on so that the
    // profile action follows the mode in which the button was released. While a new profile is
    // being named, "cancel" does nothing here beyond having its name returned.
    const int state = screenState(context);
    if (name == L"ok")
    {
        const std::wstring typed = mName;
        confirmName(context, state, typed);
    }
    else if (name == L"cancel" && state != kNewProfile)
    {
        cancelRename(context);
    }
    return name;
}
