/*
 * Gives the platform's timer the neutral name TimerLocal and adds nothing.
 */
#pragma once

#include "Core/App/Win32/TimerLocalWin32.h"

namespace app
{

class TimerLocal : public TimerLocalWin32
{
};

} // namespace app
