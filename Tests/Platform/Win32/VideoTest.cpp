#include "Platform/Win32/Debug.h"
#include "Platform/Win32/Video.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Starts the video system in a child process without a display, with the
// driver the user asks for, if any; the child's status tells whether video
// started (1) and whether the no-display message came (2).
int StartWithoutDisplay(const char* askedDriver)
{
    const pid_t child = fork();
    if (child != 0)
    {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        {
            return -1;
        }
        return WEXITSTATUS(status);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (askedDriver != nullptr)
    {
        setenv("SDL_VIDEODRIVER", askedDriver, 1);
    }
    else
    {
        unsetenv("SDL_VIDEODRIVER");
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string output;
    platform::SetDebugOutputSink([&output](const std::string& text) { output += text; });
    const bool started = platform::StartVideo();
    const bool told =
        output.find("no display: set DISPLAY or run under a display server") != std::string::npos;
    _exit((started ? 1 : 0) | (told ? 2 : 0));
}

TEST(Video, WithoutADisplayOnlyAnInvisibleDriverTheUserAskedForStarts)
{
    struct Case
    {
        const char* asked;
        int expected;
    };
    const Case cases[] = {
        {nullptr, 2},     // SDL would fall back to drawing nowhere: refused, with the message
        {"", 2},          // an empty choice is no choice
        {"offscreen", 1}, // asked for by name: started, quietly
        {"dummy", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StartWithoutDisplay(c.asked), c.expected)
            << (c.asked != nullptr ? c.asked : "no driver asked for");
    }
}

} // namespace
