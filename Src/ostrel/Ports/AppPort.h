#pragma once

// The application as the game's progress store sees it.
class AppPort
{
public:
    virtual ~AppPort() = default;

    virtual bool isWindowed() const = 0;
    // Toggles between windowed and fullscreen.
    virtual void switchScreenMode() = 0;
};
