/*
 * Tests the PackBits row decoder in two ways: rows packed by the test encoder must decode to
 * themselves, and hand-written packets must be accepted or refused according to the row width.
 */
#include "Libs/psd/PackBits.h"

#include "Tests/Helpers/PsdWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Bytes 0 to 36 change by 7 each step, 37 to 73 are all 0x5A, and so on, which gives an encoder
// both literals and repeats.
std::vector<uint8_t> MixedRow(size_t size)
{
    std::vector<uint8_t> row(size);
    for (size_t i = 0; i < size; ++i)
    {
        // Stretches of equal bytes between stretches of changing ones.
        row[i] = (i / 37) % 2 ? 0x5A : static_cast<uint8_t>(i * 7);
    }
    return row;
}

TEST(PackBitsTest, DecodesWhatAnEditorEncodes)
{
    const std::vector<std::vector<uint8_t>> rows = {
        {},
        {42},
        {1, 1},
        std::vector<uint8_t>(300, 9), // longer than one repeat packet
        MixedRow(129),
        MixedRow(1000),
    };
    for (const std::vector<uint8_t>& row : rows)
    {
        const std::vector<uint8_t> packed = test::PackBits(row.data(), row.size());
        // The lower bound must hold for real encoder output, or it would reject good rows.
        EXPECT_GE(packed.size(), psd::MinPackedRowSize(row.size()));
        std::vector<uint8_t> decoded(row.size());
        ASSERT_TRUE(psd::UnpackBits(packed.data(), packed.size(), decoded.data(), decoded.size()))
            << "row of " << row.size();
        EXPECT_EQ(decoded, row);
    }
}

// mRow is compared only when mValid is set.
struct UnpackCase
{
    const char* mWhat;
    std::vector<uint8_t> mPacked;
    size_t mWidth;
    bool mValid;
    std::vector<uint8_t> mRow;
};

TEST(PackBitsTest, RowsMustDecodeToTheirWidthExactly)
{
    // A header byte n up to 127 announces n + 1 literals; above 128 it repeats the next byte 257 -
    // n times. So FF 05 gives 5, 5 and 01 06 07 gives 6, 7, while FD 07 would write four bytes
    // into a row of three.
    const std::vector<UnpackCase> cases = {
        {"repeat and literal", {0xFF, 5, 0x01, 6, 7}, 4, true, {5, 5, 6, 7}},
        {"no-op header is skipped", {0x80, 0x00, 9}, 1, true, {9}},
        {"literal cut short", {0x02, 1, 2}, 3, false, {}},
        {"repeat without its byte", {0xFE}, 3, false, {}},
        {"repeat past the width", {0xFD, 7}, 3, false, {}},
        {"literal past the width", {0x03, 1, 2, 3, 4}, 3, false, {}},
        {"row stops short", {0x00, 1}, 2, false, {}},
        {"no data for a row", {}, 1, false, {}},
        {"data for an empty row", {0x00, 1}, 0, false, {}},
    };
    for (const UnpackCase& c : cases)
    {
        // Exact-size buffers, so a stray read or write shows under the sanitizers.
        std::vector<uint8_t> packed = c.mPacked;
        std::vector<uint8_t> row(c.mWidth);
        EXPECT_EQ(psd::UnpackBits(packed.data(), packed.size(), row.data(), row.size()), c.mValid)
            << c.mWhat;
        if (c.mValid)
        {
            EXPECT_EQ(row, c.mRow) << c.mWhat;
        }
    }
}

} // namespace
