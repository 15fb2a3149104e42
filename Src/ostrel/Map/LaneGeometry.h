#pragma once

#include "Core/Base/MathTypes.h"

#include <memory>
#include <vector>

struct LinkCurve;

// One sample of a lane: the unit normal of the link curve there (its sign
// tells the walker which way it faces), the lane position, and a value kept
// from cache files that nothing reads.
struct PathSample
{
    float mNormalX = 0.0f;
    float mNormalY = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mExtra = 0.0f;
};

using LaneSamples = std::vector<std::unique_ptr<PathSample>>;

// The sideways offset of the lane a wave entry walks, from its "y" in the
// wave editor: y = -65 walks the curve itself, 0 walks 20 to one side and
// -130 20 to the other. Truncated toward zero.
int laneOffsetForY(float y);

// The unit normal of the curve at t (at most 1), taken on the same side near
// the end of the curve; (0, 0) where the curve does not move.
math::Point3 curveNormalAt(const LinkCurve& curve, float t);
// The curve point at t moved offset along the normal.
math::Point3 offsetCurvePointAt(const LinkCurve& curve, float offset, float t);
// The length of the offset curve, measured in steps of 0.0001.
float offsetCurveLength(const LinkCurve& curve, float offset);
// The t reached after walking distance along the offset curve in steps of
// 0.0001. It does not stop at 1: past the end the curve formula continues.
float advanceOnOffsetCurve(const LinkCurve& curve, float t, float distance, float offset);
// Evenly spaced samples of the offset curve, count gaps long, the first at
// the start; samples are appended to out. A curve of no length gives one
// sample.
void resampleLane(const LinkCurve& curve, float offset, int count, LaneSamples& out);

// The fraction of the lane reached after walking distance from fraction; a
// lane of fewer than two samples, or whose samples coincide, is walked at
// once (1).
float advancePathProgress(const std::vector<PathSample*>& samples, float fraction,
                          float distance);
// The position at the fraction of the lane, between two samples; past the
// ends the first or last sample. False (and position unchanged) for a lane
// without samples.
bool samplePathAt(const std::vector<PathSample*>& samples, float fraction, math::Point3& position);

// A random point of the ring around (cx, cy) between the radii r2 and r1.
math::Point3 randomPointInRing(float cx, float cy, float r1, float r2);
