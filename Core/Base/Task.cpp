/*
 * Runs a tree of tasks tick by tick: Process starts a task once, processes its children, updates
 * it and may then finish it. New children wait in mPending and join mChildren only after the pass
 * over the children, just before terminated ones are swept out. A failing result ends the tick at
 * once and is passed up.
 */
#include "Core/Base/Task.h"

#include "Core/App/CriticalSection.h"

namespace base
{

Task::Task(bool deleteOnFinish, bool autoFinish, bool keepsParentAlive, bool withLock)
    : mAutoFinish(autoFinish), mDeleteOnFinish(deleteOnFinish), mKeepsParentAlive(keepsParentAlive)
{
    if (withLock)
    {
        mLock = new app::CriticalSection;
    }
}

Task::~Task()
{
    delete mLock;
}

PvResultEnum Task::OnStart()
{
    return PV_OK;
}

PvResultEnum Task::Update(float)
{
    return PV_OK;
}

void Task::Terminate()
{
    mTerminated = true;
}

PvResultEnum Task::Process(float dt)
{
    // A terminated task is still processed while it has children, so that they can wind down.
    if (mTerminated && mChildren.empty())
    {
        return PV_OK;
    }
    if (!mStarted)
    {
        // Set before OnStart, so a failed start is not tried again on the next tick.
        mStarted = true;
        if (PvResultEnum result = OnStart(); result != PV_OK)
        {
            return result;
        }
    }
    if (PvResultEnum result = ProcessChildren(dt); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = Update(dt); result != PV_OK)
    {
        return result;
    }
    bool finish = false;
    {
        app::ScopedLock lock(mLock);
        // A child queued during this tick blocks the automatic finish, and mFinishing keeps it
        // from happening twice.
        finish = !mFinishing && mPending.empty() && mAutoFinish && !HasChildKeepingParentAlive();
    }
    if (finish)
    {
        Finish();
    }
    return PV_OK;
}

PvResultEnum Task::ProcessChildren(float dt)
{
    for (Task* child : mChildren)
    {
        if (PvResultEnum result = child->Process(dt); result != PV_OK)
        {
            return result;
        }
    }
    {
        app::ScopedLock lock(mLock);
        mChildren.splice(mChildren.end(), mPending);
    }
    for (auto it = mChildren.begin(); it != mChildren.end();)
    {
        Task* child = *it;
        if (child->mTerminated && child->mChildren.empty())
        {
            // Unlinked before the delete, so the list never holds a dead pointer. Without
            // mDeleteOnFinish the child is only dropped from the list.
            it = mChildren.erase(it);
            if (child->mDeleteOnFinish)
            {
                delete child;
            }
        }
        else
        {
            ++it;
        }
    }
    return PV_OK;
}

bool Task::AddChild(Task* task)
{
    app::ScopedLock lock(mLock);
    mPending.push_back(task);
    return true;
}

void Task::Finish()
{
    for (Task* child : mChildren)
    {
        child->Finish();
    }
    // Set before the virtual Terminate, so an override already sees IsFinishing() return true.
    mFinishing = true;
    Terminate();
}

bool Task::HasChildKeepingParentAlive() const
{
    for (const Task* child : mChildren)
    {
        if (child->mKeepsParentAlive)
        {
            return true;
        }
    }
    return false;
}

void Task::DeleteChildren()
{
    std::list<Task*> children;
    // Emptied first, so a child's destructor that looks at this task finds no half-deleted list.
    children.swap(mChildren);
    for (Task* child : children)
    {
        delete child;
    }
}

} // namespace base
