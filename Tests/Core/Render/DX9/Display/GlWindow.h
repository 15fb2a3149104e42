#pragma once

#include "Core/App/Window.h"
#include "Platform/Win32/Window.h"

namespace test
{

// A frameless window of a given client size for drawing tests on the display.
class GlWindow : public app::Window
{
public:
    GlWindow() : app::Window(nullptr, false, false, true) {}

    bool Open(int width, int height)
    {
        const wchar_t* const name = L"RenderDX9DisplayTest";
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
