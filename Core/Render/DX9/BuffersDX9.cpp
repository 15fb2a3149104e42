/*
 * Implements the device side of vertex and index buffers as one template, with the two concrete
 * classes supplying only MakeBuffer. Create stores the element count and the dynamic flag, which
 * together with the element size are enough to build the buffer again. Release and Restore work as
 * a pair around a device reset, and Restore goes through the same MakeBuffer as Create.
 */
#include "Core/Render/DX9/BuffersDX9.h"

#include "Core/Render/DX9/RenderDX9.h"

namespace render
{

namespace
{

using platform::DeviceResult;

PvResultEnum Check(DeviceResult result)
{
    return result == DeviceResult::Ok ? PV_OK : PV_FAIL;
}

} // namespace

template <class Base, class Gpu>
template <class... Args>
BufferDX9<Base, Gpu>::BufferDX9(RenderDX9* render, Args&&... args)
    : Base(render, std::forward<Args>(args)...), mRenderDX9(render)
{
}

template <class Base, class Gpu>
PvResultEnum BufferDX9<Base, Gpu>::Create(int count, bool dynamic)
{
    // Both values are stored first because MakeBuffer reads them, now and again in Restore.
    this->mElementCount = count;
    mDynamic = dynamic;
    return MakeBuffer();
}

template <class Base, class Gpu>
PvResultEnum BufferDX9<Base, Gpu>::Lock()
{
    void* bits = nullptr;
    // The lock test comes before the device call, so a second Lock fails without disturbing the
    // first mapping.
    if (!mBuffer || this->mLocked || mBuffer->Lock(0, 0, mDynamic, &bits) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    this->OnLocked(bits);
    return PV_OK;
}

template <class Base, class Gpu>
PvResultEnum BufferDX9<Base, Gpu>::Unlock()
{
    const DeviceResult result = mBuffer ? mBuffer->Unlock() : DeviceResult::InvalidCall;
    // Runs even when the device call failed or there is no buffer.
    this->OnUnlocked();
    return Check(result);
}

template <class Base, class Gpu>
PvResultEnum BufferDX9<Base, Gpu>::Restore()
{
    // A buffer that is still there was not released, so a repeated Restore makes no second one.
    if (!mDynamic || mBuffer)
    {
        return PV_OK;
    }
    return MakeBuffer();
}

template <class Base, class Gpu>
PvResultEnum BufferDX9<Base, Gpu>::Release()
{
    if (mDynamic)
    {
        // A pointer from an open lock dies with the device buffer, so the lock ends first.
        this->OnUnlocked();
        mBuffer.reset();
    }
    return PV_OK;
}

template <class Base, class Gpu>
unsigned BufferDX9<Base, Gpu>::Usage() const
{
    return platform::kBufferWriteOnly | (mDynamic ? platform::kBufferDynamic : 0u);
}

template <class Base, class Gpu>
platform::MemoryPool BufferDX9<Base, Gpu>::Pool() const
{
    return mDynamic ? platform::MemoryPool::Default : platform::MemoryPool::Managed;
}

VertexBufferImplDX9::VertexBufferImplDX9(RenderDX9* render, const VertexFormat& format)
    : BufferDX9(render, format)
{
}

VertexBufferImplDX9::~VertexBufferImplDX9() = default;

PvResultEnum VertexBufferImplDX9::MakeBuffer()
{
    platform::GraphicsDevice* device = mRenderDX9->GetDevice();
    // A negative count must not reach the conversion to unsigned, where it would become a huge
    // size.
    if (device == nullptr || mElementCount <= 0)
    {
        return PV_FAIL;
    }
    return Check(device->CreateVertexBuffer(unsigned(mElementCount * mElementSize), Usage(), Pool(),
                                            &mBuffer));
}

IndexBufferImplDX9::IndexBufferImplDX9(RenderDX9* render, int indexSize)
    : BufferDX9(render, indexSize)
{
}

IndexBufferImplDX9::~IndexBufferImplDX9() = default;

PvResultEnum IndexBufferImplDX9::MakeBuffer()
{
    platform::GraphicsDevice* device = mRenderDX9->GetDevice();
    if (device == nullptr || mElementCount <= 0)
    {
        return PV_FAIL;
    }
    const platform::IndexFormat format =
        mElementSize == 2 ? platform::IndexFormat::Bits16 : platform::IndexFormat::Bits32;
    return Check(device->CreateIndexBuffer(unsigned(mElementCount * mElementSize), Usage(), format,
                                           Pool(), &mBuffer));
}

// The member templates are defined in this source file, so both instantiations are made here for
// other files to link against.
template class BufferDX9<VertexBufferImpl, platform::GpuVertexBuffer>;
template class BufferDX9<IndexBufferImpl, platform::GpuIndexBuffer>;

} // namespace render
