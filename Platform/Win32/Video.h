#pragma once

// Internal to this folder: SDL's video subsystem.

namespace platform
{

// Starts the video subsystem on first use; false when no display can be
// reached. It then stays up until the process ends: starting and stopping it
// per window would reconnect to the display each time, and unloading the
// display libraries early hides what they still hold from leak checkers.
bool StartVideo();

} // namespace platform
