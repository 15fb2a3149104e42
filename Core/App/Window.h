#pragma once

#include "Core/App/Win32/WindowWin32.h"

namespace app
{

// The window as the rest of the engine names it.
class Window : public WindowWin32
{
public:
    using WindowWin32::WindowWin32;

    // The window's size as it was created or last switched.
    virtual int GetClientWidth() const { return mSize.x; }
    virtual int GetClientHeight() const { return mSize.y; }
};

} // namespace app
