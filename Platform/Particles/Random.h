#pragma once

#include <cstdint>
#include <string_view>

namespace particles
{

// Scrambles a 64-bit value so that neighbouring inputs give unrelated outputs
// (the finaliser of the SplitMix64 generator).
inline uint64_t Mix64(uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// FNV-1a over the bytes of a name: the seed of an emitter whose file gives none.
inline uint32_t HashName(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (char c : name)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// A small permuted congruential generator (32-bit output, 64-bit state).
// Every particle gets its own generator seeded from the emitter's seed, its
// particle kind and its birth number, so a particle's random values do not
// depend on how the time was cut into updates.
class Pcg32
{
public:
    Pcg32(uint64_t seed, uint64_t stream)
    {
        mIncrement = (stream << 1u) | 1u;
        Next();
        mState += seed;
        Next();
    }

    uint32_t Next()
    {
        const uint64_t old = mState;
        mState = old * 6364136223846793005ull + mIncrement;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, 1).
    float NextUnit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float NextSigned() { return NextUnit() * 2.0f - 1.0f; }

private:
    uint64_t mState = 0;
    uint64_t mIncrement = 1;
};

} // namespace particles
