/*
 * Plays one music stream at a time through the audio library and makes channels for sound effects.
 * PlayTrack is the centre of the music part: PlayMusic, SetPlaylist and the notifications lead to
 * it, and it leaves the stream alone, starts a fade or replaces the stream. A fade keeps the
 * wanted name in mNextTrack until its end notification calls SwitchToNextTrack, the same route
 * that carries a playlist on. FreeMusic closes the stream before the file, because the mixer reads
 * the file through the callbacks below.
 */
#include "Core/Sound/SoundSystem.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Platform/Win32/PumpHooks.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr uint32_t kFadeMilliseconds = 1000;

// The music stream pulls its file through these, on the mixer's thread while
// it plays; they touch only the stream they serve.
void CloseMusicFile(void*)
{
    // The sound system deletes the stream itself.
}

uint64_t MusicFileLength(void* user)
{
    return uint64_t(static_cast<base::Stream*>(user)->GetSize());
}

size_t ReadMusicFile(void* buffer, size_t count, void* user)
{
    // Read takes an int, so a larger request is cut to 0x7fffffff bytes. A negative result becomes
    // 0, since in size_t it would turn into a huge count.
    int chunk = int(std::min<size_t>(count, 0x7fffffff));
    int read = static_cast<base::Stream*>(user)->Read(buffer, chunk);
    return read > 0 ? size_t(read) : 0;
}

bool SeekMusicFile(uint64_t offset, void* user)
{
    // Seek takes an int: an offset of 0x80000000 would not fit, so it is refused before the cast.
    if (offset > 0x7fffffff)
    {
        return false;
    }
    return static_cast<base::Stream*>(user)->Seek(int(offset), base::Stream::kBegin) == int(offset);
}

const audio::FileCallbacks kMusicCallbacks = {CloseMusicFile, MusicFileLength, ReadMusicFile,
                                              SeekMusicFile};

} // namespace

SoundSystem::SoundSystem()
{
    audio::Init(44100);
    mPumpHook = platform::AddPumpHook([] { audio::DispatchNotifications(); });
}

SoundSystem::~SoundSystem()
{
    platform::RemovePumpHook(mPumpHook);
    FreeMusic();
    for (Sound* sound : mTrackedSounds)
    {
        delete sound;
    }
    mTrackedSounds.clear();
}

std::vector<base::SingletoneBase*> SoundSystem::GetDependencies()
{
    return {resource::ResourceManager::Instance()};
}

void SoundSystem::DispatchNotifications()
{
    audio::DispatchNotifications();
}

Sound* SoundSystem::CreateSound(const std::string& name)
{
    DispatchNotifications();
    std::wstring wideName = base::ToWideString(name, base::StringEncoding::Utf8);
    resource::ResourceHandle<resource::ResourceSound> handle =
        resource::ResourceManager::Instance()->Get<resource::ResourceSound>(wideName);
    audio::ChannelId channel = 0;
    if (handle)
    {
        if (!handle->IsLoaded())
        {
            handle->Load();
        }
        channel = audio::NewChannel(handle->GetSample());
    }
    return new Sound(handle, channel);
}

void SoundSystem::FreeMusic()
{
    if (mMusicStream != 0)
    {
        audio::Stop(mMusicStream);
        audio::FreeChannel(mMusicStream); // drops its notifications too
        mMusicStream = 0;
    }
    // The id belonged to the stream just freed. Left nonzero, it would keep PlayTrack from
    // registering the next fade's end, and that switch would not happen.
    mFadeNotification = 0;
    // Also a file whose stream could not be created.
    delete mMusicFile;
    mMusicFile = nullptr;
}

void SoundSystem::PlayTrack(const std::string& track)
{
    // A playlist's track whose stream has finished is not playing: it starts
    // anew below, with the end notification that keeps the playlist going.
    const bool finishedForPlaylist = !track.empty() && !mPlaylist.empty() && mMusicStream != 0 &&
                                     !audio::IsActive(mMusicStream);
    // Nothing needs switching when the wanted track has a stream, or when silence is asked for and
    // no track is set. A stream that has stopped is restarted here. A track whose stream came out
    // as 0 falls through and is opened again.
    if (track == mCurrentTrack && (mMusicStream != 0 || track.empty()) && !finishedForPlaylist)
    {
        if (mMusicStream != 0 && !audio::IsActive(mMusicStream))
        {
            audio::Play(mMusicStream, true);
        }
        return;
    }

    if (mMusicStream != 0 && audio::IsActive(mMusicStream) && !track.empty())
    {
        // Fade out; the switch happens when the slide finishes. A request
        // during a fade restarts the slide and replaces the next track.
        audio::SlideVolume(mMusicStream, 0.0f, kFadeMilliseconds);
        if (mFadeNotification == 0)
        {
            mFadeNotification = audio::AddNotification(mMusicStream, audio::Event::SlideFinished,
                                                       &SoundSystem::OnMusicEvent, this);
        }
        mNextTrack = track;
        return;
    }

    FreeMusic();
    // The name goes with its stream, so the track can be asked for again.
    mCurrentTrack.clear();
    if (track.empty())
    {
        return;
    }

    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance()->Open(
        base::ToWideString(track, base::StringEncoding::Utf8), nullptr, 0, nullptr));
    if (info == nullptr)
    {
        return;
    }
    mMusicFile = info->OpenStream();
    if (mMusicFile == nullptr)
    {
        return;
    }
    mMusicStream = audio::CreateStream(kMusicCallbacks, mMusicFile);
    audio::Play(mMusicStream, true);
    if (mMusicStream != 0)
    {
        audio::SetVolume(mMusicStream, mMusicVolume);
    }

    if (!mPlaylist.empty())
    {
        audio::AddNotification(mMusicStream, audio::Event::StreamEnd, &SoundSystem::OnMusicEvent,
                               this);
        // With the playlist a, b, c, playing b sets c as next and playing c wraps round to a. A
        // track outside the list also leads to a.
        auto found = std::find(mPlaylist.begin(), mPlaylist.end(), track);
        if (found == mPlaylist.end() || found + 1 == mPlaylist.end())
        {
            mNextTrack = mPlaylist.front();
        }
        else
        {
            mNextTrack = *(found + 1);
        }
    }
    mCurrentTrack = track;
}

void SoundSystem::OnMusicEvent(audio::ChannelId, void* user)
{
    static_cast<SoundSystem*>(user)->SwitchToNextTrack();
}

void SoundSystem::SwitchToNextTrack()
{
    // A copy, since PlayTrack takes a reference and writes mNextTrack before it stores the track's
    // name: passed directly, mNextTrack would change under it and mCurrentTrack would get the
    // wrong name.
    std::string next = mNextTrack;
    // A faded stream can still be active at volume 0. Freed first, it cannot make the next call
    // start another fade.
    PlayTrack("");
    PlayTrack(next);
}

void SoundSystem::SetPlaylist(const std::vector<std::string>& tracks)
{
    DispatchNotifications();
    mPlaylist = tracks;
    if (!mPlaylist.empty())
    {
        PlayTrack(mPlaylist.front());
    }
}

void SoundSystem::PlayMusic(const std::string& track)
{
    DispatchNotifications();
    mPlaylist.clear();
    PlayTrack(track);
}

void SoundSystem::SetMusicVolume(float volume)
{
    DispatchNotifications();
    mMusicVolume = volume;
    // During a fade the volume is just stored, so the slide to 0 goes on; the next stream starts
    // with it.
    if (mMusicStream != 0 && mFadeNotification == 0)
    {
        audio::SetVolume(mMusicStream, volume);
    }
}

void SoundSystem::SetSoundVolume(float volume)
{
    mSoundVolume = volume;
    for (Sound* sound : mTrackedSounds)
    {
        audio::SetVolume(sound->GetChannel(), volume);
    }
}

void SoundSystem::PauseAll()
{
    audio::Pause();
}

void SoundSystem::ResumeAll()
{
    audio::Start();
}

void SoundSystem::OnSoundReleased(Sound* sound)
{
    auto found = std::find(mTrackedSounds.begin(), mTrackedSounds.end(), sound);
    if (found != mTrackedSounds.end())
    {
        mTrackedSounds.erase(found);
    }
    // Deleted whether or not it was tracked, so the caller must not use the pointer afterwards.
    delete sound;
}
