/*
 * Keeps track of samples, channels, volume slides and notifications, and leaves the actual sound
 * to a Device. The public functions all work on one Library object. Its event queue has a lock but
 * the rest has none, so calls that touch the rest must not overlap, while ReportStreamEnd needs
 * just the queue. Slides move on and callbacks run from DispatchNotifications, so the program has
 * to call it regularly. Handles are numbers with 0 for none, and Free ends them all.
 */
#include "Platform/Audio/Audio.h"

#include "Platform/Audio/Device.h"
#include "Platform/Audio/MixerDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace audio
{

namespace
{

// A linear change of volume. Time is added up in mElapsed instead of being measured from a start
// tick, so that paused stretches can be left out.
struct Slide
{
    float mFrom = 0.0f;
    float mTo = 0.0f;
    uint32_t mDuration = 0; // milliseconds, at least 1
    uint64_t mElapsed = 0;  // milliseconds of running output so far
    uint64_t mLastTick = 0; // device clock when mElapsed was last advanced
};

struct ChannelState
{
    bool mIsStream = false;
    SampleId mSample = 0; // sample channels only
    FileCallbacks mFile{};
    void* mFileUser = nullptr;
    // The volume last passed to the device, from 0 to 1; a running slide updates it at each step.
    float mVolume = 1.0f;
    bool mPlayHeld = false; // played while the output was paused
    bool mSliding = false;
    Slide mSlide;
};

// A callback waiting for one kind of event on one channel. It stays until it is removed, its
// channel is freed or the library is closed.
struct Registration
{
    ChannelId mChannel = 0;
    Event mEvent = Event::StreamEnd;
    NotifyProc mProc = nullptr;
    void* mUser = nullptr;
};

struct QueuedEvent
{
    // Rises with each queued event and lets a dispatch tell older events from those added while it
    // runs.
    uint64_t mSequence = 0;
    Event mEvent = Event::StreamEnd;
    ChannelId mChannel = 0;
};

// The library's state. It is created on first use and never destroyed, so that
// objects torn down at process exit may still call in (and find it closed or
// open, never gone).
class Library
{
public:
    // Not owned, so it must outlive its use here. Only the built-in mixer below belongs to the
    // library.
    Device* mChosenDevice = nullptr;
    std::unique_ptr<Device> mMixer;
    Device* mDevice = nullptr; // the open device; null when closed
    bool mPaused = false;
    bool mDispatching = false;
    uint32_t mLastId = 0;
    std::set<SampleId> mSamples;
    std::map<ChannelId, ChannelState> mChannels;
    std::map<NotificationId, Registration> mRegistrations;

    // The only state shared with the mixer's thread.
    std::mutex mQueueLock;
    std::deque<QueuedEvent> mQueue;
    // Free does not reset this, so events queued after a reopening still count as newer than those
    // of a dispatch in progress.
    uint64_t mLastSequence = 0;

    // One counter serves samples, channels, streams and notifications. Zero is stepped over
    // because it stands for failure: after 0xFFFFFFFF comes 1.
    uint32_t NextId()
    {
        if (++mLastId == 0)
        {
            ++mLastId;
        }
        return mLastId;
    }

    void Queue(Event event, ChannelId channel)
    {
        std::lock_guard<std::mutex> hold(mQueueLock);
        mQueue.push_back({++mLastSequence, event, channel});
    }

    // Drops pending events of a channel: all of them, or only its stream ends.
    void Purge(ChannelId channel, bool onlyStreamEnd)
    {
        std::lock_guard<std::mutex> hold(mQueueLock);
        std::erase_if(mQueue,
                      [&](const QueuedEvent& queued) {
                          return queued.mChannel == channel &&
                                 (!onlyStreamEnd || queued.mEvent == Event::StreamEnd);
                      });
    }

    // A closed library and channel 0 give null without a message, so callers can pass on the
    // result of a failed create; other unknown ids are logged. The pointer stays valid until this
    // channel is erased, whatever happens to other channels.
    ChannelState* FindChannel(ChannelId channel)
    {
        if (!mDevice || channel == 0)
        {
            return nullptr;
        }
        auto found = mChannels.find(channel);
        if (found == mChannels.end())
        {
            Log("audio: unknown channel %u\n", channel);
            return nullptr;
        }
        return &found->second;
    }

    bool HasSample(SampleId sample)
    {
        if (!mDevice || sample == 0)
        {
            return false;
        }
        if (!mSamples.contains(sample))
        {
            Log("audio: unknown sample %u\n", sample);
            return false;
        }
        return true;
    }

    void ApplyVolume(ChannelId channel, ChannelState& state, float volume)
    {
        // Unchanged values are not sent. A new channel starts at 1.0 here, so setting it to 1.0
        // makes no device call, which relies on voices starting at full gain.
        if (volume != state.mVolume)
        {
            state.mVolume = volume;
            mDevice->SetGain(channel, volume);
        }
    }

    // Moves every slide to the device clock. While the output is paused the
    // clock moves on but the slides do not.
    void AdvanceSlides()
    {
        const uint64_t now = mDevice->NowMilliseconds();
        for (auto& [channel, state] : mChannels)
        {
            if (!state.mSliding)
            {
                continue;
            }
            Slide& slide = state.mSlide;
            // The comparison also protects the unsigned subtraction from a clock that has not
            // moved forward.
            if (!mPaused && now > slide.mLastTick)
            {
                slide.mElapsed += now - slide.mLastTick;
            }
            // Updated during a pause as well, so that the paused time is not added once the output
            // runs again.
            slide.mLastTick = now;
            // mDuration is at least 1, so this cannot divide by zero. In a 1000 ms slide from 1.0
            // to 0.0, 250 ms give 0.25 and a volume of 0.75. The end uses mTo itself, free of
            // rounding.
            const float progress = std::min(1.0f, float(slide.mElapsed) / float(slide.mDuration));
            ApplyVolume(channel, state,
                        progress >= 1.0f ? slide.mTo
                                         : slide.mFrom + (slide.mTo - slide.mFrom) * progress);
            if (progress >= 1.0f)
            {
                state.mSliding = false;
                // Queued, not called: a callback run here could change mChannels while the loop
                // walks over it.
                Queue(Event::SlideFinished, channel);
            }
        }
    }

    void Deliver(const QueuedEvent& queued)
    {
        // Ids are gathered first because a callback may add or remove registrations, which would
        // upset a loop over the map.
        std::vector<NotificationId> targets;
        for (const auto& [id, registration] : mRegistrations)
        {
            if (registration.mChannel == queued.mChannel && registration.mEvent == queued.mEvent)
            {
                targets.push_back(id);
            }
        }
        // A callback may free the channel or remove registrations; look each
        // one up again before calling it.
        for (NotificationId id : targets)
        {
            auto found = mRegistrations.find(id);
            if (found == mRegistrations.end() || !mChannels.contains(queued.mChannel))
            {
                continue;
            }
            // Copied because the callback may remove its own registration while it runs.
            const Registration registration = found->second;
            registration.mProc(registration.mChannel, registration.mUser);
        }
    }

    void CloseChannel(ChannelId channel, const ChannelState& state)
    {
        // The device goes first: it was given the file's callbacks and must be finished with them
        // before the file is closed.
        mDevice->CloseChannel(channel);
        if (state.mIsStream && state.mFile.close)
        {
            state.mFile.close(state.mFileUser);
        }
    }
};

Library& Lib()
{
    static Library* library = new Library;
    return *library;
}

float ClampVolume(float volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

void UseDevice(Device* device)
{
    // Read by Init alone, so a change made while a device is open takes effect after Free and the
    // next Init.
    Lib().mChosenDevice = device;
}

bool Init(int frequency)
{
    Library& lib = Lib();
    // An open library stays as it is, and a different frequency is ignored.
    if (lib.mDevice)
    {
        return true;
    }
    Device* device = lib.mChosenDevice;
    if (!device)
    {
        // The mixer is created once and kept through Free, so a later Init opens the same object
        // again.
        if (!lib.mMixer)
        {
            lib.mMixer = std::make_unique<MixerDevice>();
        }
        device = lib.mMixer.get();
    }
    if (frequency <= 0 || !device->Open(frequency))
    {
        Log("audio: cannot open the output device at %d Hz; sound is off\n", frequency);
        return false;
    }
    lib.mDevice = device;
    lib.mPaused = false;
    return true;
}

void Free()
{
    Library& lib = Lib();
    if (!lib.mDevice)
    {
        return;
    }
    // Taken out first: a close callback may call back in.
    const std::map<ChannelId, ChannelState> channels = std::move(lib.mChannels);
    const std::set<SampleId> samples = std::move(lib.mSamples);
    // A moved-from container is valid but its contents are unspecified, so both are emptied
    // explicitly.
    lib.mChannels.clear();
    lib.mSamples.clear();
    lib.mRegistrations.clear();
    for (const auto& [channel, state] : channels)
    {
        lib.CloseChannel(channel, state);
    }
    // Samples are released after the channels that play them.
    for (SampleId sample : samples)
    {
        lib.mDevice->FreeSample(sample);
    }
    lib.mDevice->Close();
    lib.mDevice = nullptr;
    lib.mPaused = false;
    // Emptied after the device has closed, so events that were queued during the shutdown are
    // dropped as well.
    std::lock_guard<std::mutex> hold(lib.mQueueLock);
    lib.mQueue.clear();
}

bool IsInitialised()
{
    return Lib().mDevice != nullptr;
}

bool Pause()
{
    Library& lib = Lib();
    if (!lib.mDevice)
    {
        return false;
    }
    if (!lib.mPaused)
    {
        // Slides keep the time they ran before the pause.
        lib.AdvanceSlides();
        // Set after AdvanceSlides, which adds no time once the flag is up and would lose what ran
        // since the last dispatch.
        lib.mPaused = true;
        lib.mDevice->PauseOutput();
    }
    return true;
}

bool Start()
{
    Library& lib = Lib();
    if (!lib.mDevice)
    {
        return false;
    }
    if (!lib.mPaused)
    {
        return true;
    }
    // Called while mPaused is still set, so it moves the slides' ticks to now without adding time.
    // After a pause from tick 5000 to 8000, those 3000 ms are left out.
    lib.AdvanceSlides();
    lib.mPaused = false;
    lib.mDevice->ResumeOutput();
    for (auto& [channel, state] : lib.mChannels)
    {
        if (state.mPlayHeld)
        {
            state.mPlayHeld = false;
            lib.mDevice->Play(channel);
        }
    }
    return true;
}

SampleId LoadSample(const void* data, size_t size)
{
    Library& lib = Lib();
    if (!lib.mDevice)
    {
        return 0;
    }
    if (!data || size == 0)
    {
        Log("audio: no sample data\n");
        return 0;
    }
    // The id is chosen first because the device stores the sample under it; a failed load just
    // uses up a number.
    const SampleId sample = lib.NextId();
    if (!lib.mDevice->LoadSample(sample, data, size))
    {
        Log("audio: cannot decode a sample of %zu bytes\n", size);
        return 0;
    }
    lib.mSamples.insert(sample);
    return sample;
}

void FreeSample(SampleId sample)
{
    Library& lib = Lib();
    if (!lib.HasSample(sample))
    {
        return;
    }
    // Collected first, since FreeChannel erases from the map being searched. Channels go before
    // the sample they play.
    std::vector<ChannelId> channels;
    for (const auto& [channel, state] : lib.mChannels)
    {
        if (!state.mIsStream && state.mSample == sample)
        {
            channels.push_back(channel);
        }
    }
    for (ChannelId channel : channels)
    {
        FreeChannel(channel);
    }
    lib.mDevice->FreeSample(sample);
    lib.mSamples.erase(sample);
}

uint32_t GetSampleFrames(SampleId sample)
{
    Library& lib = Lib();
    return lib.HasSample(sample) ? lib.mDevice->SampleFrames(sample) : 0;
}

ChannelId NewChannel(SampleId sample)
{
    Library& lib = Lib();
    if (!lib.HasSample(sample))
    {
        return 0;
    }
    const ChannelId channel = lib.NextId();
    if (!lib.mDevice->OpenVoice(channel, sample))
    {
        Log("audio: no voice for a channel of sample %u\n", sample);
        return 0;
    }
    ChannelState& state = lib.mChannels[channel];
    state.mSample = sample;
    return channel;
}

// Takes over the file in every case: each failure path calls close if there is one, so the caller
// must not close it again.
ChannelId CreateStream(const FileCallbacks& file, void* user)
{
    Library& lib = Lib();
    if (!file.length || !file.read || !file.seek)
    {
        Log("audio: a stream needs length, read and seek callbacks\n");
        if (file.close)
        {
            file.close(user);
        }
        return 0;
    }
    const ChannelId stream = lib.mDevice ? lib.NextId() : 0;
    if (!lib.mDevice || !lib.mDevice->OpenStream(stream, file, user))
    {
        if (lib.mDevice)
        {
            // Asks the file for its length, so this has to come before close.
            Log("audio: cannot stream a file of %llu bytes\n",
                static_cast<unsigned long long>(file.length(user)));
        }
        if (file.close)
        {
            file.close(user);
        }
        return 0;
    }
    ChannelState& state = lib.mChannels[stream];
    state.mIsStream = true;
    state.mFile = file;
    state.mFileUser = user;
    return stream;
}

void FreeChannel(ChannelId channel)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return;
    }
    // Forgotten first: the close callback may call back in.
    const ChannelState closing = *state;
    lib.mChannels.erase(channel);
    std::erase_if(lib.mRegistrations,
                  [&](const auto& entry) { return entry.second.mChannel == channel; });
    lib.Purge(channel, false);
    lib.CloseChannel(channel, closing);
}

bool Play(ChannelId channel, bool restart)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return false;
    }
    // A play held back by a pause counts as active too, so a second call without restart changes
    // nothing.
    if (!restart && IsActive(channel))
    {
        return true;
    }
    if (lib.mPaused)
    {
        // Starts with the output; until then it counts as playing.
        lib.mDevice->Stop(channel);
        lib.Purge(channel, true);
        state->mPlayHeld = true;
        return true;
    }
    if (state->mIsStream)
    {
        // An end reported for the previous playback must not reach the caller
        // after this one has started: stop, drop it, then play.
        lib.mDevice->Stop(channel);
        lib.Purge(channel, true);
    }
    // Sample channels arrive here without a purge, as AddNotification accepts no end notification
    // for them.
    return lib.mDevice->Play(channel);
}

bool IsActive(ChannelId channel)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    return state && (state->mPlayHeld || lib.mDevice->IsPlaying(channel));
}

bool Stop(ChannelId channel)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return false;
    }
    state->mPlayHeld = false;
    lib.mDevice->Stop(channel);
    // Purged after the device has stopped, so an end reported just before the stop is dropped too.
    // A running volume slide is left alone.
    lib.Purge(channel, true);
    return true;
}

bool SetVolume(ChannelId channel, float volume)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return false;
    }
    // Tested before clamping, which cannot catch it: a NaN compares false with both bounds.
    if (std::isnan(volume))
    {
        Log("audio: volume of channel %u is not a number; left at %g\n", channel,
            double(state->mVolume));
        return false;
    }
    if (state->mSliding)
    {
        // Whoever waits for the slide learns that it is over.
        state->mSliding = false;
        lib.Queue(Event::SlideFinished, channel);
    }
    lib.ApplyVolume(channel, *state, ClampVolume(volume));
    return true;
}

bool SlideVolume(ChannelId channel, float volume, uint32_t milliseconds)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return false;
    }
    if (std::isnan(volume))
    {
        Log("audio: slide target of channel %u is not a number\n", channel);
        return false;
    }
    // Jumps straight to the target and still reports a finish, so callers waiting for one need no
    // special case. It also keeps a zero duration out of the division in AdvanceSlides.
    if (milliseconds == 0)
    {
        state->mSliding = false;
        lib.ApplyVolume(channel, *state, ClampVolume(volume));
        lib.Queue(Event::SlideFinished, channel);
        return true;
    }
    state->mSliding = true;
    // Starts from the volume last applied, so replacing a running slide causes no jump. The
    // replaced slide queues no finish event of its own.
    state->mSlide = {state->mVolume, ClampVolume(volume), milliseconds, 0,
                     lib.mDevice->NowMilliseconds()};
    return true;
}

float GetVolume(ChannelId channel)
{
    ChannelState* state = Lib().FindChannel(channel);
    // -1 lies outside the 0 to 1 range and marks an unknown channel. During a slide this is the
    // value of the last step, not one computed for the present moment.
    return state ? state->mVolume : -1.0f;
}

bool IsSliding(ChannelId channel)
{
    ChannelState* state = Lib().FindChannel(channel);
    return state && state->mSliding;
}

NotificationId AddNotification(ChannelId channel, Event event, NotifyProc proc, void* user)
{
    Library& lib = Lib();
    ChannelState* state = lib.FindChannel(channel);
    if (!state)
    {
        return 0;
    }
    if (!proc)
    {
        Log("audio: notification for channel %u has no callback\n", channel);
        return 0;
    }
    // Refused because ends are meant for streams; Play and FreeChannel rely on purging to keep
    // late ones from the caller.
    if (event == Event::StreamEnd && !state->mIsStream)
    {
        Log("audio: channel %u is not a stream; it has no end notification\n", channel);
        return 0;
    }
    const NotificationId id = lib.NextId();
    lib.mRegistrations[id] = {channel, event, proc, user};
    return id;
}

bool RemoveNotification(NotificationId notification)
{
    // Needs no open device: Free empties the map, so an old id just gives false.
    return Lib().mRegistrations.erase(notification) > 0;
}

void DispatchNotifications()
{
    Library& lib = Lib();
    // A callback that calls this again returns at once instead of starting a nested delivery.
    if (!lib.mDevice || lib.mDispatching)
    {
        return;
    }
    lib.mDispatching = true;
    lib.AdvanceSlides();
    uint64_t last = 0;
    {
        std::lock_guard<std::mutex> hold(lib.mQueueLock);
        // Marks where this round ends. Events that callbacks queue get higher numbers and wait for
        // the next call, so callbacks that keep causing events cannot hold the loop forever.
        last = lib.mLastSequence;
    }
    // Tested on every pass, because a callback may have closed the library.
    while (lib.mDevice)
    {
        QueuedEvent queued;
        {
            // Held just while an event is taken out. Callbacks may call SetVolume, which queues
            // under the same non-recursive lock and would deadlock if it were still held.
            std::lock_guard<std::mutex> hold(lib.mQueueLock);
            if (lib.mQueue.empty() || lib.mQueue.front().mSequence > last)
            {
                break;
            }
            queued = lib.mQueue.front();
            lib.mQueue.pop_front();
        }
        lib.Deliver(queued);
    }
    lib.mDispatching = false;
}

// Runs no callback itself: the event waits in the queue for DispatchNotifications, and Stop, Play
// or FreeChannel may still withdraw it before then.
void ReportStreamEnd(ChannelId stream)
{
    Lib().Queue(Event::StreamEnd, stream);
}

} // namespace audio
