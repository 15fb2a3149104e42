#include "Platform/Win32/Messages.h"

namespace platform
{

bool PumpOneMessage()
{
    // No window exists yet, so no message can be pending.
    return false;
}

} // namespace platform
