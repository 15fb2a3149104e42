#pragma once

// The wave hint as the wave manager drives it: markers at the spawn points of
// the coming wave and the time at which they go away.
class WaveHintPort
{
public:
    virtual ~WaveHintPort() = default;

    virtual void addMarker(float x, float y) = 0;
    virtual void clearMarkers() = 0;
    virtual bool hasMarkers() const = 0;
    virtual float getTime() const = 0;
    virtual void setTime(float time) = 0;
};
