// Writes a few small DDS files into a folder as a starting corpus for
// dds_fuzz: dds_fuzz_seeds <folder>
#include "Tests/Helpers/DdsWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

// Fills six small textures with a fixed byte pattern and writes each one to its own file. Filled
// sizes the pixel data for the whole mip chain, Save turns the writer into bytes, and main stops
// at the first file that fails, leaving the earlier ones in place. The folder must already exist,
// since opening a file does not create it.
bool Save(const std::string& path, const test::DdsWriter& writer)
{
    const std::vector<uint8_t> bytes = writer.Build();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

test::DdsWriter Filled(uint32_t width, uint32_t height, test::DdsFormat format, uint32_t levels)
{
    test::DdsWriter writer(width, height, format);
    writer.mLevelCount = levels;
    size_t bytes = 0;
    // Each side halves on its own and stops at 1, so 4x8 with four levels adds up 4x8, 2x4, 1x2
    // and 1x1.
    for (uint32_t level = 0, w = width, h = height; level < levels; ++level)
    {
        bytes += writer.LevelSize(w, h);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    for (size_t i = 0; i < bytes; ++i)
    {
        writer.mPixels.push_back(uint8_t(i * 37 + (i >> 3)));
    }
    return writer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: dds_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    struct Seed
    {
        const char* name;
        test::DdsWriter writer;
    };
    // 5x5 is not a multiple of the 4x4 block, so its data covers two blocks each way.
    const Seed seeds[] = {
        {"bgra_3x2.dds", Filled(3, 2, test::DdsFormat::Bgra, 1)},
        {"bgra_4x4_mips.dds", Filled(4, 4, test::DdsFormat::Bgra, 3)},
        {"dxt1_8x4.dds", Filled(8, 4, test::DdsFormat::Dxt1, 1)},
        {"dxt3_5x5.dds", Filled(5, 5, test::DdsFormat::Dxt3, 1)},
        {"dxt5_4x8_mips.dds", Filled(4, 8, test::DdsFormat::Dxt5, 4)},
        {"dxt5_1x1.dds", Filled(1, 1, test::DdsFormat::Dxt5, 1)},
    };
    for (const Seed& seed : seeds)
    {
        if (!Save(folder + seed.name, seed.writer))
        {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
