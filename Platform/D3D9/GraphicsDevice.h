#pragma once

// The graphics device the renderer's back end drives: a system object that
// reports the display mode and creates devices, the device with its states,
// resources, shaders and draws, and the results a device call can give.
// Every call returns a DeviceResult; resources are owned through unique_ptr and
// freed when it goes. Implementations: the OpenGL device, and FakeGraphicsDevice
// for tests.

#include "Platform/D3D9/ShaderConstants.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

enum class DeviceResult
{
    Ok,
    DeviceLost,     // lost; nothing can be done until it can be reset
    DeviceNotReset, // lost, and ready to be reset
    DriverInternalError,
    OutOfVideoMemory,
    OutOfMemory,
    InvalidCall,
    Failed, // any other failure
};

enum class DisplayFormat
{
    Unknown,
    X8R8G8B8,
    A8R8G8B8,
    R5G6B5,
};

enum class TextureFormat
{
    A8R8G8B8, // 32-bit 0xAARRGGBB, bytes B, G, R, A in memory
    Dxt1,
    Dxt3,
    Dxt5,
};

enum class TextureUsage
{
    None,
    RenderTarget,
    Dynamic,
};

// Where a resource lives. Default-pool resources are lost with the device and
// must be freed before a reset; managed ones survive it.
enum class MemoryPool
{
    Default,
    Managed,
};

enum BufferUsageFlags : unsigned
{
    kBufferWriteOnly = 1,
    kBufferDynamic = 2,
};

enum class IndexFormat
{
    Bits16,
    Bits32,
};

enum class PrimitiveType
{
    PointList,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan,
};

enum ClearFlags : unsigned
{
    kClearTarget = 1,
    kClearZBuffer = 2,
    kClearStencil = 4,
};

enum class SwapEffect
{
    Discard,
    Flip,
};

enum class PresentInterval
{
    Default,   // wait for vertical retrace
    Immediate, // no vertical synchronisation
};

enum class VertexProcessing
{
    Hardware,
    Software,
};

struct DisplayMode
{
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    unsigned mRefreshRate = 0;
    DisplayFormat mFormat = DisplayFormat::Unknown;
};

enum PresentFlags : unsigned
{
    // The back buffer is kept in memory of its own and copied onto the window
    // by Present, so that it can be read at any time, presented or not.
    kPresentLockableBackBuffer = 1,
};

struct PresentParameters
{
    unsigned mBackBufferWidth = 0;
    unsigned mBackBufferHeight = 0;
    DisplayFormat mBackBufferFormat = DisplayFormat::Unknown;
    unsigned mBackBufferCount = 1;
    unsigned mMultiSampleCount = 0; // 0: no multisampling
    SwapEffect mSwapEffect = SwapEffect::Discard;
    void* mWindow = nullptr; // the native window of Platform/Win32
    bool mWindowed = true;
    bool mAutoDepthStencil = true; // a 24-bit depth, 8-bit stencil buffer
    unsigned mFlags = 0;           // PresentFlags
    unsigned mRefreshRate = 0;     // 0: the display's default
    PresentInterval mPresentInterval = PresentInterval::Immediate;
};

struct DeviceCapabilities
{
    unsigned mMaxPrimitiveCount = 0;
    unsigned mMaxTextureWidth = 0;
    unsigned mMaxTextureHeight = 0;
    unsigned mMaxVertexIndex = 0;
    unsigned mMaxTextureBlendStages = 0;
    // Shader model versions as major * 256 + minor (2.0 is 0x200).
    unsigned mVertexShaderVersion = 0;
    unsigned mPixelShaderVersion = 0;
    bool mDxt1 = false;
    bool mDxt2 = false;
    bool mDxt3 = false;
    bool mDxt4 = false;
    bool mDxt5 = false;
    bool mScissorTest = false;
    bool mAnisotropicMinFilter = false;
    bool mAnisotropicMagFilter = false;
};

struct Viewport
{
    unsigned mX = 0;
    unsigned mY = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    float mMinZ = 0.0f;
    float mMaxZ = 1.0f;
};

// Right and bottom are exclusive.
struct ScissorRect
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

struct LockedRect
{
    int mPitch = 0; // bytes per row (per row of 4x4 blocks for DXT)
    void* mBits = nullptr;
};

// Render states the back end sets, each with the value type noted.
enum class DeviceRenderState
{
    AlphaBlendEnable,         // 0 or 1
    SourceBlend,              // BlendFactor
    DestinationBlend,         // BlendFactor
    SeparateAlphaBlendEnable, // 0 or 1
    SourceBlendAlpha,         // BlendFactor
    DestinationBlendAlpha,    // BlendFactor
    ScissorTestEnable,        // 0 or 1
    ZEnable,                  // 0 or 1
    ZWriteEnable,             // 0 or 1
    CullMode,                 // CullMode
    VertexColor,              // 0 or 1: fixed-function vertex colour
    AmbientMaterialSource,    // MaterialSource
    SpecularMaterialSource,   // MaterialSource
};

enum class BlendFactor : uint32_t
{
    Zero,
    One,
    SourceAlpha,
    InverseSourceAlpha,
};

enum class CullMode : uint32_t
{
    None,
    Clockwise,
    CounterClockwise,
};

enum class MaterialSource : uint32_t
{
    Material,
    Color1,
    Color2,
};

enum class SamplerState
{
    MinFilter, // TextureFilter
    MagFilter, // TextureFilter
    MipFilter, // TextureFilter
    AddressU,  // TextureAddress
    AddressV,  // TextureAddress
};

enum class TextureFilter : uint32_t
{
    None,
    Point,
    Linear,
    Anisotropic,
};

enum class TextureAddress : uint32_t
{
    Wrap,
    Clamp,
};

// Fixed-function texture stage operations: what the blend modes select.
enum class TextureStageOp : uint32_t
{
    SelectTexture,         // the texture alone
    ModulateTextureDiffuse // texture times the diffuse colour
};

class GpuResource
{
public:
    virtual ~GpuResource() = default;
};

class GpuSurface : public GpuResource
{
};

class GpuVertexBuffer : public GpuResource
{
public:
    // Maps size bytes from offset (size 0: to the end); discard drops the old
    // contents. Locking a locked buffer is an invalid call.
    virtual DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) = 0;
    virtual DeviceResult Unlock() = 0;
    virtual unsigned GetByteLength() const = 0;
};

class GpuIndexBuffer : public GpuResource
{
public:
    virtual DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) = 0;
    virtual DeviceResult Unlock() = 0;
    virtual unsigned GetByteLength() const = 0;
    virtual IndexFormat GetFormat() const = 0;
};

class GpuTexture : public GpuResource
{
public:
    virtual DeviceResult LockLevel0(bool discard, LockedRect* out) = 0;
    virtual DeviceResult UnlockLevel0() = 0;
    // The level-0 surface, to draw into a render-target texture.
    virtual DeviceResult GetSurfaceLevel0(std::unique_ptr<GpuSurface>* out) = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual unsigned GetLevelCount() const = 0;
    virtual TextureFormat GetFormat() const = 0;
};

class GpuVertexShader : public GpuResource
{
};

class GpuPixelShader : public GpuResource
{
};

class GraphicsDevice
{
public:
    virtual ~GraphicsDevice() = default;

    virtual DeviceResult GetCapabilities(DeviceCapabilities* out) = 0;
    // Ok when the device can draw; DeviceLost or DeviceNotReset after a loss.
    virtual DeviceResult TestCooperativeLevel() = 0;
    // Fails with InvalidCall while default-pool resources or surfaces live.
    virtual DeviceResult Reset(const PresentParameters& parameters) = 0;
    virtual DeviceResult Present() = 0;

    // The viewport of the current target, within the scissor rectangle while
    // the scissor test is on; colour is 0xAARRGGBB.
    virtual DeviceResult Clear(unsigned flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual DeviceResult BeginScene() = 0;
    virtual DeviceResult EndScene() = 0;

    virtual DeviceResult GetBackBuffer(std::unique_ptr<GpuSurface>* out) = 0;
    // Only target 0 is used. Setting a target resets viewport and scissor
    // rectangle to the whole target.
    virtual DeviceResult SetRenderTarget(unsigned index, GpuSurface* surface) = 0;
    virtual DeviceResult SetViewport(const Viewport& viewport) = 0;
    virtual DeviceResult SetScissorRect(const ScissorRect& rect) = 0;

    virtual DeviceResult SetRenderState(DeviceRenderState state, uint32_t value) = 0;
    virtual DeviceResult SetSamplerState(unsigned sampler, SamplerState state, uint32_t value) = 0;
    virtual DeviceResult SetTextureStageOps(unsigned stage, TextureStageOp colorOp,
                                            TextureStageOp alphaOp) = 0;

    virtual DeviceResult CreateVertexBuffer(unsigned byteLength, unsigned usage, MemoryPool pool,
                                            std::unique_ptr<GpuVertexBuffer>* out) = 0;
    virtual DeviceResult CreateIndexBuffer(unsigned byteLength, unsigned usage, IndexFormat format,
                                           MemoryPool pool,
                                           std::unique_ptr<GpuIndexBuffer>* out) = 0;
    virtual DeviceResult CreateTexture(unsigned width, unsigned height, unsigned levels,
                                       TextureUsage usage, TextureFormat format, MemoryPool pool,
                                       std::unique_ptr<GpuTexture>* out) = 0;

    // The layout of the vertices drawn next, as vertex format flags
    // (Platform/D3D9/VertexFormatFlags.h).
    virtual DeviceResult SetVertexFormat(uint32_t flags) = 0;
    virtual DeviceResult SetStreamSource(unsigned stream, GpuVertexBuffer* buffer, unsigned offset,
                                         unsigned stride) = 0;
    virtual DeviceResult SetIndices(GpuIndexBuffer* buffer) = 0;
    virtual DeviceResult SetTexture(unsigned unit, GpuTexture* texture) = 0;

    // Compiles HLSL source for a profile ("vs_1_1", "ps_2_0") from an entry
    // point. On success code holds the program and its constant table and
    // messages the compiler's warnings (possibly empty); on failure messages
    // may hold the errors.
    virtual DeviceResult CompileShader(ShaderStage stage, const std::string& source,
                                       const std::string& entryPoint, const std::string& profile,
                                       std::unique_ptr<ShaderCode>* code,
                                       std::string* messages) = 0;
    virtual DeviceResult CreateVertexShader(const ShaderCode& code,
                                            std::unique_ptr<GpuVertexShader>* out) = 0;
    virtual DeviceResult CreatePixelShader(const ShaderCode& code,
                                           std::unique_ptr<GpuPixelShader>* out) = 0;
    virtual DeviceResult SetVertexShader(GpuVertexShader* shader) = 0;
    virtual DeviceResult SetPixelShader(GpuPixelShader* shader) = 0;
    // Writes a constant of the stage's program: values holds count floats in
    // the layout ConstantTable documents. Constants keep their value across
    // shader changes until written again.
    virtual DeviceResult SetShaderConstant(ShaderStage stage, const ShaderConstant& constant,
                                           const float* values, unsigned count) = 0;

    virtual DeviceResult DrawPrimitive(PrimitiveType type, unsigned startVertex,
                                       unsigned primitiveCount) = 0;
    // Draws from the bound index buffer: indices from startIndex, each added to
    // baseVertex, all within [minVertex, minVertex + vertexCount).
    virtual DeviceResult DrawIndexedPrimitive(PrimitiveType type, int baseVertex,
                                              unsigned minVertex, unsigned vertexCount,
                                              unsigned startIndex, unsigned primitiveCount) = 0;
};

// The graphics system of the machine: the display and device creation.
class GraphicsSystem
{
public:
    virtual ~GraphicsSystem() = default;

    virtual DeviceResult GetDisplayMode(DisplayMode* out) = 0;
    virtual DeviceResult CreateDevice(const PresentParameters& parameters,
                                      VertexProcessing processing, bool multithreaded,
                                      std::unique_ptr<GraphicsDevice>* out) = 0;
};

// Names for log lines and test messages.
const char* ToString(DeviceResult result);

// The vertices (or indices) a draw of count primitives of a type reads.
unsigned PrimitiveVertexCount(PrimitiveType type, unsigned count);

} // namespace platform
