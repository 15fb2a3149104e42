/*
 * Keeps buffers, textures, surfaces and shaders in ordinary memory in place of real GPU objects.
 * Each object registers its name in the FakeDeviceShared it holds, and on destruction removes it
 * and logs a Release line. Default-pool buffers and textures, and all surfaces, also raise a live
 * count there, which FakeGraphicsDevice::Reset reads to refuse a reset while they exist. Lock and
 * unlock calls must alternate; one out of turn is logged and returns InvalidCall. Sharing the
 * record by shared_ptr lets a resource outlive its device.
 */
#include "Platform/D3D9/FakeGraphicsDevice.h"

#include <algorithm>
#include <cstring>

namespace platform
{

// The pointer serves only as a key and is not dereferenced. The address of a released resource
// yields "unknown" until another object registers there.
std::string FakeDeviceShared::NameOf(const void* resource) const
{
    if (resource == nullptr)
    {
        return "null";
    }
    auto found = mNames.find(resource);
    return found != mNames.end() ? found->second : "unknown";
}

std::string FakeDeviceShared::NewName(const std::string& kind)
{
    // The counter starts at 0 and is raised first, so the first "vb" is vb1. Numbers are not
    // reused after a release.
    return kind + std::to_string(++mCounters[kind]);
}

FakeGpuBuffer::FakeGpuBuffer(const void* owner, std::shared_ptr<FakeDeviceShared> shared,
                             std::string name, unsigned byteLength, unsigned usage, MemoryPool pool)
    : mOwner(owner), mShared(std::move(shared)), mName(std::move(name)), mBytes(byteLength),
      mUsage(usage), mPool(pool)
{
    if (mPool == MemoryPool::Default)
    {
        ++mShared->mLiveDefaultPool;
    }
    // Registered under mOwner, not this, because the device looks names up by the address of the
    // vertex or index buffer that callers hold.
    mShared->mNames[mOwner] = mName;
}

FakeGpuBuffer::~FakeGpuBuffer()
{
    if (mPool == MemoryPool::Default)
    {
        --mShared->mLiveDefaultPool;
    }
    mShared->mNames.erase(mOwner);
    mShared->Log("Release(" + mName + ")");
}

DeviceResult FakeGpuBuffer::Lock(unsigned offset, unsigned size, bool discard, void** bits)
{
    const unsigned length = unsigned(mBytes.size());
    // Size 0 means everything from offset on: offset 16 in 64 bytes gives 48. The min keeps an
    // offset past the end from wrapping the subtraction; the test below then refuses it.
    const unsigned span = size == 0 ? length - std::min(offset, length) : size;
    std::string line = "Lock(" + mName + ", " + std::to_string(offset) + ", " +
                       std::to_string(size) + (discard ? ", discard)" : ")");
    DeviceResult result = DeviceResult::Ok;
    // The offset is tested before length - offset is formed, so that difference cannot wrap.
    // Discard needs a buffer made with kBufferDynamic.
    if (mLocked || bits == nullptr || offset > length || span > length - offset ||
        (discard && (mUsage & kBufferDynamic) == 0))
    {
        result = DeviceResult::InvalidCall;
    }
    if (result == DeviceResult::Ok)
    {
        mLocked = true;
        *bits = mBytes.data() + offset;
    }
    else
    {
        line += std::string(" -> ") + ToString(result);
    }
    mShared->Log(line);
    return result;
}

DeviceResult FakeGpuBuffer::Unlock()
{
    if (!mLocked)
    {
        mShared->Log("Unlock(" + mName + ") -> InvalidCall");
        return DeviceResult::InvalidCall;
    }
    mLocked = false;
    mShared->Log("Unlock(" + mName + ")");
    return DeviceResult::Ok;
}

uint32_t FakeIndexBuffer::GetIndex(unsigned i) const
{
    const uint8_t* bytes = mBuffer.GetBytes().data();
    if (mFormat == IndexFormat::Bits16)
    {
        // No range check here: callers compare against GetIndexCount first, as
        // DrawIndexedPrimitive does.
        uint16_t value = 0;
        std::memcpy(&value, bytes + i * 2, 2);
        return value;
    }
    uint32_t value = 0;
    std::memcpy(&value, bytes + i * 4, 4);
    return value;
}

unsigned FakeIndexBuffer::GetIndexCount() const
{
    return GetByteLength() / (mFormat == IndexFormat::Bits16 ? 2 : 4);
}

FakeSurface::FakeSurface(std::shared_ptr<FakeDeviceShared> shared, std::string name, unsigned width,
                         unsigned height, bool renderTarget)
    : mShared(std::move(shared)), mName(std::move(name)), mWidth(width), mHeight(height),
      mRenderTarget(renderTarget)
{
    ++mShared->mLiveSurfaces;
    mShared->mNames[this] = mName;
}

FakeSurface::~FakeSurface()
{
    --mShared->mLiveSurfaces;
    mShared->mNames.erase(this);
    mShared->Log("Release(" + mName + ")");
}

namespace
{

// Bytes per row of level 0 and its row count (rows of 4x4 blocks for DXT).
void LevelShape(unsigned width, unsigned height, TextureFormat format, int* pitch, int* rows)
{
    if (format == TextureFormat::A8R8G8B8)
    {
        *pitch = int(width * 4);
        *rows = int(height);
        return;
    }
    // Partial blocks round up: 5 pixels need (5 + 3) / 4 = 2 blocks, a pitch of 16 bytes for Dxt1
    // and 32 for Dxt3 or Dxt5.
    const unsigned blocksWide = std::max(1u, (width + 3) / 4);
    const unsigned blockBytes = format == TextureFormat::Dxt1 ? 8 : 16;
    *pitch = int(blocksWide * blockBytes);
    *rows = int(std::max(1u, (height + 3) / 4));
}

} // namespace

FakeTexture::FakeTexture(std::shared_ptr<FakeDeviceShared> shared, std::string name, unsigned width,
                         unsigned height, unsigned levels, TextureUsage usage, TextureFormat format,
                         MemoryPool pool)
    : mShared(std::move(shared)), mName(std::move(name)), mWidth(width), mHeight(height),
      mLevels(levels), mUsage(usage), mFormat(format), mPool(pool)
{
    int rows = 0;
    LevelShape(width, height, format, &mPitch, &rows);
    // Storage exists for level 0 only, however many levels were asked for.
    mLevel0.resize(size_t(mPitch) * size_t(rows));
    if (mPool == MemoryPool::Default)
    {
        ++mShared->mLiveDefaultPool;
    }
    mShared->mNames[this] = mName;
}

FakeTexture::~FakeTexture()
{
    if (mPool == MemoryPool::Default)
    {
        --mShared->mLiveDefaultPool;
    }
    mShared->mNames.erase(this);
    mShared->Log("Release(" + mName + ")");
}

// Render targets cannot be locked at all, and discard is limited to Dynamic textures. For a DXT
// texture the pitch handed out is the distance between rows of blocks, not of pixels.
DeviceResult FakeTexture::LockLevel0(bool discard, LockedRect* out)
{
    std::string line = "LockLevel0(" + mName + (discard ? ", discard)" : ")");
    const bool allowed = !mLocked && out != nullptr && mUsage != TextureUsage::RenderTarget &&
                         (!discard || mUsage == TextureUsage::Dynamic);
    if (!allowed)
    {
        mShared->Log(line + " -> InvalidCall");
        return DeviceResult::InvalidCall;
    }
    mLocked = true;
    out->mPitch = mPitch;
    out->mBits = mLevel0.data();
    mShared->Log(line);
    return DeviceResult::Ok;
}

DeviceResult FakeTexture::UnlockLevel0()
{
    if (!mLocked)
    {
        mShared->Log("UnlockLevel0(" + mName + ") -> InvalidCall");
        return DeviceResult::InvalidCall;
    }
    mLocked = false;
    mShared->Log("UnlockLevel0(" + mName + ")");
    return DeviceResult::Ok;
}

// Each call makes a separate surface object that counts as live until freed, so it must go before
// a Reset even when the texture is Managed. Only surfaces from RenderTarget textures pass
// SetRenderTarget.
DeviceResult FakeTexture::GetSurfaceLevel0(std::unique_ptr<GpuSurface>* out)
{
    mShared->Log("GetSurfaceLevel0(" + mName + ")");
    *out = std::make_unique<FakeSurface>(mShared, mName + ".level0", mWidth, mHeight,
                                         mUsage == TextureUsage::RenderTarget);
    return DeviceResult::Ok;
}

// Shaders touch neither live count, so they may stay alive across a Reset.
FakeVertexShader::FakeVertexShader(std::shared_ptr<FakeDeviceShared> shared, std::string name,
                                   const ShaderCode& code)
    : mShared(std::move(shared)), mName(std::move(name)), mConstants(code.GetConstants())
{
    mShared->mNames[this] = mName;
}

FakeVertexShader::~FakeVertexShader()
{
    mShared->mNames.erase(this);
    mShared->Log("Release(" + mName + ")");
}

FakePixelShader::FakePixelShader(std::shared_ptr<FakeDeviceShared> shared, std::string name,
                                 const ShaderCode& code)
    : mShared(std::move(shared)), mName(std::move(name)), mConstants(code.GetConstants())
{
    mShared->mNames[this] = mName;
}

FakePixelShader::~FakePixelShader()
{
    mShared->mNames.erase(this);
    mShared->Log("Release(" + mName + ")");
}

} // namespace platform
