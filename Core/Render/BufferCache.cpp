/*
 * Opens and closes the frame during which a pool hands out reservations.
 */
#include "Core/Render/BufferCache.h"

namespace render
{

PvResultEnum BufferDoubleCacheBase::BeginFrame()
{
    if (mBegun)
    {
        return PV_FAIL;
    }
    mBegun = true;
    return PV_OK;
}

PvResultEnum BufferDoubleCacheBase::EndFrame()
{
    // Runs before the check, so locked buffers are released even outside a frame.
    const PvResultEnum unlocked = UnlockBuffers();
    if (!mBegun)
    {
        return PV_FAIL;
    }
    mBegun = false;
    return unlocked;
}

} // namespace render
