#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <memory>

class AppPort;
class BoardPort;
class CombatPort;
class GameTables;
class HudPort;
class OstrelMap;
class OstrelTutorial;
class PlayerProgress;
class UnlockTable;
class UpgradeList;

// The controller's collaborators as the running game makes them: the
// tables, the upgrades, the progress store, the unlocks, the sound tags, and
// the HUD and combat the board starts with. The progress store is made
// before the tutorial it reports to, so it talks to it through a relay that
// forwards once the tutorial is set.
class GameServices
{
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Makes everything and attaches it to the controller, has the
    // controller load its drawing resources, then makes the tutorial.
    void attach(OstrelMap& map, BoardPort& board, AppPort& app);

    PlayerProgress* getProgress() const { return mProgress.get(); }
    OstrelTutorial* getTutorial() const { return mTutorialSteps.get(); }
    HudPort* getHud() const { return mHud.get(); }

    // Forwards to the tutorial once set; does nothing before.
    class TutorialRelay : public TutorialSink
    {
    public:
        void onEvent(const std::wstring& name) override;
        void loadStepStates() override;
        void rearmSteps() override;
        void hideStep() override;
        void hide() override;
        void show() override;
        void onMouseMove(int x, int y) override;
        void onMouseUp(int x, int y) override;
        void update(float dt) override;
        void setSkipRequested(bool requested) override;
        void setVisible(bool visible) override;
        void cancel() override;

        TutorialSink* mTarget = nullptr;
    };
    TutorialRelay& getTutorialRelay() { return mTutorial; }

private:
    TutorialRelay mTutorial;
    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<PlayerProgress> mProgress;
    std::unique_ptr<UnlockTable> mUnlocks;
    std::unique_ptr<HudPort> mHud;
    std::unique_ptr<CombatPort> mCombat;
    std::unique_ptr<OstrelTutorial> mTutorialSteps;
};
