#pragma once

#include "Src/ostrel/Ports/VolumeSource.h"

namespace test
{

// Answers with the volumes a test sets and counts the reads.
class RecordingVolumeSource : public VolumeSource
{
public:
    float getSoundVolume() override
    {
        ++mSoundReads;
        return mSound;
    }
    float getMusicVolume() override
    {
        ++mMusicReads;
        return mMusic;
    }

    float mSound = 1.0f;
    float mMusic = 1.0f;
    int mSoundReads = 0;
    int mMusicReads = 0;
};

} // namespace test
