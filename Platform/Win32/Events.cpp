// Turns what SDL and the single-instance socket report into window messages.

#include "Platform/Win32/Text.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/WindowRecords.h"
#include "Platform/Win32/WindowSdl.h"

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// The window an event names. Keyboard events of a window that has not been
// given the focus by the desktop name none; they belong to the only window.
WindowRecord* EventWindow(std::uint32_t id)
{
    if (WindowRecord* record = FindWindowRecordBySdlId(id); record != nullptr)
    {
        return record;
    }
    auto& windows = WindowRecords();
    // An id of 0 names no window. With two or more windows the target would be ambiguous, and a
    // record without an SDL window cannot be the source, so the event is dropped in those cases.
    if (id == 0 && windows.size() == 1 && windows.front()->mSdlWindow != nullptr)
    {
        return windows.front().get();
    }
    return nullptr;
}

void PostToAll(MessageType type, std::uintptr_t wParam)
{
    for (auto& record : WindowRecords())
    {
        PostMessage(record->mHandle, type, wParam, 0);
    }
}

// Searches the pending messages so that a burst of expose events leaves one Paint per window in
// the queue instead of one per event.
bool PaintIsQueued(WindowHandle window)
{
    auto& queue = MessageQueue();
    return std::any_of(queue.begin(), queue.end(),
                       [window](const Message& message) {
                           return message.mWindow == window && message.mType == MessageType::Paint;
                       });
}

// The buttons come from the caller's mask, but the modifiers are read from SDL at the moment of
// translation. Buttons other than left and right add no flag.
std::uintptr_t MouseFlags(Uint32 buttons)
{
    std::uintptr_t flags = 0;
    if ((buttons & SDL_BUTTON_LMASK) != 0)
    {
        flags |= kMouseLeftButton;
    }
    if ((buttons & SDL_BUTTON_RMASK) != 0)
    {
        flags |= kMouseRightButton;
    }
    SDL_Keymod modifiers = SDL_GetModState();
    if ((modifiers & KMOD_SHIFT) != 0)
    {
        flags |= kMouseShift;
    }
    if ((modifiers & KMOD_CTRL) != 0)
    {
        flags |= kMouseControl;
    }
    return flags;
}

// The record's stored geometry and minimized flag are updated before the message is posted, so
// whoever handles the message finds the record already current. Events for windows without a
// record are dropped.
void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    WindowRecord* record = FindWindowRecordBySdlId(event.windowID);
    if (record == nullptr)
    {
        return;
    }
    WindowHandle window = record->mHandle;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
        if (record->mStyle == WindowStyle::Captioned)
        {
            LearnFrameExtents(record->mSdlWindow);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (!PaintIsQueued(window))
        {
            PostMessage(window, MessageType::Paint, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        record->mClientX = event.data1;
        record->mClientY = event.data2;
        if (record->mStyle == WindowStyle::Captioned)
        {
            LearnFrameExtents(record->mSdlWindow);
        }
        PostMessage(window, MessageType::Move, 0, MakeParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        record->mClientWidth = event.data1;
        record->mClientHeight = event.data2;
        // While the window is minimized a new size is only stored. The restore case below posts
        // the stored size, so the change still reaches the window.
        if (!record->mMinimized)
        {
            PostMessage(window, MessageType::Size, kSizeRestored,
                        MakeParam(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag makes a repeated minimize event harmless: only the change of state posts a
        // message.
        if (!record->mMinimized)
        {
            record->mMinimized = true;
            PostMessage(window, MessageType::Size, kSizeMinimized, 0);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    // A window can go from minimized straight to maximized, so both events end the minimized
    // state. If it was not minimized, nothing is posted here and a changed size arrives through
    // the size event.
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (record->mMinimized)
        {
            record->mMinimized = false;
            PostMessage(window, MessageType::Size, kSizeRestored,
                        MakeParam(record->mClientWidth, record->mClientHeight));
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostMessage(window, MessageType::ActivateApp, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostMessage(window, MessageType::ActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        PostMessage(window, MessageType::SetCursor, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(window, MessageType::Close, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    WindowRecord* record = EventWindow(event.windowID);
    if (record == nullptr)
    {
        return;
    }
    // Num Lock is taken from the event, not from the current state, so the key is mapped as it was
    // when pressed even if the lock has changed since.
    bool numLock = (event.keysym.mod & KMOD_NUM) != 0;
    unsigned key = VirtualKeyFromSdl(event.keysym.scancode, event.keysym.sym, numLock);
    if (key == 0)
    {
        return;
    }
    // The last argument is the character, still unknown here. A text event that follows fills it
    // in through TranslateText.
    PostKeyEvent(record->mHandle, key, event.state == SDL_PRESSED, event.repeat != 0, 0);
}

// Typed text belongs to the key down just before it. Text with no key down
// waiting (an input method, a compose sequence, the second character of a
// key) arrives as presses of the packet key.
void TranslateText(const SDL_TextInputEvent& event)
{
    WindowRecord* record = EventWindow(event.windowID);
    if (record == nullptr)
    {
        return;
    }
    std::u32string text = Utf8ToUtf32(event.text);
    std::size_t next = 0;
    auto& queue = MessageQueue();
    if (!text.empty() && !queue.empty())
    {
        Message& last = queue.back();
        bool keyDown = last.mType == MessageType::KeyDown || last.mType == MessageType::SysKeyDown;
        // The text is attached only when the newest message is a key down of the same window with
        // no character yet. If one key types two code points, the first goes into that message,
        // next becomes 1, and the loop below posts the second as a packet key.
        if (keyDown && last.mWindow == record->mHandle && last.mCharacter == 0)
        {
            last.mCharacter = text[0];
            next = 1;
        }
    }
    for (; next < text.size(); ++next)
    {
        // The character travels with the press only. The release carries 0, so the text is not
        // delivered twice.
        PostKeyEvent(record->mHandle, vk::kPacket, true, false, text[next]);
        PostKeyEvent(record->mHandle, vk::kPacket, false, false, 0);
    }
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    WindowRecord* record = FindWindowRecordBySdlId(event.windowID);
    if (record == nullptr)
    {
        return;
    }
    bool down = event.state == SDL_PRESSED;
    // Every second click of a quick series is a double click.
    bool twice = down && event.clicks >= 2 && event.clicks % 2 == 0;
    // A click count running 1, 2, 3, 4 gives down, double click, down, double click. A release is
    // a plain button up whatever the count.
    MessageType type;
    if (event.button == SDL_BUTTON_LEFT)
    {
        type = !down   ? MessageType::LeftButtonUp
               : twice ? MessageType::LeftButtonDoubleClick
                       : MessageType::LeftButtonDown;
    }
    else if (event.button == SDL_BUTTON_RIGHT)
    {
        type = !down   ? MessageType::RightButtonUp
               : twice ? MessageType::RightButtonDoubleClick
                       : MessageType::RightButtonDown;
    }
    else
    {
        return;
    }
    // SDL's button event has no mask of all held buttons, so the mask is read from SDL's present
    // mouse state.
    PostMessage(record->mHandle, type, MouseFlags(SDL_GetMouseState(nullptr, nullptr)),
                MakeParam(event.x, event.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    WindowRecord* record = FindWindowRecordBySdlId(event.windowID);
    if (record == nullptr)
    {
        return;
    }
    float notches = event.preciseY;
    // Under reversed scrolling SDL delivers the values with the opposite sign. Negating them gives
    // one meaning for both settings.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
    {
        notches = -notches;
    }
    // One notch is 120 units, so a precise movement of 0.5 gives 60 and a flipped movement of 1.0
    // gives -120. Movements that round to 0 post nothing.
    int delta = int(std::lround(notches * 120.0f));
    if (delta == 0)
    {
        return;
    }
    // Wheel messages carry desktop coordinates, unlike the button and motion messages, which are
    // relative to the window. With the window at (200, 100) and the pointer at (30, 40) inside it,
    // the message says (230, 140).
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(record->mSdlWindow, &x, &y);
    // The mask keeps any sign extension of a negative delta out of the upper half of a 64-bit
    // wParam.
    std::uintptr_t wParam = std::uintptr_t(
        MakeParam(int(MouseFlags(SDL_GetMouseState(nullptr, nullptr))), delta) & 0xFFFFFFFF);
    PostMessage(record->mHandle, MessageType::MouseWheel, wParam,
                MakeParam(x + event.mouseX, y + event.mouseY));
}

void Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        if (WindowRecord* record = FindWindowRecordBySdlId(event.motion.windowID); record)
        {
            // A motion event brings its own button mask, so the buttons are those held during the
            // motion, not those held now.
            PostMessage(record->mHandle, MessageType::MouseMove, MouseFlags(event.motion.state),
                        MakeParam(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    case SDL_DISPLAYEVENT:
        // The event names a monitor rather than a window, so every window is told.
        PostToAll(MessageType::DisplayChange, 0);
        break;
    case SDL_QUIT: // a termination signal: every window is asked to close
        PostToAll(MessageType::Close, 0);
        break;
    case SDL_APP_TERMINATING:
        PostToAll(MessageType::EndSession, 1);
        break;
    default:
        break;
    }
}

} // namespace

void CollectSystemEvents()
{
    // Another instance asked for the window: restore it and bring it forward.
    std::vector<WindowHandle> asked;
    // The handles are collected first and acted on afterwards, so this loop is not running while
    // windows are shown and raised. A change to the record list at that point would invalidate its
    // iterator. Several requests waiting on one claim lead to a single restore.
    for (auto& record : WindowRecords())
    {
        if (record->mClaim != nullptr && record->mClaim->TakeRestoreRequests() > 0)
        {
            asked.push_back(record->mHandle);
        }
    }
    for (WindowHandle window : asked)
    {
        ShowWindow(window, ShowCommand::Restore);
        RaiseWindow(window);
    }

    auto& windows = WindowRecords();
    // Without an SDL window there is no input to translate, so SDL is not polled at all. The
    // restore requests above are served either way.
    bool real = std::any_of(windows.begin(), windows.end(),
                            [](const auto& record) { return record->mSdlWindow != nullptr; });
    if (!real)
    {
        return;
    }
    SDL_Event event;
    // Drains the queue completely and in order. TranslateText depends on this order, since it
    // looks for its key down at the back of the message queue.
    while (SDL_PollEvent(&event) != 0)
    {
        Translate(event);
    }
}

} // namespace platform
