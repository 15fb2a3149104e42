#pragma once

// The application as the game's progress store and level flow see it.
class AppPort
{
public:
    virtual ~AppPort() = default;

    virtual bool isWindowed() const = 0;
    // Toggles between windowed and fullscreen.
    virtual void switchScreenMode() = 0;
    // Draws and presents one frame with the loading picture at once.
    virtual void drawLoadingFrame() = 0;
    // Ends the program.
    virtual void quit() = 0;
};
