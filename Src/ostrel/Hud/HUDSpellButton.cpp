/*
 * Draws a spell's icon and runs its cooldown on two inherited fields: mPressed marks it as cooling
 * and mElapsed holds the seconds left. Starting a cooldown sets both, update counts down, and the
 * end clears them and plays a flash that update later frees. Pictures and cooldown lengths are
 * looked up through the context at each use, so without a spell catalogue the button has no
 * picture, no hit area and no cooldown. Hit test, icon and cover share one scale that fits the
 * icon to a fixed width.
 */
#include "Src/ostrel/Hud/HUDSpellButton.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/SpellCatalog.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <string>

HUDSpellButton::HUDSpellButton(const HudContext* context, int spellId)
    : HUDButton(context), mSpellId(spellId)
{
    mElapsed = 0.0f;
    mHoverScale = 1.0f;
    mHovered = 0;
}

HUDSpellButton::~HUDSpellButton() = default;

render::Image* HUDSpellButton::getIcon() const
{
    return mContext && mContext->mSpells ? mContext->mSpells->getSpellImage(mSpellId, 0)
                                         : nullptr;
}

render::Image* HUDSpellButton::getCover() const
{
    return mContext && mContext->mSpells ? mContext->mSpells->getSpellImage(mSpellId, 1)
                                         : nullptr;
}

float HUDSpellButton::getIconScale() const
{
    const render::Image* icon = getIcon();
    // An icon twice as wide as kWidth gets 0.5. Zero means there is no usable icon, and it also
    // avoids a division by zero.
    return icon != nullptr && icon->GetWidth() > 0.0f ? kWidth / icon->GetWidth() : 0.0f;
}

bool HUDSpellButton::hitTest(int x, int y)
{
    const render::Image* icon = getIcon();
    const float scale = getIconScale();
    // This also guards the icon used below, since a positive scale implies that it exists.
    if (scale <= 0.0f)
    {
        return false;
    }
    return std::fabs(float(x) - mX) <= kWidth * 0.5f &&
           std::fabs(float(y) - mY) <= scale * icon->GetHeight() * 0.5f;
}

bool HUDSpellButton::canActivateAt(int x, int y)
{
    // A cooling button still passes hitTest, so a caller can tell a spell that is not ready from a
    // miss.
    return !isCooling() && hitTest(x, y);
}

void HUDSpellButton::onMouseMove(int x, int y)
{
    mHovered = hitTest(x, y) ? 1 : 0;
}

void HUDSpellButton::update(float dt)
{
    if (isCooling())
    {
        const float speed =
            mContext && mContext->mController ? mContext->mController->getGameSpeed() : 1.0f;
        // At game speed 2 a dt of 0.1 takes off 0.2 seconds, and at speed 0 the cooldown stands
        // still.
        mElapsed -= dt * speed;
        if (mElapsed <= 0.0f)
        {
            finishCooldown();
        }
    }
    // The hover pulse and the flash run on plain dt, so they keep moving while the game is paused.
    animateHover(dt);
    if (mFlash != nullptr)
    {
        mFlash->Update(dt);
        // Checked after Update, which may have just ended the effect; an emitter that no longer
        // plays is freed.
        if (mFlash->GetState() != render::kParticlePlaying)
        {
            mFlash.reset();
        }
    }
}

float HUDSpellButton::cooldownOf(bool upgraded) const
{
    if (mContext == nullptr || mContext->mController == nullptr || mContext->mSpells == nullptr)
    {
        return 0.0f;
    }
    HudController& controller = *mContext->mController;
    const DataSheets* sheets = controller.getSheets();
    if (sheets == nullptr)
    {
        return 0.0f;
    }
    const int protoId = mContext->mSpells->getSpellProtoId(mSpellId);
    // Without an upgrade list the plain prototype answers, even when the upgraded value was asked
    // for.
    if (!upgraded || controller.getUpgrades() == nullptr)
    {
        const ObjectProto* proto = sheets->findProto(protoId);
        return proto != nullptr ? proto->mCooldown : 0.0f;
    }
    // This prototype is built for the call and freed on return; only its cooldown is passed on.
    const std::unique_ptr<ObjectProto> proto = makeUpgradedProto(
        *sheets, *controller.getUpgrades(), controller.getUpgradeState(), protoId);
    return proto != nullptr ? proto->mCooldown : 0.0f;
}

void HUDSpellButton::startCooldown()
{
    mPressed = 1;
    // When no cooldown is found this is 0, and the next update ends it at once, flash included.
    mElapsed = cooldownOf(true);
}

void HUDSpellButton::finishCooldown()
{
    mElapsed = 0.0f;
    mPressed = 0;
    // A flash left from an earlier cooldown is used again. Creation may yield nothing, and then
    // the cooldown ends without an effect.
    if (mFlash == nullptr)
    {
        mFlash = render::ParticleSystem::Instance()->CreateEmitter("blik_6");
    }
    if (mFlash != nullptr)
    {
        mFlash->SetPosition({mX, mY, 0.0f}, 1);
        mFlash->SetState(render::kParticlePlaying);
    }
}

// Unlike finishCooldown, this plays no flash and removes one that is still running.
void HUDSpellButton::resetCooldown()
{
    mPressed = 0;
    mElapsed = 0.0f;
    mFlash.reset();
}

void HUDSpellButton::draw(render::Graphics* graphics)
{
    const float scale = getIconScale();
    // A positive scale proves that the context and the icon exist; the code below and drawCover
    // use them without checking.
    if (scale > 0.0f)
    {
        render::Image* picture = getIcon();
        if (mSpellId == kTowerDependentSpell && mContext->mController != nullptr &&
            mContext->mController->getTowerCount() == 0)
        {
            // With no towers the spell shows its cover, still at the icon's scale; without a cover
            // no picture is drawn.
            picture = getCover();
        }
        if (picture != nullptr)
        {
            math::Transform2D transform;
            transform.Scale(mHoverScale, mHoverScale);
            transform.Scale(scale, scale);
            transform.Translate(mX, mY);
            graphics->DrawImage(picture)
                .Anchor(render::kAnchorCentre, render::kAnchorCentre)
                .Transform(transform);
        }
        if (mElapsed > 0.0f)
        {
            drawCover(graphics, scale);
        }
    }
    if (mFlash != nullptr)
    {
        graphics->DrawParticles(mFlash.get());
    }
}

void HUDSpellButton::drawCover(render::Graphics* graphics, float scale)
{
    const render::Image* icon = getIcon();
    const render::Image* cover = getCover();
    const float left = mX - scale * icon->GetWidth() * 0.5f;
    const float top = mY - scale * icon->GetHeight() * 0.5f;
    // The seconds stand at the cover's centre, or the icon's without one.
    const render::Image* box = cover != nullptr ? cover : icon;
    const float cooldown = cooldownOf(false);
    if (cover != nullptr && cooldown > 0.0f)
    {
        // The time left is measured against the cooldown before upgrades, and the clamp keeps the
        // share at 1 when more than that remains.
        const float shown = std::clamp(mElapsed / cooldown, 0.0f, 1.0f);
        const float width = cover->GetWidth();
        const float height = cover->GetHeight() * shown;
        // Source and target are cut alike, so the cover is cropped, not squeezed. With 5 of 20
        // seconds left, a cover 64 high shows its top 16 rows: the icon clears from the bottom up.
        graphics->DrawImagePartInRect(cover, {0.0f, 0.0f, width, height},
                                      {left, top, scale * width, scale * height});
    }
    render::Font* font = boardFont(mContext, kFontMain32Bold);
    if (font != nullptr)
    {
        graphics->mFont = font;
    }
    // Adding 1 before truncating shows 2.3 as 3 and 0.4 as 1, so the count does not reach 0 while
    // the spell cools.
    const std::wstring seconds = std::to_wstring(int(mElapsed + 1.0f));
    graphics->DrawText(seconds)
        .Align(render::kAlignCentre, render::kAlignCentre)
        .Translate({left + scale * box->GetWidth() * 0.5f, top + scale * box->GetHeight() * 0.5f,
                    0.0f});
}
