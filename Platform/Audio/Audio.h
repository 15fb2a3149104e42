#pragma once

#include <cstddef>
#include <cstdint>

// The engine's audio library: samples decoded whole into memory, channels that
// play them, one streamed music track at a time, volume slides and
// notifications. Every function is called on the main thread. Work that the
// mixer does on its own thread (the end of a music stream) is queued and handed
// to the caller from DispatchNotifications(), so callbacks only ever run on the
// main thread, in the order their events happened.
//
// Handles are plain numbers; 0 means "none". Any function given 0 fails quietly
// (a sound that failed to load keeps handle 0 and playing it does nothing); an
// unknown non-zero handle fails with a log line. When Init() has not succeeded
// every function fails quietly and the program runs silent.
namespace audio
{

class Device;

// A sound decoded into memory, shared by all its channels.
using SampleId = uint32_t;
// Something that plays: a channel of a sample or a music stream. Play, Stop,
// IsActive, the volume functions and the notifications take either kind.
using ChannelId = uint32_t;
// One registered notification callback.
using NotificationId = uint32_t;

// The output device. Init opens the default device at the given rate; it
// returns false (with a log line) when no device can be opened. Calling it
// again while open changes nothing and returns true.
bool Init(int frequency = 44100);
// Stops everything, frees every sample, channel and stream, and closes the
// device. Queued notifications are dropped.
void Free();
bool IsInitialised();

// Stops and restarts the whole output. Channels keep their state: one that was
// playing reports active while the output is paused and carries on when it
// starts again; one played while paused starts with the output. Volume slides
// stand still while the output is paused.
bool Pause();
bool Start();

// Decodes a whole sound from memory (WAV or Ogg Vorbis). The data is copied;
// the caller may free it afterwards. Returns 0 when the data cannot be decoded.
SampleId LoadSample(const void* data, size_t size);
// Frees the sample and every channel made from it.
void FreeSample(SampleId sample);
// Length of the decoded sample in frames at the output rate; 0 for none.
uint32_t GetSampleFrames(SampleId sample);

// A new channel of the sample, with a mixer voice of its own that it keeps
// until it is freed, so every channel can play at the same time.
ChannelId NewChannel(SampleId sample);

// File access for a music stream. The stream pulls the file through these
// while it plays (never reading it whole up front), so read and seek run on
// the mixer's thread during playback; they must only touch the file they serve.
// The user pointer must stay valid until close has been called.
struct FileCallbacks
{
    // The stream is done with the file: called once, when the stream is freed
    // or when it could not be created.
    void (*close)(void* user);
    // Size of the file in bytes.
    uint64_t (*length)(void* user);
    // Reads up to count bytes; returns how many were read (0 at the end).
    size_t (*read)(void* buffer, size_t count, void* user);
    // Moves to the absolute position offset; returns whether it got there.
    bool (*seek)(uint64_t offset, void* user);
};

// A music stream over the file. Returns 0 (after closing the file) when the
// file cannot be streamed. Only one stream plays at a time: playing a stream
// stops any other that plays.
ChannelId CreateStream(const FileCallbacks& file, void* user);

// Frees a channel or a stream; its pending notifications never run.
void FreeChannel(ChannelId channel);

// Plays from the beginning. A channel that is playing carries on undisturbed
// unless restart is true, which plays it again from its beginning.
bool Play(ChannelId channel, bool restart);
bool IsActive(ChannelId channel);
bool Stop(ChannelId channel);

// Volume from 0 (silent) to 1 (full); values outside are clamped, a value that
// is not a number is refused. Setting the volume ends a running slide, which
// counts as finished.
bool SetVolume(ChannelId channel, float volume);
// Slides the volume linearly from its current value to the target over the
// given time; a new slide replaces a running one. The slide advances in
// DispatchNotifications() and sends SlideFinished when it reaches the target.
bool SlideVolume(ChannelId channel, float volume, uint32_t milliseconds);
// The current volume, mid-slide included; -1 for no channel.
float GetVolume(ChannelId channel);
bool IsSliding(ChannelId channel);

enum class Event
{
    StreamEnd,     // a music stream played to its end (not sent for Stop)
    SlideFinished, // a volume slide reached its target
};

using NotifyProc = void (*)(ChannelId channel, void* user);

// Calls proc(channel, user) from DispatchNotifications() each time the event
// happens on the channel, until the registration or the channel is removed.
// Returns 0 when the channel is unknown or StreamEnd is asked of a sample
// channel.
NotificationId AddNotification(ChannelId channel, Event event, NotifyProc proc, void* user);
bool RemoveNotification(NotificationId notification);

// Advances the volume slides to the device clock, then runs the callbacks of
// the events that happened so far. Called once per frame from the main loop.
// Events that the callbacks cause wait for the next call; a stopped, restarted
// or freed stream's pending end never runs.
void DispatchNotifications();

// Chooses the device the next Init() opens: tests pass a fake; nullptr (the
// default) means the SDL_mixer device. The caller keeps ownership and keeps the
// device alive until Free().
void UseDevice(Device* device);

} // namespace audio
