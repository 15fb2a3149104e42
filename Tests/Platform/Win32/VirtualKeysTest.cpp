/*
 * Checks two mappings that depend on their arguments: from an SDL key, given by place, typed
 * symbol and Num Lock, to a virtual key, and from a left or right modifier to its generic key. The
 * message tests rely on the same codes, posting sided keys and expecting generic ones.
 */
#include "Platform/Win32/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

namespace vk = platform::vk;

TEST(VirtualKeys, SdlKeysBecomeVirtualKeys)
{
    struct Case
    {
        SDL_Scancode mScancode;
        SDL_Keycode mKeycode;
        // Matters for the keypad: with it on, keypad 7 is the digit key, with it off it is Home,
        // and the period likewise becomes Delete.
        bool mNumLock;
        unsigned mVk;
    };
    // A Latin letter in the keycode wins over the key's place. Function keys are numbered in one
    // run, so F12 is kF1 + 11. Mute has no virtual key here and gives 0, a code PostKeyEvent
    // refuses.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, true, 'A'},
        // An AZERTY layout: the key in the place of Q types 'a' and is the A key.
        {SDL_SCANCODE_Q, SDLK_a, true, 'A'},
        // A Cyrillic layout types no Latin letter: the key's place decides.
        {SDL_SCANCODE_F, 0x0430, true, 'F'},
        {SDL_SCANCODE_0, SDLK_0, true, '0'},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, vk::kSemicolon},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, vk::kReturn},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, vk::kReturn},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, vk::kEscape},
        {SDL_SCANCODE_F12, SDLK_F12, true, vk::kF1 + 11},
        {SDL_SCANCODE_F15, SDLK_F15, true, vk::kF1 + 14},
        {SDL_SCANCODE_UP, SDLK_UP, true, vk::kUp},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, true, vk::kNumpad0 + 7},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, false, vk::kHome},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, vk::kDecimal},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, vk::kDelete},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true, vk::kSubtract},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, vk::kLeftShift},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, vk::kRightControl},
        {SDL_SCANCODE_LALT, SDLK_LALT, true, vk::kLeftAlt},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, true, vk::kRightWindows},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, vk::kPrintScreen},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, true, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(platform::VirtualKeyFromSdl(c.mScancode, c.mKeycode, c.mNumLock), c.mVk)
            << SDL_GetScancodeName(c.mScancode) << " num lock " << c.mNumLock;
    }
}

TEST(VirtualKeys, SidedModifiersHaveGenericKeys)
{
    EXPECT_EQ(platform::GenericVirtualKey(vk::kRightShift), vk::kShift);
    EXPECT_EQ(platform::GenericVirtualKey(vk::kLeftControl), vk::kControl);
    EXPECT_EQ(platform::GenericVirtualKey(vk::kRightAlt), vk::kAlt);
    // A key without sides comes back unchanged, so callers can pass any key through.
    EXPECT_EQ(platform::GenericVirtualKey('A'), unsigned('A'));
}

} // namespace
