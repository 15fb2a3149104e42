#pragma once

#include "Src/ostrel/Ports/WaveHintPort.h"

#include <memory>
#include <vector>

namespace render
{
class Graphics;
class Image;
} // namespace render

class OstrelFrameEntry;

// Where the coming wave enters the map: one marker box per spawn point, and
// the time on the wave clock at which that wave begins. A press on a marker
// calls the wave early.
class WaveHint : public WaveHintPort
{
public:
    // The marker picture is the frame "ui/wave_hint" of "ostrel/ui"; without
    // it the markers are of size 0: never drawn, never hit.
    WaveHint();
    ~WaveHint() override;
    WaveHint(const WaveHint&) = delete;
    WaveHint& operator=(const WaveHint&) = delete;

    // WaveHintPort
    // A marker box at the point held inside 0..1024 x 0..760, as large as the
    // marker picture.
    void addMarker(float x, float y) override;
    void clearMarkers() override;
    bool hasMarkers() const override { return !mMarkers.empty(); }
    float getTime() const override { return mTime; }
    void setTime(float time) override { mTime = time; }

    // A marker in the left half of the screen reaches right from its point,
    // one in the right half left; vertically it is centred on its point, or,
    // at the bottom edge, reaches up from it.
    bool hitTest(int x, int y) const;
    // Each marker's picture centred in its box.
    void draw(render::Graphics* graphics) const;

    const std::vector<std::unique_ptr<OstrelFrameEntry>>& getMarkers() const { return mMarkers; }

    render::Image* mPicture = nullptr;

private:
    std::vector<std::unique_ptr<OstrelFrameEntry>> mMarkers;
    float mTime = 0.0f;
};
