#pragma once

#include "Core/App/Win32/CriticalSectionWin32.h"

namespace app
{

class CriticalSection : public CriticalSectionWin32
{
};

// Holds a lock for a scope; a null lock is not taken.
class ScopedLock
{
public:
    explicit ScopedLock(CriticalSection* lock) : mLock(lock)
    {
        if (mLock != nullptr)
        {
            mLock->Lock();
        }
    }
    ~ScopedLock()
    {
        if (mLock != nullptr)
        {
            mLock->Unlock();
        }
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection* mLock;
};

// The one lock shared by the whole run, around window creation. Never freed:
// windows owned by singletons are destroyed at exit, after the statics made
// later than the first singleton.
inline CriticalSection& GlobalLock()
{
    static CriticalSection* lock = new CriticalSection;
    return *lock;
}

} // namespace app
