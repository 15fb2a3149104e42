#pragma once

#include "Core/Base/Task.h"

#include <memory>

namespace platform
{
class Thread;
}

namespace app
{

// What a thread adds to a task: it can be started and it runs a loop.
class ThreadBase
{
public:
    virtual ~ThreadBase() = default;
    virtual bool Start(int priority) = 0;
    virtual void Run() = 0;
    virtual void SetPriority(int priority) = 0;
};

// A task whose Run loop ticks its task tree with the measured frame time. The
// main thread runs it directly; Start would run it on a thread of its own.
class ThreadWin32 : public ThreadBase, public base::Task
{
public:
    ThreadWin32(bool deleteOnFinish = false, bool autoFinish = false, bool keepsParentAlive = false,
                bool withLock = false);
    ~ThreadWin32() override;

    bool Start(int priority) override;
    void Run() override;
    void SetPriority(int priority) override;

    // Lets a thread made by Start begin running.
    void Resume();

protected:
    std::unique_ptr<platform::Thread> mHandle;
};

} // namespace app
