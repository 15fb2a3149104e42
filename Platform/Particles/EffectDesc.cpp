#include "Platform/Particles/EffectDesc.h"

#include <algorithm>

namespace particles
{

namespace
{

// The index of the last key at or before t; keys are sorted by t and there is
// at least one.
template <typename Key>
std::size_t KeyBefore(const std::vector<Key>& keys, float t)
{
    std::size_t index = 0;
    while (index + 1 < keys.size() && keys[index + 1].t <= t)
    {
        ++index;
    }
    return index;
}

// Where t lies between two keys, 0..1; keys at the same t jump at once.
template <typename Key>
float Fraction(const Key& a, const Key& b, float t)
{
    const float span = b.t - a.t;
    return span > 0.0f ? std::clamp((t - a.t) / span, 0.0f, 1.0f) : 1.0f;
}

uint32_t PackChannel(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

float Curve::EvaluateKeys(float t) const
{
    if (keys.size() == 1 || t <= keys.front().t)
    {
        return keys.front().value;
    }
    const std::size_t index = KeyBefore(keys, t);
    if (index + 1 == keys.size())
    {
        return keys.back().value;
    }
    const Key& a = keys[index];
    const Key& b = keys[index + 1];
    return a.value + (b.value - a.value) * Fraction(a, b, t);
}

uint32_t ColorCurve::EvaluateKeys(float t) const
{
    Key c = keys.front();
    if (keys.size() > 1 && t > keys.front().t)
    {
        const std::size_t index = KeyBefore(keys, t);
        if (index + 1 == keys.size())
        {
            c = keys.back();
        }
        else
        {
            const Key& a = keys[index];
            const Key& b = keys[index + 1];
            const float f = Fraction(a, b, t);
            c.r = a.r + (b.r - a.r) * f;
            c.g = a.g + (b.g - a.g) * f;
            c.b = a.b + (b.b - a.b) * f;
            c.a = a.a + (b.a - a.a) * f;
        }
    }
    return (PackChannel(c.a) << 24) | (PackChannel(c.r) << 16) | (PackChannel(c.g) << 8) |
           PackChannel(c.b);
}

// Samples a curve's keys into its table.
template <typename CurveType>
void BakeTable(CurveType& curve)
{
    curve.table.resize(kCurveSteps + 1);
    for (int i = 0; i <= kCurveSteps; ++i)
    {
        curve.table[i] =
            curve.EvaluateKeys(static_cast<float>(i) / static_cast<float>(kCurveSteps));
    }
}

void Curve::Bake()
{
    BakeTable(*this);
}

void ColorCurve::Bake()
{
    BakeTable(*this);
}

} // namespace particles
