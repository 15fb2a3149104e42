/*
 * Starts the system thread at once but parks it on a condition variable until Resume or the
 * destructor sets a flag under the mutex; the destructor then joins, so the State the thread
 * points at outlives it.
 */
#include "Platform/Win32/Thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform
{

struct Thread::State
{
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mResumed = false;
    bool mCancelled = false;
    std::thread mThread;
};

Thread::Thread(std::function<void()> entry) : mState(std::make_unique<State>())
{
    State* state = mState.get();
    state->mThread = std::thread(
        [state, entry = std::move(entry)]()
        {
            {
                std::unique_lock<std::mutex> lock(state->mMutex);
                state->mWake.wait(lock, [state] { return state->mResumed || state->mCancelled; });
                // Resume wins over cancel: a thread resumed and then destroyed before it woke
                // still runs its entry, and the destructor waits for it.
                if (state->mCancelled && !state->mResumed)
                {
                    return;
                }
            }
            entry();
        });
}

Thread::~Thread()
{
    {
        std::lock_guard<std::mutex> lock(mState->mMutex);
        mState->mCancelled = true;
    }
    mState->mWake.notify_all();
    if (mState->mThread.joinable())
    {
        mState->mThread.join();
    }
}

void Thread::Resume()
{
    {
        std::lock_guard<std::mutex> lock(mState->mMutex);
        mState->mResumed = true;
    }
    mState->mWake.notify_all();
}

} // namespace platform
