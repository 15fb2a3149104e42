#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <memory>

#include "Src/ostrel/Ports/TutorialCancelConfirm.h"

class AppPort;
class BoardPort;
class HudPort;
class ModalSlot;
class OstrelMap;
class OstrelTutorial;
class PlayerProgress;
struct HudContext;

// What the running game makes around the controller: the controller's own
// start (tables, progress, upgrades, unlocks, HUD, combat, screens), then the
// tutorial with its skip button and its cancel question. The progress store
// is made before the tutorial it reports to, so it talks to it through a
// relay that forwards once the tutorial is set.
class GameServices
{
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Starts the controller over the board, its modal slot and the
    // application, then makes the tutorial.
    void attach(OstrelMap& map, BoardPort& board, ModalSlot& modal, AppPort& app);

    // The tutorial goes while the controller and its progress store live.
    void detachTutorial();

    PlayerProgress* getProgress() const { return mProgress; }
    OstrelTutorial* getTutorial() const { return mTutorialSteps.get(); }
    HudPort* getHud() const { return mHud; }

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

    // The tutorial's question whether to skip it: the HUD's tutorial-cancel
    // dialog in the board's modal slot, which answers the tutorial itself.
    class CancelQuestion : public TutorialCancelConfirm
    {
    public:
        void ask(std::function<void()> yes, std::function<void()> no) override;

        const HudContext* mContext = nullptr;
    };

private:
    TutorialRelay mTutorial;
    CancelQuestion mQuestion;
    PlayerProgress* mProgress = nullptr;
    HudPort* mHud = nullptr;
    std::unique_ptr<OstrelTutorial> mTutorialSteps;
};
