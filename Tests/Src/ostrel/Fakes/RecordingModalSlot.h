#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/ModalSlot.h"

#include <memory>

namespace test
{

// The board's first modal window: holds the window it is given (deleting
// the one before) and, like the board's update, deletes it once it closed
// itself.
class RecordingModalSlot : public ModalSlot
{
public:
    void setModalWindow(std::unique_ptr<HUDWindow> window) override
    {
        mWindow = std::move(window);
        ++mPlaced;
    }
    void update(float dt)
    {
        if (mWindow != nullptr)
        {
            mWindow->update(dt);
            if (!mWindow->mAlive)
            {
                mWindow.reset();
            }
        }
    }

    std::unique_ptr<HUDWindow> mWindow;
    int mPlaced = 0;
};

} // namespace test
