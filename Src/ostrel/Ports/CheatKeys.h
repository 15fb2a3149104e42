#pragma once

// The controller's switch of the board's debug keys.
class CheatKeys
{
public:
    virtual ~CheatKeys() = default;

    // Once on, the debug keys work while a level is played; nothing turns
    // them off again while the controller lives.
    virtual void enableCheatKeys() = 0;
};
