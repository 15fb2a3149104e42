// Feeds arbitrary bytes to the DDS reader and checks what it accepts: a
// refused file leaves no size; an accepted one has a size within the limits,
// holds its whole level 0, copies it (unchanged when the file holds blocks or
// B, G, R, A pixels) at any pitch without writing past its rows, and marks
// exactly the pixels whose alpha is above 10.

#include "Core/Base/MemoryStream.h"
#include "Core/Render/DxtDecode.h"
#include "Core/Render/HitMask.h"
#include "Core/Render/ImageDataDDS.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "dds_fuzz: %s\n", what);
        std::abort();
    }
}

constexpr int kPadding = 5;
constexpr uint8_t kGuard = 0xA5;

// The alpha of pixel (x, y) as the copied level says.
int AlphaAt(const render::ImageData& image, const uint8_t* bits, int pitch, int x, int y)
{
    if (image.GetFormat() == render::kImageFormatArgb)
    {
        return bits[size_t(y) * size_t(pitch) + size_t(x) * 4 + 3];
    }
    const uint8_t* block = bits + size_t(y / 4) * size_t(pitch) +
                           size_t(x / 4) * size_t(render::DxtBlockBytes(image.GetFormat()));
    uint8_t pixels[64];
    render::DecodeDxtBlock(image.GetFormat(), block, pixels);
    return pixels[4 * ((y % 4) * 4 + x % 4) + 3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
    {
        return 0;
    }
    base::MemoryStream stream(data, unsigned(size));
    render::ImageDataDDS image;
    if (image.Load(&stream, L".dds") != PV_OK)
    {
        Check(image.GetWidth() == 0 && image.GetHeight() == 0, "a refused file keeps a size");
        return 0;
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    Check(width > 0 && height > 0 && width <= render::kMaxImageSize &&
              height <= render::kMaxImageSize,
          "size out of range");
    Check(image.GetLevelCount() == 1, "more than one level to fill");
    const int rowBytes = image.GetRowBytes();
    const int rows = image.GetRowCount();
    Check(image.GetFileLevelSize() <= int64_t(size) - render::ImageDataDDS::kHeaderSize,
          "level 0 larger than the data");

    const int pitch = rowBytes + kPadding;
    std::vector<uint8_t> bits(size_t(pitch) * size_t(rows), kGuard);
    render::HitMask mask;
    mask.Resize(width, height);
    Check(image.CopyTo(bits.data(), pitch, width + 1, &mask) == PV_FAIL, "wrong width taken");
    Check(image.CopyTo(bits.data(), rowBytes - 1, width, &mask) == PV_FAIL, "short pitch taken");
    Check(image.CopyTo(bits.data(), pitch, width, &mask) == PV_OK, "copy of a whole level failed");

    const uint8_t* level = data + render::ImageDataDDS::kHeaderSize;
    for (int row = 0; row < rows; ++row)
    {
        const uint8_t* out = bits.data() + size_t(row) * size_t(pitch);
        Check(!image.CopiesUnchanged() ||
                  std::memcmp(out, level + size_t(row) * size_t(rowBytes), size_t(rowBytes)) == 0,
              "row not copied unchanged");
        for (int i = rowBytes; i < pitch; ++i)
        {
            Check(out[i] == kGuard, "copy wrote past its row");
        }
    }
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            Check(mask.Test(x, y) == (AlphaAt(image, bits.data(), pitch, x, y) > 10),
                  "mask bit disagrees with the alpha");
        }
    }
    return 0;
}
