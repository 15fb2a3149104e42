// The SDL_mixer device behind the audio library, on SDL's dummy output driver,
// which consumes audio in real time without a sound card.
#include "Platform/Audio/Audio.h"
#include "Tests/Platform/Audio/AudioClips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

using audio::ChannelId;
using audio::SampleId;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;

// Opens the real device for each test, so time here is wall-clock time. The tests wait for a
// condition with a generous limit instead of expecting exact moments.
class MixerDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Init because SDL reads it when the audio starts. The last argument 0 keeps a
        // driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(audio::Init(kRate));
    }

    void TearDown() override { audio::Free(); }

    // frames counts at the clip's own rate, so 2205 frames at 22050 Hz last 100 ms. The file image
    // is destroyed on return, so the sample cannot rely on those bytes afterwards.
    static SampleId LoadWav(int channels, int rate, int frames, int bits = 16)
    {
        const std::vector<uint8_t> wav = audio_test::WavFile(
            audio_test::Tone(rate, channels, frames, 440.0f), channels, rate, bits);
        return audio::LoadSample(wav.data(), wav.size());
    }

    static std::vector<uint8_t> Ogg(int channels, int rate, int frames)
    {
        std::string error;
        std::vector<uint8_t> ogg = audio_test::OggVorbisFile(
            audio_test::Tone(rate, channels, frames, 440.0f), channels, rate, error);
        // An EXPECT, since the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_FALSE(ogg.empty()) << error;
        return ogg;
    }

    // Dispatches notifications, as a frame loop would, until done() holds or
    // the time is up; returns whether done() held.
    template <typename Done>
    static bool PumpUntil(Done done, std::chrono::milliseconds limit = 3000ms)
    {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end)
        {
            // Dispatches before asking done(), so a condition that counts callbacks sees those
            // delivered in the same round.
            audio::DispatchNotifications();
            if (done())
            {
                return true;
            }
            // Gives the audio thread time to work; the limit is only reached when the condition
            // fails to come true.
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
};

TEST_F(MixerDeviceTest, DecodesSamplesToTheirLength)
{
    struct Case
    {
        const char* mName;
        bool mOgg;
        int mChannels;
        int mRate;
        int mBits;
        int mFrames;
        uint32_t mExpected; // frames at the output rate
        uint32_t mSlack;
    };
    // Only the 22050 Hz case is converted to another rate, 2205 frames becoming about 4410, so it
    // alone gets some slack. The others must match to the frame, which for Ogg Vorbis means that
    // the padding of the last block is cut off. The bit depth has no effect on the Ogg cases.
    const Case cases[] = {
        {"WAV 16-bit mono", false, 1, kRate, 16, 4410, 4410, 0},
        {"WAV 16-bit stereo", false, 2, kRate, 16, 4410, 4410, 0},
        {"WAV 8-bit mono at 22050 Hz", false, 1, 22050, 8, 2205, 4410, 8},
        {"Ogg Vorbis mono", true, 1, kRate, 16, 4410, 4410, 0},
        {"Ogg Vorbis stereo", true, 2, kRate, 16, 8820, 8820, 0},
    };
    for (const Case& c : cases)
    {
        SampleId sample = 0;
        if (c.mOgg)
        {
            const std::vector<uint8_t> ogg = Ogg(c.mChannels, c.mRate, c.mFrames);
            sample = audio::LoadSample(ogg.data(), ogg.size());
        }
        else
        {
            sample = LoadWav(c.mChannels, c.mRate, c.mFrames, c.mBits);
        }
        ASSERT_NE(sample, 0u) << c.mName;
        EXPECT_NEAR(double(audio::GetSampleFrames(sample)), double(c.mExpected), c.mSlack)
            << c.mName;
        audio::FreeSample(sample);
    }
}

TEST_F(MixerDeviceTest, RefusesDataItCannotDecode)
{
    std::vector<uint8_t> truncated =
        audio_test::WavFile(audio_test::Tone(kRate, 1, 100, 440.0f), 1, kRate, 16);
    // 20 bytes end right after the size field of the fmt chunk, so the tags look right but the
    // format itself is absent.
    truncated.resize(20);
    // Repeats one byte, so there is no file tag to recognise at all.
    std::vector<uint8_t> noise(512, 0x5a);
    for (const std::vector<uint8_t>* data : {&truncated, &noise})
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(audio::LoadSample(data->data(), data->size()), 0u);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot decode"), std::string::npos);
    }
}

TEST_F(MixerDeviceTest, ChannelPlaysToItsEndAndRestarts)
{
    const SampleId sample = LoadWav(2, kRate, 4410); // 100 ms
    const ChannelId channel = audio::NewChannel(sample);
    ASSERT_TRUE(audio::Play(channel, true));
    EXPECT_TRUE(audio::IsActive(channel));
    EXPECT_TRUE(PumpUntil([&] { return !audio::IsActive(channel); }));
    // No restart is asked for, but the channel has reached its end, so it must start again from
    // there.
    ASSERT_TRUE(audio::Play(channel, false));
    EXPECT_TRUE(audio::IsActive(channel));
    audio::Stop(channel);
    EXPECT_FALSE(audio::IsActive(channel));
}

TEST_F(MixerDeviceTest, EveryChannelGetsAVoiceOfItsOwn)
{
    const SampleId sample = LoadWav(1, kRate, kRate); // 1 s
    std::vector<ChannelId> channels;
    // SDL_mixer starts out with 8 channels, so 40 at once only work if the device asks for more.
    // The clip lasts a second so that the first channel is still playing when the last one is
    // checked.
    for (int i = 0; i < 40; ++i)
    {
        channels.push_back(audio::NewChannel(sample));
        ASSERT_NE(channels.back(), 0u);
    }
    for (ChannelId channel : channels)
    {
        ASSERT_TRUE(audio::Play(channel, true));
    }
    for (ChannelId channel : channels)
    {
        EXPECT_TRUE(audio::IsActive(channel)) << channel;
    }
    audio::FreeChannel(channels.front());
    // One voice has just become free, so the new channel must take that and not cut off one that
    // is still playing.
    const ChannelId reused = audio::NewChannel(sample);
    ASSERT_TRUE(audio::Play(reused, true));
    EXPECT_TRUE(audio::IsActive(channels.back())) << "a new channel takes a free voice";
    // Freeing the sample also ends channels that are in the middle of playing it.
    audio::FreeSample(sample);
    EXPECT_FALSE(audio::IsActive(reused));
}

TEST_F(MixerDeviceTest, PausedOutputHoldsPlayback)
{
    const SampleId sample = LoadWav(1, kRate, 4410); // 100 ms
    const ChannelId channel = audio::NewChannel(sample);
    ASSERT_TRUE(audio::Pause());
    audio::Play(channel, true);
    // Three times the length of the clip: without the hold it would have ended by now.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(audio::IsActive(channel));
    ASSERT_TRUE(audio::Start());
    EXPECT_TRUE(PumpUntil([&] { return !audio::IsActive(channel); }));
}

struct EndListener
{
    // A plain int is enough because the callback runs in DispatchNotifications on the test's own
    // thread, which the stream test checks through mThread.
    int mCalls = 0;
    std::thread::id mThread;
    static void Notify(ChannelId, void* user)
    {
        auto& listener = *static_cast<EndListener*>(user);
        ++listener.mCalls;
        listener.mThread = std::this_thread::get_id();
    }
};

TEST_F(MixerDeviceTest, StreamFromCallbacksPlaysToItsEndNotification)
{
    audio_test::MemoryFile file;
    file.mBytes = Ogg(2, kRate, 4410); // 100 ms
    const ChannelId stream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
    ASSERT_NE(stream, 0u);
    EndListener ended;
    audio::AddNotification(stream, audio::Event::StreamEnd, &EndListener::Notify, &ended);
    audio::SetVolume(stream, 0.5f);

    const auto start = Clock::now();
    ASSERT_TRUE(audio::Play(stream, true));
    EXPECT_TRUE(audio::IsActive(stream));
    EXPECT_TRUE(PumpUntil([&] { return ended.mCalls > 0; }));
    // The clip lasts 100 ms; the bound is lower to leave room for the mixer working in whole
    // buffers, yet high enough to notice a stream that is skipped through.
    EXPECT_GE(Clock::now() - start, 80ms) << "played in real time";
    EXPECT_EQ(ended.mThread, std::this_thread::get_id());
    EXPECT_FALSE(audio::IsActive(stream));
    // Leaves time for a second end to arrive, which the count of 1 would then reveal.
    std::this_thread::sleep_for(50ms);
    audio::DispatchNotifications();
    EXPECT_EQ(ended.mCalls, 1);

    audio::FreeChannel(stream);
    EXPECT_EQ(file.mCloses, 1);
}

TEST_F(MixerDeviceTest, StoppedStreamSendsNoEnd)
{
    audio_test::MemoryFile file;
    file.mBytes = audio_test::WavFile(audio_test::Tone(kRate, 2, 4410, 440.0f), 2, kRate, 16);
    const ChannelId stream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
    EndListener ended;
    audio::AddNotification(stream, audio::Event::StreamEnd, &EndListener::Notify, &ended);
    ASSERT_TRUE(audio::Play(stream, true));
    audio::Stop(stream);
    // Waits three times the length of the clip, so the timeout is the expected result here.
    EXPECT_FALSE(PumpUntil([&] { return ended.mCalls > 0; }, 300ms));
    ASSERT_TRUE(audio::Play(stream, false));
    EXPECT_TRUE(PumpUntil([&] { return ended.mCalls > 0; }));
    // The count covers both plays, so 1 means that the stopped one added nothing, even late.
    EXPECT_EQ(ended.mCalls, 1);
    audio::FreeChannel(stream);
}

TEST_F(MixerDeviceTest, StreamReadsItsFileWhilePlaying)
{
    audio_test::MemoryFile file;
    file.mBytes =
        audio_test::WavFile(audio_test::Tone(kRate, 2, 3 * kRate, 440.0f), 2, kRate, 16); // 3 s
    const ChannelId stream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
    ASSERT_NE(stream, 0u);
    // Three seconds of 16-bit stereo make 529200 bytes and a 44-byte header, so opening must read
    // less than 132311 bytes. This shows that the stream is not loaded whole.
    EXPECT_LT(file.mBytesRead, file.mBytes.size() / 4);
    // Taken before Play, so any growth after it comes from playback.
    const uint64_t readAtOpen = file.mBytesRead;
    audio::Play(stream, true);
    EXPECT_TRUE(PumpUntil([&] { return file.mBytesRead > readAtOpen; }));
    // The stream is still playing here. Once it is freed the mixer thread must not read any more,
    // because the file goes away next.
    audio::FreeChannel(stream);
}

} // namespace

// Stands outside the fixture because that one needs Init to succeed. The driver variable belongs
// to the whole process, so it is put back at the end for the tests that follow.
TEST(MixerDeviceWithoutOutput, InitFailsCleanlyAndEverythingRunsSilent)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be valid after the setenv below.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio::Init(kRate));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;

    const std::vector<uint8_t> wav =
        audio_test::WavFile(audio_test::Tone(kRate, 1, 100, 440.0f), 1, kRate, 16);
    // The WAV data is well formed, so the refusal can only come from the lack of a device.
    EXPECT_EQ(audio::LoadSample(wav.data(), wav.size()), 0u);
    EXPECT_FALSE(audio::Play(0, true));
    audio::DispatchNotifications();

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(audio::Init(kRate)) << "a later attempt may still succeed";
    audio::Free();
    // The pointer is only compared with null here, not read. Unsetting the variable and setting it
    // to an empty text are kept apart, so the environment ends up as it was found.
    if (previous)
    {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    else
    {
        unsetenv("SDL_AUDIODRIVER");
    }
}
