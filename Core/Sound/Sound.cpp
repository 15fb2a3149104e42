#include "Core/Sound/Sound.h"

#include <algorithm>

Sound::Sound(const resource::ResourceHandle<resource::ResourceSound>& resource,
             audio::ChannelId channel)
    : mResource(resource), mChannel(channel)
{
}

Sound::~Sound()
{
    audio::Stop(mChannel);
    // The channel goes with its sample when the last sound of the name goes;
    // until then it is handed back on its own.
    audio::FreeChannel(mChannel);
    mResource.Release();
}

bool Sound::Play()
{
    return audio::Play(mChannel, true);
}

bool Sound::IsPlaying()
{
    return audio::IsActive(mChannel);
}

void Sound::SetVolume(float volume, float fadeSeconds)
{
    if (fadeSeconds > 0.0f)
    {
        // Whole milliseconds, truncated; absurdly long fades stop at ~49 days.
        double milliseconds = std::min(double(fadeSeconds) * 1000.0, 4294967295.0);
        audio::SlideVolume(mChannel, volume, uint32_t(milliseconds));
    }
    else
    {
        audio::SetVolume(mChannel, volume);
    }
}
