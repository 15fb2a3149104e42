#pragma once

#include "Platform/Audio/Device.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace audio
{

// The device on SDL2_mixer. Samples are mixer chunks decoded from memory; each
// channel owns a mixer channel of its own (more are allocated as needed); a
// stream is mixer music read through an SDL_RWops over the file callbacks.
// SDL_mixer plays one music at a time, which is the device's stream rule.
//
// The mixer reports the end of music on its audio thread (and, for a halt,
// inside the halting call). The device tells a real end from its own halts and
// passes only real ends on, through ReportStreamEnd.
class MixerDevice final : public Device
{
public:
    MixerDevice();
    ~MixerDevice() override;

    bool Open(int frequency) override;
    void Close() override;
    void PauseOutput() override;
    void ResumeOutput() override;
    uint64_t NowMilliseconds() override;

    bool LoadSample(SampleId sample, const void* data, size_t size) override;
    uint32_t SampleFrames(SampleId sample) override;
    void FreeSample(SampleId sample) override;

    bool OpenVoice(ChannelId channel, SampleId sample) override;
    bool OpenStream(ChannelId stream, const FileCallbacks& file, void* user) override;
    void CloseChannel(ChannelId channel) override;

    bool Play(ChannelId channel) override;
    bool IsPlaying(ChannelId channel) override;
    void Stop(ChannelId channel) override;
    void SetGain(ChannelId channel, float gain) override;

private:
    struct Voice
    {
        int mSlot = -1;
        SampleId mSample = 0;
    };
    struct FileReader;
    struct Stream
    {
        _Mix_Music* mMusic = nullptr;
        SDL_RWops* mFile = nullptr;
        std::unique_ptr<FileReader> mReader;
        float mGain = 1.0f;
    };

    static void MusicFinishedHook();
    void OnMusicFinished();
    int TakeSlot();
    void HaltMusic();
    bool IsPlayingStream(ChannelId stream);

    bool mOpen = false;
    int mFrameBytes = 4;
    std::map<SampleId, Mix_Chunk*> mSamples;
    std::map<ChannelId, Voice> mVoices;
    std::map<ChannelId, Stream> mStreams;
    std::vector<int> mFreeSlots;
    int mSlotCount = 0;

    // Shared with the mixer's thread.
    std::mutex mMusicLock;
    ChannelId mPlayingStream = 0;
    bool mHalting = false;
};

} // namespace audio
