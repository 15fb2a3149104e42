/*
 * Shows a list of unlocked items one by one, using the pictures of a single layout. The
 * constructor makes every icon hidden, keeps the ids that have one and shows the first; each
 * accepted press then moves mCurrent on until the items run out. The base window's images own the
 * icons, and mIcons only points at them so that they can be switched.
 */
#include "Src/ostrel/Screens/HUDUnlockMessage.h"

#include "Core/Base/Formatter.h"
#include "Core/File/ImageContainer.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HudContext.h"

namespace
{

std::wstring withId(const wchar_t* prefix, int id)
{
    base::Formatter<wchar_t> text = base::Format(L"%d");
    text % id;
    text.Finish();
    return prefix + text.mText;
}

std::wstring iconName(int id)
{
    return withId(L"icons/id", id);
}

} // namespace

HUDUnlockMessage::HUDUnlockMessage(const HudContext* context, const std::vector<int>& ids)
    : HUDWindow(context)
{
    loadLayout(L"ostrel/data/message");
    // Has to come before the ids are filtered, because hasIcon searches the icons gathered here.
    readIcons();
    sortImages();
    for (const int id : ids)
    {
        if (hasIcon(id))
        {
            mItems.push_back(id);
        }
    }
    setFont(boardFont(context, kFontMain32Bold));
    LocalStrings* strings = LocalStrings::Instance();
    setText(L"caption", strings->get(L"unlock_caption"));
    setText(L"button", strings->get(L"unlock_button"));
    mCurrent = 0;
    if (!mItems.empty())
    {
        showItem(mItems.front());
    }
    // The layout serves only the building; showItem switches icons and texts that already exist.
    mLayout.reset();
}

void HUDUnlockMessage::readIcons()
{
    if (mLayout == nullptr)
    {
        return;
    }
    std::vector<std::wstring> names;
    mLayout->ListLayers(L"icons", false, names, false);
    for (const std::wstring& name : names)
    {
        std::unique_ptr<OstrelFrameEntry> icon(createFrameEntryFromLayer(mLayout.get(), name));
        icon->mVisible = false;
        // The plain pointer is taken before the next line moves ownership into mImages.
        mIcons.push_back(icon.get());
        mImages.push_back(std::move(icon));
    }
}

bool HUDUnlockMessage::hasIcon(int id) const
{
    const std::wstring name = iconName(id);
    for (const OstrelFrameEntry* icon : mIcons)
    {
        if (icon->mName == name)
        {
            return true;
        }
    }
    return false;
}

void HUDUnlockMessage::showItem(int id)
{
    const std::wstring name = iconName(id);
    for (OstrelFrameEntry* icon : mIcons)
    {
        // At most the icons with this exact name stay visible. The message text changes only on a
        // match, so an id without an icon would hide them all and keep the old text.
        icon->mVisible = icon->mName == name;
        if (icon->mVisible)
        {
            setText(L"message", LocalStrings::Instance()->get(withId(L"unlock_", id)));
        }
    }
}

void HUDUnlockMessage::draw(render::Graphics* graphics)
{
    drawImages(graphics);
    drawButtons(graphics);
    render::Font* large = boardFont(mContext, kFontTitle);
    for (const Text& item : mTexts)
    {
        drawText(graphics, item.mKey, item.mText, item.mKey == L"button" ? large : item.mFont);
    }
}

int HUDUnlockMessage::buttonIndexAt(int, int)
{
    return -1;
}

std::wstring HUDUnlockMessage::buttonNameAt(int x, int y)
{
    if (HUDWindow::buttonNameAt(x, y) != L"ok")
    {
        return std::wstring();
    }
    // Counts on before the test: with two items the first "ok" gives 1 and shows the second, the
    // next gives 2 and is answered. With no items the first "ok" is answered at once.
    ++mCurrent;
    if (size_t(mCurrent) >= mItems.size())
    {
        return L"ok";
    }
    showItem(mItems[size_t(mCurrent)]);
    return std::wstring();
}
