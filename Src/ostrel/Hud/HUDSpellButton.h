#pragma once

#include "Src/ostrel/Hud/HUDButton.h"

#include <memory>

namespace render
{
class Image;
class ParticleEmitter;
} // namespace render

// One spell button of the in-game HUD: the spell's icon scaled to 70 units
// wide around its centre, a cover over the icon shrinking from the top while
// the spell cools down, the whole seconds left, and the flash "blik_6" when
// the spell is ready again.
class HUDSpellButton : public HUDButton
{
public:
    static constexpr float kWidth = 70.0f;
    static constexpr int kTowerDependentSpell = 4;

    HUDSpellButton(const HudContext* context, int spellId);
    ~HUDSpellButton() override;

    void draw(render::Graphics* graphics) override;
    // The cooldown at the game speed, the hover pulse and the flash.
    void update(float dt) override;
    // Ready and hit.
    bool canActivateAt(int x, int y) override;
    // Within 35 units of the centre across and half the scaled icon height
    // up and down, edges included; whether shown or hovered does not matter.
    bool hitTest(int x, int y) override;
    void onMouseMove(int x, int y) override;

    // The spell was cast: cooling for the cooldown of the spell's prototype
    // with the player's upgrades.
    void startCooldown();
    // Ready, with the flash.
    void finishCooldown();
    // Ready, without the flash.
    void resetCooldown();

    bool isCooling() const { return mPressed != 0; }
    float getRemaining() const { return mElapsed; }
    int getSpellId() const { return mSpellId; }
    // The spell's icon and cover; null when the sheet has none.
    render::Image* getIcon() const;
    render::Image* getCover() const;
    // 70 over the icon's width; 0 without a usable icon.
    float getIconScale() const;

    std::unique_ptr<render::ParticleEmitter> mFlash;

private:
    // The prototype's cooldown, with the player's upgrades or as the sheet
    // has it; 0 when there is no such prototype.
    float cooldownOf(bool upgraded) const;
    void drawCover(render::Graphics* graphics, float scale);

    int mSpellId;
};
