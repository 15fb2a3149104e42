/*
 * Makes the native window and turns its messages into input calls and task state. Create builds
 * the window, Update dispatches at most one message a tick, and WindowProc finds the owning object
 * and hands the message to HandleMessage. Closing goes in steps: Terminate notes the request, the
 * next Update destroys the native window, and its Destroy message marks the task as terminated.
 * During creation the object is found through sCreating, which the global lock guards.
 */
#include "Core/App/Win32/WindowWin32.h"

#include "Core/App/Application.h"
#include "Core/App/CriticalSection.h"
#include "Core/Base/Log.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"

namespace app
{

namespace
{
// The window whose CreateWindow call is running, under the global lock: its
// procedure needs it before the window's user data is set.
WindowWin32* sCreating = nullptr;

platform::WindowStyle StyleOf(bool windowed)
{
    return windowed ? platform::WindowStyle::Captioned : platform::WindowStyle::Popup;
}
} // namespace

using platform::MessageType;

WindowWin32::WindowWin32(input::InputWin32* input, bool deleteOnFinish, bool autoFinish,
                         bool keepsParentAlive)
    : base::Task(deleteOnFinish, autoFinish, keepsParentAlive, true), mInput(input)
{
}

WindowWin32::~WindowWin32()
{
    // Update sets the same flag when it destroys the window, so the native window is not destroyed
    // twice.
    if (mHwnd != 0 && !mDestroyed)
    {
        mDestroyed = true;
        // No message of the window reaches this half-destroyed object.
        platform::SetWindowUserData(mHwnd, nullptr);
        platform::DestroyWindow(mHwnd);
    }
}

PvResultEnum WindowWin32::Create(IntPoint position, IntPoint size, IntPoint clientSize,
                                 bool windowed, const std::wstring& caption)
{
    mCaption = caption;
    mClassName = kClassName;
    // A window with this class and caption means that another instance is running. This
    // application then finishes without a window, and mCreated stays false, so Update does
    // nothing.
    if (platform::RestoreExistingWindow(mClassName, mCaption))
    {
        Application* application = Application::Instance();
        application->SetSecondInstance();
        application->Finish();
        return PV_OK;
    }
    // These are set before the native window is made, because its messages already read and change
    // them.
    mPosition = position;
    mSize = size;
    mClientSize = clientSize;
    mWindowed = windowed;
    mInstance = platform::GetModuleHandle();
    platform::RegisterWindowClass(
        platform::WindowClass{mClassName, &WindowWin32::WindowProc, platform::kApplicationIconId});
    if (CreateNativeWindow())
    {
        platform::ShowWindow(mHwnd, platform::ShowCommand::Show);
    }
    else
    {
        PV_LOG(L"Cannot create the window '%s'\n") % mCaption;
    }
    // Set even when no native window could be made, so that Update still runs and can end the task
    // on a close request.
    mCreated = true;
    OnCreated();
    return PV_OK;
}

bool WindowWin32::CreateNativeWindow()
{
    {
        // CreateWindow calls WindowProc on this same thread before it returns, and WindowProc
        // takes this lock again; that works only because the lock is recursive.
        ScopedLock lock(&GlobalLock());
        sCreating = this;
        mHwnd = platform::CreateWindow(mClassName, mCaption, StyleOf(mWindowed), mPosition.x,
                                       mPosition.y, mSize.x, mSize.y);
        if (mHwnd != 0)
        {
            // From here WindowProc finds the object through the user data. sCreating is cleared
            // only afterwards, so there is no gap in which neither leads to it.
            platform::SetWindowUserData(mHwnd, this);
        }
        sCreating = nullptr;
        if (mHwnd == 0)
        {
            return false;
        }
        platform::SetTimer(mHwnd, kMouseTimerId, kMouseTimerMilliseconds);
    }
    platform::ShowWindow(mHwnd, platform::ShowCommand::Show);
    return true;
}

PvResultEnum WindowWin32::SwitchWindowMode(IntPoint size, bool windowed)
{
    if (size == mSize && windowed == mWindowed)
    {
        return PV_OK;
    }
    mSize = size;
    // Set before the bounds change because the Move handler reads it: a fullscreen move must not
    // overwrite the remembered windowed position.
    mWindowed = windowed;
    // Hidden while style and bounds change, so the steps in between are not seen.
    platform::ShowWindow(mHwnd, platform::ShowCommand::Hide);
    platform::SetWindowStyle(mHwnd, StyleOf(windowed));
    if (windowed)
    {
        // A window that was at (100, 50) before going fullscreen comes back to (100, 50).
        platform::SetWindowBounds(mHwnd, mPosition.x, mPosition.y, size.x, size.y);
    }
    else
    {
        platform::SetWindowBounds(mHwnd, 0, 0, size.x, size.y);
    }
    platform::ShowWindow(mHwnd, platform::ShowCommand::Show);
    platform::RaiseWindow(mHwnd);
    return PV_OK;
}

void WindowWin32::SetWindowedSize(IntPoint size)
{
    mSize = size;
    platform::SetWindowBounds(mHwnd, mPosition.x, mPosition.y, size.x, size.y);
}

IntPoint WindowWin32::AdjustWindowSize(IntPoint clientSize) const
{
    IntPoint size;
    // Measured for the captioned style whatever the current mode is, so the result fits a windowed
    // window only.
    platform::GetFrameSize(clientSize.x, clientSize.y, platform::WindowStyle::Captioned, size.x,
                           size.y);
    return size;
}

PvResultEnum WindowWin32::Update(float)
{
    // Nothing is done before Create has succeeded in claiming the instance, nor after the task and
    // its children have ended.
    if (!mCreated || (mTerminated && mChildren.empty()))
    {
        return PV_OK;
    }
    if (mCloseRequested && !mDestroyed)
    {
        // Set before the call, so neither a later tick nor the destructor destroys the window
        // again.
        mDestroyed = true;
        if (mHwnd != 0)
        {
            platform::DestroyWindow(mHwnd);
        }
        else
        {
            // No window was made, so no Destroy message will end the task.
            mTerminated = true;
        }
    }
    platform::Message message;
    if (mHwnd != 0 && platform::PeekMessage(message, mHwnd))
    {
        platform::DispatchMessage(message);
    }
    return PV_OK;
}

void WindowWin32::Terminate()
{
    // Only the request is noted; the window itself goes at the next Update, not in the middle of
    // the caller's work.
    mCloseRequested = true;
}

// Asked when the user closes the window; an override that returns false keeps it open.
bool WindowWin32::CanClose()
{
    return true;
}

void WindowWin32::OnActivate() {}

void WindowWin32::OnDeactivate() {}

void WindowWin32::OnCreated() {}

void WindowWin32::UpdateActiveState()
{
    // Both the application's activation and the minimised state count. Minimising and then losing
    // activation changes the result once, so OnDeactivate runs once.
    bool active = mAppActive && !mMinimized;
    if (active == mActive)
    {
        return;
    }
    // Stored before the hooks run, so a message they cause is compared with the new state.
    mActive = active;
    if (active)
    {
        OnActivate();
    }
    else
    {
        OnDeactivate();
        platform::ReleasePointerCapture();
    }
}

void WindowWin32::CheckMouseLeave()
{
    int x = 0;
    int y = 0;
    platform::GetPointerPosition(mHwnd, x, y);
    // The client size follows every Size message, so this holds after a
    // switch between windowed and fullscreen too.
    bool inside = platform::IsPointerOverWindow(mHwnd) && x >= 0 && y >= 0 && x < mClientSize.x &&
                  y < mClientSize.y;
    // With a client area 800 wide, x 799 is still inside and 800 is not. Nothing is reported while
    // the pointer stays on the same side.
    if (inside == mMouseInside)
    {
        return;
    }
    // Only leaving is reported, as a move to the outside position followed by the leave. Entering
    // just updates the flag.
    if (!inside && mInput != nullptr)
    {
        mInput->MouseMove(float(x), float(y));
        mInput->MouseLeave(float(x), float(y));
    }
    mMouseInside = inside;
}

std::intptr_t WindowWin32::WindowProc(platform::WindowHandle window, MessageType type,
                                      std::uintptr_t wParam, std::intptr_t lParam)
{
    auto* self = static_cast<WindowWin32*>(platform::GetWindowUserData(window));
    // The user data is null during creation and after the destructor has cleared it. sCreating
    // serves the first case; with no object at all, the default procedure answers.
    if (self == nullptr)
    {
        ScopedLock lock(&GlobalLock());
        self = sCreating;
    }
    if (self == nullptr)
    {
        return platform::DefaultWindowProcedure(window, type, wParam, lParam);
    }
    return self->HandleMessage(window, type, wParam, lParam);
}

std::intptr_t WindowWin32::HandleMessage(platform::WindowHandle window, MessageType type,
                                         std::uintptr_t wParam, std::intptr_t lParam)
{
    // These are a client position only for mouse moves and buttons; other messages pack different
    // values into lParam.
    auto x = float(platform::LowWord(lParam));
    auto y = float(platform::HighWord(lParam));
    switch (type)
    {
    case MessageType::Destroy:
        mTerminated = true;
        return 0;
    case MessageType::Move:
        if (mWindowed)
        {
            platform::ShowState state = platform::ShowState::Hidden;
            IntPoint position;
            // Only the normal state updates the position, so a minimised or maximised window keeps
            // the place it will return to.
            if (platform::GetWindowPlacement(window, state, position.x, position.y) &&
                state == platform::ShowState::Normal)
            {
                mPosition = position;
            }
        }
        return 0;
    // Zero from Create lets the creation go on. Swallowing SysChar keeps Alt with a letter from
    // the default handling.
    case MessageType::Create:
    case MessageType::SysColorChange:
    case MessageType::EndSession:
    case MessageType::DisplayChange:
    case MessageType::Char:
    case MessageType::SysChar:
    case MessageType::Paint:
        return 0;
    case MessageType::Size:
        mMinimized = wParam == platform::kSizeMinimized;
        // Minimising keeps the last real client size instead of storing an empty one.
        if (!mMinimized)
        {
            mClientSize = IntPoint{platform::LowWord(lParam), platform::HighWord(lParam)};
        }
        UpdateActiveState();
        return 0;
    case MessageType::Enable:
        mDisabled = wParam == 0;
        return 0;
    case MessageType::Close:
        // Returning 0 either way keeps the default procedure from destroying the window itself;
        // closing goes through Finish.
        if (CanClose())
        {
            Finish();
        }
        return 0;
    case MessageType::QueryOpen:
        // Zero refuses to open the minimised window while it is disabled.
        if (mDisabled)
        {
            return 0;
        }
        break;
    case MessageType::ActivateApp:
        mAppActive = wParam != 0;
        UpdateActiveState();
        return 0;
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
        if (wParam == platform::vk::kAlt)
        {
            mAltDown = true;
        }
        else if (wParam == platform::vk::kReturn && mAltDown)
        {
            // Alt with Return is only recorded and reaches neither the input nor the default
            // procedure. Alt must go down again before another toggle is noted.
            mToggleRequested = true;
            mAltDown = false;
            return 0;
        }
        if (mInput != nullptr)
        {
            mInput->KeyDown(unsigned(wParam), lParam);
        }
        // Keys go on to the default procedure as well, which is what makes Alt+F4 send a Close
        // message.
        break;
    case MessageType::KeyUp:
    case MessageType::SysKeyUp:
        if (wParam == platform::vk::kAlt)
        {
            mAltDown = false;
        }
        if (mInput != nullptr)
        {
            mInput->KeyUp(unsigned(wParam));
        }
        break;
    case MessageType::Timer:
        CheckMouseLeave();
        platform::SetArrowCursor();
        return 0;
    case MessageType::SetCursor:
        platform::SetArrowCursor();
        return 0;
    default:
        // Without an input object the mouse messages are left to the default procedure.
        if (mInput == nullptr)
        {
            break;
        }
        switch (type)
        {
        case MessageType::MouseMove:
            mInput->MouseMove(x, y);
            return 0;
        case MessageType::LeftButtonDown:
            // The input calls number the buttons 1 for left and 3 for right.
            mInput->MouseDown(x, y, 1);
            return 0;
        case MessageType::LeftButtonUp:
            mInput->MouseUp(x, y, 1);
            return 0;
        case MessageType::LeftButtonDoubleClick:
            mInput->MouseDoubleClick(x, y, 1);
            return 0;
        case MessageType::RightButtonDown:
            mInput->MouseDown(x, y, 3);
            return 0;
        case MessageType::RightButtonUp:
            mInput->MouseUp(x, y, 3);
            return 0;
        case MessageType::RightButtonDoubleClick:
            mInput->MouseDoubleClick(x, y, 3);
            return 0;
        case MessageType::MouseWheel:
        {
            // Unlike the other mouse messages, the wheel carries screen coordinates, so they are
            // converted to client ones first.
            int clientX = platform::LowWord(lParam);
            int clientY = platform::HighWord(lParam);
            platform::ScreenToClient(window, clientX, clientY);
            // The high word of wParam is the signed rotation, 120 for one notch, and is passed on
            // unscaled.
            mInput->MouseWheel(float(clientX), float(clientY),
                               platform::HighWord(std::intptr_t(wParam)));
            return 0;
        }
        default:
            break;
        }
        break;
    }
    // Every case that breaks instead of returning ends here, so the system still gets to act on
    // the message.
    return platform::DefaultWindowProcedure(window, type, wParam, lParam);
}

} // namespace app
