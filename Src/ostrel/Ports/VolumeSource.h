#pragma once

// The player's sound and music volumes, 0 (silent) to 1 (full), as the
// profile keeps them. Reading may create the profile's setting, so the calls
// are not const.
class VolumeSource
{
public:
    virtual ~VolumeSource() = default;
    virtual float getSoundVolume() = 0;
    virtual float getMusicVolume() = 0;
};
