/*
 * Feeds pictures built in memory to the image decoders and checks the size, format, pixels and hit
 * mask that come out, or that the picture is refused. Decode is the common path: it asks the
 * loader for a decoder by extension, copies the picture into a buffer with padded rows and turns
 * the mask into text that a test can compare. Test helpers write the input, so expected values
 * come from the same pixels. The alpha that counts as a hit depends on the source: above 10 for
 * DDS, from 10 for raw layers, from 50 for PNG, TGA and BMP. The loader is a singleton, so the
 * fixture destroys the singletons after each test. The hit mask's own bounds and bit packing are
 * checked last, without a decoder.
 */
#include "Core/Base/MemoryStream.h"
#include "Core/Base/Singletone.h"
#include "Core/File/ImageInfo.h"
#include "Core/Render/DxtDecode.h"
#include "Core/Render/HitMask.h"
#include "Core/Render/ImageDataDDS.h"
#include "Core/Render/ImageLoader.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/Render/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Bridges the helpers that return a file as a string and Decode, which takes bytes. The iterator
// range keeps zero bytes inside the file, which a C string copy would stop at.
Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// What a decoder made of a file: its description, the destination after
// CopyTo (rows padded by a few bytes the copy must not touch) and the mask
// as '1' and '0', rows from the top.
struct Decoded
{
    // Stays false when the loader returns no decoder. The fields below then keep defaults such as
    // format -1 and PV_FAIL, so a refused picture can't pass for a decoded one.
    bool mLoaded = false;
    int mWidth = 0;
    int mHeight = 0;
    int mFormat = -1;
    int mLevels = 0;
    PvResultEnum mCopy = PV_FAIL;
    int mPitch = 0;
    Bytes mBits;
    std::string mMask;

    // Reads four bytes at the padded pitch, so it fits only 32-bit output, not DXT blocks. memcpy
    // avoids an unaligned or aliased read of the byte buffer. Bytes B, G, R, A read as 0xAARRGGBB
    // on a little-endian machine. The coordinates are not checked, so a test must first know that
    // the picture loaded with the expected size.
    uint32_t Pixel(int x, int y) const
    {
        uint32_t pixel;
        std::memcpy(&pixel, mBits.data() + size_t(y) * size_t(mPitch) + size_t(x) * 4, 4);
        return pixel;
    }
    // Counts rows as the decoder lays them out, which for DXT data means rows of blocks and not
    // rows of pixels.
    const uint8_t* Row(int row) const { return mBits.data() + size_t(row) * size_t(mPitch); }
};

// Extra bytes at the end of each destination row. They make the pitch differ from the row length,
// so a copy that ignores the pitch puts its second row in the wrong place.
constexpr int kPadding = 8;
constexpr uint8_t kUntouched = 0xEE;

// Runs one picture through the whole path: loader, decoder, copy and mask. It asserts nothing
// itself but records each result, so a test can expect a refusal as easily as a success. Without
// info the picture is decoded from its extension and bytes alone.
Decoded Decode(const Bytes& file, const wchar_t* extension, const base::ImageInfo* info = nullptr)
{
    Decoded decoded;
    base::MemoryStream stream(file.data(), unsigned(file.size()));
    std::unique_ptr<render::ImageData> image =
        render::ImageLoader::Instance()->CreateImageData(&stream, extension, info);
    if (image == nullptr)
    {
        // No size is known here, so the buffer and the mask text stay empty.
        return decoded;
    }
    decoded.mLoaded = true;
    decoded.mWidth = image->GetWidth();
    decoded.mHeight = image->GetHeight();
    decoded.mFormat = image->GetFormat();
    decoded.mLevels = image->GetLevelCount();
    // Two 32-bit pixels give 8 bytes a row and a pitch of 8 + 8 = 16.
    decoded.mPitch = image->GetRowBytes() + kPadding;
    // Filling the buffer with a marker first is what later shows whether the padding was written
    // to.
    decoded.mBits.assign(size_t(decoded.mPitch) * size_t(image->GetRowCount()), kUntouched);
    render::HitMask mask;
    // The mask takes one bit per pixel and gets its size before CopyTo fills it.
    mask.Resize(decoded.mWidth, decoded.mHeight);
    // The pitch is in bytes and the width after it in pixels. The result is stored, not checked,
    // because each test judges it.
    decoded.mCopy = image->CopyTo(decoded.mBits.data(), decoded.mPitch, decoded.mWidth, &mask);
    // Pixel (x, y) becomes character y * width + x. A 2 x 2 mask of "0110" therefore hits at (1,
    // 0) and (0, 1).
    for (int y = 0; y < decoded.mHeight; ++y)
    {
        for (int x = 0; x < decoded.mWidth; ++x)
        {
            decoded.mMask += mask.Test(x, y) ? '1' : '0';
        }
    }
    return decoded;
}

// Copies the words as they lie in memory, so on a little-endian machine 0xAARRGGBB becomes the
// bytes B, G, R, A.
Bytes BgraPixels(const std::vector<uint32_t>& argb)
{
    Bytes bytes(argb.size() * 4);
    std::memcpy(bytes.data(), argb.data(), bytes.size());
    return bytes;
}

// Does not compare the pixel bytes with the claimed size, which lets the damage tests build
// pictures that hold too little. The returned writer can still be changed before Build.
test::DdsWriter Dds(uint32_t width, uint32_t height, test::DdsFormat format, Bytes pixels)
{
    test::DdsWriter writer(width, height, format);
    writer.mPixels = std::move(pixels);
    return writer;
}

// A block per index pattern: pixel i takes index i % 4.
const std::array<uint8_t, 16> kColumnIndices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

class ImageDataTest : public testing::Test
{
protected:
    // Keeps singletons such as the loader that one test has created from reaching the next.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }
};

// Pixel data must come out as it went in, still compressed for DXT, while the mask needs the alpha
// decoded. Alpha 10 misses and 11 hits: the 32-bit case has alphas 10, 11, 255 and 0 and expects
// "0110".
TEST_F(ImageDataTest, DdsFilesOfEachFormatCopyLevelZeroAndMarkAlphaAboveTen)
{
    using test::DdsFormat;
    Bytes opaqueDxt1; // c0 > c1: four opaque colours
    test::AppendBlock(opaqueDxt1, test::DxtColorBlock(0xF800, 0x001F, kColumnIndices));
    Bytes threeColourDxt1; // c0 <= c1: index 3 is transparent black
    test::AppendBlock(threeColourDxt1, test::DxtColorBlock(0x001F, 0xF800, kColumnIndices));
    Bytes dxt3; // alpha 0 and 17 in turn
    std::array<uint8_t, 16> nibbles;
    for (size_t i = 0; i < 16; ++i)
    {
        // A four-bit alpha n expands to n * 17, so 0 misses and 1 becomes 17, which hits.
        nibbles[i] = uint8_t(i % 2);
    }
    test::AppendBlock(dxt3, test::DxtExplicitAlpha(nibbles));
    test::AppendBlock(dxt3, test::DxtColorBlock(0xFFFF, 0, test::AllSixteen(0)));
    Bytes dxt5; // endpoints 11 and 10: index 0 is 11, 1 is 10, 2 is 76 / 7 = 10, 7 is 71 / 7
    // Only index 0 lies above the threshold of 10. The first row, 0, 1, 2, 7, thus gives "1000",
    // and the last, 7, 7, 7, 0, gives "0001".
    test::AppendBlock(
        dxt5, test::DxtInterpolatedAlpha(11, 10, {0, 1, 2, 7, 0, 0, 0, 0, 1, 1, 1, 1, 7, 7, 7, 0}));
    test::AppendBlock(dxt5, test::DxtColorBlock(0xFFFF, 0, test::AllSixteen(0)));
    Bytes dxt5Edge; // 5 x 3 pixels: two blocks, the second mostly outside the picture
    // Five pixels across need two blocks and three down need one, 32 bytes in all. The mask must
    // still have 5 * 3 = 15 entries, none for block pixels outside the picture.
    for (int block = 0; block < 2; ++block)
    {
        test::AppendBlock(dxt5Edge, test::DxtInterpolatedAlpha(255, 0, test::AllSixteen(0)));
        test::AppendBlock(dxt5Edge, test::DxtColorBlock(0, 0, test::AllSixteen(0)));
    }

    struct Case
    {
        const char* what;
        // Kept as a writer, not as built bytes, so the checks can read the size and pixel data
        // they expect from it.
        test::DdsWriter file;
        int format;
        std::string mask;
    };
    const Case cases[] = {
        {"32-bit",
         Dds(2, 2, DdsFormat::Bgra, BgraPixels({0x0A112233u, 0x0B112233u, 0xFF000000u, 0})),
         render::kImageFormatArgb, "0110"},
        {"DXT1, four colours", Dds(4, 4, DdsFormat::Dxt1, opaqueDxt1), render::kImageFormatDxt1,
         "1111111111111111"},
        {"DXT1, three colours", Dds(4, 4, DdsFormat::Dxt1, threeColourDxt1),
         render::kImageFormatDxt1, "1110111011101110"},
        {"DXT3", Dds(4, 4, DdsFormat::Dxt3, dxt3), render::kImageFormatDxt3, "0101010101010101"},
        {"DXT5", Dds(4, 4, DdsFormat::Dxt5, dxt5), render::kImageFormatDxt5, "1000111100000001"},
        {"DXT5, partial blocks", Dds(5, 3, DdsFormat::Dxt5, dxt5Edge), render::kImageFormatDxt5,
         "111111111111111"},
    };
    for (const Case& c : cases)
    {
        const Decoded decoded = Decode(c.file.Build(), L".dds");
        // Stops the test here, since the checks below would read an empty buffer.
        ASSERT_TRUE(decoded.mLoaded) << c.what;
        EXPECT_EQ(decoded.mWidth, int(c.file.mWidth)) << c.what;
        EXPECT_EQ(decoded.mHeight, int(c.file.mHeight)) << c.what;
        EXPECT_EQ(decoded.mFormat, c.format) << c.what;
        EXPECT_EQ(decoded.mCopy, PV_OK) << c.what;
        EXPECT_EQ(decoded.mMask, c.mask) << c.what;
        // Level 0 lands unchanged, row by row at the pitch; the padding stays.
        const size_t rowBytes = size_t(decoded.mPitch - kPadding);
        // Walks the source data in steps of one unpadded row. The 2 x 2 picture has 16 bytes and 8
        // per row, so two rows are compared.
        for (size_t row = 0; row * rowBytes < c.file.mPixels.size(); ++row)
        {
            const uint8_t* out = decoded.Row(int(row));
            EXPECT_EQ(Bytes(out, out + rowBytes),
                      Bytes(c.file.mPixels.begin() + long(row * rowBytes),
                            c.file.mPixels.begin() + long((row + 1) * rowBytes)))
                << c.what << " row " << row;
            // The first byte past the row is where a copy that runs too long would show.
            EXPECT_EQ(out[rowBytes], kUntouched) << c.what;
        }
    }
}

// Two pixels, 0xAARRGGBB: 0x44112233 and 0xFF556677, written in each layout
// as image tools store it; every one arrives as B, G, R, A.
TEST_F(ImageDataTest, UncompressedDdsLayoutsArriveAsBgra)
{
    struct Case
    {
        const char* what;
        uint32_t bits;
        std::array<uint32_t, 4> masks; // red, green, blue, alpha
        bool alphaPixels;
        Bytes pixels;
        std::vector<uint32_t> expected; // empty: refused
    };
    const std::vector<uint32_t> both = {0x44112233u, 0xFF556677u};
    // Layouts without an alpha mask must arrive with alpha 255, whatever the unused byte holds.
    const std::vector<uint32_t> opaque = {0xFF112233u, 0xFF556677u};
    // Masks apply to the pixel read as a little-endian number. In the A, R, G, B case the bytes 44
    // 11 22 33 read as 0x33221144, so the red mask 0x0000ff00 picks 0x11. The refused cases have
    // channels that are not one whole byte each, share a byte, or hold 5 bytes where two 24-bit
    // pixels need 6.
    const Case cases[] = {
        {"32-bit B, G, R, A",
         32,
         {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u},
         true,
         {0x33, 0x22, 0x11, 0x44, 0x77, 0x66, 0x55, 0xFF},
         both},
        {"32-bit R, G, B, A",
         32,
         {0x000000ffu, 0x0000ff00u, 0x00ff0000u, 0xff000000u},
         true,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xFF},
         both},
        {"32-bit A, R, G, B",
         32,
         {0x0000ff00u, 0x00ff0000u, 0xff000000u, 0x000000ffu},
         true,
         {0x44, 0x11, 0x22, 0x33, 0xFF, 0x55, 0x66, 0x77},
         both},
        {"32-bit B, G, R, unused",
         32,
         {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0},
         false,
         {0x33, 0x22, 0x11, 0x00, 0x77, 0x66, 0x55, 0x00},
         opaque},
        {"24-bit B, G, R",
         24,
         {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0},
         false,
         {0x33, 0x22, 0x11, 0x77, 0x66, 0x55},
         opaque},
        {"24-bit R, G, B",
         24,
         {0x000000ffu, 0x0000ff00u, 0x00ff0000u, 0},
         false,
         {0x11, 0x22, 0x33, 0x55, 0x66, 0x77},
         opaque},
        {"24-bit, one byte short", 24, {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0}, false,
         Bytes(5, 0), {}},
        {"16-bit 5:6:5", 16, {0xf800u, 0x07e0u, 0x001fu, 0}, false, Bytes(4, 0), {}},
        {"8-bit luminance", 8, {0xffu, 0, 0, 0}, false, Bytes(2, 0), {}},
        {"32-bit, 10 bits a channel",
         32,
         {0x3ff00000u, 0x000ffc00u, 0x000003ffu, 0xc0000000u},
         true,
         Bytes(8, 0),
         {}},
        {"32-bit, two channels on one byte",
         32,
         {0x00ff0000u, 0x00ff0000u, 0x000000ffu, 0xff000000u},
         true,
         Bytes(8, 0),
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from the ordinary 32-bit layout, then replaces the bit count, the masks and the
        // alpha flag with those of the case.
        test::DdsWriter file = Dds(2, 1, test::DdsFormat::Bgra, c.pixels);
        file.mBitCount = c.bits;
        file.mMasks = c.masks;
        file.mAlphaPixels = c.alphaPixels;
        const Decoded decoded = Decode(file.Build(), L".dds");
        if (c.expected.empty())
        {
            EXPECT_FALSE(decoded.mLoaded);
            continue;
        }
        ASSERT_TRUE(decoded.mLoaded);
        // Guards the read of the second pixel below.
        ASSERT_EQ(decoded.mWidth, 2);
        EXPECT_EQ(decoded.mFormat, render::kImageFormatArgb);
        ASSERT_EQ(decoded.mCopy, PV_OK);
        EXPECT_EQ(decoded.Pixel(0, 0), c.expected[0]);
        EXPECT_EQ(decoded.Pixel(1, 0), c.expected[1]);
        // Even the lower alpha, 0x44 or 68, is above the DDS threshold of 10.
        EXPECT_EQ(decoded.mMask, "11");
        // Two pixels take 8 bytes, so byte 8 is the first of the padding.
        EXPECT_EQ(decoded.Row(0)[8], kUntouched);
    }
}

// Each damaged variant starts from a picture that loads, so a refusal points to the damage and not
// to the helper.
TEST_F(ImageDataTest, DamagedDdsFilesAreRefused)
{
    using test::DdsFormat;
    // One DXT1 block covers 4 x 4 pixels in 8 bytes, the least this size can hold.
    const test::DdsWriter good = Dds(4, 4, DdsFormat::Dxt1, Bytes(8, 0));
    const Bytes whole = good.Build();

    std::vector<std::pair<std::string, Bytes>> files;
    // Cut inside the magic, after it, and at the end of each header field the
    // reader uses, up to one byte short of the pixel data.
    for (size_t size :
         {size_t(0), size_t(3), size_t(4), test::DdsWriter::kHeightOffset + 4,
          test::DdsWriter::kWidthOffset + 4, test::DdsWriter::kLevelCountOffset + 4,
          test::DdsWriter::kPixelFlagsOffset + 4, test::DdsWriter::kFourCcOffset + 4,
          test::DdsWriter::kHeaderSize - 1, test::DdsWriter::kHeaderSize, whole.size() - 1})
    {
        files.emplace_back("cut at " + std::to_string(size),
                           Bytes(whole.begin(), whole.begin() + long(size)));
    }
    test::DdsWriter file = good;
    file.mMagic = std::array<char, 4>{'D', 'D', 'S', '_'};
    files.emplace_back("bad magic", file.Build());
    // Restores the good header first, otherwise the bad magic would also be present and could
    // cause the refusal.
    file = good;
    file.mFourCc = std::array<char, 4>{'D', 'X', 'T', '2'};
    files.emplace_back("unknown code", file.Build());
    // Each side must lie between 1 and 16384. The first entry names std::pair so that the element
    // type of the list can be deduced; the others only need braces.
    for (auto [width, height] : {std::pair{0u, 4u}, {4u, 0u}, {16385u, 1u}, {1u, 16385u}})
    {
        file = Dds(width, height, DdsFormat::Bgra, Bytes(64, 0));
        files.emplace_back("size " + std::to_string(width) + "x" + std::to_string(height),
                           file.Build());
    }
    // The largest size the reader takes, claimed by a file that holds a row.
    file = Dds(16384, 16384, DdsFormat::Bgra, Bytes(16384 * 4, 0));
    // The header asks for 16384 * 16384 * 4 = 1073741824 bytes while 65536 follow it. The size has
    // to be compared with what is really there.
    files.emplace_back("claims more than it holds", file.Build());
    // Sixteen pixels of 4 bytes need 64.
    file = Dds(4, 4, DdsFormat::Bgra, Bytes(63, 0));
    files.emplace_back("32-bit, one byte short", file.Build());

    for (const auto& [what, bytes] : files)
    {
        EXPECT_FALSE(Decode(bytes, L".dds").mLoaded) << what;
    }
    // Shows that the uncut picture loads, without which the refusals above would prove nothing.
    EXPECT_TRUE(Decode(whole, L".dds").mLoaded);
}

// The decoder reads a whole mip chain but offers just its largest level.
TEST_F(ImageDataTest, DdsMipChainsGiveOneLevel)
{
    test::DdsWriter file = Dds(4, 2, test::DdsFormat::Bgra, {});
    file.mLevelCount = 3;
    for (uint32_t i = 0; i < 8 + 2 + 1; ++i) // levels 4x2, 2x1, 1x1
    {
        // Blue holds the running number of the pixel. Alpha is 255 in level 0 and 0 below it, so
        // smaller levels leaking into the mask would show as zeros.
        file.mPixels.insert(file.mPixels.end(), {uint8_t(i), 0, 0, uint8_t(i < 8 ? 255 : 0)});
    }
    const Bytes bytes = file.Build();
    base::MemoryStream stream(bytes.data(), unsigned(bytes.size()));
    // Uses the decoder class directly, because Decode does not record the level count of the file
    // or the data size.
    render::ImageDataDDS image;
    ASSERT_EQ(image.Load(&stream, L".dds"), PV_OK);
    EXPECT_EQ(image.GetFileLevelCount(), 3);
    EXPECT_EQ(image.GetLevelCount(), 1);
    // The data covers all three levels: (8 + 2 + 1) * 4 = 44 bytes.
    EXPECT_EQ(image.GetDataSize(), 44);

    const Decoded decoded = Decode(bytes, L".dds");
    EXPECT_EQ(decoded.mMask, "11111111");
    // Pixel (3, 1) is number 1 * 4 + 3 = 7, the last of level 0.
    EXPECT_EQ(decoded.Pixel(3, 1), 0xFF000007u);
}

// A DXT3 or DXT5 block: the alpha half, then a colour half of white.
std::array<uint8_t, 16> AlphaBlock(const std::array<uint8_t, 8>& alpha)
{
    // Alpha fills bytes 0 to 7 and colour bytes 8 to 15, the order both formats use. Every pixel
    // takes colour index 0, white, so a test can vary the alpha alone.
    std::array<uint8_t, 16> block{};
    std::copy(alpha.begin(), alpha.end(), block.begin());
    const std::array<uint8_t, 8> colour = test::DxtColorBlock(0xFFFF, 0, test::AllSixteen(0));
    std::copy(colour.begin(), colour.end(), block.begin() + 8);
    return block;
}

// Decodes single blocks and compares whole palettes, which pins down the rounding as well as the
// choice of mode.
TEST_F(ImageDataTest, DxtBlocksDecodeToTheirPalettes)
{
    struct Case
    {
        const char* what;
        // Their order selects the mode: c0 above c1 gives four opaque colours, otherwise index 3
        // is transparent black.
        uint16_t c0, c1;
        // B, G, R, A of indices 0 to 3.
        std::array<std::array<int, 4>, 4> palette;
    };
    // With red and blue as endpoints, index 2 is two thirds of the first: red 2 * 255 / 3 = 170
    // and blue 85. The three-colour midpoint is 255 / 2 = 127, rounded down. Equal endpoints also
    // fall in that mode. In 0x8410 the five-bit 16 widens to 128 + 4 = 132 and the six-bit 32 to
    // 128 + 2 = 130, before the blending: 2 * 130 / 3 = 86.
    const Case cases[] = {
        {"four colours",
         0xF800,
         0x001F,
         {{{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}}}},
        {"three colours",
         0x001F,
         0xF800,
         {{{255, 0, 0, 255}, {0, 0, 255, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}}},
        {"equal colours",
         0x07E0,
         0x07E0,
         {{{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}}}},
        {"expansion",
         0x8410,
         0x0000,
         {{{132, 130, 132, 255}, {0, 0, 0, 255}, {88, 86, 88, 255}, {44, 43, 44, 255}}}},
    };
    for (const Case& c : cases)
    {
        // Sixteen pixels of 4 bytes each.
        uint8_t pixels[64];
        render::DecodeDxtBlock(render::kImageFormatDxt1,
                               test::DxtColorBlock(c.c0, c.c1, kColumnIndices).data(), pixels);
        // The first row is enough, as its four pixels carry the indices 0 to 3.
        for (int i = 0; i < 4; ++i)
        {
            const uint8_t* p = pixels + 4 * i;
            // The parentheses around the array keep the macro from taking its commas as separators
            // between arguments.
            EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), c.palette[size_t(i)])
                << c.what << " index " << i;
        }
    }

    // The first eight pixels take each alpha index once, so pixel i shows palette entry i.
    const std::array<uint8_t, 16> ramp = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    struct AlphaCase
    {
        uint8_t a0, a1;
        std::array<int, 8> palette;
    };
    // A first endpoint above the second gives six steps between them: index 2 of 200 and 100 is (6
    // * 200 + 100) / 7 = 185. Otherwise there are four steps and then fixed 0 and 255: index 2 of
    // 100 and 200 is (4 * 100 + 200) / 5 = 120. Equal endpoints take the second form.
    const AlphaCase alphaCases[] = {
        {200, 100, {200, 100, 185, 171, 157, 142, 128, 114}},
        {100, 200, {100, 200, 120, 140, 160, 180, 0, 255}},
        {7, 7, {7, 7, 7, 7, 7, 7, 0, 255}},
    };
    for (const AlphaCase& c : alphaCases)
    {
        uint8_t pixels[64];
        render::DecodeDxtBlock(render::kImageFormatDxt5,
                               AlphaBlock(test::DxtInterpolatedAlpha(c.a0, c.a1, ramp)).data(),
                               pixels);
        for (int i = 0; i < 8; ++i)
        {
            // Byte 3 of a pixel is its alpha. The casts make a failure print numbers, as uint8_t
            // would be written as a character.
            EXPECT_EQ(pixels[4 * i + 3], c.palette[size_t(i)]) << int(c.a0) << "/" << int(c.a1);
        }
    }

    std::array<uint8_t, 16> nibbles;
    for (size_t i = 0; i < 16; ++i)
    {
        // Runs down from 15 so that each four-bit value occurs once, and a swapped pair of nibbles
        // would show.
        nibbles[i] = uint8_t(15 - i);
    }
    uint8_t pixels[64];
    render::DecodeDxtBlock(render::kImageFormatDxt3,
                           AlphaBlock(test::DxtExplicitAlpha(nibbles)).data(), pixels);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(pixels[4 * i + 3], (15 - i) * 17);
    }
}

// Raw pixels have no header, so their size comes from the rectangle in info. Alpha 10 already hits
// here, unlike in a DDS picture: alphas 9, 10 and 255 give "011".
TEST_F(ImageDataTest, RawLayerPixelsHitFromAlphaTen)
{
    base::ImageInfo info;
    info.mRawPixels = true;
    // The last two numbers are the width and height: 3 * 1 pixels of 4 bytes match the 12 bytes
    // below.
    info.mRect = {5, 6, 3, 1};
    const Bytes pixels = BgraPixels({0x09FFFFFFu, 0x0A000000u, 0xFF123456u});
    // The raw flag decides, whatever the extension.
    for (const wchar_t* extension : {L"", L".png", L".dds"})
    {
        const Decoded decoded = Decode(pixels, extension, &info);
        ASSERT_TRUE(decoded.mLoaded);
        EXPECT_EQ(decoded.mCopy, PV_OK);
        EXPECT_EQ(decoded.mMask, "011");
        EXPECT_EQ(decoded.Pixel(2, 0), 0xFF123456u);
    }
    // Eleven bytes can't fill three pixels, and a missing extension is refused even with the raw
    // flag set.
    EXPECT_FALSE(Decode(Bytes(pixels.begin(), pixels.end() - 1), L"", &info).mLoaded);
    EXPECT_FALSE(Decode(pixels, nullptr, &info).mLoaded);

    // A layout scaled by 2 doubled the rectangle, not the pixels.
    info.mScale = 2.0f;
    // Dividing by the scale gives back 6 / 2 = 3 and 2 / 2 = 1, so the same 12 bytes still fit.
    info.mRect = {10, 12, 6, 2};
    const Decoded scaled = Decode(pixels, L"", &info);
    ASSERT_TRUE(scaled.mLoaded);
    EXPECT_EQ(scaled.mWidth, 3);
    EXPECT_EQ(scaled.mHeight, 1);

    // A point marker has no pixels.
    info.mRect = {10, 12, 0, 0};
    EXPECT_FALSE(Decode(pixels, L"", &info).mLoaded);
}

// Red opaque, green at alpha 49, blue at alpha 50, white transparent.
test::Picture Quad()
{
    // The pixels run from the top left, row by row. 0x31 is 49 and 0x32 is 50, one on each side of
    // the hit threshold.
    return {2, 2, {0xFFFF0000u, 0x3100FF00u, 0x320000FFu, 0x00FFFFFFu}};
}

TEST_F(ImageDataTest, DevilPicturesArriveUprightAndHitFromAlphaFifty)
{
    const test::Picture quad = Quad();
    struct Case
    {
        const char* what;
        std::string file;
        const wchar_t* extension;
        // Listed apart from the source picture, because this BMP layout loses the alpha and
        // arrives opaque.
        std::vector<uint32_t> pixels;
        std::string mask;
    };
    // Alphas 255, 49, 50 and 0 give "1010". Four different colours also reveal a picture that was
    // flipped or mirrored.
    const Case cases[] = {
        {"PNG", test::DevilFile(quad, L".png"), L".png", quad.mPixels, "1010"},
        {"TGA, bottom-up", test::TgaFile(quad, false), L".tga", quad.mPixels, "1010"},
        {"TGA, top-down", test::TgaFile(quad, true), L".tga", quad.mPixels, "1010"},
        {"BMP, bottom-up",
         test::BmpFile(quad),
         L".bmp",
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu},
         "1111"},
    };
    for (const Case& c : cases)
    {
        // Reports a helper that produced nothing, instead of letting it look like a decoder
        // refusing its input.
        ASSERT_FALSE(c.file.empty()) << c.what;
        const Decoded decoded = Decode(ToBytes(c.file), c.extension);
        ASSERT_TRUE(decoded.mLoaded) << c.what;
        EXPECT_EQ(decoded.mFormat, render::kImageFormatArgb) << c.what;
        EXPECT_EQ(decoded.mCopy, PV_OK) << c.what;
        EXPECT_EQ(decoded.mMask, c.mask) << c.what;
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
            {
                EXPECT_EQ(decoded.Pixel(x, y), c.pixels[size_t(y * 2 + x)])
                    << c.what << " at " << x << "," << y;
            }
            EXPECT_EQ(decoded.Row(y)[8], kUntouched) << c.what;
        }
    }
}

// 64 x 32, the top half red and the bottom half green, opaque.
test::Picture RedOverGreen()
{
    // A vertical flip swaps the two colours, so row order can be judged even after lossy
    // compression.
    test::Picture picture{64, 32, {}};
    for (int y = 0; y < 32; ++y)
    {
        picture.mPixels.insert(picture.mPixels.end(), 64, y < 16 ? 0xFFFF0000u : 0xFF00FF00u);
    }
    return picture;
}

// Each format stores its rows its own way; every one arrives top row first.
TEST_F(ImageDataTest, EveryFormatArrivesTopRowFirst)
{
    const test::Picture picture = RedOverGreen();
    struct Case
    {
        const char* what;
        std::string file;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {"PNG", test::DevilFile(picture, L".png"), L".png"},
        {"JPEG", test::DevilFile(picture, L".jpg"), L".jpg"},
        {"GIF", test::GifFile(picture), L".gif"},
        {"BMP, bottom-up", test::BmpFile(picture), L".bmp"},
        {"TGA, bottom-up", test::TgaFile(picture, false), L".tga"},
        {"TGA, top-down", test::TgaFile(picture, true), L".tga"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        const Decoded decoded = Decode(ToBytes(c.file), c.extension);
        ASSERT_TRUE(decoded.mLoaded);
        ASSERT_EQ(decoded.mCopy, PV_OK);
        ASSERT_EQ(decoded.mWidth, 64);
        ASSERT_EQ(decoded.mHeight, 32);
        // Lossy formats shift colours a little: the strongest channel counts.
        auto strongest = [](uint32_t argb)
        {
            const int red = int(argb >> 16 & 255);
            const int green = int(argb >> 8 & 255);
            // One channel must lead by more than 128. Anything less clear gives '?', which matches
            // neither expected letter.
            return red > green + 128 ? 'r' : green > red + 128 ? 'g' : '?';
        };
        // Samples the left edge, the middle and the right edge. Rows 7 and 24 keep well away from
        // the colour change at row 16, where JPEG may blend.
        for (int x : {0, 31, 63})
        {
            EXPECT_EQ(strongest(decoded.Pixel(x, 0)), 'r') << "top at " << x;
            EXPECT_EQ(strongest(decoded.Pixel(x, 7)), 'r') << "upper half at " << x;
            EXPECT_EQ(strongest(decoded.Pixel(x, 24)), 'g') << "lower half at " << x;
            EXPECT_EQ(strongest(decoded.Pixel(x, 31)), 'g') << "bottom at " << x;
        }
    }
}

// The headers image tools write for 32-bit pictures with alpha, and the other
// layouts that come with them.
TEST_F(ImageDataTest, BmpFilesWithNewerHeadersKeepTheirAlpha)
{
    // Opaque red, green at alpha 49, blue at alpha 50, transparent white.
    const test::Picture quad = Quad();
    const std::vector<uint32_t> withAlpha = quad.mPixels;
    const std::vector<uint32_t> opaque = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // Fills a layout from a header size, a bit depth, a compression code, the row order and the
    // channel masks in the order red, green, blue, alpha.
    auto layout = [](uint32_t header, int bits, uint32_t compression, bool topDown,
                     std::array<uint32_t, 4> masks)
    {
        test::BmpLayout made;
        made.mHeaderSize = header;
        made.mBits = bits;
        made.mCompression = compression;
        made.mTopDown = topDown;
        std::copy(masks.begin(), masks.end(), made.mMasks);
        return made;
    };
    const std::array<uint32_t, 4> argb = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    // Red and blue trade places compared with the layout above, so a decoder that assumes the
    // order instead of reading the masks swaps them.
    const std::array<uint32_t, 4> abgr = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    const std::array<uint32_t, 4> xrgb = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    struct Case
    {
        const char* what;
        test::BmpLayout layout;
        std::vector<uint32_t> expected; // empty: refused
        std::string mask;
    };
    // An alpha mask counts even when the compression field says uncompressed; a zero mask makes
    // the picture opaque. The 5:6:5 case can expect exact colours because its channels are either
    // 0 or full, and 31 widens to 255. Palettes, run-length coding and a mask whose bits are not
    // contiguous, such as 0x00FF00F0, are refused.
    const Case cases[] = {
        {"version 5, bit fields", layout(124, 32, 3, false, argb), withAlpha, "1010"},
        {"version 4, bit fields, top-down", layout(108, 32, 3, true, argb), withAlpha, "1010"},
        {"version 5, bit fields in R, G, B, A order", layout(124, 32, 3, false, abgr), withAlpha,
         "1010"},
        {"version 5, uncompressed with an alpha mask", layout(124, 32, 0, false, argb), withAlpha,
         "1010"},
        {"version 5, uncompressed without alpha", layout(124, 32, 0, false, xrgb), opaque, "1111"},
        {"version 5, 24-bit", layout(124, 24, 0, false, xrgb), opaque, "1111"},
        {"version 5, 16-bit 5:6:5",
         layout(124, 16, 3, false, {0xF800u, 0x07E0u, 0x001Fu, 0}),
         opaque,
         "1111"},
        {"version 5, 8-bit palette", layout(124, 8, 0, false, xrgb), {}, ""},
        {"version 5, run-length coded", layout(124, 32, 1, false, argb), {}, ""},
        {"version 5, a mask with a gap",
         layout(124, 32, 3, false, {0x00FF00F0u, 0x0000FF00u, 0x000000FFu, 0}),
         {},
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Decoded decoded = Decode(ToBytes(test::BmpFile(quad, c.layout)), L".bmp");
        // An empty expectation means refusal, so there are no pixels to compare.
        if (c.expected.empty())
        {
            EXPECT_FALSE(decoded.mLoaded);
            continue;
        }
        ASSERT_TRUE(decoded.mLoaded);
        ASSERT_EQ(decoded.mCopy, PV_OK);
        EXPECT_EQ(decoded.mFormat, render::kImageFormatArgb);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
            {
                EXPECT_EQ(decoded.Pixel(x, y), c.expected[size_t(y * 2 + x)])
                    << "at " << x << "," << y;
            }
            EXPECT_EQ(decoded.Row(y)[8], kUntouched);
        }
        EXPECT_EQ(decoded.mMask, c.mask);
    }

    // Pixels that would run past the end of the file.
    std::string cut = test::BmpFile(quad, layout(124, 32, 3, false, argb));
    // Losing one byte leaves the last row incomplete.
    cut.pop_back();
    EXPECT_FALSE(Decode(ToBytes(cut), L".bmp").mLoaded);
    // Every header cut short, and a header of a size no reader knows.
    const std::string whole = test::BmpFile(quad, layout(108, 32, 3, false, argb));
    // The cuts fall at different depths of the header. The file header has 14 bytes, so 121 is one
    // short of 14 + 108 = 122, where the version 4 header ends.
    for (size_t size : {size_t(18), size_t(30), size_t(60), size_t(121)})
    {
        EXPECT_FALSE(Decode(ToBytes(whole.substr(0, size)), L".bmp").mLoaded) << size;
    }
}

// Failed loads must not disturb later ones, and two loaded pictures must not disturb each other.
TEST_F(ImageDataTest, DevilFailuresLeaveTheLibraryUsable)
{
    const Bytes junk = ToBytes("this is not a picture at all");
    const Bytes tga = ToBytes(test::TgaFile(Quad(), false));
    for (const wchar_t* extension : {L".png", L".tga", L".jpg", L".gif", L".bmp"})
    {
        EXPECT_FALSE(Decode(junk, extension).mLoaded);
        EXPECT_FALSE(Decode({}, extension).mLoaded);
    }
    // Twenty bytes reach past the 18-byte TGA header but hold far less than the four pixels it
    // announces.
    EXPECT_FALSE(Decode(Bytes(tga.begin(), tga.begin() + 20), L".tga").mLoaded);
    // Decodes the complete picture after the failures, which is the point of running them first.
    EXPECT_EQ(Decode(tga, L".tga").mMask, "1010");

    // Two decoders at once: neither copy spoils the other's picture.
    base::MemoryStream first(tga.data(), unsigned(tga.size()));
    const Bytes png = ToBytes(test::DevilFile({1, 1, {0x80123456u}}, L".png"));
    base::MemoryStream second(png.data(), unsigned(png.size()));
    // Both pictures are loaded before either is copied. Copying the first before loading the
    // second would not test whether they share state.
    auto a = render::ImageLoader::Instance()->CreateImageData(&first, L".tga", nullptr);
    auto b = render::ImageLoader::Instance()->CreateImageData(&second, L".png", nullptr);
    ASSERT_TRUE(a && b);
    uint32_t pixelsA[4] = {};
    uint32_t pixelB = 0;
    render::HitMask maskA, maskB;
    maskA.Resize(2, 2);
    maskB.Resize(1, 1);
    // The pitch is 2 * 4 = 8 here, so the rows lie without padding and pixelsA[3] is pixel (1, 1).
    EXPECT_EQ(a->CopyTo(pixelsA, 8, 2, &maskA), PV_OK);
    EXPECT_EQ(b->CopyTo(&pixelB, 4, 1, &maskB), PV_OK);
    EXPECT_EQ(pixelsA[3], 0x00FFFFFFu);
    EXPECT_EQ(pixelB, 0x80123456u);
    // A second copy has nothing left to give.
    EXPECT_EQ(b->CopyTo(&pixelB, 4, 1, &maskB), PV_FAIL);
}

// DevIL would wait for ever for the missing bytes of a chunk cut short.
TEST_F(ImageDataTest, PngFilesCutShortAreRefused)
{
    test::Picture picture{16, 8, {}};
    for (int i = 0; i < 16 * 8; ++i)
    {
        // The unsigned product wraps round, which is well defined, and scatters the colours. The
        // OR then sets alpha to 255.
        picture.mPixels.push_back(0xFF000000u | uint32_t(i * 2654435761u));
    }
    const Bytes png = ToBytes(test::DevilFile(picture, L".png"));
    ASSERT_TRUE(Decode(png, L".png").mLoaded);
    // Tries each length from 0 to one byte short of the whole, so even a picture that lacks just
    // the last byte of its end chunk is refused.
    for (size_t cut = 0; cut < png.size(); ++cut)
    {
        EXPECT_FALSE(Decode(Bytes(png.begin(), png.begin() + long(cut)), L".png").mLoaded)
            << "cut at " << cut;
    }
    Bytes stretched = png;
    // The 8-byte signature is followed by the big-endian length of the header chunk. Byte 11 is
    // its low byte, so the length goes from 13 to 255.
    stretched[8 + 3] = 0xFF; // the header chunk claims more bytes than the file has
    EXPECT_FALSE(Decode(stretched, L".png").mLoaded);
}

// The loader goes by the extension and does not look for a format in the bytes. The match is
// exact: lower case, with the dot. A known extension on the wrong kind of picture fails in the
// decoder it selects.
TEST_F(ImageDataTest, TheExtensionChoosesTheDecoder)
{
    const Bytes dds = Dds(1, 1, test::DdsFormat::Bgra, Bytes(4, 0xFF)).Build();
    const Bytes bmp = ToBytes(test::BmpFile(Quad()));
    const Bytes png = ToBytes(test::DevilFile(Quad(), L".png"));
    struct Case
    {
        const Bytes* file;
        const wchar_t* extension;
        bool loaded;
    };
    const Case cases[] = {
        {&dds, L".dds", true},  {&bmp, L".bmp", true},   {&png, L".png", true},
        {&dds, nullptr, false}, {&png, L"", false},      {&png, L".PNG", false},
        {&dds, L".DDS", false}, {&png, L".jpeg", false}, {&png, L".dds", false},
        {&dds, L".png", false}, {&bmp, L"bmp", false},
    };
    for (const Case& c : cases)
    {
        // The null check comes first because wcslen must not be given a null pointer. Narrowing
        // character by character is enough for these ASCII names.
        EXPECT_EQ(Decode(*c.file, c.extension).mLoaded, c.loaded)
            << (c.extension != nullptr ? std::string(c.extension, c.extension + wcslen(c.extension))
                                       : "null");
    }
}

// Needs no fixture, since the mask is used without the loader. Coordinates outside the mask must
// read as a miss and be ignored when set.
TEST(HitMask, EmptyAndOddSizes)
{
    render::HitMask mask;
    // One zero side is enough to make the mask empty.
    mask.Resize(0, 5);
    EXPECT_TRUE(mask.IsEmpty());
    EXPECT_FALSE(mask.Test(0, 0));
    mask.Set(0, 0); // ignored
    mask.Resize(3, 3);
    // Rows follow one another without filling up to a byte: 3 * 3 = 9 bits take two bytes, not
    // three.
    EXPECT_EQ(mask.GetBytes().size(), 2u); // 9 bits
    mask.Set(2, 2);
    mask.Set(3, 0); // outside: not pixel (0, 1)
    // Pixel (2, 2) is bit 2 * 3 + 2 = 8, the lowest bit of the second byte.
    EXPECT_EQ(mask.GetBytes()[1], 1u);
    EXPECT_TRUE(mask.Test(2, 2));
    EXPECT_FALSE(mask.Test(0, 1));
    EXPECT_FALSE(mask.Test(-1, 0));
}

} // namespace
