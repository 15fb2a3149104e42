#pragma once

#include "Src/ostrel/Ports/MapDrawingPort.h"

namespace test
{

// Counts the road masks rendered and answers with the game's virtual screen.
class RecordingMapDrawing : public MapDrawingPort
{
public:
    math::Rect<float> renderRoadMask() override
    {
        ++mRoadMasks;
        return mScreen;
    }

    void loadGameResources() override { ++mResourceLoads; }

    int mResourceLoads = 0;
    math::Rect<float> mScreen{-171.0f, 0.0f, 1366.0f, 768.0f};
    int mRoadMasks = 0;
};

} // namespace test
