/*
 * Runs a task tree in a timed loop, on the calling thread through Run or on a new platform thread
 * through Start. Each pass hands Process the seconds measured since the last one.
 */
#include "Core/App/Win32/ThreadWin32.h"

#include "Core/App/Application.h"
#include "Core/App/TimerLocal.h"
#include "Platform/Win32/Thread.h"

#include <exception>

namespace app
{

ThreadWin32::ThreadWin32(bool deleteOnFinish, bool autoFinish, bool keepsParentAlive, bool withLock)
    : base::Task(deleteOnFinish, autoFinish, keepsParentAlive, withLock)
{
}

ThreadWin32::~ThreadWin32() = default;

bool ThreadWin32::Start(int priority)
{
    // The application ends once its thread list is empty, so being listed keeps it running.
    Application::Instance()->AddThread(this);
    try
    {
        mHandle = std::make_unique<platform::Thread>([this] { Run(); });
    }
    catch (const std::exception&)
    {
        return false;
    }
    SetPriority(priority);
    return true;
}

void ThreadWin32::Run()
{
    TimerLocal timer;
    timer.Reset();
    // A terminated task goes on ticking until its last child is gone, so the children can finish
    // their own work.
    while (!(mTerminated && mChildren.empty()))
    {
        timer.Tick();
        Process(timer.GetElapsed());
    }
    timer.Tick();
}

void ThreadWin32::SetPriority(int priority)
{
    // There is no handle when Run was called directly, as on the main thread; its priority is left
    // as it is.
    if (mHandle == nullptr)
    {
        return;
    }
    // 0 idle, 1 below normal, 3 above normal, 4 high, 5 real-time, else normal.
    int level = (priority >= 0 && priority <= 5) ? priority : 2;
    mHandle->SetPriority(level);
}

void ThreadWin32::Resume()
{
    if (mHandle != nullptr)
    {
        mHandle->Resume();
    }
}

} // namespace app
