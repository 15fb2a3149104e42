#pragma once

#include <string>

// The tutorial as the rest of the game talks to it.
class TutorialSink
{
public:
    virtual ~TutorialSink() = default;

    // An event of the game ("tower_built", "shop_upgrade_bought", ...).
    virtual void onEvent(const std::wstring& name) = 0;
    // Reads the enabled flag and every step's state from the current profile.
    virtual void loadStepStates() = 0;
    // Makes the steps that a level start may show again ready to show.
    virtual void rearmSteps() = 0;

    // The current step's window goes out of sight, and comes back.
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void onMouseMove(int x, int y) = 0;
    virtual void onMouseUp(int x, int y) = 0;
    virtual void update(float dt) = 0;
    // The skip confirmation: the request the skip button raised, the
    // visible flag it cleared, and turning the tutorial off for good.
    virtual void setSkipRequested(bool requested) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void cancel() = 0;
    // Takes down what the current step shows.
    virtual void hideStep() = 0;
};
