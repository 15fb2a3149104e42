#pragma once

namespace platform
{

// Takes one pending message of the calling thread's windows, if any, and
// dispatches it to its window procedure. False when nothing was pending.
bool PumpOneMessage();

} // namespace platform
