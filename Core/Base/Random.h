#pragma once

#include <cstdint>

namespace math
{

// Hash-based random number in [0, 1]: the same seed always gives the same
// number. Seed 0 takes the seed after the last one used (process-wide, starting
// from 0), so repeated calls with 0 walk a sequence. Computed in 32-bit
// unsigned arithmetic; the result can round to exactly 1.0 for the largest
// hash values.
float Random(uint32_t seed = 0);

// a + Random(seed) * (b - a).
float RandomRange(float a, float b, uint32_t seed = 0);

} // namespace math
