#include "Platform/Win32/PumpHooks.h"

#include <algorithm>
#include <vector>

namespace platform
{

namespace
{
struct Hook
{
    PumpHookId mId;
    std::function<void()> mRun;
};

// Never freed: the sound system removes its hook when the singletons are
// destroyed at exit, after the statics made later than the first singleton.
std::vector<Hook>& Hooks()
{
    static std::vector<Hook>* hooks = new std::vector<Hook>;
    return *hooks;
}

PumpHookId gNextId = 1;
} // namespace

PumpHookId AddPumpHook(std::function<void()> hook)
{
    PumpHookId id = gNextId++;
    Hooks().push_back(Hook{id, std::move(hook)});
    return id;
}

void RemovePumpHook(PumpHookId id)
{
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                               [id](const Hook& hook) { return hook.mId == id; }),
                hooks.end());
}

void RunPumpHooks()
{
    // A hook may add or remove hooks; run over a copy.
    std::vector<Hook> hooks = Hooks();
    for (const Hook& hook : hooks)
    {
        hook.mRun();
    }
}

} // namespace platform
