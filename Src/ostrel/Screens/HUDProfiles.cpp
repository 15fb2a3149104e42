/*
 * Fills five slots from the profile list and turns a press on a slot's text into a change of the
 * current profile. The progress object holds the list and the current name; this screen keeps no
 * copy, so refresh() has to run after each change to either. A press goes through the base's
 * buttons and then selectAt(), while a release on "delete" merely opens a confirmation.
 */
#include "Src/ostrel/Screens/HUDProfiles.h"

#include "Core/Base/Formatter.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/ConfirmDialogs.h"

#include <cwctype>

namespace
{

const std::wstring kSlotAnchor = L"profile";

std::wstring numbered(const wchar_t* format, int number)
{
    base::Formatter<wchar_t> text = base::Format(format);
    text % number;
    text.Finish();
    return text.mText;
}

// The edges do not count: a rectangle at x = 10 with width 20 takes the whole numbers 11 to 29.
bool strictlyInside(const math::Rect<float>& rect, float x, float y)
{
    return rect.x < x && x < rect.x + rect.width && rect.y < y && y < rect.y + rect.height;
}

} // namespace

// Accepts the prefix followed by one to three digits: "profile3" gives 2, while "profile",
// "profile0" and "profile_a" give -1. The length limit keeps the number at 999 or below, so the
// sum cannot overflow.
int profileSlotOfAnchor(const std::wstring& key)
{
    if (key.compare(0, kSlotAnchor.size(), kSlotAnchor) != 0 || key.size() == kSlotAnchor.size() ||
        key.size() > kSlotAnchor.size() + 3)
    {
        return -1;
    }
    int number = 0;
    for (size_t i = kSlotAnchor.size(); i < key.size(); ++i)
    {
        if (!std::iswdigit(key[i]))
        {
            return -1;
        }
        number = number * 10 + (key[i] - L'0');
    }
    return number >= 1 ? number - 1 : -1;
}

HUDProfiles::HUDProfiles(const HudContext* context) : HUDButtonWindow(context)
{
    loadMenuLayout(L"ostrel/data/profiles", false);
    LocalStrings* strings = LocalStrings::Instance();
    setText(L"caption", strings->get(L"profiles_caption"));
    refresh();
    setFont(boardFont(context, kFontMain32Bold));
    setText(L"select", strings->get(L"profiles_select"));
}

void HUDProfiles::refresh()
{
    static const std::vector<std::wstring> kNone;
    PlayerProgress* progress = mContext != nullptr ? mContext->mProgress : nullptr;
    const std::vector<std::wstring>& names =
        progress != nullptr ? progress->getProfileNames() : kNone;
    const std::wstring current = progress != nullptr ? progress->getCurrentProfileName() : L"";
    const std::wstring empty = LocalStrings::Instance()->get(L"empty_profile");
    for (int i = 1; i <= kSlots; ++i)
    {
        // Slots count from 1 and names from 0: slot 3 shows names[2], and with two profiles slots
        // 3 to 5 show the empty text. Names past the fifth get no slot.
        const std::wstring& name = size_t(i) <= names.size() ? names[size_t(i) - 1] : empty;
        setText(numbered(L"profile%d", i), name);
        if (HUDButtonOver* slot = findOwnButton(numbered(L"p%d", i)))
        {
            slot->mLabel = name;
            slot->mFont = boardFont(mContext, kFontMain42Condensed);
            // The current slot is found by its text, not by an index, so the label has to be set
            // first.
            slot->mShown = slot->mLabel == current;
        }
    }
    // With no profile there is nothing to confirm, so the button is hidden.
    if (HUDButtonOver* confirm = findOwnButton(L"confirm"))
    {
        confirm->mShown = !names.empty();
    }
}

void HUDProfiles::onMouseMove(int x, int y)
{
    moveOwnButtons(x, y);
}

void HUDProfiles::onMouseDown(int x, int y)
{
    HUDButtonWindow::onMouseDown(x, y);
    selectAt(x, y);
}

// Every slot anchor holding the point selects its profile; overlapping ones
// select in key order.
void HUDProfiles::selectAt(int x, int y)
{
    PlayerProgress* progress = mContext != nullptr ? mContext->mProgress : nullptr;
    if (progress == nullptr)
    {
        return;
    }
    for (const auto& [key, anchor] : mTextAnchors)
    {
        const int index = profileSlotOfAnchor(key);
        const std::vector<std::wstring>& names = progress->getProfileNames();
        if (index < 0 || size_t(index) >= names.size() ||
            !strictlyInside(anchor->mRect, float(x), float(y)))
        {
            continue;
        }
        // Copied so that the call does not depend on an element of the list that selectProfile()
        // works with. The list itself is fetched anew for each anchor.
        const std::wstring name = names[size_t(index)];
        progress->selectProfile(name);
        refresh();
    }
}

std::wstring HUDProfiles::buttonNameAt(int x, int y)
{
    const std::wstring name = HUDButtonWindow::buttonNameAt(x, y);
    // The name is returned whether or not the dialog opens; without a current profile there is
    // nothing to delete.
    if (name == L"delete" && mContext != nullptr && mContext->mProgress != nullptr &&
        !mContext->mProgress->getCurrentProfileName().empty())
    {
        showProfileDeletionDialog(mContext);
    }
    return name;
}
