#pragma once

// For the platform libraries that draw into a window (the graphics device):
// the SDL window behind a window handle. Never included above Platform/.

#include "Platform/Win32/Window.h"

#include <SDL.h>

namespace platform
{

// Null for simulated windows and for handles that are gone. Windows are made
// with SDL_WINDOW_OPENGL where the system offers OpenGL.
SDL_Window* GetSdlWindow(WindowHandle window);

// A graphics context draws into window: while held, destroying its handle
// only hides it, and the SDL window goes with the last release, so that the
// context can still be made current to free what it holds.
void HoldSdlWindow(SDL_Window* window);
void ReleaseSdlWindow(SDL_Window* window);

} // namespace platform
