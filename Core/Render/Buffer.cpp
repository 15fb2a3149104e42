/*
 * Holds the lock bookkeeping and Render registration that back-end buffers share, and passes
 * creation requests on to the Render. A back end reports its mapping through OnLocked and
 * OnUnlocked, which Reserve depends on.
 */
#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"

namespace render
{

Buffer::Buffer(Render* render, int elementSize) : mRender(render), mElementSize(elementSize)
{
    if (mRender != nullptr)
    {
        // The derived object is not constructed yet, so registration must not call the buffer's
        // pure virtual methods.
        mRender->RegisterBuffer(this);
    }
}

Buffer::~Buffer()
{
    if (mRender != nullptr)
    {
        // The Render must still exist here, so it has to outlive its buffers.
        mRender->UnregisterBuffer(this);
    }
}

void Buffer::OnLocked(void* pointer)
{
    mLocked = true;
    mLockPointer = static_cast<uint8_t*>(pointer);
    // Reservations start again from the first element.
    mUsed = 0;
}

void Buffer::OnUnlocked()
{
    mLocked = false;
    mLockPointer = nullptr;
    mUsed = 0;
}

VertexBufferImpl::VertexBufferImpl(Render* render, const VertexFormat& format)
    : Buffer(render, format.mStride), mFormatId(format.mId),
      mDeclarationFlags(format.mDeclarationFlags)
{
}

PvResultEnum CreateVertexBufferImpl(Render* render, const VertexFormat& format, int count,
                                    bool dynamic, std::unique_ptr<VertexBufferImpl>* out)
{
    if (render == nullptr)
    {
        return PV_FAIL;
    }
    return render->CreateVertexBuffer(&format, count, dynamic, out);
}

PvResultEnum CreateIndexBufferImpl(Render* render, int indexSize, int count, bool dynamic,
                                   std::unique_ptr<IndexBufferImpl>* out)
{
    if (render == nullptr)
    {
        return PV_FAIL;
    }
    return render->CreateIndexBuffer(indexSize, count, dynamic, out);
}

} // namespace render
