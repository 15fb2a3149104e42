#include "Core/Animation/Envelope.h"

#include "Core/Animation/BinaryReader.h"

#include <cmath>
#include <utility>

namespace animation
{

namespace
{

// A time this close after the end of a span still evaluates in that span.
constexpr float kSpanTolerance = 0.0002f;
// The 2D Bezier search stops when the curve's time is this close to the time
// asked for, or after so many halvings, keeping the closest point found.
constexpr float kBezierTolerance = 0.0001f;
constexpr int kBezierMaxSteps = 40;
// A 2D Bezier handle shorter in time than this counts as vertical.
constexpr float kFlatHandle = 0.00001f;
constexpr float kSteepSlope = 100000.0f;

// num / den, or 0 when den is 0: a span of no length has no slope.
float Ratio(float num, float den)
{
    return den != 0.0f ? num / den : 0.0f;
}

// Brings value into [lo, hi] by whole periods of hi - lo. cycles receives the
// number of periods added (negative when value lay above the range).
float Range(float value, float lo, float hi, float& cycles)
{
    float period = hi - lo;
    if (period == 0.0f)
    {
        cycles = 0.0f;
        return lo;
    }
    float mapped = value - period * std::floor((value - lo) / period);
    cycles = -std::trunc((mapped - value) / period + (mapped > value ? 0.5f : -0.5f));
    return mapped;
}

bool IsOdd(float cycles)
{
    return std::fmod(std::fabs(cycles), 2.0f) == 1.0f;
}

// The cubic Bezier of x0..x3 at s.
float Bezier(float x0, float x1, float x2, float x3, float s)
{
    float c = 3.0f * (x1 - x0);
    float b = 3.0f * (x2 - x1) - c;
    float a = x3 - x0 - c - b;
    return ((a * s + b) * s + c) * s + x0;
}

// The tangent leaving key0 towards key1; prev is key0's predecessor or null.
float Outgoing(const Key* prev, const Key& key0, const Key& key1)
{
    const float* p = key0.mParams;
    float span = key1.mTime - key0.mTime;
    float scale = prev != nullptr ? Ratio(span, key1.mTime - prev->mTime) : 1.0f;
    float d = key1.mValue - key0.mValue;
    switch (key0.mShape)
    {
    case Envelope::kShapeTcb:
    {
        float a = (1.0f - p[0]) * (1.0f + p[1]) * (1.0f + p[2]);
        float b = (1.0f - p[0]) * (1.0f - p[1]) * (1.0f - p[2]);
        return prev != nullptr ? scale * (a * (key0.mValue - prev->mValue) + b * d) : b * d;
    }
    case Envelope::kShapeLinear:
        return prev != nullptr ? scale * (key0.mValue - prev->mValue + d) : d;
    case Envelope::kShapeHermite:
    case Envelope::kShapeBezier:
        return p[1] * scale;
    case Envelope::kShapeBezier2D:
        return std::fabs(p[2]) > kFlatHandle ? p[3] * span / p[2] : p[3] * span * kSteepSlope;
    default:
        return 0.0f;
    }
}

// The tangent arriving at key1 from key0; next is key1's successor or null.
float Incoming(const Key& key0, const Key& key1, const Key* next)
{
    const float* p = key1.mParams;
    float span = key1.mTime - key0.mTime;
    float scale = next != nullptr ? Ratio(span, next->mTime - key0.mTime) : 1.0f;
    float d = key1.mValue - key0.mValue;
    switch (key1.mShape)
    {
    case Envelope::kShapeTcb:
    {
        float a = (1.0f - p[0]) * (1.0f - p[1]) * (1.0f + p[2]);
        float b = (1.0f - p[0]) * (1.0f + p[1]) * (1.0f - p[2]);
        return next != nullptr ? scale * (b * (next->mValue - key1.mValue) + a * d) : a * d;
    }
    case Envelope::kShapeLinear:
        return next != nullptr ? scale * (next->mValue - key1.mValue + d) : d;
    case Envelope::kShapeHermite:
    case Envelope::kShapeBezier:
        return p[0] * scale;
    case Envelope::kShapeBezier2D:
        return std::fabs(p[0]) > kFlatHandle ? p[1] * span / p[0] : p[1] * span * kSteepSlope;
    default:
        return 0.0f;
    }
}

// A 2D Bezier span: the curve's parameter is searched by halving until the
// curve's time meets time, then its value is taken there.
float Bezier2D(const Key& key0, const Key& key1, float time)
{
    bool handles = key0.mShape == Envelope::kShapeBezier2D;
    float x1 = key0.mTime + (handles ? key0.mParams[2] : (key1.mTime - key0.mTime) / 3.0f);
    float x2 = key1.mTime + key1.mParams[0];
    float lo = 0.0f;
    float hi = 1.0f;
    float best = 0.5f;
    float bestError = INFINITY;
    // A curve whose time never comes close enough (time past the span's end,
    // handles that bend it back) ends the search at the closest point found.
    for (int step = 0; step < kBezierMaxSteps; ++step)
    {
        float s = lo + (hi - lo) * 0.5f;
        float x = Bezier(key0.mTime, x1, x2, key1.mTime, s);
        float error = std::fabs(time - x);
        if (error < bestError)
        {
            best = s;
            bestError = error;
        }
        if (error <= kBezierTolerance)
        {
            break;
        }
        (x > time ? hi : lo) = s;
    }
    float y1 = key0.mValue + (handles ? key0.mParams[3] : key0.mParams[1] / 3.0f);
    return Bezier(key0.mValue, y1, key1.mValue + key1.mParams[1], key1.mValue, best);
}

} // namespace

Envelope::Envelope(int preBehaviour, int postBehaviour, std::vector<Key> keys)
    : mPreBehaviour(preBehaviour), mPostBehaviour(postBehaviour), mKeys(std::move(keys))
{
}

PvResultEnum Envelope::Parse(lightwave::BinaryReader& reader)
{
    mKeys.clear();
    uint32_t count = 0;
    int32_t pre = 0;
    int32_t post = 0;
    reader.ReadU32(count);
    reader.ReadI32(pre);
    reader.ReadI32(post);
    if (!reader.CanHold(count, Key::kFileSize))
    {
        return PV_FAIL;
    }
    mPreBehaviour = pre;
    mPostBehaviour = post;
    mKeys.resize(count);
    for (Key& key : mKeys)
    {
        float unused = 0.0f;
        reader.ReadFiniteFloat(key.mValue);
        reader.ReadFiniteFloat(key.mTime);
        reader.ReadU32(key.mShape);
        for (float& param : key.mParams)
        {
            reader.ReadFiniteFloat(param);
        }
        reader.ReadFloat(unused);
        reader.ReadFloat(unused);
    }
    if (reader.HasFailed())
    {
        mKeys.clear();
        return PV_FAIL;
    }
    return PV_OK;
}

bool Envelope::ApplyBehaviour(int behaviour, bool beforeFirst, float& time, float& offset,
                              float& result) const
{
    const Key& first = mKeys.front();
    const Key& last = mKeys.back();
    float cycles = 0.0f;
    switch (behaviour)
    {
    case kReset:
        result = 0.0f;
        return true;
    case kRepeat:
        time = Range(time, first.mTime, last.mTime, cycles);
        return false;
    case kOscillate:
        time = Range(time, first.mTime, last.mTime, cycles);
        if (IsOdd(cycles))
        {
            // Every other period runs backwards through the keys.
            time = first.mTime + last.mTime - time;
        }
        return false;
    case kOffsetRepeat:
        time = Range(time, first.mTime, last.mTime, cycles);
        offset = cycles * (last.mValue - first.mValue);
        return false;
    case kLinear:
        if (beforeFirst)
        {
            const Key& second = mKeys[1];
            float slope = Ratio(Outgoing(nullptr, first, second), second.mTime - first.mTime);
            result = first.mValue + (time - first.mTime) * slope;
        }
        else
        {
            const Key& secondToLast = mKeys[mKeys.size() - 2];
            float slope =
                Ratio(Incoming(secondToLast, last, nullptr), last.mTime - secondToLast.mTime);
            result = last.mValue + (time - last.mTime) * slope;
        }
        return true;
    default:
        // Constant, and any code this system does not know.
        result = beforeFirst ? first.mValue : last.mValue;
        return true;
    }
}

float Envelope::Evaluate(float time) const
{
    if (mKeys.empty())
    {
        return 0.0f;
    }
    if (mKeys.size() == 1)
    {
        return mKeys.front().mValue;
    }

    float offset = 0.0f;
    float result = 0.0f;
    if (time < mKeys.front().mTime)
    {
        if (ApplyBehaviour(mPreBehaviour, true, time, offset, result))
        {
            return result;
        }
    }
    else if (time > mKeys.back().mTime)
    {
        if (ApplyBehaviour(mPostBehaviour, false, time, offset, result))
        {
            return result;
        }
    }

    // The span is the first whose end, with the tolerance, is not before
    // time; a time the range mapping left a rounding step outside the keys
    // takes the last span.
    const size_t lastSpan = mKeys.size() - 2;
    size_t index = 0;
    while (index < lastSpan && mKeys[index + 1].mTime + kSpanTolerance < time)
    {
        ++index;
    }
    const Key& key0 = mKeys[index];
    const Key& key1 = mKeys[index + 1];
    const Key* prev = index > 0 ? &mKeys[index - 1] : nullptr;
    const Key* next = index + 2 < mKeys.size() ? &mKeys[index + 2] : nullptr;

    if (time == key0.mTime)
    {
        return key0.mValue + offset;
    }
    if (time == key1.mTime || key1.mTime == key0.mTime)
    {
        // A span of no length has only its end value.
        return key1.mValue + offset;
    }

    float u = (time - key0.mTime) / (key1.mTime - key0.mTime);
    switch (key1.mShape)
    {
    case kShapeTcb:
    case kShapeHermite:
    case kShapeBezier:
    {
        float u2 = u * u;
        float u3 = u2 * u;
        float h2 = 3.0f * u2 - 2.0f * u3;
        float h1 = 1.0f - h2;
        float h3 = u3 - 2.0f * u2 + u;
        float h4 = u3 - u2;
        return h1 * key0.mValue + h2 * key1.mValue + h3 * Outgoing(prev, key0, key1) +
               h4 * Incoming(key0, key1, next) + offset;
    }
    case kShapeLinear:
        return key0.mValue + u * (key1.mValue - key0.mValue) + offset;
    case kShapeStepped:
        return key0.mValue + offset;
    case kShapeBezier2D:
        return Bezier2D(key0, key1, time) + offset;
    default:
        return offset;
    }
}

} // namespace animation
