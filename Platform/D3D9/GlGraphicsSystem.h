#pragma once

// The graphics system of this machine: OpenGL 3.3 core in the SDL window of
// a Platform/Win32 window, with HLSL compiled at run time
// (GlShaderCompiler.h). Devices are made for windows created with OpenGL
// (Platform/Win32 makes them so); PresentParameters::mWindow carries the
// window handle.

#include "Platform/D3D9/GraphicsDevice.h"
#include "Platform/Win32/Messages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{

std::unique_ptr<GraphicsSystem> CreateGlGraphicsSystem();

// How a window handle travels in PresentParameters::mWindow.
void* ToPresentWindow(WindowHandle window);
WindowHandle FromPresentWindow(void* window);

// For tests. Reads a rectangle of the device's current render target, rows
// from the top, as 0xAARRGGBB; false when the device is not an OpenGL device
// or the rectangle leaves the target.
bool ReadRenderTargetPixels(GraphicsDevice& device, int x, int y, int width, int height,
                            std::vector<uint32_t>* pixels);
// For tests: whether the device's back buffer is the window's own framebuffer
// (drawn into directly) rather than memory of its own copied onto the window.
bool DrawsToWindow(GraphicsDevice& device);
// Devices made afterwards behave as on a driver without S3TC: DXT textures
// are decoded in software and the DXT formats reported absent.
void SetIgnoreS3tc(bool ignore);
// Devices made afterwards keep every back buffer in memory of its own, as
// kPresentLockableBackBuffer asks.
void SetLockableBackBuffer(bool lockable);

} // namespace platform
