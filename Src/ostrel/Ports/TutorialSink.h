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
    // Takes the shown step off the board.
    virtual void hideStep() = 0;
};
