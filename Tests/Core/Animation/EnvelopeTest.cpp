/*
 * Checks how an envelope turns a time into a value, as one table of cases run through a single
 * test. Each case gives the behaviours before and after the keys, the keys, a time and the
 * expected value. The table goes from spans between keys, through times after the last and before
 * the first key, to keys that share a time. Expected values can be worked out by hand from the few
 * small key sets.
 */
#include "Core/Animation/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using animation::Envelope;
using animation::Key;

constexpr uint32_t kTcb = Envelope::kShapeTcb;
constexpr uint32_t kHermite = Envelope::kShapeHermite;
constexpr uint32_t kBezier = Envelope::kShapeBezier;
constexpr uint32_t kLine = Envelope::kShapeLinear;
constexpr uint32_t kStep = Envelope::kShapeStepped;
constexpr uint32_t kBezier2D = Envelope::kShapeBezier2D;

// Takes time before value, the way the tables read, and swaps them, since Key stores the value
// first.
Key K(float time, float value, uint32_t shape, float p0 = 0, float p1 = 0, float p2 = 0,
      float p3 = 0)
{
    return Key{value, time, shape, {p0, p1, p2, p3}};
}

// The tolerance has a default, so only the cases solved by a search for the curve parameter need
// to name a wider one.
struct Case
{
    const char* mName;
    int mPre;
    int mPost;
    std::vector<Key> mKeys;
    float mTime;
    float mExpected;
    float mTolerance = 0.0001f;
};

// Two linear keys from 0 to 10 over one second, and two from 4 to 8 starting
// at one second so that behaviours before the first key show.
const std::vector<Key> kRise = {K(0, 0, kLine), K(1, 10, kLine)};
// The slope is 2 per second, and the period is 2 seconds.
const std::vector<Key> kLate = {K(1, 4, kLine), K(3, 8, kLine)};
// Rises and falls at 10 per second, so the two sides of the middle key can be told apart.
const std::vector<Key> kPeak = {K(0, 0, kLine), K(1, 10, kLine), K(2, 0, kLine)};
const std::vector<Key> kTcbPeak = {K(0, 0, kTcb), K(1, 10, kTcb), K(2, 0, kTcb)};

constexpr int kReset = Envelope::kReset;
constexpr int kConst = Envelope::kConstant;
constexpr int kRepeat = Envelope::kRepeat;
constexpr int kOsc = Envelope::kOscillate;
constexpr int kOffset = Envelope::kOffsetRepeat;
constexpr int kLinear = Envelope::kLinear;

const Case kCases[] = {
    {"NoKeysGiveZero", kConst, kConst, {}, 3.0f, 0.0f},
    {"OneKeyHoldsEverywhere", kReset, kReset, {K(2, 5, kLine)}, 0.0f, 5.0f},
    // Spans, named by the shape of the key that ends them.
    {"LinearSpan", kConst, kConst, kRise, 0.5f, 5.0f},
    {"AtAKeyItsValue", kConst, kConst, kPeak, 1.0f, 10.0f},
    {"SteppedSpanHoldsItsStart", kConst, kConst, {K(0, 0, kLine), K(1, 10, kStep)}, 0.5f, 0.0f},
    {"SteppedSpanEndsOnItsKey", kConst, kConst, {K(0, 0, kLine), K(1, 10, kStep)}, 1.0f, 10.0f},
    {"TcbCatmullRom", kConst, kConst, kTcbPeak, 0.5f, 6.25f},
    {"TcbBias",
     kConst,
     kConst,
     {K(0, 0, kTcb), K(1, 10, kTcb, 0, 0, 0.5f), K(2, 0, kTcb)},
     0.5f,
     5.625f},
    {"TcbAfterLinearKeyWithPredecessor",
     kConst,
     kConst,
     {K(0, 0, kLine), K(1, 10, kLine), K(2, 10, kTcb)},
     1.5f,
     10.625f},
    {"HermiteOutgoingTangent",
     kConst,
     kConst,
     {K(0, 0, kHermite, 0, 4), K(1, 10, kHermite)},
     0.25f,
     2.125f},
    {"HermiteTangentScaledByNeighbour",
     kConst,
     kConst,
     {K(0, 0, kHermite), K(1, 10, kHermite, 0, 6), K(3, 10, kHermite)},
     2.0f,
     10.5f},
    {"BezierBothTangents",
     kConst,
     kConst,
     {K(0, 0, kBezier, 0, 4), K(1, 10, kBezier, -8)},
     0.25f,
     2.5f},
    {"Bezier2DEaseMiddle",
     kConst,
     kConst,
     {K(0, 0, kBezier2D, 0, 0, 1, 0), K(3, 3, kBezier2D, -1, 0)},
     1.5f,
     1.5f,
     0.001f},
    {"Bezier2DEase",
     kConst,
     kConst,
     {K(0, 0, kBezier2D, 0, 0, 1, 0), K(3, 3, kBezier2D, -1, 0)},
     0.75f,
     0.46875f,
     0.001f},
    {"Bezier2DAfterLinearKey",
     kConst,
     kConst,
     {K(0, 0, kLine), K(3, 3, kBezier2D, -1, -1)},
     1.5f,
     1.125f,
     0.001f},
    // Within the span tolerance past the curve's end the search never gets
    // close enough; it stops and keeps the closest point.
    {"Bezier2DSearchIsCapped",
     kConst,
     kConst,
     {K(0, 0, kBezier2D, 0, 0, 1, 1), K(3, 3, kBezier2D, -1, -1), K(4, 3, kLine)},
     3.00015f,
     3.0f,
     0.001f},
    {"UnknownShapeGivesOffsetOnly", kConst, kConst, {K(0, 4, kLine), K(1, 8, 9)}, 0.5f, 0.0f},
    // The span ending at a key reaches 0.0002 past it.
    {"JustPastAKeyStaysInItsSpan", kConst, kConst, kPeak, 1.0001f, 10.001f},
    {"BeyondTheToleranceNextSpan", kConst, kConst, kPeak, 1.0003f, 9.997f},
    // After the last key.
    {"PostReset", kConst, kReset, kRise, 2.0f, 0.0f},
    {"PostConstant", kConst, kConst, kRise, 2.0f, 10.0f},
    {"PostRepeatWholePeriod", kConst, kRepeat, kRise, 2.0f, 0.0f},
    {"PostRepeat", kConst, kRepeat, kRise, 1.5f, 5.0f},
    {"PostOffsetRepeat", kConst, kOffset, kRise, 1.5f, 15.0f},
    {"PostOffsetRepeatTwoPeriods", kConst, kOffset, kRise, 2.5f, 25.0f},
    {"PostOscillate", kConst, kOsc, kRise, 1.25f, 7.5f},
    {"PostOscillateLateKeys", kConst, kOsc, kLate, 3.5f, 7.0f},
    {"PostOscillateSecondPeriodForward", kConst, kOsc, kRise, 2.25f, 2.5f},
    {"PostLinear", kConst, kLinear, kRise, 2.0f, 20.0f},
    {"PostLinearTcbIncomingTangent", kConst, kLinear, kTcbPeak, 3.0f, -10.0f},
    {"PostUnknownCodeIsConstant", kConst, 7, kRise, 2.0f, 10.0f},
    {"PostNegativeCodeIsConstant", kConst, -1, kRise, 2.0f, 10.0f},
    {"RepeatOverKeysOfOneTime", kConst, kRepeat, {K(1, 3, kLine), K(1, 7, kLine)}, 2.0f, 3.0f},
    // Before the first key.
    {"PreReset", kReset, kConst, kLate, 0.0f, 0.0f},
    {"PreConstant", kConst, kConst, kLate, 0.0f, 4.0f},
    {"PreRepeat", kRepeat, kConst, kLate, 0.0f, 6.0f},
    {"PreOffsetRepeat", kOffset, kConst, kLate, 0.0f, 2.0f},
    {"PreOscillate", kOsc, kConst, kLate, 0.5f, 5.0f},
    {"PreLinear", kLinear, kConst, kLate, 0.0f, 2.0f},
    {"PreLinearTcbOutgoingTangent", kLinear, kConst, kTcbPeak, -0.5f, -5.0f},
    {"PreUnknownCodeIsConstant", 6, kConst, kLate, 0.0f, 4.0f},
    // Spans of no length and tangents over no time.
    {"ZeroLengthSpanGivesItsKey",
     kConst,
     kConst,
     {K(1, 5, kLine), K(1, 10, kLine), K(2, 0, kLine)},
     1.0001f,
     10.0f},
    {"PreLinearOverZeroLengthSpanIsFlat",
     kLinear,
     kConst,
     {K(1, 4, kLine), K(1, 8, kLine), K(3, 0, kLine)},
     0.0f,
     4.0f},
    {"PostLinearOverZeroLengthSpanIsFlat",
     kConst,
     kLinear,
     {K(0, 0, kLine), K(2, 4, kLine), K(2, 8, kLine)},
     3.0f,
     8.0f},
    {"TangentOverNoTimeIsFlat",
     kConst,
     kConst,
     {K(0, 0, kTcb), K(2, 10, kTcb), K(0, 20, kTcb), K(3, 0, kTcb)},
     1.0f,
     6.25f},
};

class EnvelopeTest : public testing::TestWithParam<Case>
{
};

// Finiteness has its own check, so a division by a zero length shows as such.
// TangentOverNoTimeIsFlat would meet one: the keys around the second one are both at time 0, so
// its incoming tangent has to count as 0, and the span gives 5 + 1.25.
TEST_P(EnvelopeTest, Evaluates)
{
    const Case& c = GetParam();
    Envelope envelope(c.mPre, c.mPost, c.mKeys);
    float value = envelope.Evaluate(c.mTime);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_NEAR(value, c.mExpected, c.mTolerance);
}

// Test names are taken from the table, so each must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.mName); });

} // namespace
