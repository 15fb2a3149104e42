/*
 * Reports the desktop's display mode and makes OpenGL devices behind the GraphicsSystem interface.
 * A window handle travels in the presentation parameters as a pointer and is turned back into a
 * handle when a device is made. The test switches live in one set of options for the whole
 * process, which CreateDevice hands on, so a switch goes before the creation it is meant for.
 * Pixel reads and the window query answer false for a device of another kind.
 */
#include "Platform/D3D9/GlGraphicsSystem.h"

#include "Platform/D3D9/GlDevice.h"
#include "Platform/Win32/WindowSdl.h"

namespace platform
{

namespace
{

// Built on first use, so switches can be set before a graphics system exists.
GlDeviceOptions& Options()
{
    static GlDeviceOptions options;
    return options;
}

DisplayFormat FormatOf(Uint32 format)
{
    switch (format)
    {
    case SDL_PIXELFORMAT_ARGB8888:
        return DisplayFormat::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
        return DisplayFormat::R5G6B5;
    // Every other pixel format is reported as X8R8G8B8.
    default:
        return DisplayFormat::X8R8G8B8;
    }
}

class GlGraphicsSystem : public GraphicsSystem
{
public:
    DeviceResult GetDisplayMode(DisplayMode* out) override
    {
        SDL_DisplayMode mode = {};
        // SDL's video subsystem has to be running already; on failure out is left untouched.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        {
            return DeviceResult::Failed;
        }
        out->mWidth = unsigned(mode.w);
        out->mHeight = unsigned(mode.h);
        out->mRefreshRate = unsigned(mode.refresh_rate);
        out->mFormat = FormatOf(mode.format);
        return DeviceResult::Ok;
    }

    // OpenGL knows no software vertex processing: both kinds make the same
    // device. Only the main thread draws, so the multithreaded flag changes
    // nothing either.
    DeviceResult CreateDevice(const PresentParameters& parameters, VertexProcessing,
                              bool multithreaded, std::unique_ptr<GraphicsDevice>* out) override
    {
        SDL_Window* window = GetSdlWindow(FromPresentWindow(parameters.mWindow));
        return GlDevice::Create(window, parameters, Options(), out);
    }
};

} // namespace

std::unique_ptr<GraphicsSystem> CreateGlGraphicsSystem()
{
    return std::make_unique<GlGraphicsSystem>();
}

void* ToPresentWindow(WindowHandle window)
{
    return reinterpret_cast<void*>(uintptr_t(window));
}

WindowHandle FromPresentWindow(void* window)
{
    return WindowHandle(reinterpret_cast<uintptr_t>(window));
}

bool ReadRenderTargetPixels(GraphicsDevice& device, int x, int y, int width, int height,
                            std::vector<uint32_t>* pixels)
{
    // The cast gives null for another kind of device, and pixels then stays as it was.
    auto* gl = dynamic_cast<GlDevice*>(&device);
    return gl != nullptr && gl->ReadPixels(x, y, width, height, pixels);
}

bool DrawsToWindow(GraphicsDevice& device)
{
    auto* gl = dynamic_cast<GlDevice*>(&device);
    return gl != nullptr && gl->DrawsToWindow();
}

void SetIgnoreS3tc(bool ignore)
{
    Options().mIgnoreS3tc = ignore;
}

void SetLockableBackBuffer(bool lockable)
{
    Options().mLockableBackBuffer = lockable;
}

} // namespace platform
