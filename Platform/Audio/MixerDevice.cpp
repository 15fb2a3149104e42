#include "Platform/Audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace audio
{

namespace
{

// The device whose hook SDL_mixer calls; SDL_mixer is process-wide, so only
// one mixer device is open at a time.
MixerDevice* sOpenDevice = nullptr;

// Output format: 16-bit stereo at the asked rate, 1024 frames per mix (23 ms).
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;
constexpr int kMixFrames = 1024;
constexpr int kFirstSlotCount = 16;

int ToMixerVolume(float gain)
{
    return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// The file callbacks seen as an SDL_RWops. It keeps the position itself, so
// position queries never reach the file.
struct MixerDevice::FileReader
{
    FileCallbacks mFile{};
    void* mUser = nullptr;
    uint64_t mPosition = 0;

    static FileReader& Of(SDL_RWops* ops)
    {
        return *static_cast<FileReader*>(ops->hidden.unknown.data1);
    }

    static Sint64 SDLCALL Size(SDL_RWops* ops)
    {
        const uint64_t length = Of(ops).mFile.length(Of(ops).mUser);
        return length > uint64_t(INT64_MAX) ? -1 : Sint64(length);
    }

    static Sint64 SDLCALL Seek(SDL_RWops* ops, Sint64 offset, int whence)
    {
        FileReader& reader = Of(ops);
        Sint64 base = 0;
        if (whence == RW_SEEK_CUR)
        {
            base = Sint64(reader.mPosition);
        }
        else if (whence == RW_SEEK_END)
        {
            base = Size(ops);
            if (base < 0)
            {
                return -1;
            }
        }
        else if (whence != RW_SEEK_SET)
        {
            return SDL_SetError("bad seek origin");
        }
        if (offset < 0 ? (offset == INT64_MIN || base < -offset) : base > INT64_MAX - offset)
        {
            return SDL_SetError("seek outside the file");
        }
        const uint64_t target = uint64_t(base + offset);
        if (target != reader.mPosition)
        {
            if (!reader.mFile.seek(target, reader.mUser))
            {
                return SDL_SetError("seek failed");
            }
            reader.mPosition = target;
        }
        return Sint64(reader.mPosition);
    }

    static size_t SDLCALL Read(SDL_RWops* ops, void* buffer, size_t size, size_t count)
    {
        FileReader& reader = Of(ops);
        if (size == 0 || count == 0 || count > SIZE_MAX / size)
        {
            return 0;
        }
        const size_t bytes =
            std::min(size * count, reader.mFile.read(buffer, size * count, reader.mUser));
        reader.mPosition += bytes;
        const size_t whole = bytes / size;
        if (bytes % size != 0)
        {
            // A torn object is not delivered; step back to its start.
            Seek(ops, -Sint64(bytes % size), RW_SEEK_CUR);
        }
        return whole;
    }

    static size_t SDLCALL Write(SDL_RWops*, const void*, size_t, size_t)
    {
        SDL_SetError("music files are read-only");
        return 0;
    }

    // The library closes the file itself once the stream is gone.
    static int SDLCALL Close(SDL_RWops*) { return 0; }
};

MixerDevice::MixerDevice() = default;

MixerDevice::~MixerDevice()
{
    Close();
}

bool MixerDevice::Open(int frequency)
{
    if (mOpen)
    {
        return true;
    }
    if (sOpenDevice)
    {
        Log("audio: the mixer is already open\n");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log("audio: no audio subsystem: %s\n", SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    {
        Log("audio: no Ogg Vorbis decoder: %s\n", Mix_GetError());
    }
    if (Mix_OpenAudioDevice(frequency, kFormat, kOutputChannels, kMixFrames, nullptr, 0) != 0)
    {
        Log("audio: cannot open the default output device: %s\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int openedRate = 0;
    Uint16 openedFormat = 0;
    int openedChannels = 0;
    Mix_QuerySpec(&openedRate, &openedFormat, &openedChannels);
    mFrameBytes = std::max(1, int(SDL_AUDIO_BITSIZE(openedFormat) / 8) * openedChannels);
    mSlotCount = Mix_AllocateChannels(kFirstSlotCount);
    mFreeSlots.clear();
    for (int slot = mSlotCount - 1; slot >= 0; --slot)
    {
        mFreeSlots.push_back(slot);
    }
    sOpenDevice = this;
    Mix_HookMusicFinished(&MixerDevice::MusicFinishedHook);
    mOpen = true;
    return true;
}

void MixerDevice::Close()
{
    if (!mOpen)
    {
        return;
    }
    // Unhooked under the mixer's lock: no end report can arrive after this.
    Mix_HookMusicFinished(nullptr);
    while (!mStreams.empty())
    {
        CloseChannel(mStreams.begin()->first);
    }
    Mix_HaltChannel(-1);
    mVoices.clear();
    for (auto& [sample, chunk] : mSamples)
    {
        Mix_FreeChunk(chunk);
    }
    mSamples.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mFreeSlots.clear();
    mSlotCount = 0;
    sOpenDevice = nullptr;
    mOpen = false;
}

void MixerDevice::PauseOutput()
{
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerDevice::ResumeOutput()
{
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

uint64_t MixerDevice::NowMilliseconds()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool MixerDevice::LoadSample(SampleId sample, const void* data, size_t size)
{
    if (size > size_t(INT_MAX))
    {
        Log("audio: a sample of %zu bytes is too large\n", size);
        return false;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(data, int(size));
    Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    if (!chunk)
    {
        Log("audio: sample not decoded: %s\n", Mix_GetError());
        return false;
    }
    mSamples[sample] = chunk;
    return true;
}

uint32_t MixerDevice::SampleFrames(SampleId sample)
{
    auto found = mSamples.find(sample);
    return found == mSamples.end() ? 0 : found->second->alen / uint32_t(mFrameBytes);
}

void MixerDevice::FreeSample(SampleId sample)
{
    auto found = mSamples.find(sample);
    if (found == mSamples.end())
    {
        return;
    }
    // Mix_FreeChunk halts every mixer channel still playing the chunk.
    Mix_FreeChunk(found->second);
    mSamples.erase(found);
}

int MixerDevice::TakeSlot()
{
    if (mFreeSlots.empty())
    {
        const int grown = Mix_AllocateChannels(std::max(kFirstSlotCount, mSlotCount * 2));
        for (int slot = grown - 1; slot >= mSlotCount; --slot)
        {
            mFreeSlots.push_back(slot);
        }
        mSlotCount = grown;
    }
    if (mFreeSlots.empty())
    {
        return -1;
    }
    const int slot = mFreeSlots.back();
    mFreeSlots.pop_back();
    return slot;
}

bool MixerDevice::OpenVoice(ChannelId channel, SampleId sample)
{
    if (!mSamples.contains(sample))
    {
        return false;
    }
    const int slot = TakeSlot();
    if (slot < 0)
    {
        return false;
    }
    Mix_HaltChannel(slot);
    Mix_Volume(slot, MIX_MAX_VOLUME);
    mVoices[channel] = {slot, sample};
    return true;
}

bool MixerDevice::OpenStream(ChannelId stream, const FileCallbacks& file, void* user)
{
    auto reader = std::make_unique<FileReader>();
    reader->mFile = file;
    reader->mUser = user;
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops)
    {
        return false;
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = &FileReader::Size;
    ops->seek = &FileReader::Seek;
    ops->read = &FileReader::Read;
    ops->write = &FileReader::Write;
    ops->close = &FileReader::Close;
    ops->hidden.unknown.data1 = reader.get();
    // The mixer does not own the SDL_RWops (freesrc 0): it reads through it
    // until Mix_FreeMusic, then the device frees it.
    Mix_Music* music = Mix_LoadMUS_RW(ops, 0);
    if (!music)
    {
        Log("audio: music not streamed: %s\n", Mix_GetError());
        SDL_FreeRW(ops);
        return false;
    }
    Stream& entry = mStreams[stream];
    entry.mMusic = music;
    entry.mFile = ops;
    entry.mReader = std::move(reader);
    return true;
}

void MixerDevice::CloseChannel(ChannelId channel)
{
    if (auto voice = mVoices.find(channel); voice != mVoices.end())
    {
        Mix_HaltChannel(voice->second.mSlot);
        mFreeSlots.push_back(voice->second.mSlot);
        mVoices.erase(voice);
        return;
    }
    if (auto stream = mStreams.find(channel); stream != mStreams.end())
    {
        Stop(channel);
        Mix_FreeMusic(stream->second.mMusic);
        SDL_FreeRW(stream->second.mFile);
        mStreams.erase(stream);
    }
}

void MixerDevice::HaltMusic()
{
    {
        std::lock_guard<std::mutex> hold(mMusicLock);
        mHalting = true;
    }
    // Mix_HaltMusic calls the finished hook itself; that call is ignored.
    Mix_HaltMusic();
    std::lock_guard<std::mutex> hold(mMusicLock);
    mHalting = false;
    mPlayingStream = 0;
}

bool MixerDevice::Play(ChannelId channel)
{
    if (auto voice = mVoices.find(channel); voice != mVoices.end())
    {
        auto sample = mSamples.find(voice->second.mSample);
        return sample != mSamples.end() &&
               Mix_PlayChannel(voice->second.mSlot, sample->second, 0) >= 0;
    }
    auto stream = mStreams.find(channel);
    if (stream == mStreams.end())
    {
        return false;
    }
    // After the halt the mixer plays no music, so no end of the old one can
    // arrive once the new one is recorded as playing.
    HaltMusic();
    {
        std::lock_guard<std::mutex> hold(mMusicLock);
        mPlayingStream = channel;
    }
    Mix_VolumeMusic(ToMixerVolume(stream->second.mGain));
    if (Mix_PlayMusic(stream->second.mMusic, 1) != 0)
    {
        Log("audio: music does not play: %s\n", Mix_GetError());
        std::lock_guard<std::mutex> hold(mMusicLock);
        if (mPlayingStream == channel)
        {
            mPlayingStream = 0;
        }
        return false;
    }
    return true;
}

bool MixerDevice::IsPlaying(ChannelId channel)
{
    if (auto voice = mVoices.find(channel); voice != mVoices.end())
    {
        return Mix_Playing(voice->second.mSlot) != 0;
    }
    return IsPlayingStream(channel);
}

bool MixerDevice::IsPlayingStream(ChannelId stream)
{
    std::lock_guard<std::mutex> hold(mMusicLock);
    return stream != 0 && stream == mPlayingStream;
}

void MixerDevice::Stop(ChannelId channel)
{
    if (auto voice = mVoices.find(channel); voice != mVoices.end())
    {
        Mix_HaltChannel(voice->second.mSlot);
        return;
    }
    if (IsPlayingStream(channel))
    {
        HaltMusic();
    }
}

void MixerDevice::SetGain(ChannelId channel, float gain)
{
    if (auto voice = mVoices.find(channel); voice != mVoices.end())
    {
        Mix_Volume(voice->second.mSlot, ToMixerVolume(gain));
        return;
    }
    auto stream = mStreams.find(channel);
    if (stream == mStreams.end())
    {
        return;
    }
    stream->second.mGain = gain;
    if (IsPlayingStream(channel))
    {
        Mix_VolumeMusic(ToMixerVolume(gain));
    }
}

void MixerDevice::MusicFinishedHook()
{
    if (sOpenDevice)
    {
        sOpenDevice->OnMusicFinished();
    }
}

void MixerDevice::OnMusicFinished()
{
    std::lock_guard<std::mutex> hold(mMusicLock);
    if (mHalting || mPlayingStream == 0)
    {
        return;
    }
    const ChannelId ended = mPlayingStream;
    mPlayingStream = 0;
    ReportStreamEnd(ended);
}

} // namespace audio
