#pragma once

// What the tutorial's commands change in the game: the speed with the speed
// buttons, the gem-drop chance override, the highlighted build spot, the
// wallet, the map view, and the HUD's blocks and spell cooldowns.
class TutorialCommands
{
public:
    virtual ~TutorialCommands() = default;

    // The game speed; the HUD's speed buttons show it again.
    virtual void setGameSpeed(float speed) = 0;
    virtual void refreshSpeedButtons() = 0;
    virtual void setDropChanceOverride(float chance) = 0;
    // -1: none.
    virtual void setTutorialSpot(int spot) = 0;
    virtual void addWalletGems(int gems) = 0;
    virtual void addWalletMoney(int gold) = 0;
    // Scale 1, offset (0, 0).
    virtual void resetMapView() = 0;
    virtual void setShopBlock(int value) = 0;
    virtual void setUiBlock(int value) = 0;
    virtual void resetSpellCooldowns() = 0;
};
