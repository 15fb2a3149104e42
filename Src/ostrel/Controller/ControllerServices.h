#pragma once

class AppPort;
class BoardPort;
class CombatPort;
class GameTables;
class HudPort;
class ModalSlot;
class PlayerProgress;
class TutorialSink;
class UnlockTable;
class UpgradeList;

// The game controller's collaborators, handed over in one piece; each
// outlives the controller.
struct ControllerServices
{
    GameTables* mTables = nullptr;
    PlayerProgress* mProgress = nullptr;
    const UpgradeList* mUpgrades = nullptr;
    UnlockTable* mUnlocks = nullptr;
    HudPort* mHud = nullptr;
    BoardPort* mBoard = nullptr;
    CombatPort* mCombat = nullptr;
    TutorialSink* mTutorial = nullptr;
    AppPort* mApp = nullptr;
    // The board's first modal window, for the HUD the game's own start makes.
    ModalSlot* mModal = nullptr;
};
