#include "Src/ostrel/Game.h"

Game::Game()
{
    mDesignWidth = 1024;
    mDesignHeight = 768;
    mWideWidth = 1366;
    mCompanyFolder = L"Dunmarrow";
    mProductFolder = L"Zenth";
    sGame = this;
}

Game::~Game()
{
    if (sGame == this)
    {
        sGame = nullptr;
    }
}

PvResultEnum Game::LoadSettings()
{
    // The localised caption and the player's screen mode come with the
    // game's strings and profiles.
    mCaption = L"Zenth";
    return PV_OK;
}

PvResultEnum Game::Start()
{
    return PV_OK;
}

PvResultEnum Game::OnUpdate(float)
{
    return PV_OK;
}
