#pragma once

// Internal to this folder: SDL's video subsystem.

struct SDL_Window;

namespace platform
{

// Starts the video subsystem on first use; false when no display can be
// reached, also when SDL would fall back to a driver that shows nothing
// (offscreen, dummy) that the user did not ask for through SDL_VIDEODRIVER. It then stays up until the process ends: starting and stopping it
// per window would reconnect to the display each time, and unloading the
// display libraries early hides what they still hold from leak checkers.
bool StartVideo();

// Once a window shows on an X display: ends the program when the connection
// to that display breaks (see SetDisplayLostHook).
void WatchDisplay(SDL_Window* window);

} // namespace platform
