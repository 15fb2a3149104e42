#pragma once

// The graphics device over OpenGL 3.3 core in an SDL window's context,
// behaving as a Direct3D 9 device does for the renderer. Internal to this
// folder: GlGraphicsSystem.h is the public side.
//
// Orientation. Render targets are framebuffer objects whose memory row 0 is
// the top row, as texture uploads are. Vertex programs end by moving positions
// half a pixel (Direct3D puts pixel centres on integer coordinates, OpenGL
// half way between) and turning them upside down, so a top-left origin holds
// for viewports, scissor rectangles, texture rows and render targets alike,
// and render targets sample the same way up as images. The back buffer is the
// window's own framebuffer where it can be (see GlTargets.cpp), whose rows
// count from the bottom: there programs leave positions the right way up and
// the device turns rectangles over instead; otherwise it is a framebuffer
// object too, which Present copies onto the window upside down.
//
// Constants live in per-stage register files, as on a Direct3D 9 device: they
// keep their values across program changes, and the program in use takes
// them from the registers when it draws.

#include "Platform/D3D9/GlShaderCompiler.h"
#include "Platform/D3D9/GraphicsDevice.h"
#include "Platform/D3D9/VertexFormatFlags.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform
{

class GlDevice;

// What a device and the resources it made share. Resources may outlive the
// device; once it is gone they leave OpenGL alone.
struct GlContext
{
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GlDevice* mDevice = nullptr; // null once the device is gone
    int mLiveDefaultPool = 0;
    int mLiveSurfaces = 0;

    // Makes the context current; false once the device is gone.
    bool Use();
};
using GlContextRef = std::shared_ptr<GlContext>;

inline void EnableIf(GLenum capability, bool on)
{
    if (on)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

// Texture unit that uploads bind to, so that they leave the samplers' units
// alone (OpenGL offers at least 48 units; programs use 0 to 15).
constexpr unsigned kGlUploadUnit = 16;
constexpr unsigned kGlSamplerUnits = 16;
constexpr unsigned kGlConstantRegisters = 256;

// The memory of a vertex or index buffer. Dynamic buffers, filled anew every
// frame, are locked by mapping the OpenGL buffer itself, so that what the
// engine writes needs no further copy. The others keep a copy in system
// memory that locks hand out and Unlock uploads, and that outlives the
// OpenGL buffer's contents.
class GlBufferStore
{
public:
    GlBufferStore(GlContextRef context, unsigned byteLength, unsigned usage, MemoryPool pool);
    ~GlBufferStore();
    GlBufferStore(const GlBufferStore&) = delete;
    GlBufferStore& operator=(const GlBufferStore&) = delete;

    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits);
    DeviceResult Unlock();

    GLuint GetName() const { return mName; }
    unsigned GetByteLength() const { return mByteLength; }
    bool IsLocked() const { return mLocked; }

private:
    bool IsMapped() const { return (mUsage & kBufferDynamic) != 0; }

    GlContextRef mContext;
    GLuint mName = 0;
    unsigned mByteLength;
    std::vector<uint8_t> mBytes; // buffers that are not mapped
    unsigned mUsage;
    MemoryPool mPool;
    bool mLocked = false;
    unsigned mLockOffset = 0;
    unsigned mLockSize = 0;
};

class GlVertexBuffer : public GpuVertexBuffer
{
public:
    GlVertexBuffer(GlContextRef context, unsigned byteLength, unsigned usage, MemoryPool pool);
    ~GlVertexBuffer() override;

    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) override
    {
        return mStore.Lock(offset, size, discard, bits);
    }
    DeviceResult Unlock() override { return mStore.Unlock(); }
    unsigned GetByteLength() const override { return mStore.GetByteLength(); }
    const GlBufferStore& GetStore() const { return mStore; }

private:
    GlContextRef mContext;
    GlBufferStore mStore;
};

class GlIndexBuffer : public GpuIndexBuffer
{
public:
    GlIndexBuffer(GlContextRef context, unsigned byteLength, unsigned usage, IndexFormat format,
                  MemoryPool pool);
    ~GlIndexBuffer() override;

    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) override
    {
        return mStore.Lock(offset, size, discard, bits);
    }
    DeviceResult Unlock() override { return mStore.Unlock(); }
    unsigned GetByteLength() const override { return mStore.GetByteLength(); }
    IndexFormat GetFormat() const override { return mFormat; }
    const GlBufferStore& GetStore() const { return mStore; }
    unsigned GetIndexSize() const { return mFormat == IndexFormat::Bits16 ? 2 : 4; }

private:
    GlContextRef mContext;
    GlBufferStore mStore;
    IndexFormat mFormat;
};

// An OpenGL texture name, shared by a texture and the surfaces taken from it.
struct GlTextureName
{
    explicit GlTextureName(GlContextRef context);
    ~GlTextureName();
    GlTextureName(const GlTextureName&) = delete;
    GlTextureName& operator=(const GlTextureName&) = delete;

    GlContextRef mContext;
    GLuint mName = 0;
};

class GlTexture : public GpuTexture
{
public:
    // s3tc: the driver takes DXT blocks; otherwise they are decoded here.
    GlTexture(GlContextRef context, unsigned width, unsigned height, unsigned levels,
              TextureUsage usage, TextureFormat format, MemoryPool pool, bool s3tc);
    ~GlTexture() override;

    DeviceResult LockLevel0(bool discard, LockedRect* out) override;
    DeviceResult UnlockLevel0() override;
    DeviceResult GetSurfaceLevel0(std::unique_ptr<GpuSurface>* out) override;
    unsigned GetWidth() const override { return mWidth; }
    unsigned GetHeight() const override { return mHeight; }
    unsigned GetLevelCount() const override { return mLevels; }
    TextureFormat GetFormat() const override { return mFormat; }

    GLuint GetName() const { return mName->mName; }
    bool IsLocked() const { return mLocked; }

private:
    bool IsCompressed() const { return mFormat != TextureFormat::A8R8G8B8; }
    // Bytes per row of level 0 and its row count (rows of 4x4 blocks for DXT).
    unsigned RowBytes() const;
    unsigned RowCount() const;
    void Allocate();
    void Upload();

    GlContextRef mContext;
    std::shared_ptr<GlTextureName> mName;
    unsigned mWidth;
    unsigned mHeight;
    unsigned mLevels;
    TextureUsage mUsage;
    TextureFormat mFormat;
    MemoryPool mPool;
    bool mS3tc;
    bool mLocked = false;
    bool mFilled = false; // level 0 was ever uploaded
    // Level 0 while locked; DXT blocks decoded here stay, for the next lock.
    std::vector<uint8_t> mLevel0;
};

// A target: the back buffer (a framebuffer the device owns) or level 0 of a
// render-target texture (a framebuffer of its own, made on first use).
class GlSurface : public GpuSurface
{
public:
    GlSurface(GlContextRef context, GLuint framebuffer, unsigned width, unsigned height,
              bool renderTarget, std::shared_ptr<GlTextureName> texture);
    ~GlSurface() override;

    // The framebuffer to draw into; 0 when the surface cannot be a target.
    GLuint GetFramebuffer();
    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }
    bool IsRenderTarget() const { return mRenderTarget; }
    bool IsTexture() const { return mTexture != nullptr; }
    // The depth-stencil buffer attached to a texture's framebuffer (0: none).
    GLuint mDepthAttached = 0;

private:
    GlContextRef mContext;
    GLuint mFramebuffer;
    unsigned mWidth;
    unsigned mHeight;
    bool mRenderTarget;
    std::shared_ptr<GlTextureName> mTexture;
};

// A compiled OpenGL shader object with the constants of its program.
class GlStageShader
{
public:
    GlStageShader(GlContextRef context, const GlslShaderCode& code);
    ~GlStageShader();
    GlStageShader(const GlStageShader&) = delete;
    GlStageShader& operator=(const GlStageShader&) = delete;

    // Compiles the GLSL; false with the driver's log in messages.
    bool Compile(GLenum type, const std::string& glsl, std::string* messages);

    GLuint GetName() const { return mName; }
    unsigned GetId() const { return mId; }
    const std::vector<ShaderConstant>& GetConstants() const { return mConstants; }
    const std::vector<GlUniform>& GetUniforms() const { return mUniforms; }

private:
    GlContextRef mContext;
    GLuint mName = 0;
    unsigned mId;
    std::vector<ShaderConstant> mConstants;
    std::vector<GlUniform> mUniforms;
};

class GlVertexShader : public GpuVertexShader
{
public:
    GlVertexShader(GlContextRef context, const GlslShaderCode& code) : mShader(context, code) {}
    GlStageShader mShader;
};

class GlPixelShader : public GpuPixelShader
{
public:
    GlPixelShader(GlContextRef context, const GlslShaderCode& code) : mShader(context, code) {}
    GlStageShader mShader;
};

// A linked pair of a vertex and a pixel program.
struct GlProgram
{
    GLuint mName = 0;
    bool mLinked = false;
    std::vector<GLint> mVertexLocations; // by constant of the vertex program
    std::vector<GLint> mPixelLocations;
    GLint mFixupLocation = -1;
    uint64_t mConstantsVersion = 0; // the register contents last taken
    uint64_t mViewportVersion = 0;
};

// What tests change about the devices the graphics system makes.
struct GlDeviceOptions
{
    // DXT textures decoded here and the DXT formats reported absent, as on a
    // driver without S3TC.
    bool mIgnoreS3tc = false;
    // Every back buffer lockable, whatever the parameters ask.
    bool mLockableBackBuffer = false;
};

class GlDevice : public GraphicsDevice
{
public:
    // Makes the context in the window and the back buffer; Failed when the
    // window has no OpenGL 3.3 core context to give.
    static DeviceResult Create(SDL_Window* window, const PresentParameters& parameters,
                               const GlDeviceOptions& options,
                               std::unique_ptr<GraphicsDevice>* out);
    ~GlDevice() override;

    // Rows from the top of the current target, as 0xAARRGGBB.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>* pixels);
    // The back buffer is the window's own framebuffer.
    bool DrawsToWindow() const { return mDrawsToWindow; }
    // A resource going away: bindings to it are dropped.
    void Forget(const void* resource);
    // A program going away: so do the linked pairs it is part of.
    void ForgetShader(unsigned id);

    DeviceResult GetCapabilities(DeviceCapabilities* out) override;
    DeviceResult TestCooperativeLevel() override;
    DeviceResult Reset(const PresentParameters& parameters) override;
    DeviceResult Present() override;
    DeviceResult Clear(unsigned flags, uint32_t color, float z, uint32_t stencil) override;
    DeviceResult BeginScene() override;
    DeviceResult EndScene() override;
    DeviceResult GetBackBuffer(std::unique_ptr<GpuSurface>* out) override;
    DeviceResult SetRenderTarget(unsigned index, GpuSurface* surface) override;
    DeviceResult SetViewport(const Viewport& viewport) override;
    DeviceResult SetScissorRect(const ScissorRect& rect) override;
    DeviceResult SetRenderState(DeviceRenderState state, uint32_t value) override;
    DeviceResult SetSamplerState(unsigned sampler, SamplerState state, uint32_t value) override;
    DeviceResult SetTextureStageOps(unsigned stage, TextureStageOp colorOp,
                                    TextureStageOp alphaOp) override;
    DeviceResult CreateVertexBuffer(unsigned byteLength, unsigned usage, MemoryPool pool,
                                    std::unique_ptr<GpuVertexBuffer>* out) override;
    DeviceResult CreateIndexBuffer(unsigned byteLength, unsigned usage, IndexFormat format,
                                   MemoryPool pool, std::unique_ptr<GpuIndexBuffer>* out) override;
    DeviceResult CreateTexture(unsigned width, unsigned height, unsigned levels, TextureUsage usage,
                               TextureFormat format, MemoryPool pool,
                               std::unique_ptr<GpuTexture>* out) override;
    DeviceResult SetVertexFormat(uint32_t flags) override;
    DeviceResult SetStreamSource(unsigned stream, GpuVertexBuffer* buffer, unsigned offset,
                                 unsigned stride) override;
    DeviceResult SetIndices(GpuIndexBuffer* buffer) override;
    DeviceResult SetTexture(unsigned unit, GpuTexture* texture) override;
    DeviceResult CompileShader(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages) override;
    DeviceResult CreateVertexShader(const ShaderCode& code,
                                    std::unique_ptr<GpuVertexShader>* out) override;
    DeviceResult CreatePixelShader(const ShaderCode& code,
                                   std::unique_ptr<GpuPixelShader>* out) override;
    DeviceResult SetVertexShader(GpuVertexShader* shader) override;
    DeviceResult SetPixelShader(GpuPixelShader* shader) override;
    DeviceResult SetShaderConstant(ShaderStage stage, const ShaderConstant& constant,
                                   const float* values, unsigned count) override;
    DeviceResult DrawPrimitive(PrimitiveType type, unsigned startVertex,
                               unsigned primitiveCount) override;
    DeviceResult DrawIndexedPrimitive(PrimitiveType type, int baseVertex, unsigned minVertex,
                                      unsigned vertexCount, unsigned startIndex,
                                      unsigned primitiveCount) override;

private:
    struct SamplerSettings
    {
        TextureFilter mMin = TextureFilter::Point;
        TextureFilter mMag = TextureFilter::Point;
        TextureFilter mMip = TextureFilter::None;
        TextureAddress mAddressU = TextureAddress::Wrap;
        TextureAddress mAddressV = TextureAddress::Wrap;
    };

    GlDevice(GlContextRef context, const PresentParameters& parameters, bool s3tc);
    void ReadCapabilities();
    void ApplyWindowMode(const PresentParameters& parameters);
    // The parameters with what the options add.
    void TakeParameters(const PresentParameters& parameters);
    // The states of a new or reset device.
    void ResetState();
    void ApplyBlend();
    void ApplySampler(unsigned unit);

    // Targets (GlTargets.cpp).
    bool MakeBackBuffer(unsigned width, unsigned height);
    bool WindowFramebufferFits();
    bool WindowHasBackBufferSize() const;
    void BindTarget(GlSurface* surface);
    void ApplyTarget();
    GLuint CurrentFramebuffer();
    bool TargetIsWindow() const { return mTarget == nullptr && mDrawsToWindow; }
    // The first row of a run of rows given from the top of the target, as
    // OpenGL counts the target's rows.
    int RowsFromBottom(int top, int height) const;
    void ApplyViewport();
    void ApplyScissor();
    void ApplyCullMode();

    // Draws (GlDraw.cpp).
    DeviceResult PrepareDraw(unsigned vertexEnd);
    GlProgram* UseProgram();
    bool LinkProgram(GlProgram* program);
    void UploadConstants(GlProgram& program);
    void BindAttributes();

    GlContextRef mContext;
    PresentParameters mParameters;
    bool mLockableBackBuffer = false;
    DeviceCapabilities mCaps;
    bool mS3tc;
    bool mNeedsReset = false;
    bool mInScene = false;

    GLuint mVertexArray = 0;
    GLuint mBackFramebuffer = 0;
    GLuint mBackColor = 0;
    GLuint mBackDepth = 0;
    unsigned mBackWidth = 0;
    unsigned mBackHeight = 0;
    // The window's framebuffer has what the back buffer needs, whatever its
    // size; and, with the size too, it is the back buffer.
    bool mWindowFramebufferFits = false;
    bool mDrawsToWindow = false;
    std::array<GLuint, kGlSamplerUnits> mSamplers{};

    GlSurface* mTarget = nullptr; // null: the back buffer
    unsigned mTargetWidth = 0;
    unsigned mTargetHeight = 0;
    Viewport mViewport;
    uint64_t mViewportVersion = 1;
    ScissorRect mScissor;

    std::map<DeviceRenderState, uint32_t> mRenderStates;
    std::array<SamplerSettings, kGlSamplerUnits> mSamplerSettings{};
    std::array<GlTexture*, kGlSamplerUnits> mTextures{};

    uint32_t mVertexFormat = 0;
    VertexLayout mLayout;
    GlVertexBuffer* mStream = nullptr;
    unsigned mStreamOffset = 0;
    unsigned mStreamStride = 0;
    bool mAttributesDirty = true;
    GlIndexBuffer* mIndices = nullptr;

    // The programs in use, with their ids (ForgetShader finds them by id).
    GlVertexShader* mVertexShader = nullptr;
    GlPixelShader* mPixelShader = nullptr;
    unsigned mVertexShaderId = 0;
    unsigned mPixelShaderId = 0;
    std::map<std::pair<unsigned, unsigned>, GlProgram> mPrograms;
    GLuint mCurrentProgram = 0;
    std::array<float, kGlConstantRegisters * 4> mVertexRegisters{};
    std::array<float, kGlConstantRegisters * 4> mPixelRegisters{};
    uint64_t mConstantsVersion = 1;
};

} // namespace platform
