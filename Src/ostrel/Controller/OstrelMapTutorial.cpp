/*
 * Passes small changes on to the HUD and the level's wallet, and puts the map view back to scale 1
 * with no offset. The HUD and the wallet are tested for null before each use, so a call without
 * them does nothing.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/HudPort.h"

// The tutorial's pause shows on the speed buttons as the player's own does.
void OstrelMap::refreshSpeedButtons()
{
    if (mServices.mHud != nullptr)
    {
        updateSpeedButtons();
    }
}

void OstrelMap::addWalletGems(int gems)
{
    if (mWallet != nullptr)
    {
        mWallet->addGems(gems);
    }
}

void OstrelMap::addWalletMoney(int gold)
{
    if (mWallet != nullptr)
    {
        mWallet->addMoney(gold);
    }
}

void OstrelMap::resetMapView()
{
    mMapScale = 1.0f;
    mMapOffset = {};
}

void OstrelMap::setShopBlock(int value)
{
    if (mServices.mHud != nullptr)
    {
        mServices.mHud->setShopBlock(value);
    }
}

void OstrelMap::setUiBlock(int value)
{
    if (mServices.mHud != nullptr)
    {
        mServices.mHud->setUiBlock(value);
    }
}

void OstrelMap::resetSpellCooldowns()
{
    if (mServices.mHud != nullptr)
    {
        mServices.mHud->resetSpellCooldowns();
    }
}
