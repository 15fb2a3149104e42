#pragma once

#include "Platform/Audio/Audio.h"

#include <cstdint>

namespace audio
{

// What the audio library needs from a mixer. The library (Audio.cpp) keeps the
// handles, volumes, slides, pause state and notifications; a device only plays.
// Ids are the library's handles, chosen by the library. Two devices exist: the
// SDL_mixer one (MixerDevice) and a scriptable fake for tests (FakeDevice).
//
// All calls come from the main thread. The library never plays anything while
// the output is paused; it holds such plays back until ResumeOutput.
class Device
{
public:
    virtual ~Device() = default;

    virtual bool Open(int frequency) = 0;
    virtual void Close() = 0;
    virtual void PauseOutput() = 0;
    virtual void ResumeOutput() = 0;
    // The clock that volume slides follow.
    virtual uint64_t NowMilliseconds() = 0;

    virtual bool LoadSample(SampleId sample, const void* data, size_t size) = 0;
    virtual uint32_t SampleFrames(SampleId sample) = 0;
    virtual void FreeSample(SampleId sample) = 0;

    // A voice of its own for a channel of the sample.
    virtual bool OpenVoice(ChannelId channel, SampleId sample) = 0;
    // A music stream over the file. The device never calls file.close; the
    // library does once the device has let go of the stream.
    virtual bool OpenStream(ChannelId stream, const FileCallbacks& file, void* user) = 0;
    // Stops and releases a voice or a stream.
    virtual void CloseChannel(ChannelId channel) = 0;

    // Plays a voice or a stream from its beginning. Playing a stream stops any
    // other stream that plays, without an end report for it.
    virtual bool Play(ChannelId channel) = 0;
    virtual bool IsPlaying(ChannelId channel) = 0;
    // Stops without an end report.
    virtual void Stop(ChannelId channel) = 0;
    virtual void SetGain(ChannelId channel, float gain) = 0;
};

// Called by a device, from any thread, when a stream has played to its end.
// Queues the StreamEnd event; it runs in the next DispatchNotifications().
void ReportStreamEnd(ChannelId stream);

// A line of text for whoever watches the process (standard error).
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace audio
