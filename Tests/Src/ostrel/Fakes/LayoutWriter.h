#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test
{

class TempDir;

// Writes a layer folder as the game's layouts are kept: a layers.xml index
// and one TGA picture per picture layer, each of its layer's size.
class LayoutWriter
{
public:
    // A layer with a picture of one colour (0xAARRGGBB).
    LayoutWriter& AddPicture(const std::string& name, int x, int y, int width, int height,
                             int index = 0, uint32_t colour = 0xFFFFFFFFu);
    // A layer that only marks a place: it has no picture file.
    LayoutWriter& AddMark(const std::string& name, int x, int y, int width = 1, int height = 1);
    // folder/layers.xml and folder/<layer name>.tga below dir.
    void Write(const TempDir& dir, const std::string& folder) const;

private:
    struct Layer
    {
        std::string mName;
        int mX = 0;
        int mY = 0;
        int mWidth = 0;
        int mHeight = 0;
        int mIndex = 0;
        bool mPicture = false;
        uint32_t mColour = 0;
    };
    std::vector<Layer> mLayers;
};

} // namespace test
