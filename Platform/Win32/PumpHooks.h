#pragma once

#include <functional>

namespace platform
{

// Work that must run on the main thread once per pass of the message pump,
// such as handing queued audio notifications to their callbacks.
using PumpHookId = int;

PumpHookId AddPumpHook(std::function<void()> hook);
void RemovePumpHook(PumpHookId id);
// Runs every hook, in the order they were added.
void RunPumpHooks();

} // namespace platform
