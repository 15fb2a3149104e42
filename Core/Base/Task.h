#pragma once

#include "Core/Base/Result.h"

#include <list>

namespace app
{
class CriticalSection;
}

namespace base
{

// A node of the task tree the main loop ticks. Each tick a task starts once,
// processes its children in order, then updates itself. Children added during
// a tick join at the end of the list at the next one.
class Task
{
public:
    Task(bool deleteOnFinish = false, bool autoFinish = false, bool keepsParentAlive = false,
         bool withLock = false);
    // Deletes the lock; the children belong to whoever created them.
    virtual ~Task();
    virtual PvResultEnum OnStart();
    virtual PvResultEnum Update(float dt);
    virtual void Terminate();

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    PvResultEnum Process(float dt);
    PvResultEnum ProcessChildren(float dt);
    bool AddChild(Task* task);
    void Finish();
    bool HasChildKeepingParentAlive() const;
    void DeleteChildren();

    bool IsFinishing() const { return mFinishing; }
    bool IsTerminated() const { return mTerminated; }
    bool IsStarted() const { return mStarted; }
    bool DeletesOnFinish() const { return mDeleteOnFinish; }
    bool KeepsParentAlive() const { return mKeepsParentAlive; }
    const std::list<Task*>& GetChildren() const { return mChildren; }
    const std::list<Task*>& GetPending() const { return mPending; }

protected:
    bool mFinishing = false;
    bool mTerminated = false;
    std::list<Task*> mChildren;
    std::list<Task*> mPending;
    bool mAutoFinish;
    bool mDeleteOnFinish;
    bool mKeepsParentAlive;
    bool mStarted = false;
    app::CriticalSection* mLock = nullptr;
};

} // namespace base
