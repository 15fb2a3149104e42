#pragma once

#include "Platform/Audio/Device.h"

#include <map>
#include <string>
#include <vector>

namespace audio
{

// A device for tests. It plays nothing: it records every command it receives
// as a line of text, keeps the state a mixer would have, runs on a clock that
// only the test moves, and ends streams and voices when the test says so.
//
// Use: FakeDevice fake; audio::UseDevice(&fake); audio::Init(); ...;
// audio::Free(); audio::UseDevice(nullptr);
//
// Queries (IsPlaying, SampleFrames, NowMilliseconds) are not recorded. A sample
// "decodes" to one frame per 4 bytes of data, as 16-bit stereo would.
class FakeDevice final : public Device
{
public:
    // Scripting.
    void FailOpen(bool fail) { mFailOpen = fail; }
    // LoadSample and OpenStream refuse their data.
    void RefuseData(bool refuse) { mRefuseData = refuse; }
    void AdvanceClock(uint64_t milliseconds) { mNow += milliseconds; }
    // The stream played to its end, reported as the mixer would report it. A
    // test may call it from a thread of its own (while the main thread waits)
    // to play the mixer thread's part.
    void EndStream(ChannelId stream);
    // The voice played its sample to the end.
    void EndVoice(ChannelId channel);
    // Pulls bytes through the stream's read callback, as the mixer would.
    std::vector<unsigned char> ReadStream(ChannelId stream, size_t count);

    // Inspection.
    const std::vector<std::string>& Calls() const { return mCalls; }
    // The calls, one per line.
    std::string CallLog() const;
    void ClearCalls() { mCalls.clear(); }
    bool IsOpen() const { return mOpen; }
    bool IsOutputPaused() const { return mPaused; }
    // The gain last given to the channel; -1 for no channel.
    float Gain(ChannelId channel) const;
    size_t SampleCount() const { return mSamples.size(); }
    size_t ChannelCount() const { return mChannels.size(); }

    // Device.
    bool Open(int frequency) override;
    void Close() override;
    void PauseOutput() override;
    void ResumeOutput() override;
    uint64_t NowMilliseconds() override { return mNow; }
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
    struct FakeChannel
    {
        bool mIsStream = false;
        bool mPlaying = false;
        float mGain = 1.0f;
        FileCallbacks mFile{};
        void* mUser = nullptr;
    };

    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool mFailOpen = false;
    bool mRefuseData = false;
    bool mOpen = false;
    bool mPaused = false;
    uint64_t mNow = 0;
    std::vector<std::string> mCalls;
    std::map<SampleId, uint32_t> mSamples;
    std::map<ChannelId, FakeChannel> mChannels;
};

} // namespace audio
