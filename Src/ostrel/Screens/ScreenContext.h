#pragma once

class GameContext;
class HudPort;
class LevelWallet;
class PlayerProgress;
class SetupTable;
class TutorialSink;
class UnlockTable;
class UpgradeList;
class WorldEffects;
struct HudContext;

// What the progress screens (level and episode select, title card, result,
// shop) reach outside themselves. The game sets every member; each outlives
// the screens.
struct ScreenContext
{
    const HudContext* mHud = nullptr;  // board, screen rectangle, controller
    HudPort* mHudPort = nullptr;       // messages, the top window's refresh, the shop block
    GameContext* mGame = nullptr;      // the episode, level and mode being played
    PlayerProgress* mProgress = nullptr;
    const SetupTable* mSetup = nullptr;
    const UpgradeList* mUpgrades = nullptr;
    UnlockTable* mUnlocks = nullptr;
    LevelWallet* mWallet = nullptr;
    TutorialSink* mTutorial = nullptr;
    WorldEffects* mEffects = nullptr;  // the list the end of a level lets play out
};
