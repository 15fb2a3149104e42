#pragma once

#include "Core/Render/DX9/FramePacer.h"
#include "Core/Render/Render.h"
#include "Platform/D3D9/GraphicsDevice.h"
#include "Platform/Win32/Messages.h"

#include <functional>
#include <memory>

namespace render
{

// The renderer's back end on a Direct3D 9 style device (Platform/D3D9). It
// makes the device for the application window, checks what the renderer
// needs of it, sets the fixed defaults, plays the command stream onto it, and
// takes the device through loss and reset, releasing and restoring the
// default-pool objects of the Render's registries.
//
// Use: construct, InitRender once the window exists, IsReady (CheckDevice)
// at the start of every frame, PrepareSwitchScreenMode and SwitchScreenMode
// around a change between windowed and full screen.
class RenderDX9 : public Render
{
public:
    using GraphicsSystemFactory = std::function<std::unique_ptr<platform::GraphicsSystem>()>;
    using SleepFunction = std::function<void(unsigned milliseconds)>;

    // On the machine's graphics system (OpenGL).
    RenderDX9();
    // On the systems the factory makes (tests hand in a fake).
    explicit RenderDX9(GraphicsSystemFactory factory);
    ~RenderDX9() override;

    PvResultEnum InitRender(app::Window* window, const RenderInitParam& param) override;
    // Releases the default-pool objects before the mode changes.
    PvResultEnum PrepareSwitchScreenMode() override;
    // Takes the new mode and back buffer, then resets the device.
    PvResultEnum SwitchScreenMode(const RenderInitParam& param) override;

    PvResultEnum CreateTexture(std::unique_ptr<Texture>* out) override;
    PvResultEnum CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                              std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateTexturedShader(std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateTintShader(std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateVertexBuffer(const VertexFormat* format, int count, bool dynamic,
                                    std::unique_ptr<VertexBufferImpl>* out) override;
    PvResultEnum CreateIndexBuffer(int indexSize, int count, bool dynamic,
                                   std::unique_ptr<IndexBufferImpl>* out) override;
    bool CheckDevice() override;

    PvResultEnum DoClear(unsigned flags, const Color& color, float z, uint32_t stencil) override;
    PvResultEnum DoBeginScene() override;
    PvResultEnum DoEndScene() override;
    PvResultEnum DoPresent() override;
    PvResultEnum DoSetRenderTarget(Texture* texture) override;
    PvResultEnum DoSetShader(ShaderImpl* impl) override;
    PvResultEnum DoSetVertexFormat(int formatId) override;
    PvResultEnum DoSetVertexBuffer(VertexBufferImpl* buffer) override;
    PvResultEnum DoSetIndexBuffer(IndexBufferImpl* buffer) override;
    PvResultEnum DoSetBlendMode(int mode) override;
    PvResultEnum DoEnableScissor(bool on) override;
    PvResultEnum DoSetScissorRect(const int rect[4]) override;
    PvResultEnum DoSetDepthState(bool test, bool write) override;
    PvResultEnum DoDraw(int primitive, int firstVertex, int primitiveCount) override;
    PvResultEnum DoDrawIndexed(int primitive, int indexSize, int firstIndex, int primitiveCount,
                               int lowestVertex, int vertexCount) override;

    // Drops the recorded frame and frees every default-pool object.
    void LostDevice();
    // Resets the device and restores what LostDevice freed; 1 when the reset
    // or a restore fails (the device stays lost and is reset again).
    PvResultEnum ResetDevice();
    // Back buffer, viewport, a black first frame, the defaults, a clean
    // state cache.
    PvResultEnum InitDeviceState();

    // What CheckDevice waits with while the device is away (100 ms a tick).
    void SetSleepFunction(SleepFunction sleep) { mSleep = std::move(sleep); }
    // Paces the frames after each present to the display's refresh rate;
    // null presents as fast as the frames come. The machine's device is
    // paced from construction, a device from a factory is not.
    void SetFramePacer(std::unique_ptr<FramePacer> pacer) { mPacer = std::move(pacer); }
    FramePacer* GetFramePacer() const { return mPacer.get(); }

    platform::GraphicsDevice* GetDevice() const { return mDevice.get(); }
    const platform::PresentParameters& GetPresentParameters() const { return mPresentParameters; }
    // LostDevice was done and no reset has succeeded since.
    bool IsDeviceLost() const { return mLostDevice; }

private:
    PvResultEnum BuildPresentParameters();
    void RecordCapabilities(const platform::DeviceCapabilities& caps);
    PvResultEnum PrepareBackBuffer();
    PvResultEnum SetDeviceDefaults();
    // Resets the device when the lost flag is set; true when it is usable.
    bool ResetIfLost();

    app::Window* mWindow = nullptr;
    platform::WindowHandle mHwnd = 0;
    unsigned mBackBufferWidth = 0;
    unsigned mBackBufferHeight = 0;
    bool mWindowed = true;
    bool mMultithreaded = true;
    GraphicsSystemFactory mFactory;
    std::unique_ptr<platform::GraphicsSystem> mD3D;
    std::unique_ptr<platform::GraphicsDevice> mDevice;
    std::unique_ptr<platform::GpuSurface> mBackBufferSurface;
    platform::PresentParameters mPresentParameters;
    platform::Viewport mViewport;
    bool mLostDevice = false;
    SleepFunction mSleep;
    std::unique_ptr<FramePacer> mPacer;
};

} // namespace render
