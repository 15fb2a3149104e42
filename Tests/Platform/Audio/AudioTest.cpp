// The audio library's own behaviour (handles, slides, pause, notifications),
// driven through the fake device and its manual clock.
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Tests/Platform/Audio/AudioClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{

using audio::ChannelId;
using audio::Event;

// Counts the calls of a notification and where they came from.
struct Listener
{
    int mCalls = 0;
    ChannelId mLastChannel = 0;
    std::thread::id mThread;

    // Static, so that it can be passed as a plain callback; user must point to a Listener that is
    // alive whenever the notification can be dispatched.
    static void Notify(ChannelId channel, void* user)
    {
        auto& listener = *static_cast<Listener*>(user);
        ++listener.mCalls;
        listener.mLastChannel = channel;
        listener.mThread = std::this_thread::get_id();
    }
};

// Gives each test an open library on a fake device, with one sample channel and one stream ready
// to play. Time stands still unless a test moves the fake clock, so volumes can be compared with
// exact expectations.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device has to be chosen before Init, which opens it.
        audio::UseDevice(&mFake);
        ASSERT_TRUE(audio::Init(44100));
        const std::vector<uint8_t> data(400, 0);
        mSample = audio::LoadSample(data.data(), data.size());
        ASSERT_NE(mSample, 0u);
        mChannel = audio::NewChannel(mSample);
        ASSERT_NE(mChannel, 0u);
        // The value 7 lets a test recognise bytes that came from this file.
        mFile.mBytes.assign(1000, 7);
        mStream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &mFile);
        ASSERT_NE(mStream, 0u);
        // Drops the calls made by the setup, so a test that compares the whole call log sees only
        // its own.
        mFake.ClearCalls();
    }

    void TearDown() override
    {
        // Free runs while the fake device and the file are still alive, since it uses both; only
        // then is the pointer to the fake taken back.
        audio::Free();
        audio::UseDevice(nullptr);
    }

    // Moves the clock first and dispatches second, so slides are worked out for the new time.
    void Advance(uint64_t milliseconds)
    {
        mFake.AdvanceClock(milliseconds);
        audio::DispatchNotifications();
    }

    audio::FakeDevice mFake;
    audio_test::MemoryFile mFile;
    audio::SampleId mSample = 0;
    ChannelId mChannel = 0;
    ChannelId mStream = 0;
};

TEST_F(AudioTest, SlideFollowsTheClockOnlyWhenDispatched)
{
    Listener finished;
    audio::AddNotification(mChannel, Event::SlideFinished, &Listener::Notify, &finished);
    ASSERT_TRUE(audio::SlideVolume(mChannel, 0.0f, 1000));

    // The clock moves without a dispatch, so the volume must still read 1 although 600 of the 1000
    // ms have gone by.
    mFake.AdvanceClock(600);
    EXPECT_FLOAT_EQ(audio::GetVolume(mChannel), 1.0f) << "slides move only in dispatch";

    struct Step
    {
        uint64_t mAdvance;
        float mVolume;
        bool mSliding;
        int mFinished;
    };
    // The first step adds no time and only dispatches, which catches up to 1 - 600/1000 = 0.4. The
    // next ones reach 750, 999 and 1000 ms; the finish comes at exactly 1000, and the last step
    // shows that it is not sent again.
    const Step steps[] = {
        {0, 0.4f, true, 0},  {150, 0.25f, true, 0}, {249, 0.001f, true, 0},
        {1, 0.0f, false, 1}, {500, 0.0f, false, 1},
    };
    for (const Step& step : steps)
    {
        Advance(step.mAdvance);
        EXPECT_NEAR(audio::GetVolume(mChannel), step.mVolume, 1e-4f) << step.mAdvance;
        // The device must have been given the same value that the library reports.
        EXPECT_NEAR(mFake.Gain(mChannel), step.mVolume, 1e-4f);
        EXPECT_EQ(audio::IsSliding(mChannel), step.mSliding);
        EXPECT_EQ(finished.mCalls, step.mFinished);
    }
    EXPECT_EQ(finished.mLastChannel, mChannel);
}

TEST_F(AudioTest, SlideCases)
{
    struct Case
    {
        const char* mName;
        float mStart;
        float mTarget;
        uint32_t mMilliseconds;
        uint64_t mAdvance;
        float mVolume;
        bool mFinished;
    };
    // Clamping the target changes the whole slope, not just the end: from 0.5 towards 2 the volume
    // at half time would be 1.25, but towards the clamped 1 it is 0.75. In the last case the clock
    // runs far past the end and the volume must not overshoot.
    const Case cases[] = {
        {"rises", 0.0f, 1.0f, 200, 50, 0.25f, false},
        {"target above full is clamped", 0.5f, 2.0f, 100, 50, 0.75f, false},
        {"target below silence is clamped", 0.5f, -1.0f, 100, 100, 0.0f, true},
        {"zero time lands at once", 1.0f, 0.3f, 0, 0, 0.3f, true},
        {"late dispatch lands on the target", 1.0f, 0.5f, 100, 5000, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        Listener finished;
        const audio::NotificationId id =
            audio::AddNotification(mStream, Event::SlideFinished, &Listener::Notify, &finished);
        audio::SetVolume(mStream, c.mStart);
        audio::DispatchNotifications();
        audio::SlideVolume(mStream, c.mTarget, c.mMilliseconds);
        Advance(c.mAdvance);
        EXPECT_NEAR(audio::GetVolume(mStream), c.mVolume, 1e-5f) << c.mName;
        EXPECT_EQ(finished.mCalls, c.mFinished ? 1 : 0) << c.mName;
        // The listener lives for one round of the loop only, so its notification has to go before
        // the round ends.
        audio::RemoveNotification(id);
        // The first two cases leave a slide running. Setting the volume ends it, and the dispatch
        // clears the resulting event while no listener is registered, so the next case starts from
        // a clean count.
        audio::SetVolume(mStream, 1.0f);
        audio::DispatchNotifications();
    }
}

TEST_F(AudioTest, SettingTheVolumeEndsASlideAndANewSlideReplacesIt)
{
    Listener finished;
    audio::AddNotification(mChannel, Event::SlideFinished, &Listener::Notify, &finished);

    audio::SlideVolume(mChannel, 0.0f, 1000);
    Advance(500);
    // The new slide starts from the volume reached so far, not from the old target, so 50 of its
    // 100 ms give 0.5 + 0.25 = 0.75.
    audio::SlideVolume(mChannel, 1.0f, 100); // from 0.5 up to 1 over 100 ms
    Advance(50);
    EXPECT_NEAR(audio::GetVolume(mChannel), 0.75f, 1e-5f);
    EXPECT_EQ(finished.mCalls, 0) << "a replaced slide does not finish";

    // Setting the volume ends the slide at once but only queues its finish. The long Advance then
    // has to deliver one call and leave the volume at 0.2.
    audio::SetVolume(mChannel, 0.2f);
    EXPECT_FALSE(audio::IsSliding(mChannel));
    EXPECT_EQ(finished.mCalls, 0) << "delivered in dispatch only";
    Advance(1000);
    EXPECT_EQ(finished.mCalls, 1);
    EXPECT_FLOAT_EQ(audio::GetVolume(mChannel), 0.2f);
}

TEST_F(AudioTest, PausedOutputHoldsSlidesAndPlays)
{
    audio::SlideVolume(mStream, 0.0f, 1000);
    Advance(250);
    ASSERT_TRUE(audio::Pause());
    // These 5000 ms must not count for the slide: it stays at 0.75, where 250 of its 1000 ms had
    // brought it, and goes on from there after Start.
    Advance(5000);
    EXPECT_NEAR(audio::GetVolume(mStream), 0.75f, 1e-5f);

    audio::Play(mChannel, true);
    EXPECT_TRUE(audio::IsActive(mChannel)) << "a held play counts as playing";
    // While the output is paused the library remembers the play and the device does not hear of it
    // until Start.
    EXPECT_FALSE(mFake.IsPlaying(mChannel));

    ASSERT_TRUE(audio::Start());
    EXPECT_TRUE(mFake.IsPlaying(mChannel));
    Advance(250);
    EXPECT_NEAR(audio::GetVolume(mStream), 0.5f, 1e-5f);
    const std::string channel = std::to_string(mChannel);
    const std::string stream = std::to_string(mStream);
    // The log fixes the order: the held channel is stopped during the pause and played only after
    // the output resumes. The dispatch during the pause sends no gain.
    EXPECT_EQ(mFake.CallLog(), "SetGain " + stream + " 0.75\n" +
                                   "PauseOutput\n"
                                   "Stop " +
                                   channel + "\n" +
                                   "ResumeOutput\n"
                                   "Play " +
                                   channel + "\n" + "SetGain " + stream + " 0.5\n");
}

TEST_F(AudioTest, StreamEndIsQueuedAndDeliveredOnTheMainThread)
{
    Listener ended;
    ASSERT_NE(audio::AddNotification(mStream, Event::StreamEnd, &Listener::Notify, &ended), 0u);
    audio::Play(mStream, false);

    // The end is reported from a second thread, as a mixer would do it. The join makes sure the
    // report is complete before the checks, so a count of 0 means queued and not merely late.
    std::thread mixer([&] { mFake.EndStream(mStream); });
    mixer.join();
    EXPECT_EQ(ended.mCalls, 0);
    EXPECT_FALSE(audio::IsActive(mStream));

    audio::DispatchNotifications();
    EXPECT_EQ(ended.mCalls, 1);
    EXPECT_EQ(ended.mLastChannel, mStream);
    // The callback must run on the thread that dispatches, not on the one that reported the end.
    EXPECT_EQ(ended.mThread, std::this_thread::get_id());
    audio::DispatchNotifications();
    EXPECT_EQ(ended.mCalls, 1);
}

TEST_F(AudioTest, StaleStreamEndNeverRuns)
{
    struct Case
    {
        const char* mName;
        // Runs after the end has been queued and before it is dispatched, which is the gap in
        // which an event can go stale.
        void (*mBetween)(ChannelId stream, audio::NotificationId id);
        int mCalls;
    };
    // A restart makes the queued end stale as well, because it belongs to the play before;
    // delivering it would report an end for a stream that is playing again.
    const Case cases[] = {
        {"nothing in between", [](ChannelId, audio::NotificationId) {}, 1},
        {"freed", [](ChannelId stream, audio::NotificationId) { audio::FreeChannel(stream); }, 0},
        {"stopped", [](ChannelId stream, audio::NotificationId) { audio::Stop(stream); }, 0},
        {"restarted", [](ChannelId stream, audio::NotificationId) { audio::Play(stream, true); },
         0},
        {"unregistered", [](ChannelId, audio::NotificationId id) { audio::RemoveNotification(id); },
         0},
    };
    for (const Case& c : cases)
    {
        audio_test::MemoryFile file;
        const ChannelId stream = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
        Listener ended;
        const audio::NotificationId id =
            audio::AddNotification(stream, Event::StreamEnd, &Listener::Notify, &ended);
        audio::Play(stream, false);
        mFake.EndStream(stream);
        c.mBetween(stream, id);
        audio::DispatchNotifications();
        EXPECT_EQ(ended.mCalls, c.mCalls) << c.mName;
        // The stream has to go before the file it reads, which is destroyed at the end of this
        // round.
        audio::FreeChannel(stream);
    }
}

// The music switch: a fade is asked for twice, so two slide notifications wait
// on one stream; the first frees the stream, and the second must not run.
TEST_F(AudioTest, CallbackThatFreesTheStreamSilencesItsOtherNotifications)
{
    struct Switch
    {
        int mCalls = 0;
        ChannelId mOther = 0;
        static void Notify(ChannelId channel, void* user)
        {
            auto& self = *static_cast<Switch*>(user);
            ++self.mCalls;
            // Frees the stream from inside its own callback, so the dispatch loop must cope with a
            // channel that vanishes while its events are being delivered.
            audio::FreeChannel(channel);
            // An event caused here waits for the next dispatch.
            audio::SlideVolume(self.mOther, 0.5f, 0);
        }
    };
    Switch first;
    Switch second;
    first.mOther = second.mOther = mChannel;
    Listener otherFinished;
    audio::AddNotification(mChannel, Event::SlideFinished, &Listener::Notify, &otherFinished);
    audio::SlideVolume(mStream, 0.0f, 1000);
    audio::AddNotification(mStream, Event::SlideFinished, &Switch::Notify, &first);
    Advance(300);
    // Replaces the first slide at volume 0.7 and so ends 1300 ms after the start. Both
    // notifications then wait for the same finish, which the Advance of 1000 reaches.
    audio::SlideVolume(mStream, 0.0f, 1000);
    audio::AddNotification(mStream, Event::SlideFinished, &Switch::Notify, &second);

    Advance(1000);
    // The sum is checked because either of the two may run first; whichever does, the other must
    // stay silent.
    EXPECT_EQ(first.mCalls + second.mCalls, 1);
    // The slide of zero length started in the callback has already finished, but its event is left
    // for the second dispatch below.
    EXPECT_EQ(otherFinished.mCalls, 0);
    EXPECT_FALSE(audio::IsActive(mStream));
    EXPECT_EQ(mFile.mCloses, 1);
    audio::DispatchNotifications();
    EXPECT_EQ(otherFinished.mCalls, 1);
}

TEST_F(AudioTest, PlayRestartsOnlyWhenAsked)
{
    audio::Play(mChannel, false);
    audio::Play(mChannel, false);
    EXPECT_TRUE(audio::IsActive(mChannel));
    audio::Play(mChannel, true);
    mFake.EndVoice(mChannel);
    EXPECT_FALSE(audio::IsActive(mChannel));
    audio::Play(mChannel, false);
    audio::Play(mStream, true);
    audio::Stop(mStream);
    const std::string playChannel = "Play " + std::to_string(mChannel) + "\n";
    const std::string stream = std::to_string(mStream);
    // The second Play adds no line because the channel is still active; the restart and the play
    // after the voice has ended make up the other two. A stream that is asked to restart is
    // stopped first, even when it was not playing.
    EXPECT_EQ(mFake.CallLog(), playChannel + playChannel + playChannel + "Stop " + stream +
                                   "\nPlay " + stream + "\nStop " + stream + "\n");
}

TEST_F(AudioTest, OneStreamPlaysAtATime)
{
    audio_test::MemoryFile file;
    const ChannelId other = audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file);
    audio::Play(mStream, true);
    audio::Play(other, true);
    EXPECT_FALSE(audio::IsActive(mStream));
    EXPECT_TRUE(audio::IsActive(other));
    // The file is a local of this test and is gone before TearDown calls Free, so its stream must
    // be freed here.
    audio::FreeChannel(other);
}

TEST_F(AudioTest, FreeingASampleFreesItsChannels)
{
    const ChannelId second = audio::NewChannel(mSample);
    // The 400 bytes from the setup count as 100 frames, four bytes each.
    EXPECT_EQ(audio::GetSampleFrames(mSample), 100u);
    audio::FreeSample(mSample);
    EXPECT_EQ(mFake.SampleCount(), 0u);
    // Both sample channels must have gone with the sample, the one from the setup and the second
    // one.
    EXPECT_EQ(mFake.ChannelCount(), 1u) << "only the stream is left";
    testing::internal::CaptureStderr();
    // The old handle must be refused as unknown and not reach the device.
    EXPECT_FALSE(audio::Play(second, true));
    EXPECT_EQ(audio::GetSampleFrames(mSample), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown channel"), std::string::npos);
}

TEST_F(AudioTest, BadInputIsRefusedWithALogLine)
{
    struct Case
    {
        const char* mName;
        bool (*mCall)(ChannelId channel, ChannelId stream);
        const char* mLog;
    };
    // Each call returns true if the bad input was accepted, so handles are compared with 0 to fit
    // one signature.
    const Case cases[] = {
        {"unknown channel", [](ChannelId, ChannelId) { return audio::Play(9999, true); },
         "unknown channel 9999"},
        {"volume not a number",
         [](ChannelId channel, ChannelId) { return audio::SetVolume(channel, std::nanf("")); },
         "not a number"},
        {"slide to not a number",
         [](ChannelId channel, ChannelId)
         { return audio::SlideVolume(channel, std::nanf(""), 100); },
         "not a number"},
        {"end of a sample channel",
         [](ChannelId channel, ChannelId) {
             return audio::AddNotification(channel, Event::StreamEnd, &Listener::Notify, nullptr) !=
                    0;
         },
         "not a stream"},
        {"notification without callback",
         [](ChannelId, ChannelId stream)
         { return audio::AddNotification(stream, Event::StreamEnd, nullptr, nullptr) != 0; },
         "no callback"},
        {"empty sample", [](ChannelId, ChannelId) { return audio::LoadSample(nullptr, 0) != 0; },
         "no sample data"},
        {"stream without read",
         [](ChannelId, ChannelId)
         {
             audio::FileCallbacks callbacks = audio_test::MemoryFile::Callbacks();
             callbacks.read = nullptr;
             // The user pointer is null in this case, so close is removed too: a call to it would
             // go through that null pointer.
             callbacks.close = nullptr;
             return audio::CreateStream(callbacks, nullptr) != 0;
         },
         "needs length, read and seek"},
    };
    for (const Case& c : cases)
    {
        // Captured anew for each case, so a line logged by one cannot satisfy the next.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.mCall(mChannel, mStream)) << c.mName;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.mLog), std::string::npos)
            << c.mName;
    }
    // The calls with a value that is not a number must have left the volume untouched.
    EXPECT_FLOAT_EQ(audio::GetVolume(mChannel), 1.0f);
}

// Handle 0 stands for no sample or channel, which is what a failed load returns. Calls with it
// fail without a log line, unlike the unknown handle 9999 above, so callers need not check each
// load.
TEST_F(AudioTest, NoneHandlesFailQuietly)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio::Play(0, true));
    EXPECT_FALSE(audio::IsActive(0));
    EXPECT_FALSE(audio::SetVolume(0, 1.0f));
    EXPECT_EQ(audio::NewChannel(0), 0u);
    audio::FreeChannel(0);
    audio::FreeSample(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AudioTest, StreamFileIsClosedOnceWhenTheStreamGoes)
{
    EXPECT_EQ(mFake.ReadStream(mStream, 4), (std::vector<unsigned char>{7, 7, 7, 7}));
    audio::FreeChannel(mStream);
    EXPECT_EQ(mFile.mCloses, 1);

    audio_test::MemoryFile refused;
    mFake.RefuseData(true);
    testing::internal::CaptureStderr();
    // A refused stream still closes its file, exactly once, so the caller hands over the file
    // whether or not the call succeeds.
    EXPECT_EQ(audio::CreateStream(audio_test::MemoryFile::Callbacks(), &refused), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot stream"), std::string::npos);
    EXPECT_EQ(refused.mCloses, 1);

    mFake.RefuseData(false);
    audio_test::MemoryFile open;
    audio::CreateStream(audio_test::MemoryFile::Callbacks(), &open);
    // Free has to close the file of a stream that is still open. TearDown calls Free once more
    // afterwards, so a second call must do no harm.
    audio::Free();
    EXPECT_EQ(open.mCloses, 1);
    EXPECT_FALSE(mFake.IsOpen());
}

// Does without the fixture, whose setup demands that Init succeeds.
TEST(AudioWithoutDevice, RunsSilent)
{
    audio::FakeDevice fake;
    fake.FailOpen(true);
    audio::UseDevice(&fake);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio::Init(44100));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sound is off"), std::string::npos);

    const uint8_t data[8] = {};
    EXPECT_EQ(audio::LoadSample(data, sizeof data), 0u);
    audio_test::MemoryFile file;
    EXPECT_EQ(audio::CreateStream(audio_test::MemoryFile::Callbacks(), &file), 0u);
    EXPECT_EQ(file.mCloses, 1);
    EXPECT_FALSE(audio::Pause());
    EXPECT_FALSE(audio::Start());
    audio::DispatchNotifications();
    // The failed open is the only call that may reach the device; everything after it has to stop
    // in the library.
    EXPECT_EQ(fake.CallLog(), "Open 44100 (fails)\n");
    // The fake is a local, so the library must let go of it before the test returns.
    audio::UseDevice(nullptr);
}

} // namespace
