#pragma once

// What a test needs to start the game's application without a display: a
// renderer over the fake graphics device that never sleeps, and a desktop
// screen with a task bar at its foot for the simulated displays.

#include "Core/Render/DX9/RenderDX9.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Displays.h"

#include <memory>

namespace test
{

inline std::unique_ptr<render::Render> MakeFakeDeviceRender()
{
    auto render = std::make_unique<render::RenderDX9>(
        [] { return std::make_unique<platform::FakeGraphicsSystem>(); });
    render->SetSleepFunction([](unsigned) {});
    return render;
}

inline platform::DisplayInfo DesktopScreen(int width, int height)
{
    platform::DisplayInfo display;
    display.mWidth = width;
    display.mHeight = height;
    display.mWorkWidth = width;
    display.mWorkHeight = height - 40;
    display.mPrimary = true;
    return display;
}

} // namespace test
