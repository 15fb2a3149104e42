/*
 * Keeps short-lived labels: add creates one with the icon of its kind, update moves and ages it,
 * and draw paints it with a fade near its end. The pointer from add survives growth of the list,
 * but not the update in which the popup ends.
 */
#include "Src/ostrel/Controller/FloatingPopups.h"

#include "Core/Render/Graphics.h"
#include "Src/ostrel/Controller/UiPictures.h"

namespace
{

constexpr float kRiseSpeed = 15.0f;
constexpr float kFadeTime = 0.25f;
constexpr float kTextScale = 0.75f;
constexpr float kTextOffset = 14.0f;

} // namespace

void FloatingPopup::update(float dt)
{
    if (!mAlive)
    {
        return;
    }
    mAge += dt;
    mX += mVelocityX * kRiseSpeed * dt;
    mY += mVelocityY * kRiseSpeed * dt;
    // With the default lifetime of 0.75 and velocity of -1, a popup travels 11.25 units before it
    // ends.
    mAlive = mLifetime > mAge;
}

void FloatingPopup::draw(render::Graphics* graphics) const
{
    if (mAge > mLifetime - kFadeTime)
    {
        // The factor 4 is one over kFadeTime and must change with it. At age 0.65 of 0.75 the
        // alpha is 0.4.
        graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, (mLifetime - mAge) * 4.0f);
    }
    if (mIcon != nullptr)
    {
        graphics->DrawImage(mIcon)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate({mX, mY, 0.0f});
    }
    if (!mText.empty())
    {
        graphics->DrawText(mText)
            .Translate({mX + kTextOffset, mY, 0.0f})
            .Scale(kTextScale)
            .Align(render::kAlignStart, render::kAlignCentre);
    }
    // The colour stays set in the graphics context, so it is put back to opaque white for whatever
    // is drawn next.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

FloatingPopups::FloatingPopups()
{
    mIcons[kImmune] = findUiPicture(L"ui/immune");
    mIcons[kMoney] = findUiPicture(L"ui/money");
}

FloatingPopups::~FloatingPopups() = default;

FloatingPopup* FloatingPopups::add(float x, float y, int kind)
{
    auto popup = std::make_unique<FloatingPopup>();
    popup->mX = x;
    popup->mY = y;
    popup->mKind = kind;
    // A kind outside the array gets no icon.
    popup->mIcon = kind >= 0 && kind < int(mIcons.size()) ? mIcons[size_t(kind)] : nullptr;
    mPopups.push_back(std::move(popup));
    return mPopups.back().get();
}

void FloatingPopups::update(float dt)
{
    for (const auto& popup : mPopups)
    {
        popup->update(dt);
    }
    std::erase_if(mPopups, [](const auto& popup) { return !popup->mAlive; });
}

void FloatingPopups::draw(render::Graphics* graphics, render::Font* font) const
{
    if (font != nullptr)
    {
        graphics->mFont = font;
    }
    for (const auto& popup : mPopups)
    {
        popup->draw(graphics);
    }
}
