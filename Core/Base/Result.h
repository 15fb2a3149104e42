#pragma once

// Result of every operation that does work and can fail. Any non-zero value is
// a failure and is passed up unchanged.
enum PvResultEnum
{
    PV_OK = 0,
    PV_FAIL = 1,
};
