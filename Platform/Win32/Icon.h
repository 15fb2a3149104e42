#pragma once

#include <cstdint>
#include <vector>

namespace platform
{

// The application's icon, drawn in code: a grey stone tower with a red
// pennant on a blue shield rimmed in gold. size x size pixels, row by row
// from the top, each 0xAARRGGBB.
constexpr int kIconSize = 32;
std::vector<std::uint32_t> MakeApplicationIcon();

} // namespace platform
