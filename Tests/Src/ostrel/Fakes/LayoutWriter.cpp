/*
 * Collects layer descriptions through chained calls and turns them into files only in Write. The
 * layers keep the order of the calls in the index, and Write changes nothing, so one writer can
 * fill several folders.
 */
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

namespace test
{

LayoutWriter& LayoutWriter::AddPicture(const std::string& name, int x, int y, int width, int height,
                                       int index, uint32_t colour)
{
    mLayers.push_back({name, x, y, width, height, index, true, colour});
    return *this;
}

LayoutWriter& LayoutWriter::AddMark(const std::string& name, int x, int y, int width, int height)
{
    mLayers.push_back({name, x, y, width, height, 0, false, 0});
    return *this;
}

void LayoutWriter::Write(const TempDir& dir, const std::string& folder) const
{
    std::string index = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Layers>\n";
    for (const Layer& layer : mLayers)
    {
        // Names go into the XML unescaped, so they must not hold quotes, ampersands or angle
        // brackets.
        index += "  <Layer name=\"" + layer.mName + "\" x=\"" + std::to_string(layer.mX) +
                 "\" y=\"" + std::to_string(layer.mY) + "\" width=\"" +
                 std::to_string(layer.mWidth) + "\" height=\"" + std::to_string(layer.mHeight) +
                 "\" ind=\"" + std::to_string(layer.mIndex) + "\"/>\n";
        if (layer.mPicture)
        {
            // One colour value per pixel: a 40 x 40 layer gets 1600.
            Picture picture{
                layer.mWidth, layer.mHeight,
                std::vector<uint32_t>(size_t(layer.mWidth * layer.mHeight), layer.mColour)};
            // A name may hold a subfolder: "spots/s" becomes spots/s.tga below the folder.
            dir.WriteFile(folder + "/" + layer.mName + ".tga", TgaFile(picture, true));
        }
    }
    index += "</Layers>\n";
    dir.WriteFile(folder + "/layers.xml", index);
}

} // namespace test
