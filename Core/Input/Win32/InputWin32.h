#pragma once

#include "Core/Base/Result.h"

#include <array>
#include <cstdint>

namespace input
{

class CoordConverter;
class InputListener;

// Keyboard and mouse-button state of the desktop back end. The window
// procedure calls the handlers below with window positions and virtual
// keys; they keep the state, convert positions with the converter and call
// the listener with engine key codes.
class InputWin32
{
public:
    // Key states by virtual key.
    static constexpr int kKeyUp = 0;
    static constexpr int kKeyPressed = 1; // since the previous Update
    static constexpr int kKeyHeld = 2;
    static constexpr int kKeyReleased = 3; // since the previous Update

    // Button states by button number.
    static constexpr int kButtonUp = 0;
    static constexpr int kButtonDown = 1;
    static constexpr int kButtonHeld = 2; // counts as down; no handler sets it
    static constexpr int kButtonDoubleClicked = 4;

    // Modifier bits, set while the key is held.
    static constexpr unsigned kModLeftShift = 0x1;
    static constexpr unsigned kModRightShift = 0x2;
    static constexpr unsigned kModLeftCtrl = 0x40;
    static constexpr unsigned kModRightCtrl = 0x80;
    static constexpr unsigned kModLeftAlt = 0x100;
    static constexpr unsigned kModRightAlt = 0x200;

    static constexpr int kKeyCodeCount = 324;

    InputWin32(InputListener* listener, CoordConverter* converter);

    // Reads the keyboard and moves every key to its next state.
    PvResultEnum Update();

    PvResultEnum MouseDown(float x, float y, int button);
    PvResultEnum MouseUp(float x, float y, int button);
    PvResultEnum MouseDoubleClick(float x, float y, int button);
    PvResultEnum MouseMove(float x, float y);
    PvResultEnum MouseWheel(float x, float y, int delta);
    PvResultEnum MouseLeave(float x, float y);
    // lParam: the flags of the key message, handed to the character lookup.
    PvResultEnum KeyDown(unsigned virtualKey, std::intptr_t lParam);
    PvResultEnum KeyUp(unsigned virtualKey);

    unsigned GetModifiers() const { return mModifiers; }
    int GetKeyState(unsigned virtualKey) const;
    int GetButtonState(int button) const;
    const float* GetPosition() const { return mPosition; }
    // Engine key code to virtual key and back; 0 where there is none.
    int KeyToVirtualKey(int key) const;
    int VirtualKeyToKey(unsigned virtualKey) const;

private:
    void BuildKeyTables();
    // False (with a log line) for a button number outside the table.
    bool SetButton(int button, int state);
    // Converts a window position and keeps it as the pointer position.
    const float* Track(float x, float y);

    InputListener* mListener;
    CoordConverter* mConverter;
    float mPosition[2] = {0.0f, 0.0f};
    std::array<int, 4> mButtons{};
    std::array<int, 256> mKeys{};
    std::array<std::uint8_t, 256> mKeyboardState{};
    std::array<int, kKeyCodeCount> mKeyToVk{};
    std::array<int, 256> mVkToKey{};
    unsigned mModifiers = 0;
};

} // namespace input
