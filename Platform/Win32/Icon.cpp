#include "Platform/Win32/Icon.h"

#include <algorithm>
#include <cstdlib>

namespace platform
{

namespace
{

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kGold = 0xFFD8A83A;
constexpr std::uint32_t kBlue = 0xFF1E3F7A;
constexpr std::uint32_t kStone = 0xFFA8A8B0;
constexpr std::uint32_t kStoneShade = 0xFF7C7C86;
constexpr std::uint32_t kDoor = 0xFF2A1C12;
constexpr std::uint32_t kPole = 0xFF4A3A2A;
constexpr std::uint32_t kPennant = 0xFFC8282A;

// A shield: straight sides down to the middle, then a point at the bottom.
// Returns the distance inside the outline in pixels (negative outside).
int ShieldDepth(int x, int y)
{
    const int left = 3;
    const int right = 28;
    const int top = 2;
    const int bottom = 30;
    const int shoulder = 17;
    int depth = std::min({x - left, right - x, y - top});
    if (y > shoulder)
    {
        // The two lower edges meet at the bottom centre.
        int halfWidth = (right - left) / 2 * (bottom - y) / (bottom - shoulder);
        int centre = (left + right) / 2;
        depth = std::min(depth, halfWidth - std::abs(x - centre));
    }
    return depth;
}

std::uint32_t TowerPixel(int x, int y)
{
    // Battlements: three merlons on the top row of the tower.
    if (y >= 9 && y <= 10)
    {
        bool merlon = (x >= 10 && x <= 12) || (x >= 15 && x <= 16) || (x >= 19 && x <= 21);
        return merlon ? kStone : 0;
    }
    if (y >= 11 && y <= 12 && x >= 10 && x <= 21)
    {
        return kStone;
    }
    if (y >= 13 && y <= 24 && x >= 12 && x <= 19)
    {
        if (y >= 19 && x >= 15 && x <= 16)
        {
            return kDoor;
        }
        if (y == 15 && x >= 15 && x <= 16)
        {
            return kDoor; // the window slit
        }
        return x >= 18 ? kStoneShade : kStone;
    }
    // The pennant on its pole above the middle merlon.
    if (x == 16 && y >= 4 && y <= 8)
    {
        return kPole;
    }
    if (y >= 4 && y <= 6 && x >= 17 && x <= 17 + (6 - y) * 2 + 1)
    {
        return kPennant;
    }
    return 0;
}

} // namespace

std::vector<std::uint32_t> MakeApplicationIcon()
{
    std::vector<std::uint32_t> pixels(std::size_t(kIconSize * kIconSize), kClear);
    for (int y = 0; y < kIconSize; ++y)
    {
        for (int x = 0; x < kIconSize; ++x)
        {
            int depth = ShieldDepth(x, y);
            std::uint32_t colour = kClear;
            if (depth >= 2)
            {
                colour = kBlue;
            }
            else if (depth >= 0)
            {
                colour = kGold;
            }
            if (std::uint32_t tower = TowerPixel(x, y); tower != 0)
            {
                colour = tower;
            }
            pixels[std::size_t(y * kIconSize + x)] = colour;
        }
    }
    return pixels;
}

} // namespace platform
