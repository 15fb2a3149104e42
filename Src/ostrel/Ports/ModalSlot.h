#pragma once

#include <memory>

class HUDWindow;

// The game board's first modal window: it gets the board's presses and
// releases before the map, is updated and drawn above everything, and is
// deleted by the board once its alive flag is clear.
class ModalSlot
{
public:
    virtual ~ModalSlot() = default;

    // Takes the window; a window already there is deleted.
    virtual void setModalWindow(std::unique_ptr<HUDWindow> window) = 0;
};
