#pragma once

#include "Core/App/IntPoint.h"
#include "Core/Base/Task.h"
#include "Platform/Win32/Messages.h"

#include <string>

namespace input
{
class InputWin32;
}

namespace app
{

// The application's window as a task: created by the framework, it takes one
// message of its window per tick, turns the window's messages into input
// events and activation changes, and ends when the window is destroyed.
class WindowWin32 : public base::Task
{
public:
    // The input back end receives the window's mouse and keyboard events.
    WindowWin32(input::InputWin32* input, bool deleteOnFinish, bool autoFinish,
                bool keepsParentAlive);
    ~WindowWin32() override;

    // Destroys the window once closing was requested, then dispatches at most
    // one waiting message of this window.
    PvResultEnum Update(float dt) override;
    // Requests closing; the window goes at the next Update.
    void Terminate() override;

    virtual bool CanClose();
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnCreated();

    // Makes and shows the window, windowed (captioned, at position) or
    // fullscreen (a plain popup of the given size). When a window of the
    // same class and caption already runs, it is restored instead and the
    // application finishes as a second instance. Always PV_OK.
    PvResultEnum Create(IntPoint position, IntPoint size, IntPoint clientSize, bool windowed,
                        const std::wstring& caption);
    // Changes between windowed and fullscreen; nothing when both are current.
    PvResultEnum SwitchWindowMode(IntPoint size, bool windowed);
    // Resizes the window at its windowed position.
    void SetWindowedSize(IntPoint size);
    // The whole-window size of a windowed window with this client size.
    IntPoint AdjustWindowSize(IntPoint clientSize) const;
    platform::WindowHandle GetHandle() const { return mHwnd; }

    bool IsCreated() const { return mCreated; }
    bool IsWindowed() const { return mWindowed; }
    bool IsActive() const { return mActive; }
    bool IsAppActive() const { return mAppActive; }
    bool IsMinimized() const { return mMinimized; }
    bool IsDisabled() const { return mDisabled; }
    bool IsMouseInside() const { return mMouseInside; }
    // Alt+Enter was pressed; whoever switches the mode clears the request.
    bool IsToggleRequested() const { return mToggleRequested; }
    void ClearToggleRequest() { mToggleRequested = false; }
    IntPoint GetPosition() const { return mPosition; }
    IntPoint GetSize() const { return mSize; }
    IntPoint GetClientSize() const { return mClientSize; }
    input::InputWin32* GetInput() const { return mInput; }

    static constexpr const wchar_t* kClassName = L"ApplicationWindow";
    static constexpr unsigned kMouseTimerId = 100;
    static constexpr unsigned kMouseTimerMilliseconds = 10;

protected:
    static std::intptr_t WindowProc(platform::WindowHandle window, platform::MessageType type,
                                    std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t HandleMessage(platform::WindowHandle window, platform::MessageType type,
                                std::uintptr_t wParam, std::intptr_t lParam);
    bool CreateNativeWindow();
    void UpdateActiveState();
    // Reports the pointer leaving the client area as a move and a leave.
    void CheckMouseLeave();

    platform::WindowHandle mHwnd = 0;
    std::wstring mCaption;
    std::wstring mClassName;
    void* mInstance = nullptr;
    bool mCreated = false;
    bool mAppActive = true;
    bool mAltDown = false;
    bool mMinimized = false;
    bool mDisabled = false;
    bool mActive = true;
    bool mWindowed = true;
    IntPoint mPosition;
    IntPoint mSize{800, 600};
    IntPoint mClientSize{800, 600};
    bool mCloseRequested = false;
    bool mDestroyed = false;
    bool mToggleRequested = false;
    bool mMouseInside = false;
    input::InputWin32* mInput;
};

} // namespace app
