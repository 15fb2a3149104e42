#pragma once

// Game modes 0, 1 and 2 are the difficulties chosen on the level select;
// hardcore has its own levels, one life, every item unlocked and no bought
// upgrades.
constexpr int kHardcoreMode = 3;
