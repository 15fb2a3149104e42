/*
 * Drives a Direct3D 9 device for the base Render class: it creates the device, carries it through
 * loss and reset, makes textures, shaders and buffers, and turns the Do functions into device
 * calls. InitRender has to succeed first, since the Do functions use mDevice without a check.
 * CheckDevice then tells whether a frame can be drawn and moves the device between its states:
 * LostDevice frees what a reset forbids and sets mLostDevice, and ResetDevice resets, restores the
 * objects and clears the flag. First start and reset share BuildPresentParameters,
 * PrepareBackBuffer and SetDeviceDefaults, so both arrive at the same device state.
 */
#include "Core/Render/DX9/RenderDX9.h"

#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/DX9/BuffersDX9.h"
#include "Core/Render/DX9/ShaderImplDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Platform/Win32/Counter.h"

namespace render
{

namespace
{

using platform::DeviceRenderState;
using platform::DeviceResult;

constexpr unsigned kLostDeviceSleepMilliseconds = 100;
// Direct3D 9 shader model versions as major * 256 + minor.
constexpr unsigned kShaderModel10 = 0x100;
constexpr unsigned kShaderModel20 = 0x200;
// What the caches need: 32-bit indices beyond the 16-bit range.
constexpr unsigned kRequiredMaxVertexIndex = 0xFFFF;

PvResultEnum Check(DeviceResult result)
{
    return result == DeviceResult::Ok ? PV_OK : PV_FAIL;
}

platform::PrimitiveType ToPrimitive(int primitive)
{
    // Values outside the range fall back to a triangle list. The cast below relies on the platform
    // enum using the same numbers as the kPrimitive constants, so the two must stay in step.
    if (primitive < kPrimitivePointList || primitive > kPrimitiveTriangleFan)
    {
        return platform::PrimitiveType::TriangleList;
    }
    return platform::PrimitiveType(primitive);
}

// Hands the new object to the caller only on success. On failure *out keeps what it had, and the
// object is destroyed with the by-value parameter.
template <class T, class Created>
PvResultEnum Finish(PvResultEnum result, std::unique_ptr<Created> created, std::unique_ptr<T>* out)
{
    if (result != PV_OK)
    {
        return result;
    }
    *out = std::move(created);
    return PV_OK;
}

// The performance counter in microseconds, without overflowing on the way.
uint64_t CounterMicroseconds()
{
    const uint64_t counter = platform::QueryCounter();
    const uint64_t frequency = platform::CounterFrequency();
    // Whole seconds and the rest are scaled apart. With a frequency of 10,000,000 and a counter of
    // 25,000,000 this is 2 x 1,000,000 plus 5,000,000 x 1,000,000 / 10,000,000, so 2,500,000.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

} // namespace

// The machine's device presents at once, so its frames are paced to the
// display: an idle screen then costs little time.
RenderDX9::RenderDX9() : RenderDX9(&platform::CreateGlGraphicsSystem)
{
    // The constructor that takes a factory sets no pacer, so mPacer can be null;
    // BuildPresentParameters and DoPresent test for that.
    SetFramePacer(std::make_unique<FramePacer>(&CounterMicroseconds, &platform::SleepMilliseconds));
}

RenderDX9::RenderDX9(GraphicsSystemFactory factory)
    : mFactory(std::move(factory)), mSleep(&platform::SleepMilliseconds)
{
    // Direct3D 9 resets the scissor rectangle when the target changes.
    mResetStateOnBeginFrame = false;
    mTargetChangeResetsState = false;
    mTargetChangeResetsScissor = true;
}

RenderDX9::~RenderDX9()
{
    // The order runs from what was made on the device to the device and then the system that
    // created it. It cannot be left to the base destructor, because the members of this class are
    // already gone by then.
    DestroyDeviceObjects();
    mBackBufferSurface.reset();
    mDevice.reset();
    mD3D.reset();
}

PvResultEnum RenderDX9::InitRender(app::Window* window, const RenderInitParam& param)
{
    if (window == nullptr)
    {
        PV_LOG(L"RenderDX9::InitRender needs a window\n");
        return PV_FAIL;
    }
    mWindow = window;
    mHwnd = window->GetHandle();
    mWindowed = param.mWindowed;
    mBackBufferWidth = param.mWidth;
    mBackBufferHeight = param.mHeight;
    mMultithreaded = true;
    // An empty factory and a factory that returns null end in the same failure below.
    mD3D = mFactory ? mFactory() : nullptr;
    if (mD3D == nullptr)
    {
        return PV_FAIL;
    }
    if (PvResultEnum result = BuildPresentParameters(); result != PV_OK)
    {
        return result;
    }
    // Hardware vertex processing is tried first and software is the fallback, so the start fails
    // here only when both are refused.
    if (mD3D->CreateDevice(mPresentParameters, platform::VertexProcessing::Hardware, mMultithreaded,
                           &mDevice) != DeviceResult::Ok &&
        mD3D->CreateDevice(mPresentParameters, platform::VertexProcessing::Software, mMultithreaded,
                           &mDevice) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    platform::DeviceCapabilities caps;
    if (mDevice->GetCapabilities(&caps) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    PV_LOG(L"Max texture Width: %d\n") % int(caps.mMaxTextureWidth);
    PV_LOG(L"Max texture Height: %d\n") % int(caps.mMaxTextureHeight);
    // Fills mCaps, which the check below and the filter choice in SetDeviceDefaults read.
    RecordCapabilities(caps);
    if (mCaps.mMaxVertexIndex < kRequiredMaxVertexIndex || !mCaps.mScissorTest)
    {
        PV_LOG(L"The device lacks 32-bit vertex indices or the scissor test\n");
        return PV_FAIL;
    }
    if (PvResultEnum result = PrepareBackBuffer(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = SetDeviceDefaults(); result != PV_OK)
    {
        return result;
    }
    // The base class starts last, so whatever it creates through this class finds a device that is
    // already set up.
    return Render::InitRender(window, param);
}

// Back buffer of the window's size with a D24S8 depth-stencil buffer,
// presented at once (no vertical synchronisation).
PvResultEnum RenderDX9::BuildPresentParameters()
{
    platform::DisplayMode mode;
    if (mD3D->GetDisplayMode(&mode) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    if (mPacer != nullptr)
    {
        // The parameters are built again before each reset, so the pacer follows a display whose
        // rate has changed.
        mPacer->SetRefreshRate(mode.mRefreshRate);
    }
    platform::PresentParameters parameters;
    parameters.mBackBufferWidth = mBackBufferWidth;
    parameters.mBackBufferHeight = mBackBufferHeight;
    parameters.mBackBufferCount = 1;
    parameters.mWindow = platform::ToPresentWindow(mHwnd);
    parameters.mWindowed = mWindowed;
    parameters.mAutoDepthStencil = true;
    parameters.mFlags = 0;
    parameters.mPresentInterval = platform::PresentInterval::Immediate;
    if (mWindowed)
    {
        // A window shares the desktop, so its back buffer takes the current display format. Full
        // screen names its own format.
        parameters.mBackBufferFormat = mode.mFormat;
        parameters.mSwapEffect = platform::SwapEffect::Discard;
    }
    else
    {
        parameters.mBackBufferFormat = platform::DisplayFormat::X8R8G8B8;
        parameters.mSwapEffect = platform::SwapEffect::Flip;
        // Direct3D 9 allows multisampling only with the Discard swap effect, so a flipping chain
        // needs a count of 0. The refresh rate of 0 below asks for the default rate.
        parameters.mMultiSampleCount = 0;
        parameters.mRefreshRate = 0;
    }
    // Stored only once complete: when the display mode cannot be read, the previous parameters
    // stay in place.
    mPresentParameters = parameters;
    return PV_OK;
}

void RenderDX9::RecordCapabilities(const platform::DeviceCapabilities& caps)
{
    mCaps.mMaxPrimitiveCount = caps.mMaxPrimitiveCount;
    mCaps.mMaxTextureWidth = caps.mMaxTextureWidth;
    mCaps.mMaxTextureHeight = caps.mMaxTextureHeight;
    mCaps.mMaxVertexIndex = caps.mMaxVertexIndex;
    mCaps.mMoreThanTwoBlendStages = caps.mMaxTextureBlendStages > 2;
    // With the major version in the high byte a plain comparison orders the versions: 0x104 passes
    // the first test only, 0x200 passes both.
    mCaps.mVertexShader10 = caps.mVertexShaderVersion >= kShaderModel10;
    mCaps.mVertexShader20 = caps.mVertexShaderVersion >= kShaderModel20;
    mCaps.mPixelShader10 = caps.mPixelShaderVersion >= kShaderModel10;
    mCaps.mPixelShader20 = caps.mPixelShaderVersion >= kShaderModel20;
    mCaps.mDxt1 = caps.mDxt1;
    mCaps.mDxt2 = caps.mDxt2;
    mCaps.mDxt3 = caps.mDxt3;
    mCaps.mDxt4 = caps.mDxt4;
    mCaps.mDxt5 = caps.mDxt5;
    mCaps.mScissorTest = caps.mScissorTest;
    mCaps.mAnisotropicMin = caps.mAnisotropicMinFilter;
    mCaps.mAnisotropicMag = caps.mAnisotropicMagFilter;
}

// The back-buffer surface, the viewport over the whole back buffer and one
// presented frame of opaque black.
PvResultEnum RenderDX9::PrepareBackBuffer()
{
    if (mDevice->GetBackBuffer(&mBackBufferSurface) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    mViewport = platform::Viewport{0, 0, mBackBufferWidth, mBackBufferHeight, 0.0f, 1.0f};
    // The chain stops at the first failure, so nothing is presented after a failed clear. It calls
    // the device directly and not DoPresent, so this frame is not paced. A depth of 1 is the far
    // end of the viewport's range.
    const bool done = mDevice->SetViewport(mViewport) == DeviceResult::Ok &&
                      mDevice->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xFF000000u,
                                     1.0f, 0) == DeviceResult::Ok &&
                      mDevice->Present() == DeviceResult::Ok;
    return done ? PV_OK : PV_FAIL;
}

// A Direct3D 9 reset puts the device states back to their defaults, so this has to run after each
// reset as well as after creation. Only sampler 0 is set up, and the first refused state ends the
// chain with PV_FAIL.
PvResultEnum RenderDX9::SetDeviceDefaults()
{
    using platform::SamplerState;
    using platform::TextureFilter;
    auto sampler = [this](SamplerState state, auto value)
    { return mDevice->SetSamplerState(0, state, uint32_t(value)) == DeviceResult::Ok; };
    auto state = [this](DeviceRenderState which, auto value)
    { return mDevice->SetRenderState(which, uint32_t(value)) == DeviceResult::Ok; };
    // Alpha has its own blend factors, One and One, set here once: while blending is on, a source
    // alpha of 0.25 over a target alpha of 0.5 gives 0.75. DoSetBlendMode changes only the colour
    // factors and leaves these alone.
    const bool done =
        sampler(SamplerState::MinFilter,
                mCaps.mAnisotropicMin ? TextureFilter::Anisotropic : TextureFilter::Linear) &&
        sampler(SamplerState::MagFilter,
                mCaps.mAnisotropicMag ? TextureFilter::Anisotropic : TextureFilter::Linear) &&
        sampler(SamplerState::MipFilter, TextureFilter::Linear) &&
        sampler(SamplerState::AddressU, platform::TextureAddress::Clamp) &&
        sampler(SamplerState::AddressV, platform::TextureAddress::Clamp) &&
        state(DeviceRenderState::VertexColor, 0) &&
        state(DeviceRenderState::AmbientMaterialSource, platform::MaterialSource::Color1) &&
        state(DeviceRenderState::SpecularMaterialSource, platform::MaterialSource::Color2) &&
        state(DeviceRenderState::CullMode, platform::CullMode::CounterClockwise) &&
        state(DeviceRenderState::SeparateAlphaBlendEnable, 1) &&
        state(DeviceRenderState::SourceBlendAlpha, platform::BlendFactor::One) &&
        state(DeviceRenderState::DestinationBlendAlpha, platform::BlendFactor::One) &&
        state(DeviceRenderState::ZEnable, 0);
    return done ? PV_OK : PV_FAIL;
}

PvResultEnum RenderDX9::PrepareSwitchScreenMode()
{
    // Frees the device objects ahead of the switch. ResetDevice then finds mLostDevice set and
    // does not free them a second time.
    LostDevice();
    return PV_OK;
}

PvResultEnum RenderDX9::SwitchScreenMode(const RenderInitParam& param)
{
    // The new mode and size have to be stored before the present parameters are built from them.
    // They stay stored when the reset fails, so a later attempt from CheckDevice still goes to the
    // new mode.
    mWindowed = param.mWindowed;
    mBackBufferWidth = param.mWidth;
    mBackBufferHeight = param.mHeight;
    SetBackBuffer(param);
    if (mDevice == nullptr)
    {
        return PV_FAIL;
    }
    if (PvResultEnum result = BuildPresentParameters(); result != PV_OK)
    {
        return result;
    }
    return ResetDevice();
}

bool RenderDX9::CheckDevice()
{
    if (mDevice == nullptr)
    {
        return false;
    }
    // In windowed mode only a minimised window stops drawing, and a window in the background goes
    // on. Full screen has to be active. Without a window the device alone decides.
    const bool usable =
        mWindow == nullptr || (mWindowed ? !mWindow->IsMinimized() : mWindow->IsActive());
    if (!usable)
    {
        // A minimised window keeps its device objects. An inactive full screen frees them on the
        // first call and sleeps on each later one, so that a loop polling this function does not
        // keep the processor busy.
        if (mWindowed)
        {
            return false;
        }
        if (!mLostDevice)
        {
            LostDevice();
        }
        else
        {
            mSleep(kLostDeviceSleepMilliseconds);
        }
        return false;
    }
    switch (mDevice->TestCooperativeLevel())
    {
    case DeviceResult::DeviceLost:
        // A lost device cannot be reset yet, so the objects are freed once, guarded by the flag,
        // and each further call only waits.
        if (!mLostDevice)
        {
            LostDevice();
        }
        mSleep(kLostDeviceSleepMilliseconds);
        return false;
    case DeviceResult::DeviceNotReset:
        // The device can be reset now. The answer is false even when that works: this frame is
        // skipped, and a later call that finds the device well answers true.
        ResetDevice();
        return false;
    case DeviceResult::Ok:
        return ResetIfLost();
    default:
        return false;
    }
}

// A device that answers well after a voluntary LostDevice (an inactive full
// screen window) still misses what LostDevice freed: it is reset first.
bool RenderDX9::ResetIfLost()
{
    // With nothing lost, this is true without a reset. A failed reset leaves mLostDevice set, so
    // the next check tries again.
    return !mLostDevice || ResetDevice() == PV_OK;
}

void RenderDX9::LostDevice()
{
    PV_LOG(L"RenderDX9::LostDevice()\n");
    // The recorded commands are dropped first, because the stream can hold raw pointers and the
    // objects below are about to give up their device resources.
    GetCommandBuffer().Seek(0, 0);
    ForgetRecordedTarget();
    // ResetDevice walks the same three lists in the same order to bring the resources back.
    for (Buffer* buffer : GetBuffers())
    {
        buffer->Release();
    }
    for (Texture* texture : GetTextures())
    {
        texture->Release();
    }
    for (ShaderImpl* impl : GetShaderImpls())
    {
        impl->OnLostDevice();
    }
    // Direct3D 9 refuses a reset while a reference to the back buffer is held. PrepareBackBuffer
    // fetches the surface again afterwards.
    mBackBufferSurface.reset();
    // From here on CheckDevice does not free again, and it answers true only after a ResetDevice
    // that succeeded.
    mLostDevice = true;
}

PvResultEnum RenderDX9::ResetDevice()
{
    PV_LOG(L"RenderDX9::ResetDevice()\n");
    // The parameters are built anew for each attempt, since the display mode can change while the
    // device is lost.
    if (mDevice == nullptr || BuildPresentParameters() != PV_OK)
    {
        return PV_FAIL;
    }
    // A reset needs the default-pool objects freed; a device that went
    // straight to waiting for its reset, or a mode switch without
    // PrepareSwitchScreenMode, has not freed them yet.
    if (!mLostDevice)
    {
        LostDevice();
    }
    // Each failing result returns with mLostDevice still set, so CheckDevice can come back here
    // for another attempt.
    switch (mDevice->Reset(mPresentParameters))
    {
    case DeviceResult::Ok:
        PV_LOG(L"\tD3D_OK\n");
        break;
    case DeviceResult::DeviceLost:
        PV_LOG(L"\tD3DERR_DEVICELOST\n");
        return PV_FAIL;
    case DeviceResult::DriverInternalError:
        PV_LOG(L"\tD3DERR_DRIVERINTERNALERROR\n");
        return PV_FAIL;
    case DeviceResult::OutOfVideoMemory:
        PV_LOG(L"\tD3DERR_OUTOFVIDEOMEMORY \n");
        return PV_FAIL;
    default:
        return PV_FAIL;
    }
    // A reset device is the device of a lost one until everything is back.
    mLostDevice = true;
    PvResultEnum result = PV_OK;
    for (Buffer* buffer : GetBuffers())
    {
        // A failure is remembered but does not end the loop: the remaining buffers and textures
        // are still restored, and a single failure makes the whole reset fail.
        result = buffer->Restore() != PV_OK ? PV_FAIL : result;
    }
    for (Texture* texture : GetTextures())
    {
        result = texture->Restore() != PV_OK ? PV_FAIL : result;
    }
    for (ShaderImpl* impl : GetShaderImpls())
    {
        impl->OnResetDevice();
    }
    // The device state is set up only when all buffers and textures are back.
    if (result == PV_OK)
    {
        result = InitDeviceState();
    }
    if (result != PV_OK)
    {
        // Whatever came back is freed again, so that the next reset can run.
        LostDevice();
        return result;
    }
    // Cleared last, so that each early return above leaves the device marked as lost.
    mLostDevice = false;
    return PV_OK;
}

PvResultEnum RenderDX9::InitDeviceState()
{
    PV_LOG(L"RenderDX9::InitDeviceState()\n");
    if (PvResultEnum result = PrepareBackBuffer(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = SetDeviceDefaults(); result != PV_OK)
    {
        return result;
    }
    // Values cached before the reset no longer describe the device. Left in place, they could make
    // a state change look redundant when the device needs it.
    ResetStateCache();
    ForgetLastAppliedState();
    // The device draws into the back buffer again, whatever was recorded.
    ForgetRecordedTarget();
    return PV_OK;
}

PvResultEnum RenderDX9::CreateTexture(std::unique_ptr<Texture>* out)
{
    *out = std::make_unique<TextureDX9>(this);
    return PV_OK;
}

PvResultEnum RenderDX9::CreateShader(const std::string& vertexSource,
                                     const std::string& pixelSource,
                                     std::unique_ptr<ShaderImpl>* out)
{
    auto impl = std::make_unique<ShaderImplDX9>(this);
    // The pixel shader is tried only after the vertex shader worked, and Finish keeps a half-made
    // pair from reaching the caller.
    PvResultEnum result = impl->CreateVertexShader(vertexSource);
    if (result == PV_OK)
    {
        result = impl->CreatePixelShader(pixelSource);
    }
    return Finish(result, std::move(impl), out);
}

PvResultEnum RenderDX9::CreateGeomShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderGeomText, gPixelShaderGeomText, out);
}

PvResultEnum RenderDX9::CreateTexturedShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderTexturedMultText, gPixelShaderTexturedMultText, out);
}

PvResultEnum RenderDX9::CreateTintShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderTexturedTintText, gPixelShaderTexturedTintText, out);
}

PvResultEnum RenderDX9::CreateVertexBuffer(const VertexFormat* format, int count, bool dynamic,
                                           std::unique_ptr<VertexBufferImpl>* out)
{
    if (format == nullptr)
    {
        return PV_FAIL;
    }
    auto buffer = std::make_unique<VertexBufferImplDX9>(this, *format);
    // A count of zero or less is refused further down, in MakeBuffer, and comes back here as
    // PV_FAIL.
    const PvResultEnum result = buffer->Create(count, dynamic);
    return Finish(result, std::move(buffer), out);
}

PvResultEnum RenderDX9::CreateIndexBuffer(int indexSize, int count, bool dynamic,
                                          std::unique_ptr<IndexBufferImpl>* out)
{
    // IndexBufferImplDX9 treats each size other than 2 as 32-bit, so a wrong size has to be
    // stopped before it gets there.
    if (indexSize != 2 && indexSize != 4)
    {
        return PV_FAIL;
    }
    auto buffer = std::make_unique<IndexBufferImplDX9>(this, indexSize);
    const PvResultEnum result = buffer->Create(count, dynamic);
    return Finish(result, std::move(buffer), out);
}

PvResultEnum RenderDX9::DoClear(unsigned flags, const Color& color, float z, uint32_t stencil)
{
    // The clear bits are translated one by one, so the render constants and the platform constants
    // need not share values.
    unsigned deviceFlags = 0;
    deviceFlags |= (flags & kClearColor) ? platform::kClearTarget : 0u;
    deviceFlags |= (flags & kClearDepth) ? platform::kClearZBuffer : 0u;
    deviceFlags |= (flags & kClearStencil) ? platform::kClearStencil : 0u;
    return Check(mDevice->Clear(deviceFlags, color.ToARGB(), z, stencil));
}

PvResultEnum RenderDX9::DoBeginScene()
{
    return Check(mDevice->BeginScene());
}

PvResultEnum RenderDX9::DoEndScene()
{
    return Check(mDevice->EndScene());
}

PvResultEnum RenderDX9::DoPresent()
{
    const DeviceResult result = mDevice->Present();
    if (result == DeviceResult::Ok)
    {
        // Only a frame that was presented is paced. A failed one is logged and reported at once,
        // and a lost device is left for the next CheckDevice to deal with.
        if (mPacer != nullptr)
        {
            mPacer->Pace();
        }
        return PV_OK;
    }
    PV_LOG(L"mDevice->Present failed\n");
    switch (result)
    {
    case DeviceResult::OutOfMemory:
        PV_LOG(L"\tE_OUTOFMEMORY\n");
        break;
    case DeviceResult::OutOfVideoMemory:
        PV_LOG(L"\tD3DERR_OUTOFVIDEOMEMORY\n");
        break;
    case DeviceResult::DriverInternalError:
        PV_LOG(L"\tD3DERR_DRIVERINTERNALERROR\n");
        break;
    case DeviceResult::DeviceLost:
        PV_LOG(L"\tD3DERR_DEVICELOST\n");
        break;
    case DeviceResult::InvalidCall:
        PV_LOG(L"\tD3DERR_INVALIDCALL\n");
        break;
    default:
        break;
    }
    return PV_FAIL;
}

PvResultEnum RenderDX9::DoSetRenderTarget(Texture* texture)
{
    // A null texture selects the back buffer. Its surface is itself null between LostDevice and
    // PrepareBackBuffer, and the call then fails below without reaching the device.
    platform::GpuSurface* surface = mBackBufferSurface.get();
    if (texture != nullptr)
    {
        // The checked cast gives null for a texture of another class, which ends in PV_FAIL.
        auto* target = dynamic_cast<TextureDX9*>(texture);
        surface = target != nullptr ? target->GetSurface() : nullptr;
    }
    if (surface == nullptr)
    {
        return PV_FAIL;
    }
    return Check(mDevice->SetRenderTarget(0, surface));
}

PvResultEnum RenderDX9::DoSetShader(ShaderImpl* impl)
{
    // A null impl unbinds both shaders, which in Direct3D 9 returns to the fixed-function
    // pipeline. The cast is unchecked, so impl has to be a ShaderImplDX9, as CreateShader makes
    // them. When the pixel shader is refused, the new vertex shader stays set.
    auto* shader = static_cast<ShaderImplDX9*>(impl);
    const bool set = mDevice->SetVertexShader(shader != nullptr ? shader->GetVertexShader()
                                                                : nullptr) == DeviceResult::Ok &&
                     mDevice->SetPixelShader(shader != nullptr ? shader->GetPixelShader()
                                                               : nullptr) == DeviceResult::Ok;
    return set ? PV_OK : PV_FAIL;
}

PvResultEnum RenderDX9::DoSetVertexFormat(int formatId)
{
    const VertexFormat* format = VertexFormat::GetFormat(formatId);
    // An unknown format id fails before the device is touched.
    return format != nullptr ? Check(mDevice->SetVertexFormat(format->mDeclarationFlags)) : PV_FAIL;
}

PvResultEnum RenderDX9::DoSetVertexBuffer(VertexBufferImpl* buffer)
{
    // Null unbinds stream 0 and passes a stride of 0. The cast is unchecked and relies on buffers
    // made by CreateVertexBuffer.
    auto* vertices = static_cast<VertexBufferImplDX9*>(buffer);
    return Check(mDevice->SetStreamSource(0,
                                          vertices != nullptr ? vertices->GetGpuBuffer() : nullptr,
                                          0, vertices != nullptr ? vertices->GetElementSize() : 0));
}

PvResultEnum RenderDX9::DoSetIndexBuffer(IndexBufferImpl* buffer)
{
    // Null unbinds the indices; the cast relies on CreateIndexBuffer in the same way.
    auto* indices = static_cast<IndexBufferImplDX9*>(buffer);
    return Check(mDevice->SetIndices(indices != nullptr ? indices->GetGpuBuffer() : nullptr));
}

PvResultEnum RenderDX9::DoSetBlendMode(int mode)
{
    using platform::BlendFactor;
    using platform::TextureStageOp;
    auto state = [this](DeviceRenderState which, auto value)
    { return mDevice->SetRenderState(which, uint32_t(value)) == DeviceResult::Ok; };
    auto stage = [this](TextureStageOp op)
    { return mDevice->SetTextureStageOps(0, op, op) == DeviceResult::Ok; };
    bool set = true;
    switch (mode)
    {
    case kBlendOpaque:
        // Opaque takes the texture alone, while the blended modes multiply it by the diffuse
        // colour. These stage operations matter only when no pixel shader is set.
        set = state(DeviceRenderState::AlphaBlendEnable, 0) && stage(TextureStageOp::SelectTexture);
        break;
    case kBlendAlpha:
    case kBlendAdditive:
        // Both modes weight the source by its alpha and differ in what stays of the target: at
        // alpha 0.25, kBlendAlpha keeps 0.75 of it and kBlendAdditive keeps all.
        set = state(DeviceRenderState::AlphaBlendEnable, 1) &&
              state(DeviceRenderState::SourceBlend, BlendFactor::SourceAlpha) &&
              state(DeviceRenderState::DestinationBlend,
                    mode == kBlendAlpha ? BlendFactor::InverseSourceAlpha : BlendFactor::One) &&
              stage(TextureStageOp::ModulateTextureDiffuse);
        break;
    // An unknown mode leaves the device as it was and still reports PV_OK.
    default:
        break;
    }
    return set ? PV_OK : PV_FAIL;
}

PvResultEnum RenderDX9::DoEnableScissor(bool on)
{
    if (!mCaps.mScissorTest)
    {
        return PV_OK;
    }
    return Check(mDevice->SetRenderState(DeviceRenderState::ScissorTestEnable, on ? 1 : 0));
}

PvResultEnum RenderDX9::DoSetScissorRect(const int rect[4])
{
    if (!mCaps.mScissorTest)
    {
        return PV_OK;
    }
    // The rectangle arrives as x, y, width and height, and the device wants edges: 10, 20, 100, 50
    // becomes 10, 20, 110, 70.
    return Check(mDevice->SetScissorRect(
        platform::ScissorRect{rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]}));
}

PvResultEnum RenderDX9::DoSetDepthState(bool test, bool write)
{
    // Direct3D 9 writes no depth while ZEnable is off, so write is ignored when test is false. The
    // device then keeps its old write state until a call with test on sets it.
    if (mDevice->SetRenderState(DeviceRenderState::ZEnable, test ? 1 : 0) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    return test ? Check(mDevice->SetRenderState(DeviceRenderState::ZWriteEnable, write ? 1 : 0))
                : PV_OK;
}

PvResultEnum RenderDX9::DoDraw(int primitive, int firstVertex, int primitiveCount)
{
    // The count is of primitives and not vertices: 2 triangles of a list read 6 vertices from
    // firstVertex on.
    return Check(mDevice->DrawPrimitive(ToPrimitive(primitive), unsigned(firstVertex),
                                        unsigned(primitiveCount)));
}

PvResultEnum RenderDX9::DoDrawIndexed(int primitive, int indexSize, int firstIndex,
                                      int primitiveCount, int lowestVertex, int vertexCount)
{
    // The 0 is the base added to each index, so indices count from the start of the vertex buffer.
    // lowestVertex and vertexCount give the range they reach: indices from 4 to 9 mean 4 and 6.
    return Check(mDevice->DrawIndexedPrimitive(ToPrimitive(primitive), 0, unsigned(lowestVertex),
                                               unsigned(vertexCount), unsigned(firstIndex),
                                               unsigned(primitiveCount)));
}

} // namespace render
