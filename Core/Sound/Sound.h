#pragma once

#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/ResourceSound.h"

// One playback channel of a shared sound sample. Made by
// SoundSystem::CreateSound; the caller owns it.
class Sound
{
public:
    Sound(const resource::ResourceHandle<resource::ResourceSound>& resource,
          audio::ChannelId channel);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Plays from the beginning, also when it is playing already.
    bool Play();
    bool IsPlaying();
    // Slides to the volume over fadeSeconds; sets it at once for a fade of 0,
    // a negative fade or one that is not a number.
    void SetVolume(float volume, float fadeSeconds);

    audio::ChannelId GetChannel() const { return mChannel; }

private:
    resource::ResourceHandle<resource::ResourceSound> mResource;
    audio::ChannelId mChannel;
};

// Told about sounds given back to the sound system.
class SoundListener
{
public:
    virtual ~SoundListener() = default;
    virtual void OnSoundReleased(Sound* sound) {}
    virtual void OnSoundNotify(void* data) {}
};
