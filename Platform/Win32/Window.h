#pragma once

#include "Platform/Win32/Messages.h"

#include <string>

namespace platform
{

// Native top-level windows. A window belongs to a registered class, whose
// procedure receives the window's messages (Messages.h). Positions and sizes
// given here are those of the whole window, frame included, in desktop
// pixels; the client area is the part inside the frame.

enum class WindowStyle
{
    Captioned, // caption, border, system menu and minimise box; not resizable
    Popup,     // no frame at all: used for a fullscreen window over a monitor
};

enum class ShowCommand
{
    Show,
    Hide,
    Minimize,
    Restore, // from minimised; asks the window with QueryOpen first
};

enum class ShowState
{
    Hidden,
    Normal,
    Minimized,
};

// The application's own icon, shown by windows of classes that name it.
constexpr int kApplicationIconId = 109;

struct WindowClass
{
    std::wstring mName;
    WindowProcedure mProcedure = nullptr;
    int mIconId = 0; // 0: no icon
};

// Registering a name again replaces its procedure and icon.
bool RegisterWindowClass(const WindowClass& windowClass);

// Creates a hidden window. The procedure receives Create, then Size and Move,
// before this returns. 0 when the class is unknown or the system cannot make
// the window.
WindowHandle CreateWindow(const std::wstring& className, const std::wstring& caption,
                          WindowStyle style, int x, int y, int width, int height);
// Sends Destroy, then drops the window with its queued messages and timers.
// False for a window that does not exist.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

void ShowWindow(WindowHandle window, ShowCommand command);
// Brings the window to the front and gives it the keyboard.
void RaiseWindow(WindowHandle window);
// Changes the frame; the client area keeps its place on the desktop until the
// window is moved.
void SetWindowStyle(WindowHandle window, WindowStyle style);
// Places the whole window; sends Move and Size.
void SetWindowBounds(WindowHandle window, int x, int y, int width, int height);
// Sends Enable to the window.
void EnableWindow(WindowHandle window, bool enabled);

void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// The show state and the top-left corner of the whole window.
bool GetWindowPlacement(WindowHandle window, ShowState& state, int& x, int& y);
bool GetClientSize(WindowHandle window, int& width, int& height);
// The whole-window size that holds a client area of the given size.
void GetFrameSize(int clientWidth, int clientHeight, WindowStyle style, int& width, int& height);

// The pointer relative to the client area's top-left corner.
bool GetPointerPosition(WindowHandle window, int& x, int& y);
// True while the pointer is over this window and no other window covers it.
bool IsPointerOverWindow(WindowHandle window);
// Desktop coordinates to coordinates relative to the client area.
void ScreenToClient(WindowHandle window, int& x, int& y);

void SetArrowCursor();
// Ends a capture of the pointer that a held button started.
void ReleasePointerCapture();

// Finds a window of this class and caption, in this process or in another
// one (through the single-instance socket, Instance.h), and has it restored
// and raised. False when there is none.
bool RestoreExistingWindow(const std::wstring& className, const std::wstring& caption);

// A Timer message with the id in wParam, every period milliseconds, whenever
// the window has no other message waiting.
void SetTimer(WindowHandle window, unsigned id, unsigned periodMilliseconds);
void KillTimer(WindowHandle window, unsigned id);

// Tests and tools without a display: windows are kept as records only (no
// system window, no events, no single-instance socket); their messages come
// from PostMessage and PostKeyEvent, the pointer from SetSimulatedPointer.
void SetSimulatedWindows(bool simulated);
bool IsSimulatedWindows();
// The simulated pointer in desktop coordinates and whether it is over a window.
void SetSimulatedPointer(int x, int y, WindowHandle over);

} // namespace platform
