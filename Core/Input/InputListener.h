#pragma once

#include "Core/Base/Result.h"

#include <vector>

namespace input
{

// One finger of a touch screen, in logical coordinates.
struct Touch
{
    int mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

// Receives the engine's input events. Positions point to two floats (x, y)
// in logical coordinates; button 1 is the left and 3 the right button. Every
// handler does nothing by default, so a listener overrides what it needs.
class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual PvResultEnum OnMouseDown(const float* pos, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseUp(const float* pos, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseDoubleClick(const float* pos, int button) { return PV_OK; }
    virtual PvResultEnum OnMouseMove(const float* pos) { return PV_OK; }
    virtual PvResultEnum OnMouseDrag(const float* pos) { return PV_OK; }
    virtual PvResultEnum OnMouseWheel(const float* pos, int delta) { return PV_OK; }
    virtual PvResultEnum OnMouseLeave(const float* pos) { return PV_OK; }
    virtual PvResultEnum OnKeyDown(int key) { return PV_OK; }
    virtual PvResultEnum OnKeyUp(int key) { return PV_OK; }
    virtual PvResultEnum OnChar(wchar_t character) { return PV_OK; }
    // Touch screens; the desktop back end reports none.
    virtual PvResultEnum OnTouchesBegan(const std::vector<Touch>& touches) { return PV_OK; }
    virtual PvResultEnum OnTouchesMoved(const std::vector<Touch>& touches) { return PV_OK; }
    virtual PvResultEnum OnTouchesEnded(const std::vector<Touch>& touches) { return PV_OK; }
    virtual PvResultEnum OnTouchesCancelled(const std::vector<Touch>& touches) { return PV_OK; }
};

} // namespace input
