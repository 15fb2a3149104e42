#pragma once

#include <cstdint>

namespace platform
{

// A window, by number; 0 is no window. Numbers are never reused.
using WindowHandle = std::uint32_t;

// The messages a window procedure receives. Their parameters:
//   Move: lParam = client x (low word), client y (high word)
//   Size: wParam = kSize*, lParam = client width, client height
//   Enable, ActivateApp: wParam = 1 enabled / activated, 0 not
//   KeyDown, KeyUp, SysKeyDown, SysKeyUp: wParam = virtual key (the generic
//     Shift, Control and Alt keys, 16 to 18); lParam = repeat count (bits
//     0-15), extended key (24), Alt held (29), key was down before (30),
//     released (31); there are no scan codes here (bits 16-23 are 0)
//   Timer: wParam = timer id
//   mouse moves and buttons: wParam = kMouse* bits, lParam = client x, y
//   MouseWheel: wParam high word = signed delta, 120 per notch, positive away
//     from the user; lParam = desktop x, y of the pointer
// The Sys key messages stand for keys pressed while Alt is held (and F10).
enum class MessageType : unsigned
{
    Create = 1,
    Destroy,
    Move,
    Size,
    Enable,
    Paint,
    Close,
    QueryOpen,
    ActivateApp,
    SysColorChange,
    EndSession,
    DisplayChange,
    KeyDown,
    KeyUp,
    SysKeyDown,
    SysKeyUp,
    Char,
    SysChar,
    Timer,
    SetCursor,
    MouseMove,
    LeftButtonDown,
    LeftButtonUp,
    LeftButtonDoubleClick,
    RightButtonDown,
    RightButtonUp,
    RightButtonDoubleClick,
    MouseWheel,
};

constexpr std::uintptr_t kSizeRestored = 0;
constexpr std::uintptr_t kSizeMinimized = 1;
constexpr std::uintptr_t kSizeMaximized = 2;

constexpr std::uintptr_t kMouseLeftButton = 0x1;
constexpr std::uintptr_t kMouseRightButton = 0x2;
constexpr std::uintptr_t kMouseShift = 0x4;
constexpr std::uintptr_t kMouseControl = 0x8;

using WindowProcedure = std::intptr_t (*)(WindowHandle window, MessageType type,
                                          std::uintptr_t wParam, std::intptr_t lParam);

struct Message
{
    WindowHandle mWindow = 0;
    MessageType mType = MessageType::Paint;
    std::uintptr_t mWParam = 0;
    std::intptr_t mLParam = 0;
    // Key messages: the key with its side (left or right Shift, Control, Alt)
    // and, for key downs, the character the key typed (0 none).
    unsigned mKey = 0;
    char32_t mCharacter = 0;
};

// Two signed 16-bit halves in one parameter, and back.
constexpr std::intptr_t MakeParam(int low, int high)
{
    return std::intptr_t(
        (std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16)));
}
constexpr int LowWord(std::intptr_t value)
{
    return std::int16_t(std::uint16_t(std::uintptr_t(value) & 0xFFFF));
}
constexpr int HighWord(std::intptr_t value)
{
    return std::int16_t(std::uint16_t((std::uintptr_t(value) >> 16) & 0xFFFF));
}

// Takes the first waiting message of the window (of any window when 0) off
// the queue, after collecting what the system reported since the last call.
// False when nothing is waiting.
bool PeekMessage(Message& message, WindowHandle window);
// Calls the procedure of the message's window; 0 when the window is gone.
std::intptr_t DispatchMessage(const Message& message);

// Takes one pending message of the calling thread's windows, if any, and
// dispatches it to its window procedure. False when nothing was pending.
bool PumpOneMessage();

// Queues a message; false when the window does not exist. A mouse move for a
// window whose newest waiting message is a mouse move takes that message's
// place instead.
bool PostMessage(WindowHandle window, MessageType type, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Calls the window's procedure at once.
std::intptr_t SendMessage(WindowHandle window, MessageType type, std::uintptr_t wParam,
                          std::intptr_t lParam);
// What a procedure returns for messages it does not handle: QueryOpen allows
// the restore, Close destroys the window, everything else is 0.
std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageType type, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Queues a key press or release of a sided virtual key (VirtualKeys.h) the
// way the keyboard reports it: the message type (Sys while Alt is held), the
// generic key in wParam and the flags in lParam follow from the keys posted
// before. character is what a key down typed, 0 for none.
bool PostKeyEvent(WindowHandle window, unsigned key, bool down, bool repeat, char32_t character);

// The keyboard as of the last message taken off the queue: 256 entries by
// virtual key, 0x80 while down, 0x01 toggled by each press. The mouse buttons
// are keys 1 and 2; the generic Shift, Control and Alt keys are down while
// either side is. Always succeeds here.
bool GetKeyboardState(std::uint8_t* state);

// The character a key down produces, as the keyboard layout gives it: what
// the key typed when it is the key of the message being dispatched, else the
// control characters of Backspace (8), Tab (9), Return (13), Escape (27) and
// of Control with a letter (1 to 26). Returns the number of characters
// written, at most capacity.
int ToUnicode(unsigned virtualKey, unsigned scanCode, const std::uint8_t* keyboardState,
              wchar_t* buffer, int capacity, unsigned flags);

} // namespace platform
