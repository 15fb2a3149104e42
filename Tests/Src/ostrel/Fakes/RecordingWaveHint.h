#pragma once

#include "Src/ostrel/Ports/WaveHintPort.h"

#include <utility>
#include <vector>

namespace test
{

// Holds the hint's markers and time as the wave manager sets them.
class RecordingWaveHint : public WaveHintPort
{
public:
    void addMarker(float x, float y) override { mMarkers.emplace_back(x, y); }
    void clearMarkers() override
    {
        mMarkers.clear();
        ++mClears;
    }
    bool hasMarkers() const override { return !mMarkers.empty(); }
    float getTime() const override { return mTime; }
    void setTime(float time) override { mTime = time; }

    std::vector<std::pair<float, float>> mMarkers;
    float mTime = 0.0f;
    int mClears = 0;
};

} // namespace test
