/*
 * Wraps the platform's recursive lock: the owning thread may lock again, but must unlock once for
 * each lock.
 */
#pragma once

#include "Platform/Win32/Lock.h"

namespace app
{

// A recursive lock.
class CriticalSectionWin32
{
public:
    virtual void Lock() { mLock.Lock(); }
    virtual void Unlock() { mLock.Unlock(); }
    virtual ~CriticalSectionWin32() = default;

private:
    platform::RecursiveLock mLock;
};

} // namespace app
