#pragma once

#include <string>

class BoardPort;
class HudController;
class HudWindowFactory;
class MenuFlow;
class ModalSlot;
class PlayerProgress;
class ScreenStack;
class ScreenRectSource;
class SpellCatalog;
class TutorialSink;

namespace render
{
class Font;
}

// What the HUD and every window it stacks reach outside themselves. Each
// collaborator outlives the windows; any may be null in a window that does
// not need it.
struct HudContext
{
    BoardPort* mBoard = nullptr;          // fonts, root layer, pointer, side images
    ScreenRectSource* mScreen = nullptr;  // the pivot of a window's scale
    HudController* mController = nullptr; // screen state, speed, counters, levels
    SpellCatalog* mSpells = nullptr;      // the spells sheet
    HudWindowFactory* mWindows = nullptr; // the windows of the show operations
    ScreenStack* mStack = nullptr;        // the HUD's stack, as the screens drive it
    MenuFlow* mFlow = nullptr;            // typed name, return screens, language
    ModalSlot* mModal = nullptr;          // the board's first modal window
    PlayerProgress* mProgress = nullptr;  // the profiles
    TutorialSink* mTutorial = nullptr;
};

// The board's font of that path; null without a context, a board or the font.
render::Font* boardFont(const HudContext* context, const std::wstring& name);

// The board's fonts by path.
inline constexpr const wchar_t* kFontMain32Regular = L"ostrel/data/fonts/main_32_1";
inline constexpr const wchar_t* kFontMain32Bold = L"ostrel/data/fonts/main_32_2";
inline constexpr const wchar_t* kFontMain42Regular = L"ostrel/data/fonts/main_42_1";
inline constexpr const wchar_t* kFontMain42Bold = L"ostrel/data/fonts/main_42_2";
inline constexpr const wchar_t* kFontMain42Condensed = L"ostrel/data/fonts/main_42_3";
inline constexpr const wchar_t* kFontTitle = L"ostrel/data/fonts/main_80";
