#pragma once

// A frameless window on the real X display for tests and benchmarks that
// draw with the OpenGL device and read pixels back.

#include "Core/App/Window.h"
#include "Platform/Win32/Window.h"

#include <cstdlib>
#include <string>

namespace test
{

// False without an X display. Otherwise windows become real system windows,
// claiming their single-instance socket in dataHome (the user's data folder
// of the test).
inline bool UseRealDisplay(const std::string& dataHome)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        return false;
    }
    platform::SetSimulatedWindows(false);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    return true;
}

class DisplayWindow : public app::Window
{
public:
    DisplayWindow() : app::Window(nullptr, false, false, true) {}

    // A shown window of width x height client pixels at the top left.
    bool Open(const wchar_t* name, int width, int height)
    {
        platform::RegisterWindowClass(
            platform::WindowClass{name, &platform::DefaultWindowProcedure, 0});
        mHwnd =
            platform::CreateWindow(name, name, platform::WindowStyle::Popup, 0, 0, width, height);
        if (mHwnd == 0)
        {
            return false;
        }
        platform::ShowWindow(mHwnd, platform::ShowCommand::Show);
        mSize = mClientSize = app::IntPoint{width, height};
        return true;
    }
};

} // namespace test
