/*
 * Translates SDL key events into the virtual-key numbers used by keyboard messages.
 * VirtualKeyFromSdl tries up to three tables in order, the keypad's navigation keys, the layout's
 * character and the key's position, and takes the first non-zero answer; 0 from the last means the
 * key has no number. The result tells left and right modifiers apart, and GenericVirtualKey folds
 * them together. The functions keep no state, so they can be called in any order.
 */
#include "Platform/Win32/VirtualKeys.h"

#include <SDL.h>

namespace platform
{

// Folds the sided codes that FromScancode returns: left Control 162 and right Control 163 both
// give 17. The two Windows keys have no common code in vk, so 91 and 92 come back unchanged.
unsigned GenericVirtualKey(unsigned key)
{
    switch (key)
    {
    case vk::kLeftShift:
    case vk::kRightShift:
        return vk::kShift;
    case vk::kLeftControl:
    case vk::kRightControl:
        return vk::kControl;
    case vk::kLeftAlt:
    case vk::kRightAlt:
        return vk::kAlt;
    default:
        return key;
    }
}

bool IsExtendedKey(unsigned key, bool keypadEnter)
{
    switch (key)
    {
    case vk::kRightControl:
    case vk::kRightAlt:
    case vk::kInsert:
    case vk::kDelete:
    case vk::kHome:
    case vk::kEnd:
    case vk::kPageUp:
    case vk::kPageDown:
    case vk::kLeft:
    case vk::kRight:
    case vk::kUp:
    case vk::kDown:
    case vk::kDivide:
    case vk::kNumLock:
    case vk::kLeftWindows:
    case vk::kRightWindows:
    case vk::kApplications:
        return true;
    // Both Enter keys share kReturn, so the code alone cannot tell them apart and the caller has
    // to say which one was pressed.
    case vk::kReturn:
        return keypadEnter;
    default:
        return false;
    }
}

namespace
{

// Keys the layout names by a character: letters, digits, punctuation.
unsigned FromKeycode(int keycode)
{
    // SDL keycodes for letters are lower case, while virtual keys are upper case: 'q' is 113, and
    // 113 - 97 + 65 gives 81, which is 'Q'.
    if (keycode >= 'a' && keycode <= 'z')
    {
        return unsigned(keycode - 'a' + 'A');
    }
    if (keycode >= '0' && keycode <= '9')
    {
        return unsigned(keycode);
    }
    switch (keycode)
    {
    case ';':
        return vk::kSemicolon;
    case '=':
        return vk::kEquals;
    case ',':
        return vk::kComma;
    case '-':
        return vk::kMinus;
    case '.':
        return vk::kPeriod;
    case '/':
        return vk::kSlash;
    case '`':
        return vk::kGrave;
    case '[':
        return vk::kLeftBracket;
    case '\\':
        return vk::kBackslash;
    case ']':
        return vk::kRightBracket;
    case '\'':
        return vk::kApostrophe;
    // Other characters, such as an accented letter, are left to FromScancode, which answers by
    // position.
    default:
        return 0;
    }
}

// The keypad's digit keys while Num Lock is off.
unsigned KeypadNavigation(int scancode)
{
    switch (scancode)
    {
    case SDL_SCANCODE_KP_1:
        return vk::kEnd;
    case SDL_SCANCODE_KP_2:
        return vk::kDown;
    case SDL_SCANCODE_KP_3:
        return vk::kPageDown;
    case SDL_SCANCODE_KP_4:
        return vk::kLeft;
    case SDL_SCANCODE_KP_5:
        return vk::kClear;
    case SDL_SCANCODE_KP_6:
        return vk::kRight;
    case SDL_SCANCODE_KP_7:
        return vk::kHome;
    case SDL_SCANCODE_KP_8:
        return vk::kUp;
    case SDL_SCANCODE_KP_9:
        return vk::kPageUp;
    case SDL_SCANCODE_KP_0:
        return vk::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
        return vk::kDelete;
    default:
        return 0;
    }
}

// Keys by their place on a US keyboard.
unsigned FromScancode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        return unsigned(scancode - SDL_SCANCODE_A + 'A');
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 lies outside this run and is handled in
    // the switch.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    {
        return unsigned(scancode - SDL_SCANCODE_1 + '1');
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    {
        return unsigned(scancode - SDL_SCANCODE_F1) + vk::kF1;
    }
    // SDL's F13 does not follow F12 directly, so the upper keys need their own range; the virtual
    // codes do continue: F13 is 112 + 12 = 124.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    {
        return unsigned(scancode - SDL_SCANCODE_F13) + vk::kF1 + 12;
    }
    // The keypad run also ends with 0, so it starts at 1 here: keypad 5 is 4 + 96 + 1 = 101, and
    // keypad 0 is left to the switch.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    {
        return unsigned(scancode - SDL_SCANCODE_KP_1) + vk::kNumpad0 + 1;
    }
    switch (scancode)
    {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN2:
        return vk::kReturn;
    case SDL_SCANCODE_ESCAPE:
        return vk::kEscape;
    case SDL_SCANCODE_BACKSPACE:
        return vk::kBackspace;
    case SDL_SCANCODE_TAB:
        return vk::kTab;
    case SDL_SCANCODE_SPACE:
        return vk::kSpace;
    case SDL_SCANCODE_MINUS:
        return vk::kMinus;
    case SDL_SCANCODE_EQUALS:
        return vk::kEquals;
    case SDL_SCANCODE_LEFTBRACKET:
        return vk::kLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return vk::kRightBracket;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return vk::kBackslash;
    case SDL_SCANCODE_SEMICOLON:
        return vk::kSemicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return vk::kApostrophe;
    case SDL_SCANCODE_GRAVE:
        return vk::kGrave;
    case SDL_SCANCODE_COMMA:
        return vk::kComma;
    case SDL_SCANCODE_PERIOD:
        return vk::kPeriod;
    case SDL_SCANCODE_SLASH:
        return vk::kSlash;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return vk::kExtraBackslash;
    case SDL_SCANCODE_CAPSLOCK:
        return vk::kCapsLock;
    case SDL_SCANCODE_PRINTSCREEN:
    case SDL_SCANCODE_SYSREQ:
        return vk::kPrintScreen;
    case SDL_SCANCODE_SCROLLLOCK:
        return vk::kScrollLock;
    case SDL_SCANCODE_PAUSE:
        return vk::kPause;
    case SDL_SCANCODE_INSERT:
        return vk::kInsert;
    case SDL_SCANCODE_HOME:
        return vk::kHome;
    case SDL_SCANCODE_PAGEUP:
        return vk::kPageUp;
    case SDL_SCANCODE_DELETE:
        return vk::kDelete;
    case SDL_SCANCODE_END:
        return vk::kEnd;
    case SDL_SCANCODE_PAGEDOWN:
        return vk::kPageDown;
    case SDL_SCANCODE_RIGHT:
        return vk::kRight;
    case SDL_SCANCODE_LEFT:
        return vk::kLeft;
    case SDL_SCANCODE_DOWN:
        return vk::kDown;
    case SDL_SCANCODE_UP:
        return vk::kUp;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return vk::kNumLock;
    case SDL_SCANCODE_KP_DIVIDE:
        return vk::kDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
        return vk::kMultiply;
    case SDL_SCANCODE_KP_MINUS:
        return vk::kSubtract;
    case SDL_SCANCODE_KP_PLUS:
        return vk::kAdd;
    case SDL_SCANCODE_KP_0:
        return vk::kNumpad0;
    case SDL_SCANCODE_KP_PERIOD:
        return vk::kDecimal;
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_MENU:
        return vk::kApplications;
    case SDL_SCANCODE_HELP:
        return vk::kHelp;
    case SDL_SCANCODE_CLEAR:
    case SDL_SCANCODE_KP_CLEAR:
        return vk::kClear;
    case SDL_SCANCODE_LCTRL:
        return vk::kLeftControl;
    case SDL_SCANCODE_LSHIFT:
        return vk::kLeftShift;
    case SDL_SCANCODE_LALT:
        return vk::kLeftAlt;
    case SDL_SCANCODE_LGUI:
        return vk::kLeftWindows;
    case SDL_SCANCODE_RCTRL:
        return vk::kRightControl;
    case SDL_SCANCODE_RSHIFT:
        return vk::kRightShift;
    case SDL_SCANCODE_RALT:
        return vk::kRightAlt;
    case SDL_SCANCODE_RGUI:
        return vk::kRightWindows;
    default:
        return 0;
    }
}

} // namespace

unsigned VirtualKeyFromSdl(int scancode, int keycode, bool numLock)
{
    // With Num Lock off the keypad digits must be caught first, because FromScancode would report
    // keypad 7 as 103 instead of kHome.
    if (!numLock)
    {
        if (unsigned key = KeypadNavigation(scancode); key != 0)
        {
            return key;
        }
    }
    // SDL keeps the keypad keys from divide to period in one run of scancodes. They skip the
    // character table so that a keypad '/' or '5' cannot come out as the main block's key.
    bool keypad = scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
    if (!keypad)
    {
        // Character before position keeps a letter key on its printed letter: on a French layout
        // the key at the US Q position has keycode 'a' and gives 'A', not 'Q'.
        if (unsigned key = FromKeycode(keycode); key != 0)
        {
            return key;
        }
    }
    return FromScancode(scancode);
}

} // namespace platform
