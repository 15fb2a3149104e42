#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Sound/Sound.h"

#include <string>
#include <vector>

namespace base
{
class Stream;
}

// Sound effects and one streamed music track at a time, optionally from a
// repeating playlist. A switch between two tracks fades the old one out over
// a second first. Notifications from the audio library are handed over on
// the main thread (once per message-pump pass, and at every call into the
// system), so all state here changes on the main thread only.
class SoundSystem : public base::Singletone<SoundSystem>, public SoundListener
{
public:
    SoundSystem();
    ~SoundSystem() override;

    // The resource manager outlives the sound system.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // A new sound for the file name (UTF-8, with or without extension); never
    // null. A missing or undecodable file gives a sound that plays nothing.
    Sound* CreateSound(const std::string& name);

    // Replaces the playlist and starts its first track.
    void SetPlaylist(const std::vector<std::string>& tracks);
    // Empties the playlist and plays the track once; "" stops the music.
    void PlayMusic(const std::string& track);
    // Switches to a track: fades the playing one out first.
    void PlayTrack(const std::string& track);

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void PauseAll();
    void ResumeAll();

    void OnSoundReleased(Sound* sound) override;

    // Runs the audio notifications that are due.
    void DispatchNotifications();

    const std::string& GetCurrentTrack() const { return mCurrentTrack; }
    const std::string& GetNextTrack() const { return mNextTrack; }
    audio::ChannelId GetMusicStream() const { return mMusicStream; }
    float GetMusicVolume() const { return mMusicVolume; }
    float GetSoundVolume() const { return mSoundVolume; }

private:
    static void OnMusicEvent(audio::ChannelId channel, void* user);
    void SwitchToNextTrack();
    void FreeMusic();

    std::vector<std::string> mPlaylist;
    std::string mCurrentTrack;
    std::string mNextTrack;
    audio::ChannelId mMusicStream = 0;
    base::Stream* mMusicFile = nullptr;
    float mMusicVolume = 1.0f;
    float mSoundVolume = 1.0f;
    std::vector<Sound*> mTrackedSounds;
    // The one fade-out notification of the current stream, when a switch is
    // pending.
    audio::NotificationId mFadeNotification = 0;
    int mPumpHook = 0;
};
