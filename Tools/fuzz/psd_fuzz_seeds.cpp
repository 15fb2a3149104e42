// Writes a few small documents into a folder as a starting corpus for psd_fuzz:
// psd_fuzz_seeds <folder>
#include "Tests/Helpers/PsdWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

// Assembles five small PSD documents, each with its own mix of features: raw and run-length coded
// layers, nested groups, unusual channels, and no added layers at all. Pixels supplies repeatable
// content in which two equal pixels are followed by three varying ones, so compressed rows hold
// both repeats and changes. main builds the documents first and then saves them into a folder that
// must already exist.
std::vector<uint32_t> Pixels(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int i = 0; i < width * height; ++i)
    {
        pixels.push_back(i % 5 < 2 ? 0x80FF8040u : static_cast<uint32_t>(i) * 2654435761u);
    }
    return pixels;
}

bool Save(const std::string& path, const test::PsdWriter& writer)
{
    const std::vector<uint8_t> bytes = writer.Build();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: psd_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];

    test::PsdWriter raw(4, 3);
    raw.AddLayer("Background", 0, 0, 4, 3, Pixels(4, 3));
    // The offset of -1 makes this layer begin outside the 4x3 canvas.
    raw.AddLayer("spot|center", -1, 1, 3, 2, Pixels(3, 2)).mOpacity = 90;

    test::PsdWriter rle(5, 4);
    rle.mRleImageData = true;
    rle.AddLayer("Background", 0, 0, 5, 4, Pixels(5, 4)).mRle = true;
    // A PackBits packet covers at most 128 bytes, so a row of 140 needs more than one.
    test::PsdWriterLayer& wide = rle.AddLayer("wide", 2, 0, 140, 2, Pixels(140, 2));
    wide.mRle = true;
    wide.mAlpha = false;

    test::PsdWriter groups(3, 3);
    groups.AddLayer("Background", 0, 0, 3, 3, Pixels(3, 3));
    // PSD stores layers from the bottom up, so both group ends come before the content and the
    // starts follow it, inner "buttons" before outer "menu".
    groups.AddGroupEnd();
    groups.AddGroupEnd();
    test::PsdWriterLayer& play = groups.AddLayer("play", 0, 0, 2, 2, Pixels(2, 2));
    play.mUnicodeName = u"pl\u00E4y";
    play.mRle = true;
    groups.AddGroupStart("buttons");
    groups.AddGroupStart("menu").mSectionType = 2;

    test::PsdWriter masked(2, 2);
    masked.AddLayer("masked", 0, 0, 2, 2, Pixels(2, 2)).mChannelIds =
        std::vector<int>{-2, 2, 1, 0, -1};
    // In PSD a negative layer count still means its absolute value, here one layer, and marks the
    // first alpha channel as the merged image's transparency.
    masked.mLayerCount = -1;

    // The chain stops at the first failed save, so the files after it are not written.
    bool saved = Save(folder + "/raw.psd", raw) && Save(folder + "/rle.psd", rle) &&
                 Save(folder + "/groups.psd", groups) && Save(folder + "/masked.psd", masked) &&
                 Save(folder + "/flat.psd", test::PsdWriter(2, 2));
    if (!saved)
    {
        std::fprintf(stderr, "psd_fuzz_seeds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
