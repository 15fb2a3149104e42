/*
 * Samples lanes that run beside a link curve and moves walkers along them. A lane is the curve
 * shifted along its normal; its length and any walk on it are summed from small chords, since no
 * closed formula is used. resampleLane() turns such a lane into evenly spaced points, and
 * advancePathProgress() and samplePathAt() then work on these points alone, with a fraction from 0
 * to 1 as the position. The even spacing is what ties the two halves together.
 */
#include "Src/ostrel/Map/LaneGeometry.h"

#include "Core/Base/Random.h"
#include "Src/ostrel/Map/MapMath.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kStep = 0.0001f;
// A lane far longer than any map is cut short rather than sampled for ever.
constexpr size_t kMaxSamples = 1000;
// Walking past the end of a curve that hardly moves there ends somewhere.
constexpr int kMaxSteps = 100000;
// Shorter offset curves count as no length: their float rounding alone would
// be sampled as a lane.
constexpr float kMinLaneLength = 0.01f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

} // namespace

int laneOffsetForY(float y)
{
    // For y = -100 this is 35 / 65 * 20 = 10.77, cut to 10.
    return int(((-y) - 65.0f) / 65.0f * 20.0f);
}

math::Point3 curveNormalAt(const LinkCurve& curve, float t)
{
    // Past the end the normal stays that of t = 1, while offsetCurvePointAt() still moves the
    // point with the unclamped t.
    const float h = std::min(t, 1.0f);
    float u = h + 0.01f;
    const bool backwards = u >= 1.0f;
    // At t = 0.995 the second point would lie at 1.005, so 0.98 is used instead. The tangent then
    // points backwards, and the normal is negated below to stay on the same side.
    if (backwards)
    {
        u = 0.98f;
    }
    const math::Point3 tangent = curve.pointAt(u) - curve.pointAt(h);
    const float w = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
    if (w == 0.0f)
    {
        return {};
    }
    // A quarter turn of the unit tangent: (1, 0) gives (0, 1).
    const math::Point3 normal{-tangent.y / w, tangent.x / w, 0.0f};
    return backwards ? math::Point3{-normal.x, -normal.y, 0.0f} : normal;
}

math::Point3 offsetCurvePointAt(const LinkCurve& curve, float offset, float t)
{
    const math::Point3 normal = curveNormalAt(curve, t);
    const math::Point3 point = curve.pointAt(t);
    return {point.x + offset * normal.x, point.y + offset * normal.y, 0.0f};
}

float offsetCurveLength(const LinkCurve& curve, float offset)
{
    float length = 0.0f;
    math::Point3 previous = offsetCurvePointAt(curve, offset, 0.0f);
    for (float t = kStep; t <= 1.0f; t += kStep)
    {
        const math::Point3 next = offsetCurvePointAt(curve, offset, t);
        length += distanceBetween(previous, next);
        previous = next;
    }
    return length;
}

float advanceOnOffsetCurve(const LinkCurve& curve, float t, float distance, float offset)
{
    if (distance <= 0.0f)
    {
        return t;
    }
    float walked = 0.0f;
    math::Point3 previous = offsetCurvePointAt(curve, offset, t);
    // The distance is checked after a step, so the walk may overshoot by part of one step. The
    // step limit lets t grow by about 10 at most.
    for (int step = 0; walked < distance && step < kMaxSteps; ++step)
    {
        t += kStep;
        const math::Point3 next = offsetCurvePointAt(curve, offset, t);
        walked += distanceBetween(previous, next);
        previous = next;
    }
    return t;
}

void resampleLane(const LinkCurve& curve, float offset, int count, LaneSamples& out)
{
    const float length = offsetCurveLength(curve, offset);
    // A length of 100 with a count of 4 gives a spacing of 25; a count below 1 is treated as 1.
    const float spacing = length / float(std::max(count, 1));
    // The list may already hold samples of earlier curves, and the limit below counts just the
    // ones added here.
    const size_t first = out.size();
    float t = 0.0f;
    do
    {
        const math::Point3 normal = curveNormalAt(curve, t);
        const math::Point3 point = offsetCurvePointAt(curve, offset, t);
        auto sample = std::make_unique<PathSample>();
        sample->mNormalX = normal.x;
        sample->mNormalY = normal.y;
        sample->mX = point.x;
        sample->mY = point.y;
        out.push_back(std::move(sample));
        // Written as a negation so that a length that is not a number also ends the loop after one
        // sample.
        if (!(length >= kMinLaneLength))
        {
            break; // a curve of no length: every step would stay where it is
        }
        t = advanceOnOffsetCurve(curve, t, spacing, offset);
    } while (t <= 1.0f && out.size() - first < kMaxSamples);
}

float advancePathProgress(const std::vector<PathSample*>& samples, float fraction,
                          float distance)
{
    if (samples.size() < 2)
    {
        return 1.0f;
    }
    // The first gap stands for all of them, so the samples must be evenly spaced. With five
    // samples 25 apart, walking 50 adds (50 / 25) * (1 / 4) = 0.5.
    const float d =
        distanceBetween(samples[0]->mX, samples[0]->mY, samples[1]->mX, samples[1]->mY);
    if (!(d > 0.0f))
    {
        return 1.0f;
    }
    const float n = float(samples.size() - 1);
    return fraction + (distance / d) * (1.0f / n);
}

bool samplePathAt(const std::vector<PathSample*>& samples, float fraction, math::Point3& position)
{
    if (samples.empty())
    {
        return false;
    }
    const float n = float(samples.size() - 1);
    const float scaled = n * fraction;
    const float floorScaled = std::floor(scaled);
    // A fraction outside [0, 1] (or not a number) reads the nearest end.
    if (!(floorScaled >= 0.0f))
    {
        position = {samples.front()->mX, samples.front()->mY, 0.0f};
        return true;
    }
    // Also catches a lane of one sample, where n is 0, and guarantees that samples[i + 1] exists
    // below.
    if (floorScaled >= n)
    {
        position = {samples.back()->mX, samples.back()->mY, 0.0f};
        return true;
    }
    // With five samples and a fraction of 0.6, scaled is 2.4: the position is 0.4 of the way from
    // sample 2 to sample 3.
    const size_t i = size_t(floorScaled);
    const float h = scaled - floorScaled;
    const PathSample& a = *samples[i];
    const PathSample& b = *samples[i + 1];
    position = {a.mX + (b.mX - a.mX) * h, a.mY + (b.mY - a.mY) * h, 0.0f};
    return true;
}

math::Point3 randomPointInRing(float cx, float cy, float r1, float r2)
{
    const float angle = math::Random(0) * 360.0f * kDegreesToRadians;
    // The random factor blends from r2 at 0 to r1 at 1.
    const float radius = r2 + math::Random(0) * (r1 - r2);
    return {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0f};
}
