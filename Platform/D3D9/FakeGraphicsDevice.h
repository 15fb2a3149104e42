#pragma once

// A graphics device for tests. It reports the capabilities it is given, keeps
// buffer and texture contents in memory, checks calls the way a strict driver
// does (locks, pools, ranges, scene brackets, live resources at reset), can be
// told to lose the device or to answer a reset, a present or any named call
// with a chosen result, and writes every call to a readable log:
//   SetStreamSource(0, vb1, 0, 32)
//   DrawIndexedPrimitive(TriangleList, 0, 0, 8, 0, 4)
// A failed call has " -> <result>" appended. Resources are named by kind and
// creation order: vb1, ib1, tex1, tex1.level0, backbuffer, vs1, ps1.

#include "Platform/D3D9/GraphicsDevice.h"
#include "Platform/D3D9/VertexFormatFlags.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

// What a fake device and the resources it made share; resources may outlive
// the device object.
struct FakeDeviceShared
{
    std::vector<std::string> mCalls;
    std::map<const void*, std::string> mNames;
    std::map<std::string, int> mCounters; // per resource kind, for names
    int mLiveDefaultPool = 0;
    int mLiveSurfaces = 0;

    void Log(std::string line) { mCalls.push_back(std::move(line)); }
    std::string NameOf(const void* resource) const;
    std::string NewName(const std::string& kind);
};

// A compiled program of the fake compiler: the source and its entry point.
class FakeShaderCode : public ShaderCode
{
public:
    FakeShaderCode(ShaderStage stage, std::string source, std::string entryPoint)
        : ShaderCode(stage), mSource(std::move(source)), mEntryPoint(std::move(entryPoint))
    {
    }
    const std::string& GetSource() const { return mSource; }
    const std::string& GetEntryPoint() const { return mEntryPoint; }

private:
    std::string mSource;
    std::string mEntryPoint;
};

// The fake compiler: fails on empty source, a missing entry point, a profile of
// the wrong stage or a line with "#error" (its text becomes the message); finds
// top-level constants (float, floatN, float4x4, matrix, sampler, sampler2D) and
// drops those the source never uses, as an optimising compiler does. Registers
// come from ": register(cN)" / "(sN)" or are handed out in declaration order.
DeviceResult FakeCompileShader(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages);

class FakeGpuBuffer
{
public:
    // owner is the resource object the device hands out, named in the log.
    FakeGpuBuffer(const void* owner, std::shared_ptr<FakeDeviceShared> shared, std::string name,
                  unsigned byteLength, unsigned usage, MemoryPool pool);
    ~FakeGpuBuffer();

    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits);
    DeviceResult Unlock();

    const std::vector<uint8_t>& GetBytes() const { return mBytes; }
    bool IsLocked() const { return mLocked; }
    unsigned GetUsage() const { return mUsage; }
    MemoryPool GetPool() const { return mPool; }

private:
    const void* mOwner;
    std::shared_ptr<FakeDeviceShared> mShared;
    std::string mName;
    std::vector<uint8_t> mBytes;
    unsigned mUsage;
    MemoryPool mPool;
    bool mLocked = false;
};

class FakeVertexBuffer : public GpuVertexBuffer
{
public:
    FakeVertexBuffer(std::shared_ptr<FakeDeviceShared> shared, const std::string& name,
                     unsigned byteLength, unsigned usage, MemoryPool pool)
        : mBuffer(this, std::move(shared), name, byteLength, usage, pool)
    {
    }
    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) override
    {
        return mBuffer.Lock(offset, size, discard, bits);
    }
    DeviceResult Unlock() override { return mBuffer.Unlock(); }
    unsigned GetByteLength() const override { return unsigned(mBuffer.GetBytes().size()); }
    const FakeGpuBuffer& GetBuffer() const { return mBuffer; }

private:
    FakeGpuBuffer mBuffer;
};

class FakeIndexBuffer : public GpuIndexBuffer
{
public:
    FakeIndexBuffer(std::shared_ptr<FakeDeviceShared> shared, const std::string& name,
                    unsigned byteLength, unsigned usage, IndexFormat format, MemoryPool pool)
        : mBuffer(this, std::move(shared), name, byteLength, usage, pool), mFormat(format)
    {
    }
    DeviceResult Lock(unsigned offset, unsigned size, bool discard, void** bits) override
    {
        return mBuffer.Lock(offset, size, discard, bits);
    }
    DeviceResult Unlock() override { return mBuffer.Unlock(); }
    unsigned GetByteLength() const override { return unsigned(mBuffer.GetBytes().size()); }
    IndexFormat GetFormat() const override { return mFormat; }
    const FakeGpuBuffer& GetBuffer() const { return mBuffer; }
    // The index at position i, whatever the index size.
    uint32_t GetIndex(unsigned i) const;
    unsigned GetIndexCount() const;

private:
    FakeGpuBuffer mBuffer;
    IndexFormat mFormat;
};

class FakeSurface : public GpuSurface
{
public:
    FakeSurface(std::shared_ptr<FakeDeviceShared> shared, std::string name, unsigned width,
                unsigned height, bool renderTarget);
    ~FakeSurface() override;

    const std::string& GetName() const { return mName; }
    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }
    bool IsRenderTarget() const { return mRenderTarget; }

private:
    std::shared_ptr<FakeDeviceShared> mShared;
    std::string mName;
    unsigned mWidth;
    unsigned mHeight;
    bool mRenderTarget;
};

class FakeTexture : public GpuTexture
{
public:
    FakeTexture(std::shared_ptr<FakeDeviceShared> shared, std::string name, unsigned width,
                unsigned height, unsigned levels, TextureUsage usage, TextureFormat format,
                MemoryPool pool);
    ~FakeTexture() override;

    DeviceResult LockLevel0(bool discard, LockedRect* out) override;
    DeviceResult UnlockLevel0() override;
    DeviceResult GetSurfaceLevel0(std::unique_ptr<GpuSurface>* out) override;
    unsigned GetWidth() const override { return mWidth; }
    unsigned GetHeight() const override { return mHeight; }
    unsigned GetLevelCount() const override { return mLevels; }
    TextureFormat GetFormat() const override { return mFormat; }

    TextureUsage GetUsage() const { return mUsage; }
    MemoryPool GetPool() const { return mPool; }
    int GetPitch() const { return mPitch; }
    const std::vector<uint8_t>& GetLevel0() const { return mLevel0; }
    bool IsLocked() const { return mLocked; }

private:
    std::shared_ptr<FakeDeviceShared> mShared;
    std::string mName;
    unsigned mWidth;
    unsigned mHeight;
    unsigned mLevels;
    TextureUsage mUsage;
    TextureFormat mFormat;
    MemoryPool mPool;
    int mPitch;
    std::vector<uint8_t> mLevel0;
    bool mLocked = false;
};

class FakeVertexShader : public GpuVertexShader
{
public:
    FakeVertexShader(std::shared_ptr<FakeDeviceShared> shared, std::string name,
                     const ShaderCode& code);
    ~FakeVertexShader() override;
    const ConstantTable& GetConstants() const { return mConstants; }

private:
    std::shared_ptr<FakeDeviceShared> mShared;
    std::string mName;
    ConstantTable mConstants;
};

class FakePixelShader : public GpuPixelShader
{
public:
    FakePixelShader(std::shared_ptr<FakeDeviceShared> shared, std::string name,
                    const ShaderCode& code);
    ~FakePixelShader() override;
    const ConstantTable& GetConstants() const { return mConstants; }

private:
    std::shared_ptr<FakeDeviceShared> mShared;
    std::string mName;
    ConstantTable mConstants;
};

class FakeGraphicsDevice : public GraphicsDevice
{
public:
    // A capable device: 4096-pixel textures, 32-bit indices, shader model 2.0,
    // every DXT format, scissor test, anisotropic filtering.
    static DeviceCapabilities DefaultCapabilities();

    FakeGraphicsDevice();
    explicit FakeGraphicsDevice(const DeviceCapabilities& capabilities,
                                const PresentParameters& parameters = PresentParameters());
    ~FakeGraphicsDevice() override;

    // Scripting.
    void SetCapabilities(const DeviceCapabilities& capabilities) { mCapabilities = capabilities; }
    void LoseDevice() { mCooperativeLevel = DeviceResult::DeviceLost; }
    void MakeResettable() { mCooperativeLevel = DeviceResult::DeviceNotReset; }
    void SetCooperativeLevel(DeviceResult result) { mCooperativeLevel = result; }
    // The next Reset or Present answers these, in order, before behaving as usual.
    void QueueResetResult(DeviceResult result) { mResetResults.push_back(result); }
    void QueuePresentResult(DeviceResult result) { mPresentResults.push_back(result); }
    // The next `times` calls of that name (as logged, e.g. "DrawPrimitive")
    // fail with result, doing nothing else.
    void FailCall(const std::string& name, DeviceResult result, int times = 1);
    void SetCompileMessages(const std::string& messages) { mCompileMessages = messages; }

    // Observation.
    const std::vector<std::string>& GetCalls() const { return mShared->mCalls; }
    void ClearCalls() { mShared->mCalls.clear(); }
    // Calls whose name (the text before '(') is name.
    int CountCalls(const std::string& name) const;
    std::vector<std::string> CallsNamed(const std::string& name) const;
    std::string NameOf(const void* resource) const { return mShared->NameOf(resource); }
    int GetLiveDefaultPoolCount() const { return mShared->mLiveDefaultPool; }
    int GetLiveSurfaceCount() const { return mShared->mLiveSurfaces; }
    int GetDrawCallCount() const { return mDrawCalls; }
    unsigned GetDrawnPrimitiveCount() const { return mDrawnPrimitives; }
    bool IsInScene() const { return mInScene; }
    const PresentParameters& GetPresentParameters() const { return mParameters; }
    uint32_t GetRenderState(DeviceRenderState state) const;
    const ScissorRect& GetScissorRect() const { return mScissor; }
    const Viewport& GetViewport() const { return mViewport; }
    uint32_t GetVertexFormat() const { return mVertexFormat; }
    // The values last written to a constant of a stage, empty when never written.
    std::vector<float> GetConstant(ShaderStage stage, const std::string& name) const;
    GpuTexture* GetTexture(unsigned unit) const;

    // GraphicsDevice.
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
    // Logs the call; answers a scripted failure for it when one is pending.
    bool Scripted(const std::string& name, const std::string& line, DeviceResult* result);
    DeviceResult Finish(const std::string& line, DeviceResult result);
    DeviceResult CheckStream(unsigned vertexCount, unsigned firstVertex) const;
    void ResetDeviceState();

    std::shared_ptr<FakeDeviceShared> mShared;
    DeviceCapabilities mCapabilities;
    PresentParameters mParameters;
    DeviceResult mCooperativeLevel = DeviceResult::Ok;
    std::deque<DeviceResult> mResetResults;
    std::deque<DeviceResult> mPresentResults;
    std::map<std::string, std::deque<DeviceResult>> mFailures;
    std::string mCompileMessages;

    bool mInScene = false;
    int mDrawCalls = 0;
    unsigned mDrawnPrimitives = 0;
    std::map<DeviceRenderState, uint32_t> mRenderStates;
    ScissorRect mScissor;
    Viewport mViewport;
    uint32_t mVertexFormat = 0;
    VertexLayout mLayout;
    GpuVertexBuffer* mStream = nullptr;
    unsigned mStreamOffset = 0;
    unsigned mStreamStride = 0;
    GpuIndexBuffer* mIndices = nullptr;
    std::map<unsigned, GpuTexture*> mTextures;
    GpuVertexShader* mVertexShader = nullptr;
    GpuPixelShader* mPixelShader = nullptr;
    std::map<std::pair<ShaderStage, std::string>, std::vector<float>> mConstants;
};

// A fake graphics system: reports a display mode and makes FakeGraphicsDevices
// with the capabilities it holds. Creation with hardware or software vertex
// processing can be told to fail.
class FakeGraphicsSystem : public GraphicsSystem
{
public:
    FakeGraphicsSystem();

    DeviceCapabilities mCapabilities;
    DisplayMode mDisplayMode;
    DeviceResult mDisplayModeResult = DeviceResult::Ok;
    DeviceResult mHardwareDeviceResult = DeviceResult::Ok;
    DeviceResult mSoftwareDeviceResult = DeviceResult::Ok;

    const std::vector<std::string>& GetCalls() const { return mCalls; }
    // The device made last; it belongs to whoever created it.
    FakeGraphicsDevice* GetLastDevice() const { return mLastDevice; }

    DeviceResult GetDisplayMode(DisplayMode* out) override;
    DeviceResult CreateDevice(const PresentParameters& parameters, VertexProcessing processing,
                              bool multithreaded, std::unique_ptr<GraphicsDevice>* out) override;

private:
    std::vector<std::string> mCalls;
    FakeGraphicsDevice* mLastDevice = nullptr;
};

// Names used in the call log.
const char* ToString(PrimitiveType type);
const char* ToString(DeviceRenderState state);
const char* ToString(SamplerState state);
const char* ToString(TextureFormat format);
const char* ToString(ShaderStage stage);

} // namespace platform
