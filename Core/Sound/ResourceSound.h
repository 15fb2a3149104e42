#pragma once

#include "Core/Resource/Resource.h"
#include "Platform/Audio/Audio.h"

namespace resource
{

// A sound effect decoded whole into memory: one sample shared by every Sound
// of the same name. Found by its bare name, then with ".ogg", then ".wav".
class ResourceSound : public Resource
{
public:
    void Release() override;
    PvResultEnum DoLoad() override;
    PvResultEnum DoUnload() override;

    audio::SampleId GetSample() const { return mSample; }

private:
    // 0 when not loaded, or when the audio library refused the data.
    audio::SampleId mSample = 0;
};

} // namespace resource
