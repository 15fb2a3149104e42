/*
 * Reads a layout into images, buttons and text anchors, then draws and animates them as one
 * window. Loading fills the lists in turn and sorts the images; setText pairs a text with an
 * anchor by key, and the two meet only in drawText. Images and texts share the offset and the
 * scale about the screen centre, while buttons draw themselves and are given the scale alone. The
 * pointer reaches the buttons through onMouseMove for hover and through buttonNameAt or
 * buttonIndexAt for hits.
 */
#include "Src/ostrel/Hud/HUDWindow.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/TextFormat.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/ScreenRectSource.h"

#include <algorithm>

namespace
{

bool contains(const math::Rect<float>& rect, float x, float y)
{
    // Two touching rectangles both hold their common edge, so the caller's list order decides
    // between them.
    return rect.x <= x && x <= rect.x + rect.width && rect.y <= y && y <= rect.y + rect.height;
}

// Canvas position (x, y) scaled by scale about the pivot.
math::Transform2D scaledAbout(float x, float y, float scale, const math::Point3& pivot)
{
    // Taken relative to the pivot, scaled, then moved back: x = 100 about a pivot of 500 at scale
    // 0.5 gives (100 - 500) * 0.5 + 500 = 300.
    math::Transform2D transform;
    transform.Translate(x - pivot.x, y - pivot.y);
    transform.Scale(scale, scale);
    transform.Translate(pivot.x, pivot.y);
    return transform;
}

} // namespace

render::Font* boardFont(const HudContext* context, const std::wstring& name)
{
    if (context == nullptr || context->mBoard == nullptr)
    {
        return nullptr;
    }
    return context->mBoard->font(name);
}

std::wstring buttonClickName(const std::wstring& group)
{
    // Only the first "_" splits: "b1_new_game" gives "new_game".
    const size_t split = group.find(L'_');
    return split == std::wstring::npos ? std::wstring() : group.substr(split + 1);
}

std::wstring buttonSkinPrefix(const std::wstring& group)
{
    return group.substr(0, group.find(L'_'));
}

std::unique_ptr<file::ImageContainer> openUiLayout(const std::wstring& layout)
{
    std::unique_ptr<file::ImageContainer> container;
    // A path refused by isSafeDataPath is not passed to the file manager and ends in the same null
    // and log line as a failed open.
    if (isSafeDataPath(layout))
    {
        container.reset(file::FileManager::Instance()->OpenImageContainer(layout));
    }
    if (container == nullptr)
    {
        PV_LOG(L"The layout %s cannot be opened; its window stays empty\n") % layout;
    }
    return container;
}

HUDWindow::HUDWindow(const HudContext* context) : mContext(context)
{
    mFont = boardFont(context, kFontMain42Condensed);
}

// Delegates first, because readButtons takes the screen from mContext.
HUDWindow::HUDWindow(const HudContext* context, const std::wstring& layout) : HUDWindow(context)
{
    loadLayout(layout);
    mElapsed = 0.0f;
    mState = 0;
    mOffsetX = 0.0f;
    mOffsetY = 0.0f;
    mScale = 1.0f;
    mLayout.reset();
}

HUDWindow::~HUDWindow() = default;

// Nothing is cleared first: a second call adds images and buttons to those already read and
// replaces only the anchors of equal key.
void HUDWindow::loadLayout(const std::wstring& layout)
{
    mLayout = openUiLayout(layout);
    if (mLayout == nullptr)
    {
        return;
    }
    readImages(*mLayout);
    readButtons(*mLayout, true);
    readTextAnchors(*mLayout, false);
    sortImages();
}

void HUDWindow::readImages(file::ImageContainer& layout)
{
    std::vector<std::wstring> names;
    layout.ListLayers(std::wstring(), false, names, false);
    for (const std::wstring& name : names)
    {
        mImages.emplace_back(createFrameEntryFromLayer(&layout, name));
    }
}

void HUDWindow::readButtons(file::ImageContainer& layout, bool nested)
{
    std::vector<std::wstring> names;
    layout.ListLayers(L"button", nested, names, false);
    for (const std::wstring& name : names)
    {
        const base::ImageInfo* info = findPsdLayer(&layout, name);
        auto button = std::make_unique<OstrelButtonFrame>(mContext ? mContext->mScreen : nullptr);
        button->mName = file::GetNameWithoutExtension(name);
        // A listed layer without info still becomes a button, with its name but no picture or
        // rectangle set here.
        if (info != nullptr)
        {
            button->mRect = info->mRect;
            button->mLayerIndex = info->mIndex;
            button->mImage = loadGameImage(name, &layout);
            button->mOwnsImage = true;
        }
        mButtons.push_back(std::move(button));
    }
}

void HUDWindow::readTextAnchors(file::ImageContainer& layout, bool fullNames)
{
    std::vector<std::wstring> names;
    layout.ListLayers(L"text", false, names, false);
    for (const std::wstring& name : names)
    {
        // Texts find their anchor by this exact key: "text/caption" is stored as "caption", or
        // unchanged with fullNames. A repeated key replaces the earlier anchor.
        const std::wstring key = fullNames ? name : file::GetNameWithoutExtension(name);
        mTextAnchors[key] = makePlaceEntry(layout, name);
    }
}

std::unique_ptr<OstrelFrameEntry> HUDWindow::makePlaceEntry(file::ImageContainer& layout,
                                                            const std::wstring& name)
{
    auto entry = std::make_unique<OstrelFrameEntry>();
    if (const base::ImageInfo* info = findPsdLayer(&layout, name))
    {
        entry->mRect = info->mRect;
        entry->mLayerIndex = info->mIndex;
    }
    // Set even when the layer is not found, so the result is never null and carries its name.
    entry->mName = name;
    return entry;
}

void HUDWindow::sortImages()
{
    // Stable, so entries the comparison treats as equal keep their listing order; drawImages
    // paints in this order, and later pictures cover earlier ones.
    std::stable_sort(mImages.begin(), mImages.end(),
                     [](const auto& a, const auto& b)
                     { return compareFrameEntryIndex(a.get(), b.get()); });
}

void HUDWindow::setText(const std::wstring& key, const std::wstring& text, render::Font* font)
{
    for (Text& item : mTexts)
    {
        if (item.mKey == key)
        {
            item.mText = text;
            // Also when font is null: a call without a font drops the one set earlier.
            item.mFont = font;
            return;
        }
    }
    mTexts.push_back(Text{key, text, font});
}

const HUDWindow::Text* HUDWindow::findText(const std::wstring& key) const
{
    for (const Text& item : mTexts)
    {
        if (item.mKey == key)
        {
            // Points into mTexts: a later setText that appends may move the items and invalidate
            // the pointer.
            return &item;
        }
    }
    return nullptr;
}

void HUDWindow::setLayerVisible(const std::wstring& name, bool visible)
{
    for (const auto& entry : mImages)
    {
        if (entry->mName == name)
        {
            entry->mVisible = visible;
        }
    }
}

OstrelButtonFrame* HUDWindow::findButton(const std::wstring& name) const
{
    for (const auto& button : mButtons)
    {
        if (button->mName == name)
        {
            return button.get();
        }
    }
    return nullptr;
}

math::Point3 HUDWindow::getPivot() const
{
    if (mContext == nullptr || mContext->mScreen == nullptr)
    {
        return {0.0f, 0.0f, 0.0f};
    }
    // Read anew at each call, so the scaling follows a changed screen rectangle.
    const math::Rect<float> screen = mContext->mScreen->getScreenRect();
    return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0.0f};
}

void HUDWindow::draw(render::Graphics* graphics)
{
    drawImages(graphics);
    drawButtons(graphics);
    drawTexts(graphics);
}

void HUDWindow::drawImages(render::Graphics* graphics)
{
    for (const auto& entry : mImages)
    {
        if (entry->mVisible)
        {
            drawImage(graphics, *entry);
        }
    }
}

void HUDWindow::drawImage(render::Graphics* graphics, const OstrelFrameEntry& entry)
{
    if (entry.mImage == nullptr)
    {
        return;
    }
    graphics->DrawImage(entry.mImage)
        .Transform(
            scaledAbout(entry.mRect.x + mOffsetX, entry.mRect.y + mOffsetY, mScale, getPivot()));
}

void HUDWindow::drawButtons(render::Graphics* graphics)
{
    for (const auto& button : mButtons)
    {
        if (button->mVisible)
        {
            button->draw(graphics, mScale);
        }
    }
    // Whatever colour the buttons left, the next drawing starts from opaque white.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void HUDWindow::drawTexts(render::Graphics* graphics)
{
    for (const Text& item : mTexts)
    {
        drawText(graphics, item.mKey, item.mText, item.mFont);
    }
}

void HUDWindow::drawText(render::Graphics* graphics, const std::wstring& key,
                         const std::wstring& text, render::Font* font)
{
    // The text's own font comes first, then the title font for the two headline keys, then mFont.
    // If the result is null, the font already set in graphics stays in use.
    if (font == nullptr)
    {
        const bool title = key == L"caption" || key == L"levelResult";
        font = title ? boardFont(mContext, kFontTitle) : mFont;
    }
    if (font != nullptr)
    {
        graphics->mFont = font;
    }
    const auto anchor = mTextAnchors.find(key);
    // A text without an anchor stays in mTexts but is not drawn.
    if (anchor == mTextAnchors.end())
    {
        return;
    }
    const math::Rect<float>& rect = anchor->second->mRect;
    graphics->SetColor(anchor->second->mColor);
    // Boxed to the anchor's width and placed by its centre: a rectangle at x = 100, 200 wide, puts
    // the text around x = 200.
    graphics->DrawTextBox(text, rect.width, 0.0f, render::kLineCentre, true)
        .Align(render::kAlignCentre, render::kAlignCentre)
        .Transform(scaledAbout(rect.x + rect.width * 0.5f + mOffsetX,
                               rect.y + rect.height * 0.5f + mOffsetY, mScale, getPivot()));
}

void HUDWindow::update(float dt)
{
    mElapsed += dt;
    for (const auto& button : mButtons)
    {
        button->update(dt);
    }
}

// An empty default, like the other empty handlers below, so a subclass overrides only the events
// it handles.
void HUDWindow::refresh() {}

void HUDWindow::onIdle() {}

void HUDWindow::onClose() {}

void HUDWindow::onMouseMove(int x, int y)
{
    mPointerX = float(x);
    mPointerY = float(y);
    for (const auto& button : mButtons)
    {
        button->onMouseMove(x, y);
    }
}

void HUDWindow::onMouseUp(int, int) {}

void HUDWindow::onMouseDown(int, int) {}

void HUDWindow::onWheel(int) {}

void HUDWindow::onChar(int) {}

void HUDWindow::onKeyDown(int) {}

int HUDWindow::buttonIndexAt(int x, int y)
{
    for (size_t i = 0; i < mButtons.size(); ++i)
    {
        if (contains(mButtons[i]->mRect, float(x), float(y)))
        {
            return int(i);
        }
    }
    return -1;
}

std::wstring HUDWindow::buttonNameAt(int x, int y)
{
    for (const auto& button : mButtons)
    {
        if (button->mVisible && contains(button->mRect, float(x), float(y)))
        {
            // The lookup itself makes the sound, so it suits clicks; a hover test through it would
            // sound at each hit.
            w7::SoundTags::Instance()->play(L"simple");
            return button->mName;
        }
    }
    return std::wstring();
}
