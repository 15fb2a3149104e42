#pragma once

// Names the game's code asks for, shared by several families of checks.

#include <array>

namespace datacheck
{

// The sprite containers, in the order the game preloads them: three of
// units, four of towers, then the user-interface parts.
inline constexpr std::array<const char*, 8> kSpriteContainers = {
    "ostrel/units/t1units",    "ostrel/units/t2units",    "ostrel/units/t3units",
    "ostrel/towers/artillery", "ostrel/towers/dart",      "ostrel/towers/cannon",
    "ostrel/towers/support",   "ostrel/data/ui_parts",
};
inline constexpr size_t kUnitContainerCount = 3;
inline constexpr size_t kTowerContainerCount = 4;
inline constexpr const char* kUiPartsContainer = "ostrel/data/ui_parts";

// The layouts the screens open.
inline constexpr std::array<const char*, 14> kLayouts = {
    "ostrel/ui",           "ostrel/main_menu",       "ostrel/level_select",
    "ostrel/episode_select", "ostrel/shop",          "ostrel/options",
    "ostrel/ui_levelresult", "ostrel/data/mm",       "ostrel/data/ingame",
    "ostrel/data/profiles", "ostrel/data/message",   "ostrel/data/tutorial",
    "ostrel/data/tutorial/skip", "ostrel/data/sides",
};

// The fonts, in the order the board loads them (name + ".fnt").
inline constexpr std::array<const char*, 6> kFonts = {
    "ostrel/data/fonts/main_32_1", "ostrel/data/fonts/main_32_2", "ostrel/data/fonts/main_42_1",
    "ostrel/data/fonts/main_42_2", "ostrel/data/fonts/main_80",   "ostrel/data/fonts/main_42_3",
};

inline constexpr std::array<const char*, 4> kMusic = {
    "ostrel/data/music/main_menu.ogg",
    "ostrel/data/music/ingame.ogg",
    "ostrel/data/music/ingame2.ogg",
    "ostrel/data/music/ingame3.ogg",
};

// The tower prototypes with icons: four lines, each a base, two tiers and two
// branches.
inline constexpr std::array<int, 20> kTowerIds = {
    10000, 10001, 10002, 10100, 10200, 20000, 20001, 20002, 20100, 20200,
    30000, 30001, 30002, 30100, 30200, 40000, 40001, 40002, 40100, 40200,
};
inline constexpr std::array<int, 4> kBaseTowerIds = {10000, 20000, 30000, 40000};

// Units the code creates by id: the portal's summons, the carried unit, the
// raised dead.
inline constexpr int kSummonedUnit = 0;
inline constexpr int kCarriedUnit = 11;
inline constexpr int kRaisedUnit = 39;
// Flying units drawn with a shadow.
inline constexpr std::array<int, 7> kShadowUnits = {3, 30, 31, 38, 10, 32, 33};
// The hardcore-only units announced at the first hardcore level.
inline constexpr std::array<int, 3> kHardcoreUnits = {36, 37, 38};
// The fire ammunition (2003 is the lobbed shot) and the hammer reference.
inline constexpr std::array<int, 3> kFireAmmo = {2001, 2002, 2003};
inline constexpr int kLobbedAmmo = 2003;
inline constexpr int kRallySpell = 3004;
inline constexpr int kSpellCount = 5;

} // namespace datacheck
