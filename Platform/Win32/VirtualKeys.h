#pragma once

namespace platform
{

// Virtual-key codes: the key numbers of the keyboard messages. Letters and
// digits are their upper-case ASCII codes ('A' = 65, '0' = 48).
namespace vk
{
constexpr unsigned kLeftButton = 1;
constexpr unsigned kRightButton = 2;
constexpr unsigned kMiddleButton = 4;
constexpr unsigned kBackspace = 8;
constexpr unsigned kTab = 9;
constexpr unsigned kClear = 12;
constexpr unsigned kReturn = 13;
constexpr unsigned kShift = 16;
constexpr unsigned kControl = 17;
constexpr unsigned kAlt = 18;
constexpr unsigned kPause = 19;
constexpr unsigned kCapsLock = 20;
constexpr unsigned kEscape = 27;
constexpr unsigned kSpace = 32;
constexpr unsigned kPageUp = 33;
constexpr unsigned kPageDown = 34;
constexpr unsigned kEnd = 35;
constexpr unsigned kHome = 36;
constexpr unsigned kLeft = 37;
constexpr unsigned kUp = 38;
constexpr unsigned kRight = 39;
constexpr unsigned kDown = 40;
constexpr unsigned kPrint = 42;
constexpr unsigned kPrintScreen = 44;
constexpr unsigned kInsert = 45;
constexpr unsigned kDelete = 46;
constexpr unsigned kHelp = 47;
constexpr unsigned kLeftWindows = 91;
constexpr unsigned kRightWindows = 92;
constexpr unsigned kApplications = 93;
constexpr unsigned kNumpad0 = 96;
constexpr unsigned kMultiply = 106;
constexpr unsigned kAdd = 107;
constexpr unsigned kSubtract = 109;
constexpr unsigned kDecimal = 110;
constexpr unsigned kDivide = 111;
constexpr unsigned kF1 = 112;
constexpr unsigned kNumLock = 144;
constexpr unsigned kScrollLock = 145;
constexpr unsigned kLeftShift = 160;
constexpr unsigned kRightShift = 161;
constexpr unsigned kLeftControl = 162;
constexpr unsigned kRightControl = 163;
constexpr unsigned kLeftAlt = 164;
constexpr unsigned kRightAlt = 165;
constexpr unsigned kSemicolon = 186;
constexpr unsigned kEquals = 187;
constexpr unsigned kComma = 188;
constexpr unsigned kMinus = 189;
constexpr unsigned kPeriod = 190;
constexpr unsigned kSlash = 191;
constexpr unsigned kGrave = 192;
constexpr unsigned kLeftBracket = 219;
constexpr unsigned kBackslash = 220;
constexpr unsigned kRightBracket = 221;
constexpr unsigned kApostrophe = 222;
constexpr unsigned kExtraBackslash = 226; // the extra key next to left Shift
constexpr unsigned kPacket = 231;         // carries a typed character with no key of its own
} // namespace vk

// The generic key of a sided one (left or right Shift, Control, Alt); any
// other key is returned as it is.
unsigned GenericVirtualKey(unsigned key);

// True for keys whose messages carry the extended-key flag (the right-hand
// Control and Alt, the navigation block, the arrows, keypad Enter and divide).
bool IsExtendedKey(unsigned key, bool keypadEnter);

// The virtual key of an SDL key event: letters, digits and punctuation by the
// character the layout gives the key (keycode), everything else by its
// position (scancode); the keypad's digits become navigation keys while Num
// Lock is off. 0 for keys that have no virtual key.
unsigned VirtualKeyFromSdl(int scancode, int keycode, bool numLock);

} // namespace platform
