// CPU time the mixer spends per second of output: 32 sample channels and one
// Ogg Vorbis music stream playing at once through the audio library.
//
// SDL's "disk" driver writes the mix to /dev/null with no delay between
// buffers, so the mixer thread runs flat out instead of in real time. A
// post-mix hook, which runs on the mixer thread after each buffer, counts the
// output and reads that thread's CPU clock when the measured span begins and
// ends; CPU time over seconds of output is the cost of one second of sound.
// The figure covers everything on the mixer's thread: channel mixing, Vorbis
// decoding and the write of each buffer; the main thread is not counted.
#include "Platform/Audio/Audio.h"
#include "Tests/Platform/Audio/AudioClips.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int kRate = 44100;
constexpr int kClipSeconds = 30;
constexpr uint64_t kOutputBytesPerSecond = kRate * 2 * 2;
constexpr uint64_t kWarmUpBytes = 1 * kOutputBytesPerSecond;
constexpr uint64_t kMeasuredBytes = 10 * kOutputBytesPerSecond;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Written on the mixer thread, read by the main thread once mDone is set.
struct Span
{
    uint64_t mBytes = 0;
    uint64_t mStartBytes = 0;
    double mStartCpu = 0.0;
    double mCpu = 0.0;
    double mSeconds = 0.0;
    int mPlayingChannels = 0;
    bool mMusicPlaying = false;
    bool mStarted = false;
    std::atomic<bool> mDone = false;

    static void SDLCALL Count(void* user, Uint8*, int length)
    {
        auto& span = *static_cast<Span*>(user);
        span.mBytes += uint64_t(length);
        if (!span.mStarted && span.mBytes >= kWarmUpBytes)
        {
            span.mStarted = true;
            span.mStartBytes = span.mBytes;
            span.mStartCpu = ThreadCpuSeconds();
        }
        else if (span.mStarted && !span.mDone && span.mBytes - span.mStartBytes >= kMeasuredBytes)
        {
            span.mCpu = ThreadCpuSeconds() - span.mStartCpu;
            span.mSeconds = double(span.mBytes - span.mStartBytes) / double(kOutputBytesPerSecond);
            span.mPlayingChannels = Mix_Playing(-1);
            span.mMusicPlaying = Mix_PlayingMusic() != 0;
            span.mDone = true;
        }
    }
};

struct Clips
{
    std::vector<uint8_t> mWav;
    std::vector<uint8_t> mOgg;
};

// Milliseconds of CPU per second of output, or a negative value on failure.
double Measure(const Clips& clips, int channelCount, bool music)
{
    if (!audio::Init(kRate))
    {
        return -1.0;
    }
    const audio::SampleId sample = audio::LoadSample(clips.mWav.data(), clips.mWav.size());
    std::vector<audio::ChannelId> channels;
    for (int i = 0; i < channelCount; ++i)
    {
        channels.push_back(audio::NewChannel(sample));
        audio::SetVolume(channels.back(), 0.5f);
        audio::Play(channels.back(), true);
    }
    audio_test::MemoryFile file;
    file.mBytes = clips.mOgg;
    audio::ChannelId stream = 0;
    if (music)
    {
        stream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
        audio::SetVolume(stream, 0.8f);
        audio::Play(stream, true);
    }
    Span span;
    Mix_SetPostMix(&Span::Count, &span);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!span.mDone && std::chrono::steady_clock::now() < limit)
    {
        audio::DispatchNotifications();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Mix_SetPostMix(nullptr, nullptr);
    audio::Free();
    if (!span.mDone || span.mPlayingChannels != channelCount || span.mMusicPlaying != music)
    {
        std::fprintf(stderr, "the clips did not all play through the measured span\n");
        return -1.0;
    }
    return span.mCpu * 1000.0 / span.mSeconds;
}

} // namespace

int main()
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    Clips clips;
    clips.mWav =
        audio_test::WavFile(audio_test::Tone(kRate, 2, kClipSeconds * kRate, 440.0f), 2, kRate, 16);
    std::string error;
    clips.mOgg = audio_test::OggVorbisFile(audio_test::Tone(kRate, 2, kClipSeconds * kRate, 220.0f),
                                           2, kRate, error);
    if (clips.mOgg.empty())
    {
        std::fprintf(stderr, "no Ogg Vorbis encoder: %s\n", error.c_str());
        return 1;
    }

    struct Scenario
    {
        const char* mName;
        int mChannels;
        bool mMusic;
    };
    const Scenario scenarios[] = {
        {"32 channels + Ogg music", 32, true},
        {"32 channels", 32, false},
        {"Ogg music alone", 0, true},
    };
    std::printf("mixer CPU per second of 44100 Hz stereo output (%llu s measured each)\n",
                static_cast<unsigned long long>(kMeasuredBytes / kOutputBytesPerSecond));
    for (const Scenario& scenario : scenarios)
    {
        const double milliseconds = Measure(clips, scenario.mChannels, scenario.mMusic);
        if (milliseconds < 0.0)
        {
            std::fprintf(stderr, "%s: measurement failed\n", scenario.mName);
            return 1;
        }
        std::printf("  %-26s %7.2f ms/s  (%.2f%% of one core)\n", scenario.mName, milliseconds,
                    milliseconds / 10.0);
    }
    return 0;
}
