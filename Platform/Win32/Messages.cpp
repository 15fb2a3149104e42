/*
 * Queues window messages, hands them to window procedures and tracks the keyboard that goes with
 * them. PostMessage and PostKeyEvent append to one queue; PeekMessage takes a message off, applies
 * it to the keyboard state, and falls back to due timers when nothing matching is queued;
 * DispatchMessage then calls the procedure. Key state is kept twice: as posted, to choose message
 * types and flags, and as retrieved, so that a procedure sees the keyboard as it was at its
 * message. ToUnicode relies on the stack of messages being dispatched to find the typed character.
 * The shared state has no lock.
 */
#include "Platform/Win32/Messages.h"

#include "Platform/Win32/Counter.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/WindowRecords.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform
{

namespace
{

constexpr unsigned kF10 = vk::kF1 + 9;

// lParam flags of key messages.
constexpr std::intptr_t kKeyExtended = std::intptr_t(1) << 24;
constexpr std::intptr_t kKeyAltHeld = std::intptr_t(1) << 29;
constexpr std::intptr_t kKeyWasDown = std::intptr_t(1) << 30;
// Where intptr_t has 64 bits this value is positive, so a release has to be tested with the mask,
// not by the sign of lParam.
constexpr std::intptr_t kKeyReleased = std::intptr_t(1) << 31;

struct MessageState
{
    std::deque<Message> mQueue;
    // The keyboard as the messages taken off the queue left it.
    std::array<std::uint8_t, 256> mKeyboard{};
    // Keys down as posted: decides the Sys messages and the flags.
    std::array<bool, 256> mPostedDown{};
    // The messages being dispatched, innermost last.
    std::vector<const Message*> mDispatching;
};

// Never freed: windows destroyed by singletons at exit drop their messages
// after the statics made later than the first singleton are gone.
MessageState& State()
{
    static MessageState* state = new MessageState;
    return *state;
}

bool IsKeyMessage(MessageType type)
{
    return type == MessageType::KeyDown || type == MessageType::KeyUp ||
           type == MessageType::SysKeyDown || type == MessageType::SysKeyUp;
}

bool IsKeyDown(MessageType type)
{
    return type == MessageType::KeyDown || type == MessageType::SysKeyDown;
}

// The toggle bit flips only on the change from up to down, so auto-repeat leaves it alone. From
// 0x00 a press gives 0x81, a repeat keeps 0x81, a release gives 0x01 and the next press 0x80.
void PressKey(unsigned key)
{
    std::uint8_t& entry = State().mKeyboard[key];
    if ((entry & 0x80) == 0)
    {
        entry ^= 0x01;
    }
    entry |= 0x80;
}

void ReleaseKey(unsigned key)
{
    State().mKeyboard[key] &= std::uint8_t(~0x80);
}

// The generic Shift, Control and Alt keys are down while either side is.
void MirrorGenericKey(unsigned generic, unsigned left, unsigned right)
{
    auto& keyboard = State().mKeyboard;
    // With left Shift held, pressing right Shift leaves the generic key down and its toggle bit
    // unchanged; it goes up when both sides are up.
    bool down = ((keyboard[left] | keyboard[right]) & 0x80) != 0;
    if (down)
    {
        PressKey(generic);
    }
    else
    {
        ReleaseKey(generic);
    }
}

// What retrieving a message tells about the keyboard and the mouse buttons.
void ApplyToKeyboard(const Message& message)
{
    if (IsKeyMessage(message.mType))
    {
        // The sided key from mKey is used, not the generic one in wParam, because the mirroring
        // below needs to know the side. The mask keeps the index within the 256 entries.
        unsigned key = message.mKey & 0xFF;
        if (IsKeyDown(message.mType))
        {
            PressKey(key);
        }
        else
        {
            ReleaseKey(key);
        }
        MirrorGenericKey(vk::kShift, vk::kLeftShift, vk::kRightShift);
        MirrorGenericKey(vk::kControl, vk::kLeftControl, vk::kRightControl);
        MirrorGenericKey(vk::kAlt, vk::kLeftAlt, vk::kRightAlt);
        return;
    }
    switch (message.mType)
    {
    case MessageType::LeftButtonDown:
    // A double click counts as a press, so the button reads as down until its up message.
    case MessageType::LeftButtonDoubleClick:
        PressKey(vk::kLeftButton);
        break;
    case MessageType::LeftButtonUp:
        ReleaseKey(vk::kLeftButton);
        break;
    case MessageType::RightButtonDown:
    case MessageType::RightButtonDoubleClick:
        PressKey(vk::kRightButton);
        break;
    case MessageType::RightButtonUp:
        ReleaseKey(vk::kRightButton);
        break;
    default:
        break;
    }
}

bool Matches(const Message& message, WindowHandle window)
{
    return window == 0 || message.mWindow == window;
}

// A timer that is due, for a window that has nothing else waiting.
bool TakeDueTimer(Message& message, WindowHandle window)
{
    std::uint64_t now = QueryCounter();
    for (auto& record : WindowRecords())
    {
        if (window != 0 && record->mHandle != window)
        {
            continue;
        }
        for (WindowTimer& timer : record->mTimers)
        {
            if (timer.mDue <= now)
            {
                // The next due time counts from now, not from the missed one. A timer due at 100
                // with period 50, seen at 270, fires once and is next due at 320, instead of
                // catching up in a burst.
                timer.mDue = now + timer.mPeriod;
                // Clears what the caller's object may still hold from an earlier message, such as
                // mKey and mCharacter.
                message = Message{};
                message.mWindow = record->mHandle;
                message.mType = MessageType::Timer;
                message.mWParam = timer.mId;
                return true;
            }
        }
    }
    return false;
}

// The control characters a layout gives keys that type no text.
char32_t ControlCharacter(unsigned virtualKey, const std::uint8_t* keyboardState)
{
    // A null state means no modifiers are held.
    bool control = keyboardState != nullptr && (keyboardState[vk::kControl] & 0x80) != 0;
    bool alt = keyboardState != nullptr && (keyboardState[vk::kAlt] & 0x80) != 0;
    switch (virtualKey)
    {
    case vk::kBackspace:
        return control ? 127 : 8;
    case vk::kTab:
        return control ? 0 : 9;
    case vk::kReturn:
        return control ? 10 : 13;
    case vk::kEscape:
        return 27;
    case vk::kSpace:
        return control ? 32 : 0;
    default:
        break;
    }
    // Control with Alt is left out because it is AltGr, which types text. Control+C gives 67 - 65
    // + 1 = 3.
    if (control && !alt && virtualKey >= 'A' && virtualKey <= 'Z')
    {
        return char32_t(virtualKey - 'A' + 1);
    }
    return 0;
}

} // namespace

// Gives out the queue itself: a message pushed here directly skips PostMessage's window check and
// its merging of moves.
std::deque<Message>& MessageQueue()
{
    return State().mQueue;
}

void ForgetMessages(WindowHandle window)
{
    std::erase_if(State().mQueue,
                  [window](const Message& message) { return message.mWindow == window; });
}

bool PeekMessage(Message& message, WindowHandle window)
{
    CollectSystemEvents();
    auto& queue = State().mQueue;
    auto found = std::find_if(queue.begin(), queue.end(),
                              [window](const Message& queued) { return Matches(queued, window); });
    if (found != queue.end())
    {
        // Copied before the erase, which destroys the queued element.
        message = *found;
        queue.erase(found);
        ApplyToKeyboard(message);
        return true;
    }
    // Timers are not queued; they are made here when no queued message matches, so a steady stream
    // of messages holds them back.
    return TakeDueTimer(message, window);
}

std::intptr_t DispatchMessage(const Message& message)
{
    WindowRecord* record = FindWindowRecord(message.mWindow);
    if (record == nullptr)
    {
        return 0;
    }
    WindowProcedure procedure = record->mProcedure;
    // Stores the address, not a copy, so the caller's message has to outlive the call. A procedure
    // that pumps messages itself pushes on top, and the pop brings the outer message back.
    State().mDispatching.push_back(&message);
    std::intptr_t result =
        procedure(message.mWindow, message.mType, message.mWParam, message.mLParam);
    State().mDispatching.pop_back();
    return result;
}

bool PumpOneMessage()
{
    Message message;
    if (!PeekMessage(message, 0))
    {
        return false;
    }
    // The result is ignored: a message whose window is gone still counts as pumped.
    DispatchMessage(message);
    return true;
}

bool PostMessage(WindowHandle window, MessageType type, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (FindWindowRecord(window) == nullptr)
    {
        return false;
    }
    auto& queue = State().mQueue;
    if (type == MessageType::MouseMove)
    {
        // As the system does, a move replaces the window's newest waiting
        // message when that is a move too: the pointer is where it is now,
        // and a click never waits behind a long trail of moves.
        auto newest = std::find_if(queue.rbegin(), queue.rend(), [window](const Message& queued)
                                   { return queued.mWindow == window; });
        if (newest != queue.rend() && newest->mType == MessageType::MouseMove)
        {
            // Only the parameters change; the message keeps its place in the queue. In the order
            // move, click, move the last one is queued anew, because the newest waiting message is
            // the click.
            newest->mWParam = wParam;
            newest->mLParam = lParam;
            return true;
        }
    }
    // mKey and mCharacter stay 0 here; PostKeyEvent is what fills them.
    Message message;
    message.mWindow = window;
    message.mType = type;
    message.mWParam = wParam;
    message.mLParam = lParam;
    queue.push_back(message);
    return true;
}

// Bypasses the queue, so the keyboard state does not change and the message is not put on the
// dispatching stack: a ToUnicode call inside still looks at the outer message.
std::intptr_t SendMessage(WindowHandle window, MessageType type, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr)
    {
        return 0;
    }
    return record->mProcedure(window, type, wParam, lParam);
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageType type, std::uintptr_t,
                                     std::intptr_t)
{
    switch (type)
    {
    case MessageType::QueryOpen:
        return 1;
    case MessageType::Close:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

bool PostKeyEvent(WindowHandle window, unsigned key, bool down, bool repeat, char32_t character)
{
    // Key 0 and values above 255 are refused before they can index the 256 entries of mPostedDown.
    if (key == 0 || key > 255 || FindWindowRecord(window) == nullptr)
    {
        return false;
    }
    auto& posted = State().mPostedDown;
    unsigned generic = GenericVirtualKey(key);
    // Read before the key's own entry is updated. The Alt press is therefore added by hand, while
    // its release still finds Alt down, and both become Sys messages unless Control is held.
    bool alt = posted[vk::kLeftAlt] || posted[vk::kRightAlt] || (down && generic == vk::kAlt);
    bool control = posted[vk::kLeftControl] || posted[vk::kRightControl];
    bool wasDown = posted[key];
    posted[key] = down;

    // Alt with Control is AltGr, which types characters like any other key.
    bool sys = (alt && !control) || key == kF10;
    Message message;
    message.mWindow = window;
    if (down)
    {
        message.mType = sys ? MessageType::SysKeyDown : MessageType::KeyDown;
    }
    else
    {
        message.mType = sys ? MessageType::SysKeyUp : MessageType::KeyUp;
    }
    message.mWParam = generic;
    std::intptr_t flags = 1; // repeat count
    if (IsExtendedKey(key, false))
    {
        flags |= kKeyExtended;
    }
    // F10 alone is a Sys message without the Alt flag.
    if (sys && alt)
    {
        flags |= kKeyAltHeld;
    }
    // A release always carries this flag. For a key that is not extended, a first press with Alt
    // gives 0x20000001 and a release without Alt gives 0xC0000001.
    if (!down || repeat || wasDown)
    {
        flags |= kKeyWasDown;
    }
    if (!down)
    {
        flags |= kKeyReleased;
    }
    message.mLParam = flags;
    message.mKey = key;
    message.mCharacter = down ? character : 0;
    State().mQueue.push_back(message);
    return true;
}

// The buffer has to hold 256 bytes, since the whole table is copied without a length check.
bool GetKeyboardState(std::uint8_t* state)
{
    std::memcpy(state, State().mKeyboard.data(), State().mKeyboard.size());
    return true;
}

int ToUnicode(unsigned virtualKey, unsigned, const std::uint8_t* keyboardState, wchar_t* buffer,
              int capacity, unsigned)
{
    if (buffer == nullptr || capacity <= 0)
    {
        return 0;
    }
    char32_t character = 0;
    if (!State().mDispatching.empty())
    {
        const Message& current = *State().mDispatching.back();
        // Compared with wParam, so the caller passes the generic key. Asking about another key
        // than the one being dispatched gets control characters at most.
        if (IsKeyDown(current.mType) && current.mWParam == virtualKey)
        {
            character = current.mCharacter;
        }
    }
    // Reached also when the key typed nothing: Return posted with character 0 still yields 13, or
    // 10 with Control.
    if (character == 0)
    {
        character = ControlCharacter(virtualKey, keyboardState);
    }
    if (character == 0)
    {
        return 0;
    }
    buffer[0] = wchar_t(character);
    return 1;
}

} // namespace platform
