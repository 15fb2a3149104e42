/*
 * Turns window messages into listener events and keeps the keyboard and mouse state that can be
 * queried in between. The button handlers record the button, convert the position through Track
 * and then notify the listener. Keys work differently: Update polls the whole keyboard and steps a
 * small state machine per virtual key, and KeyDown runs it first to tell a fresh press from
 * auto-repeat. Two tables built in the constructor translate between virtual keys and engine
 * codes. The listener and the converter may both be null; the state is kept all the same.
 */
#include "Core/Input/Win32/InputWin32.h"

#include "Core/Base/Log.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Platform/Win32/Messages.h"

namespace input
{

namespace
{

// Engine key codes and the virtual keys they stand for, as ranges of codes
// with consecutive virtual keys.
struct KeyRange
{
    int mFirstKey;
    int mLastKey;
    int mFirstVk;
};

// BuildKeyTables indexes with these numbers unchecked, so codes must stay below kKeyCodeCount and
// virtual keys below 256. Where two rows share a virtual key, their order here has no effect on
// the reverse table.
constexpr KeyRange kKeyRanges[] = {
    {8, 8, 8},       // Backspace
    {9, 9, 9},       // Tab
    {12, 12, 12},    // Clear
    {13, 13, 13},    // Return
    {19, 19, 19},    // Pause
    {27, 27, 27},    // Escape
    {32, 32, 32},    // Space
    {48, 57, 48},    // '0' to '9'
    {58, 58, 186},   // both name the ';' key
    {59, 59, 186},   //
    {97, 122, 65},   // 'a' to 'z': the letter keys
    {127, 127, 46},  // Delete
    {256, 265, 96},  // keypad 0 to 9
    {266, 266, 110}, // keypad decimal
    {267, 267, 111}, // keypad divide
    {268, 268, 106}, // keypad multiply
    {269, 269, 109}, // keypad subtract
    {270, 270, 107}, // keypad add
    {271, 271, 13},  // keypad Enter: the Return key
    {273, 273, 38},  // Up
    {274, 274, 40},  // Down
    {275, 275, 39},  // Right
    {276, 276, 37},  // Left
    {277, 277, 45},  // Insert
    {278, 278, 36},  // Home
    {279, 279, 35},  // End
    {280, 280, 33},  // Page Up
    {281, 281, 34},  // Page Down
    {282, 296, 112}, // F1 to F15
    {300, 300, 144}, // Num Lock
    {301, 301, 20},  // Caps Lock
    {302, 302, 145}, // Scroll Lock
    {303, 303, 161}, // right Shift
    {304, 304, 160}, // left Shift
    {305, 305, 163}, // right Ctrl
    {306, 306, 162}, // left Ctrl
    {307, 307, 164}, // left Alt
    {308, 308, 165}, // right Alt
    {311, 311, 91},  // left Windows key
    {312, 312, 92},  // right Windows key
    {315, 315, 47},  // Help
    {316, 316, 42},  // Print
    {317, 317, 44},  // Print Screen
};

struct ModifierKey
{
    unsigned mVirtualKey;
    unsigned mBit;
};

// Update polls the left and right keys separately, so each side gets its own bit.
constexpr ModifierKey kModifierKeys[] = {
    {160, InputWin32::kModLeftShift}, {161, InputWin32::kModRightShift},
    {162, InputWin32::kModLeftCtrl},  {163, InputWin32::kModRightCtrl},
    {164, InputWin32::kModLeftAlt},   {165, InputWin32::kModRightAlt},
};

// Must match the size of the arrays indexed by virtual key; the handlers check against it before
// indexing.
constexpr unsigned kKeyCount = 256;

} // namespace

InputWin32::InputWin32(InputListener* listener, CoordConverter* converter)
    : mListener(listener), mConverter(converter)
{
    BuildKeyTables();
}

void InputWin32::BuildKeyTables()
{
    for (const KeyRange& range : kKeyRanges)
    {
        for (int key = range.mFirstKey; key <= range.mLastKey; ++key)
        {
            // Code 98 ('b') in the range starting at 97 gives 65 + (98 - 97) = 66.
            mKeyToVk[std::size_t(key)] = range.mFirstVk + (key - range.mFirstKey);
        }
    }
    // Walking up the codes, the highest code of a shared key wins: Return
    // gives the keypad's 271, ';' gives 59.
    for (int key = 0; key < kKeyCodeCount; ++key)
    {
        // Codes that no range covers still hold 0 and are skipped, so virtual key 0 never gets a
        // code.
        if (int vk = mKeyToVk[std::size_t(key)]; vk != 0)
        {
            mVkToKey[std::size_t(vk)] = key;
        }
    }
}

PvResultEnum InputWin32::Update()
{
    // Cleared before the read, so a failed read reports no modifiers, while the key states keep
    // their previous values.
    mModifiers = 0;
    if (!platform::GetKeyboardState(mKeyboardState.data()))
    {
        return PV_FAIL;
    }
    for (unsigned vk = 0; vk < kKeyCount; ++vk)
    {
        int& state = mKeys[vk];
        if ((mKeyboardState[vk] & 0x80) != 0)
        {
            // A key that stays down is pressed for one Update and held from the next one on.
            state = (state == kKeyUp || state == kKeyReleased) ? kKeyPressed : kKeyHeld;
        }
        else
        {
            // Released lasts for one Update and follows held only; a key seen down by a single
            // Update goes from pressed straight to up.
            state = state == kKeyHeld ? kKeyReleased : kKeyUp;
        }
    }
    for (const ModifierKey& modifier : kModifierKeys)
    {
        // Pressed does not count yet, so the bit appears at the second Update that finds the key
        // down.
        if (mKeys[modifier.mVirtualKey] == kKeyHeld)
        {
            mModifiers |= modifier.mBit;
        }
    }
    return PV_OK;
}

// The result points to mPosition, which the next mouse event overwrites, so a listener that needs
// the position later must copy it. Without a converter, window pixels are passed on unchanged.
const float* InputWin32::Track(float x, float y)
{
    float window[2] = {x, y};
    if (mConverter != nullptr)
    {
        mConverter->ScreenToLogical(mPosition, window);
    }
    else
    {
        mPosition[0] = x;
        mPosition[1] = y;
    }
    return mPosition;
}

bool InputWin32::SetButton(int button, int state)
{
    // The table has four slots, so buttons 0 to 3 pass. For a refused button the handlers return
    // before Track, which leaves the pointer position as it was.
    if (button < 0 || button >= int(mButtons.size()))
    {
        PV_LOG(L"Mouse button %d ignored\n") % button;
        return false;
    }
    mButtons[std::size_t(button)] = state;
    return true;
}

PvResultEnum InputWin32::MouseDown(float x, float y, int button)
{
    // The state is stored before the listener is called, so GetButtonState already gives the new
    // value inside the handler.
    if (!SetButton(button, kButtonDown))
    {
        return PV_OK;
    }
    const float* pos = Track(x, y);
    return mListener != nullptr ? mListener->OnMouseDown(pos, button) : PV_OK;
}

PvResultEnum InputWin32::MouseUp(float x, float y, int button)
{
    if (!SetButton(button, kButtonUp))
    {
        return PV_OK;
    }
    const float* pos = Track(x, y);
    return mListener != nullptr ? mListener->OnMouseUp(pos, button) : PV_OK;
}

PvResultEnum InputWin32::MouseDoubleClick(float x, float y, int button)
{
    if (!SetButton(button, kButtonDoubleClicked))
    {
        return PV_OK;
    }
    const float* pos = Track(x, y);
    return mListener != nullptr ? mListener->OnMouseDoubleClick(pos, button) : PV_OK;
}

PvResultEnum InputWin32::MouseMove(float x, float y)
{
    const float* pos = Track(x, y);
    if (mListener == nullptr)
    {
        return PV_OK;
    }
    // One button that is down or held is enough to make the move a drag, and it is reported once
    // however many are down. A button in the double-clicked state does not count.
    for (int state : mButtons)
    {
        if (state == kButtonDown || state == kButtonHeld)
        {
            return mListener->OnMouseDrag(pos);
        }
    }
    return mListener->OnMouseMove(pos);
}

PvResultEnum InputWin32::MouseWheel(float x, float y, int delta)
{
    const float* pos = Track(x, y);
    return mListener != nullptr ? mListener->OnMouseWheel(pos, delta) : PV_OK;
}

PvResultEnum InputWin32::MouseLeave(float x, float y)
{
    const float* pos = Track(x, y);
    return mListener != nullptr ? mListener->OnMouseLeave(pos) : PV_OK;
}

PvResultEnum InputWin32::KeyDown(unsigned virtualKey, std::intptr_t lParam)
{
    if (virtualKey >= kKeyCount)
    {
        PV_LOG(L"Key %u ignored\n") % virtualKey;
        return PV_OK;
    }
    // Refreshes the state tested below and the keyboard snapshot that the character lookup reads.
    // It steps every key, so another key that was pressed becomes held here too.
    Update();
    PvResultEnum result = PV_OK;
    // An auto-repeated message finds the key already held, so OnKeyDown is not called again for
    // it.
    if (mKeys[virtualKey] == kKeyPressed && mListener != nullptr)
    {
        result = mListener->OnKeyDown(mVkToKey[virtualKey]);
    }
    // Auto-repeated key downs still type their character each time.
    wchar_t character = 0;
    // The buffer has room for one character, so only a result of exactly 1 is passed on as typed.
    if (platform::ToUnicode(virtualKey, unsigned(lParam), mKeyboardState.data(), &character, 1,
                            0) == 1 &&
        mListener != nullptr)
    {
        PvResultEnum typed = mListener->OnChar(character);
        // A failure from OnKeyDown takes precedence over the result of OnChar, but does not keep
        // OnChar from being called.
        if (result == PV_OK)
        {
            result = typed;
        }
    }
    return result;
}

PvResultEnum InputWin32::KeyUp(unsigned virtualKey)
{
    if (virtualKey >= kKeyCount)
    {
        PV_LOG(L"Key %u ignored\n") % virtualKey;
        return PV_OK;
    }
    // The key state is not touched here; GetKeyState shows the release after the next Update. A
    // key without an engine code is reported as 0.
    return mListener != nullptr ? mListener->OnKeyUp(mVkToKey[virtualKey]) : PV_OK;
}

int InputWin32::GetKeyState(unsigned virtualKey) const
{
    return virtualKey < kKeyCount ? mKeys[virtualKey] : kKeyUp;
}

int InputWin32::GetButtonState(int button) const
{
    return (button >= 0 && button < int(mButtons.size())) ? mButtons[std::size_t(button)]
                                                          : kButtonUp;
}

int InputWin32::KeyToVirtualKey(int key) const
{
    return (key >= 0 && key < kKeyCodeCount) ? mKeyToVk[std::size_t(key)] : 0;
}

int InputWin32::VirtualKeyToKey(unsigned virtualKey) const
{
    return virtualKey < kKeyCount ? mVkToKey[virtualKey] : 0;
}

} // namespace input
