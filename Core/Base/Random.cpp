/*
 * Hashes a seed with wrapping 32-bit multiplications and shifts, then scales the result to a
 * float.
 */
#include "Core/Base/Random.h"

namespace math
{

namespace
{

// The last seed used; seed 0 continues from it.
uint32_t sLastSeed = 0;

constexpr uint32_t kSeedMask = 0x00BC602Fu;
constexpr uint32_t kGoldenRatio = 0x9E3779B9u;
constexpr float kInverse2Pow32 = 1.0f / 4294967296.0f;

} // namespace

float Random(uint32_t seed)
{
    if (seed == 0)
    {
        seed = sLastSeed + 1;
    }
    // Explicit seeds are stored too: Random(7) followed by Random(0) hashes seed 8, as does a
    // RandomRange call left at seed 0.
    sLastSeed = seed;

    uint32_t h = (seed ^ kSeedMask) * kGoldenRatio;
    h = h ^ (h >> 26) ^ (h << 6);
    h = h * kGoldenRatio;
    const uint32_t r = h + ((h >> 12) ^ (h << 5));
    return float(r) * kInverse2Pow32;
}

float RandomRange(float a, float b, uint32_t seed)
{
    return a + Random(seed) * (b - a);
}

} // namespace math
