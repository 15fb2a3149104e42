#pragma once

#include "Core/Render/Buffer.h"
#include "Platform/D3D9/GraphicsDevice.h"

#include <memory>

namespace render
{

class RenderDX9;

// What the vertex and index buffers of the Direct3D 9 back end share: the
// device buffer (Gpu is GpuVertexBuffer or GpuIndexBuffer) and its dynamic
// flag. Dynamic buffers are write-only in the default pool, freed on device
// loss and made again, empty, after the reset; the others are write-only in
// the managed pool and survive it.
template <class Base, class Gpu>
class BufferDX9 : public Base
{
public:
    // count elements; dynamic buffers are made for rewriting every frame.
    PvResultEnum Create(int count, bool dynamic);
    // Maps the whole buffer, discarding its contents when it is dynamic; 1
    // when there is no device buffer or it is locked.
    PvResultEnum Lock() override;
    PvResultEnum Unlock() override;
    PvResultEnum Restore() override;
    PvResultEnum Release() override;

    Gpu* GetGpuBuffer() const { return mBuffer.get(); }
    bool IsDynamic() const { return mDynamic; }

protected:
    template <class... Args>
    BufferDX9(RenderDX9* render, Args&&... args);
    // The device buffer of the element count; Restore makes it again.
    virtual PvResultEnum MakeBuffer() = 0;
    unsigned Usage() const;
    platform::MemoryPool Pool() const;

    RenderDX9* mRenderDX9;
    std::unique_ptr<Gpu> mBuffer;
    bool mDynamic = false;
};

class VertexBufferImplDX9 : public BufferDX9<VertexBufferImpl, platform::GpuVertexBuffer>
{
public:
    VertexBufferImplDX9(RenderDX9* render, const VertexFormat& format);
    ~VertexBufferImplDX9() override;

private:
    PvResultEnum MakeBuffer() override;
};

class IndexBufferImplDX9 : public BufferDX9<IndexBufferImpl, platform::GpuIndexBuffer>
{
public:
    // indexSize 2 (16-bit) or 4 (32-bit).
    IndexBufferImplDX9(RenderDX9* render, int indexSize);
    ~IndexBufferImplDX9() override;

private:
    PvResultEnum MakeBuffer() override;
};

} // namespace render
