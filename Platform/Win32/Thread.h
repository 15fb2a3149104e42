#pragma once

#include <functional>
#include <memory>

namespace platform
{

// A thread that is created suspended and runs its entry once resumed. A thread
// never resumed is discarded without running; a running one is joined when
// its handle is destroyed.
class Thread
{
public:
    explicit Thread(std::function<void()> entry);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Resume();
    // Scheduling level 0 (idle) to 5 (real-time); 2 is normal. Recorded; the
    // scheduler here needs privileges to raise a priority, so it is advisory.
    void SetPriority(int level) { mPriority = level; }
    int GetPriority() const { return mPriority; }

private:
    struct State;
    std::unique_ptr<State> mState;
    int mPriority = 2;
};

} // namespace platform
