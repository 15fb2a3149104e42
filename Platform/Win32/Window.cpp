/*
 * Implements message-driven windows on top of SDL. CreateWindow looks up a registered class, turns
 * the outer bounds into a client rectangle, makes an SDL window unless windows are simulated,
 * stores a record and then sends the first messages. Later calls find the record by handle, change
 * it together with its SDL window, and report through SendMessage. A message handler may call back
 * and destroy the window, so a record has to be looked up again after a send. Holds on SDL windows
 * are counted apart from the records, so a window can outlive its record.
 */
#include "Platform/Win32/Window.h"

#include "Platform/Win32/Counter.h"
#include "Platform/Win32/Debug.h"
#include "Platform/Win32/Icon.h"
#include "Platform/Win32/Text.h"
#include "Platform/Win32/Video.h"
#include "Platform/Win32/WindowRecords.h"
#include "Platform/Win32/WindowSdl.h"

#include <algorithm>
#include <map>

namespace platform
{

namespace
{

// The frame of a captioned window until the desktop reports the real one.
constexpr FrameExtents kNominalCaptionFrame{4, 30, 4, 4};

struct WindowSystem
{
    std::map<std::wstring, WindowClass> mClasses;
    // Records sit behind unique_ptr, so a record's address stays the same when the vector grows or
    // another window is erased.
    std::vector<std::unique_ptr<WindowRecord>> mWindows;
    // Incremented before use, so the first handle is 1; 0 is left to mean failure.
    WindowHandle mLastHandle = 0;
    bool mSimulated = false;
    SimulatedPointer mPointer;
    FrameExtents mCaptionFrame = kNominalCaptionFrame;
    SDL_Cursor* mArrow = nullptr;
};

// Never freed: windows owned by singletons are destroyed at exit, after the
// statics made later than the first singleton.
WindowSystem& System()
{
    static WindowSystem* system = new WindowSystem;
    return *system;
}

// SDL windows a graphics context still draws into, with their holds. A
// window destroyed while held is only hidden until the last hold goes.
// Never freed: devices may be released by exit handlers that run after the
// window system's statics are gone.
struct HeldWindows
{
    std::map<SDL_Window*, int> mHolds;
    std::vector<SDL_Window*> mDestroyWhenReleased;
};

HeldWindows& Held()
{
    static HeldWindows* held = new HeldWindows;
    return *held;
}

// Simulated records have no SDL window, so a true result also means the video subsystem is up,
// which the cursor functions rely on.
bool HasRealWindow()
{
    return std::any_of(System().mWindows.begin(), System().mWindows.end(),
                       [](const auto& record) { return record->mSdlWindow != nullptr; });
}

void SetSdlIcon(SDL_Window* window, int iconId)
{
    if (iconId != kApplicationIconId)
    {
        return;
    }
    std::vector<std::uint32_t> pixels = MakeApplicationIcon();
    // The surface borrows the pixel vector instead of copying it, so pixels has to outlive it; a
    // row is kIconSize * 4 bytes, four per ARGB pixel. SDL copies the image for the icon, hence
    // the free right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr)
    {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

// The system window of a record; false when it cannot be made.
bool MakeSdlWindow(WindowRecord& record, int iconId)
{
    if (!StartVideo())
    {
        return false;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (record.mStyle == WindowStyle::Popup)
    {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    std::string title = WideToUtf8(record.mCaption);
    // An SDL window needs at least one pixel each way; the record keeps the computed size, which
    // may be 0.
    int width = std::max(1, record.mClientWidth);
    int height = std::max(1, record.mClientHeight);
    // OpenGL where available, so that the graphics device can draw here; the
    // window's framebuffer has the depth-stencil buffer of a back buffer
    // (24-bit depth, 8-bit stencil) and no alpha, so that the device can draw
    // straight into it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    record.mSdlWindow = SDL_CreateWindow(title.c_str(), record.mClientX, record.mClientY, width,
                                         height, flags | SDL_WINDOW_OPENGL);
    if (record.mSdlWindow == nullptr)
    {
        record.mSdlWindow =
            SDL_CreateWindow(title.c_str(), record.mClientX, record.mClientY, width, height, flags);
    }
    if (record.mSdlWindow == nullptr)
    {
        DebugOutput(std::string("Cannot create a window: ") + SDL_GetError() + "\n");
        return false;
    }
    SetSdlIcon(record.mSdlWindow, iconId);
    SDL_StartTextInput();
    WatchDisplay(record.mSdlWindow);
    // Claimed only after the window exists, so a failed creation leaves no claim for its class and
    // caption.
    record.mClaim = InstanceClaim::Acquire(InstanceFolder(), record.mClassName, record.mCaption);
    return true;
}

void ReleaseRecord(WindowHandle window)
{
    auto& windows = System().mWindows;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [window](const auto& record) { return record->mHandle == window; });
    if (it == windows.end())
    {
        return;
    }
    // Taken out of the list first, so that HasRealWindow below counts only the windows that
    // remain.
    std::unique_ptr<WindowRecord> record = std::move(*it);
    windows.erase(it);
    ForgetMessages(window);
    if (record->mSdlWindow != nullptr)
    {
        // The last real window is going, so the cursor goes too; clearing the pointer lets
        // SetArrowCursor make a new one for a later window.
        if (!HasRealWindow() && System().mArrow != nullptr)
        {
            SDL_FreeCursor(System().mArrow);
            System().mArrow = nullptr;
        }
        if (Held().mHolds.count(record->mSdlWindow) != 0)
        {
            SDL_HideWindow(record->mSdlWindow);
            Held().mDestroyWhenReleased.push_back(record->mSdlWindow);
        }
        else
        {
            SDL_DestroyWindow(record->mSdlWindow);
        }
    }
}

// The client rectangle's top-left corner on the desktop.
void ClientOrigin(const WindowRecord& record, int& x, int& y)
{
    x = record.mClientX;
    y = record.mClientY;
    // The desktop or the user can move a real window, so SDL's current position replaces the
    // recorded one.
    if (record.mSdlWindow != nullptr)
    {
        SDL_GetWindowPosition(record.mSdlWindow, &x, &y);
    }
}

} // namespace

FrameExtents GetFrameExtents(WindowStyle style)
{
    return style == WindowStyle::Popup ? FrameExtents{} : System().mCaptionFrame;
}

void LearnFrameExtents(SDL_Window* window)
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // SDL reports top, left, bottom, right, while FrameExtents takes left, top, right, bottom. On
    // failure the earlier frame stays in force. Records keep their client rectangles; only later
    // conversions use the new frame.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
    {
        System().mCaptionFrame = FrameExtents{left, top, right, bottom};
    }
}

// Null for 0 and for a destroyed window. The pointer is valid until the window is destroyed, which
// a handler run by SendMessage may do.
WindowRecord* FindWindowRecord(WindowHandle window)
{
    for (auto& record : System().mWindows)
    {
        if (record->mHandle == window)
        {
            return record.get();
        }
    }
    return nullptr;
}

WindowRecord* FindWindowRecordBySdlId(std::uint32_t id)
{
    for (auto& record : System().mWindows)
    {
        if (record->mSdlWindow != nullptr && SDL_GetWindowID(record->mSdlWindow) == id)
        {
            return record.get();
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<WindowRecord>>& WindowRecords()
{
    return System().mWindows;
}

SimulatedPointer& GetSimulatedPointer()
{
    return System().mPointer;
}

bool RegisterWindowClass(const WindowClass& windowClass)
{
    if (windowClass.mName.empty() || windowClass.mProcedure == nullptr)
    {
        return false;
    }
    // Registering a name again replaces the class for later windows; existing ones keep the
    // procedure copied into their record.
    System().mClasses[windowClass.mName] = windowClass;
    return true;
}

WindowHandle CreateWindow(const std::wstring& className, const std::wstring& caption,
                          WindowStyle style, int x, int y, int width, int height)
{
    auto found = System().mClasses.find(className);
    if (found == System().mClasses.end())
    {
        return 0;
    }
    auto record = std::make_unique<WindowRecord>();
    record->mClassName = className;
    record->mCaption = caption;
    record->mProcedure = found->second.mProcedure;
    record->mStyle = style;
    // The bounds given are those of the outer frame. With the nominal frame of 4, 30, 4, 4 a
    // captioned window at 100, 100 of 800 by 600 gets its client area at 104, 130 with 792 by 566;
    // a window smaller than its frame gets 0.
    FrameExtents frame = GetFrameExtents(style);
    record->mClientX = x + frame.mLeft;
    record->mClientY = y + frame.mTop;
    record->mClientWidth = std::max(0, width - frame.mLeft - frame.mRight);
    record->mClientHeight = std::max(0, height - frame.mTop - frame.mBottom);
    // Fails before the record is listed or a message is sent, so the caller has no window to
    // destroy.
    if (!System().mSimulated && !MakeSdlWindow(*record, found->second.mIconId))
    {
        return 0;
    }
    WindowHandle handle = ++System().mLastHandle;
    record->mHandle = handle;
    // Copied now, because the record moves into the list below and the handler of Create may
    // change or destroy it before Size and Move go out.
    int clientX = record->mClientX;
    int clientY = record->mClientY;
    std::intptr_t clientSize = MakeParam(record->mClientWidth, record->mClientHeight);
    System().mWindows.push_back(std::move(record));

    SendMessage(handle, MessageType::Create, 0, 0);
    SendMessage(handle, MessageType::Size, kSizeRestored, clientSize);
    SendMessage(handle, MessageType::Move, 0, MakeParam(clientX, clientY));
    return handle;
}

bool DestroyWindow(WindowHandle window)
{
    if (FindWindowRecord(window) == nullptr)
    {
        return false;
    }
    // Sent while the record still exists, so the handler can still read the user data and size of
    // its window.
    SendMessage(window, MessageType::Destroy, 0, 0);
    ReleaseRecord(window);
    return true;
}

bool IsWindow(WindowHandle window)
{
    return FindWindowRecord(window) != nullptr;
}

void ShowWindow(WindowHandle window, ShowCommand command)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return;
    }
    SDL_Window* sdl = record->mSdlWindow;
    switch (command)
    {
    // Show and Hide leave mMinimized alone, so a window hidden while minimised still counts as
    // minimised when shown again.
    case ShowCommand::Show:
        record->mShown = true;
        if (sdl != nullptr)
        {
            SDL_ShowWindow(sdl);
        }
        break;
    case ShowCommand::Hide:
        record->mShown = false;
        if (sdl != nullptr)
        {
            SDL_HideWindow(sdl);
        }
        break;
    case ShowCommand::Minimize:
        record->mShown = true;
        if (sdl != nullptr)
        {
            SDL_ShowWindow(sdl);
            SDL_MinimizeWindow(sdl);
        }
        // Size goes out only on a real change, and the flag is set first so that a handler asking
        // for the placement sees the new state.
        if (!record->mMinimized)
        {
            record->mMinimized = true;
            SendMessage(window, MessageType::Size, kSizeMinimized, 0);
        }
        break;
    case ShowCommand::Restore:
        // A minimised window is asked first; 0 from its handler refuses and leaves the record as
        // it was.
        if (record->mMinimized && SendMessage(window, MessageType::QueryOpen, 0, 0) == 0)
        {
            return; // the window chose to stay minimised
        }
        record = FindWindowRecord(window); // the answer may have destroyed it
        if (record == nullptr)
        {
            return;
        }
        record->mShown = true;
        if (record->mSdlWindow != nullptr)
        {
            SDL_ShowWindow(record->mSdlWindow);
            SDL_RestoreWindow(record->mSdlWindow);
        }
        if (record->mMinimized)
        {
            record->mMinimized = false;
            SendMessage(window, MessageType::Size, kSizeRestored,
                        MakeParam(record->mClientWidth, record->mClientHeight));
        }
        break;
    }
}

void RaiseWindow(WindowHandle window)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record != nullptr && record->mSdlWindow != nullptr)
    {
        SDL_RaiseWindow(record->mSdlWindow);
    }
}

void SetWindowStyle(WindowHandle window, WindowStyle style)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return;
    }
    // The client rectangle stays as recorded, so the outer position reported by GetWindowPlacement
    // shifts with the frame of the new style.
    record->mStyle = style;
    if (record->mSdlWindow != nullptr)
    {
        SDL_SetWindowBordered(record->mSdlWindow,
                              style == WindowStyle::Captioned ? SDL_TRUE : SDL_FALSE);
    }
}

void SetWindowBounds(WindowHandle window, int x, int y, int width, int height)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return;
    }
    FrameExtents frame = GetFrameExtents(record->mStyle);
    record->mClientX = x + frame.mLeft;
    record->mClientY = y + frame.mTop;
    record->mClientWidth = std::max(0, width - frame.mLeft - frame.mRight);
    record->mClientHeight = std::max(0, height - frame.mTop - frame.mBottom);
    if (record->mSdlWindow != nullptr)
    {
        SDL_SetWindowSize(record->mSdlWindow, std::max(1, record->mClientWidth),
                          std::max(1, record->mClientHeight));
        SDL_SetWindowPosition(record->mSdlWindow, record->mClientX, record->mClientY);
    }
    // Read before Move is sent, because its handler may destroy the window and with it the record.
    bool minimized = record->mMinimized;
    std::intptr_t clientSize = MakeParam(record->mClientWidth, record->mClientHeight);
    SendMessage(window, MessageType::Move, 0, MakeParam(record->mClientX, record->mClientY));
    // A minimised window gets no Size here; Restore sends one later with the size recorded above.
    if (!minimized)
    {
        SendMessage(window, MessageType::Size, kSizeRestored, clientSize);
    }
}

void EnableWindow(WindowHandle window, bool enabled)
{
    // Enabling is only announced: no state is kept here and the SDL window is not touched, so the
    // effect is up to the handler.
    SendMessage(window, MessageType::Enable, enabled ? 1 : 0, 0);
}

void SetWindowUserData(WindowHandle window, void* data)
{
    if (WindowRecord* record = FindWindowRecord(window); record != nullptr)
    {
        record->mUserData = data;
    }
}

void* GetWindowUserData(WindowHandle window)
{
    WindowRecord* record = FindWindowRecord(window);
    return record != nullptr ? record->mUserData : nullptr;
}

bool GetWindowPlacement(WindowHandle window, ShowState& state, int& x, int& y)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return false;
    }
    state = !record->mShown      ? ShowState::Hidden
            : record->mMinimized ? ShowState::Minimized
                                 : ShowState::Normal;
    // Undoes the conversion of CreateWindow: client 104, 130 less a frame of 4 and 30 gives 100,
    // 100.
    FrameExtents frame = GetFrameExtents(record->mStyle);
    x = record->mClientX - frame.mLeft;
    y = record->mClientY - frame.mTop;
    return true;
}

bool GetClientSize(WindowHandle window, int& width, int& height)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return false;
    }
    width = record->mClientWidth;
    height = record->mClientHeight;
    return true;
}

void GetFrameSize(int clientWidth, int clientHeight, WindowStyle style, int& width, int& height)
{
    FrameExtents frame = GetFrameExtents(style);
    width = clientWidth + frame.mLeft + frame.mRight;
    height = clientHeight + frame.mTop + frame.mBottom;
}

bool GetPointerPosition(WindowHandle window, int& x, int& y)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return false;
    }
    int originX = 0;
    int originY = 0;
    ClientOrigin(*record, originX, originY);
    if (record->mSdlWindow != nullptr)
    {
        // Desktop coordinates, so the pointer may be outside the window and the result negative or
        // past the client size. A pointer at 300, 200 with the client origin at 104, 130 gives
        // 196, 70.
        SDL_GetGlobalMouseState(&x, &y);
    }
    else
    {
        x = System().mPointer.mX;
        y = System().mPointer.mY;
    }
    x -= originX;
    y -= originY;
    return true;
}

bool IsPointerOverWindow(WindowHandle window)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return false;
    }
    if (record->mSdlWindow != nullptr)
    {
        return SDL_GetMouseFocus() == record->mSdlWindow;
    }
    return System().mPointer.mOver == window;
}

void ScreenToClient(WindowHandle window, int& x, int& y)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return;
    }
    int originX = 0;
    int originY = 0;
    ClientOrigin(*record, originX, originY);
    x -= originX;
    y -= originY;
}

void SetArrowCursor()
{
    // Without a real window SDL's video part may not have been started, so there is no cursor to
    // set.
    if (!HasRealWindow())
    {
        return;
    }
    if (System().mArrow == nullptr)
    {
        System().mArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (System().mArrow != nullptr && SDL_GetCursor() != System().mArrow)
    {
        SDL_SetCursor(System().mArrow);
    }
}

void ReleasePointerCapture()
{
    if (HasRealWindow())
    {
        SDL_CaptureMouse(SDL_FALSE);
    }
}

void SetTimer(WindowHandle window, unsigned id, unsigned periodMilliseconds)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return;
    }
    // An id is unique within its window, so setting a timer again replaces it and restarts its
    // period.
    KillTimer(window, id);
    // Period in counter ticks, multiplied before dividing to keep precision: at a frequency of
    // 1000000, 16 ms gives 16000. A period of 0 counts as 1 ms.
    std::uint64_t period = CounterFrequency() * std::max(1u, periodMilliseconds) / 1000;
    record->mTimers.push_back(WindowTimer{id, period, QueryCounter() + period});
}

void KillTimer(WindowHandle window, unsigned id)
{
    if (WindowRecord* record = FindWindowRecord(window); record != nullptr)
    {
        std::erase_if(record->mTimers, [id](const WindowTimer& timer) { return timer.mId == id; });
    }
}

bool RestoreExistingWindow(const std::wstring& className, const std::wstring& caption)
{
    for (auto& record : System().mWindows)
    {
        if (record->mClassName == className && record->mCaption == caption)
        {
            // Copied because the restore may destroy the record. The loop is left right after, as
            // handlers may also have changed the list it walks.
            WindowHandle window = record->mHandle;
            ShowWindow(window, ShowCommand::Restore);
            RaiseWindow(window);
            return true;
        }
    }
    if (System().mSimulated)
    {
        return false;
    }
    return AskRunningInstanceToRestore(InstanceFolder(), className, caption) ==
           InstanceSearch::Running;
}

void SetSimulatedWindows(bool simulated)
{
    // Affects windows created from now on; existing records keep the SDL window they have or lack.
    System().mSimulated = simulated;
}

bool IsSimulatedWindows()
{
    return System().mSimulated;
}

void SetSimulatedPointer(int x, int y, WindowHandle over)
{
    System().mPointer = SimulatedPointer{x, y, over};
}

SDL_Window* GetSdlWindow(WindowHandle window)
{
    WindowRecord* record = FindWindowRecord(window);
    return record != nullptr ? record->mSdlWindow : nullptr;
}

void HoldSdlWindow(SDL_Window* window)
{
    if (window != nullptr)
    {
        ++Held().mHolds[window];
    }
}

void ReleaseSdlWindow(SDL_Window* window)
{
    auto& held = Held().mHolds;
    auto it = held.find(window);
    // Windows without a hold, null included, are ignored. With two holds the first release leaves
    // 1 and stops here; the second reaches 0 and goes on.
    if (it == held.end() || --it->second > 0)
    {
        return;
    }
    held.erase(it);
    auto& waiting = Held().mDestroyWhenReleased;
    auto found = std::find(waiting.begin(), waiting.end(), window);
    // Being in this list means ReleaseRecord has already dropped the record; otherwise the record
    // still uses the window and it stays open.
    if (found != waiting.end())
    {
        waiting.erase(found);
        SDL_DestroyWindow(window);
    }
}

} // namespace platform
