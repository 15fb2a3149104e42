/*
 * Guards the type-specific load and unload hooks with one loaded flag. Repeated calls are logged
 * and succeed without running the hook again.
 */
#include "Core/Resource/Resource.h"

#include "Core/Base/Log.h"

namespace resource
{

PvResultEnum Resource::Init()
{
    return PV_OK;
}

PvResultEnum Resource::SetName(const std::wstring& name)
{
    // Stored before Init runs, so an override can already read the name.
    mName = name;
    return Init();
}

PvResultEnum Resource::Load()
{
    if (mLoaded)
    {
        PV_LOG_BLOCK(L"Trying to Load already loaded resource '%s'.\n") % mName;
        return PV_OK;
    }
    if (PvResultEnum result = DoLoad(); result != PV_OK)
    {
        return result;
    }
    // Set only after the hook succeeds, so a failed load can be tried again.
    mLoaded = true;
    return PV_OK;
}

PvResultEnum Resource::UnLoad()
{
    if (!mLoaded)
    {
        PV_LOG_BLOCK(L"Trying to UnLoad already unloaded resource '%s'.\n") % mName;
        return PV_OK;
    }
    if (PvResultEnum result = DoUnload(); result != PV_OK)
    {
        return result;
    }
    mLoaded = false;
    return PV_OK;
}

} // namespace resource
