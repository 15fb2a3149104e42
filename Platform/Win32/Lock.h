#pragma once

#include <mutex>

namespace platform
{

// A lock the owning thread may take again while holding it.
class RecursiveLock
{
public:
    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

} // namespace platform
