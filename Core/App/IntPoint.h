#pragma once

namespace app
{

// A pair of whole numbers: a position or a size in pixels, or a ratio.
struct IntPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const IntPoint&) const = default;
};

} // namespace app
