/*
 * Tests the PSD parser against documents that PsdWriter builds in memory. The tests of good input
 * compare the parsed layers with the values given to the writer; the tests of bad input alter
 * SampleWriter's document or cut its bytes short, and ExpectFailed then checks what is left in the
 * result. Parsing goes through ParseBytes, apart from one test that writes a file and uses
 * psd::Open.
 */
#include "Libs/psd/Psd.h"

#include "Tests/Helpers/PsdWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>

namespace
{

using psd::LayerKind;

// Pixels with stretches of equal values (RLE repeat packets) and changing ones
// (literals), every byte position different so that swapped channels show.
std::vector<uint32_t> Pattern(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Columns 0 to 3 change from pixel to pixel, 4 to 7 hold the plain seed, and so on. A
            // layer 6 wide therefore has four changing pixels and two equal ones in a row.
            const uint32_t v =
                (x / 4) % 2 ? seed : seed * 2654435761u + static_cast<uint32_t>(x * 31 + y * 977);
            pixels.push_back(v);
        }
    }
    return pixels;
}

// Parses from an exact-size copy, so reading past the end shows under the sanitizers.
bool ParseBytes(const std::vector<uint8_t>& bytes, size_t size, psd::Document& out)
{
    const std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<long>(size));
    return psd::Parse(copy.data(), copy.size(), out);
}

bool ParseAll(const std::vector<uint8_t>& bytes, psd::Document& out)
{
    return ParseBytes(bytes, bytes.size(), out);
}

// What a failed parse must leave behind: an error text, no layers and a zero size, so that a
// caller cannot mistake half a document for a whole one.
void ExpectFailed(const psd::Document& doc)
{
    EXPECT_FALSE(doc.mError.empty());
    EXPECT_TRUE(doc.mLayers.empty());
    EXPECT_EQ(doc.mWidth, 0);
    EXPECT_EQ(doc.mHeight, 0);
}

// A small document with every kind of record: groups, a Unicode name, raw and
// RLE channels, a layer without transparency.
test::PsdWriter SampleWriter()
{
    test::PsdWriter writer(6, 4);
    // Has to stay the first record, raw and 6 x 4: the damage cases alter mLayers[0] and count on
    // that size.
    writer.AddLayer("Background", 0, 0, 6, 4, Pattern(6, 4, 0x11223344));
    // Records run from the bottom up, so a group's end comes before its layers and its start after
    // them.
    writer.AddGroupEnd();
    test::PsdWriterLayer& play = writer.AddLayer("play", -2, 1, 5, 3, Pattern(5, 3, 0x55667788));
    play.mRle = true;
    play.mUnicodeName = u"play";
    writer.AddGroupStart("menu");
    writer.AddLayer("flat", 1, 1, 2, 2, Pattern(2, 2, 0x99AABBCC)).mAlpha = false;
    return writer;
}

struct RoundTripCase
{
    bool mRle;
    bool mAlpha;
};

TEST(PsdTest, LayersComeBackAsWritten)
{
    // All four pairings of raw or RLE with and without an alpha channel; the flags are set on all
    // layers of the document below.
    for (const RoundTripCase& c : {RoundTripCase{false, true}, RoundTripCase{false, false},
                                   RoundTripCase{true, true}, RoundTripCase{true, false}})
    {
        SCOPED_TRACE(testing::Message() << "rle " << c.mRle << " alpha " << c.mAlpha);
        test::PsdWriter writer(8, 6);
        writer.AddLayer("Background", 0, 0, 8, 6, Pattern(8, 6, 0x01020304));
        // Starts left of the document and must come back with mLeft -3 and its full width, as
        // layers are not clipped to the canvas. The next layer, 300 wide in a document of 8,
        // checks the same on the right.
        writer.AddLayer("sprite", -3, 2, 5, 4, Pattern(5, 4, 0xFF00FF80)).mOpacity = 128;
        writer.AddLayer("wide", 1, 7, 300, 3, Pattern(300, 3, 0x7F7F7F7F)); // rows over 128 bytes
        // A layer without pixels is still a record and must keep its place in the list.
        writer.AddLayer("empty", 4, 4, 0, 0, {});
        for (test::PsdWriterLayer& layer : writer.mLayers)
        {
            layer.mRle = c.mRle;
            layer.mAlpha = c.mAlpha;
        }

        psd::Document doc;
        ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
        EXPECT_TRUE(doc.mError.empty());
        EXPECT_EQ(doc.mWidth, 8);
        EXPECT_EQ(doc.mHeight, 6);
        // An ASSERT, since the loop indexes both lists by the same i.
        ASSERT_EQ(doc.mLayers.size(), writer.mLayers.size());
        for (size_t i = 0; i < doc.mLayers.size(); ++i)
        {
            const psd::Layer& layer = doc.mLayers[i];
            const test::PsdWriterLayer& written = writer.mLayers[i];
            EXPECT_EQ(layer.mKind, LayerKind::Normal);
            EXPECT_EQ(layer.mName, written.mName);
            EXPECT_EQ(layer.mLeft, written.mLeft);
            EXPECT_EQ(layer.mTop, written.mTop);
            EXPECT_EQ(layer.mWidth, written.mWidth);
            EXPECT_EQ(layer.mHeight, written.mHeight);
            EXPECT_EQ(layer.mOpacity, written.mOpacity);
            std::vector<uint32_t> expected = written.mPixels;
            for (uint32_t& pixel : expected)
            {
                // A layer stored without alpha is expected to be opaque: 0x01020304 comes back as
                // 0xFF020304.
                pixel |= c.mAlpha ? 0 : 0xFF000000u;
            }
            EXPECT_EQ(layer.mPixels, expected) << written.mName;
        }
    }
}

TEST(PsdTest, PixelsAreArgbRowsFromTheTop)
{
    test::PsdWriter writer(2, 2);
    // Four different pixels, so a swapped channel, row or column shows. The last has alpha 0 and
    // must still keep its colour 0x123456.
    writer.AddLayer("quad", 0, 0, 2, 2, {0x80FF0000, 0xFF00FF00, 0x400000FF, 0x00123456});
    psd::Document doc;
    ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
    ASSERT_EQ(doc.mLayers.size(), 1u);
    EXPECT_EQ(doc.mLayers[0].mPixels,
              (std::vector<uint32_t>{0x80FF0000, 0xFF00FF00, 0x400000FF, 0x00123456}));
}

TEST(PsdTest, GroupsAreFramedByTheirRecordsBottomFirst)
{
    // menu > buttons > play, as an editor stores it: the bottom record first,
    // each group's end divider below its layers and its named start above them.
    test::PsdWriter writer(4, 4);
    writer.AddLayer("Background", 0, 0, 4, 4, Pattern(4, 4, 1));
    // The first end record belongs to the outer group "menu", the second to "buttons": read from
    // the bottom, the outer group opens first and closes last.
    writer.AddGroupEnd();
    writer.AddGroupEnd();
    writer.AddLayer("play", 0, 0, 2, 2, Pattern(2, 2, 2));
    writer.AddGroupStart("buttons");
    writer.AddGroupStart("menu").mSectionType = 2; // a closed folder
    writer.AddLayer("title", 1, 1, 1, 1, Pattern(1, 1, 3));

    psd::Document doc;
    ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
    // Records are matched one for one, ends included, because the parser returns a flat list and
    // leaves the nesting to its user.
    const std::vector<std::pair<LayerKind, std::string>> expected = {
        {LayerKind::Normal, "Background"},
        {LayerKind::GroupEnd, "</Layer group>"},
        {LayerKind::GroupEnd, "</Layer group>"},
        {LayerKind::Normal, "play"},
        {LayerKind::GroupStart, "buttons"},
        {LayerKind::GroupStart, "menu"},
        {LayerKind::Normal, "title"},
    };
    ASSERT_EQ(doc.mLayers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(doc.mLayers[i].mKind, expected[i].first) << i;
        EXPECT_EQ(doc.mLayers[i].mName, expected[i].second) << i;
    }
    // The bottom record is delivered like any other; skipping it is the reader's choice.
    EXPECT_EQ(doc.mLayers[0].mPixels, Pattern(4, 4, 1));
}

TEST(PsdTest, SectionTypesMapToKinds)
{
    // Types 1 and 2, open and closed folders, both start a group. The unknown type 9 must give a
    // normal layer and not an error.
    const std::vector<std::pair<uint32_t, LayerKind>> cases = {
        {0, LayerKind::Normal},   {1, LayerKind::GroupStart}, {2, LayerKind::GroupStart},
        {3, LayerKind::GroupEnd}, {9, LayerKind::Normal},
    };
    for (const auto& [type, kind] : cases)
    {
        test::PsdWriter writer(1, 1);
        writer.AddLayer("x", 0, 0, 1, 1, {0xFFFFFFFF}).mSectionType = type;
        psd::Document doc;
        ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
        ASSERT_EQ(doc.mLayers.size(), 1u);
        EXPECT_EQ(doc.mLayers[0].mKind, kind) << type;
    }
}

// mUnicode without a value means that the record carries the Pascal name alone.
struct NameCase
{
    std::string mPascal;
    std::optional<std::u16string> mUnicode;
    std::string mExpected;
};

TEST(PsdTest, UnicodeNamesWinOverPascalNames)
{
    // Unicode names are UTF-16 in the file and UTF-8 in the result: U+00C9 becomes C3 89, and the
    // surrogate pair of U+1F600 becomes F0 9F 98 80. The names with a NUL inside are built with an
    // explicit length, 9 for name, NUL and junk, as the constructor would otherwise stop at the
    // NUL. The first expected text is split in two because the b would be read as another hex
    // digit of \x89.
    const std::vector<NameCase> cases = {
        {"Layer 1", std::nullopt, "Layer 1"},
        {"Ebene", u"\u00C9b\u00E8ne",
         "\xC3\x89"
         "b\xC3\xA8ne"},
        {"?", u"\U0001F600!", "\xF0\x9F\x98\x80!"},                   // surrogate pair
        {"kept", std::u16string(u"\xD800x"), "kept"},                 // lone surrogate
        {"?", std::u16string(u"name\0junk", 9), "name"},              // cut at NUL
        {std::string("a\0b", 3), std::nullopt, "a"},                  // cut at NUL
        {std::string(255, 'n'), std::nullopt, std::string(255, 'n')}, // longest Pascal name
        {"caf\xC3\xA9", std::nullopt, "caf\xC3\xA9"},                 // bytes passed on
    };
    for (const NameCase& c : cases)
    {
        test::PsdWriter writer(1, 1);
        writer.AddLayer(c.mPascal, 0, 0, 1, 1, {0}).mUnicodeName = c.mUnicode;
        writer.AddLayer("next", 0, 0, 1, 1, {0}); // the record after must still line up
        psd::Document doc;
        ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
        ASSERT_EQ(doc.mLayers.size(), 2u);
        EXPECT_EQ(doc.mLayers[0].mName, c.mExpected);
        EXPECT_EQ(doc.mLayers[1].mName, "next");
    }
}

TEST(PsdTest, OtherChannelsAndNegativeCountsAreAccepted)
{
    test::PsdWriter writer(3, 3);
    test::PsdWriterLayer& layer = writer.AddLayer("masked", 0, 0, 3, 3, Pattern(3, 3, 5));
    // Ids 0, 1 and 2 are red, green and blue, and -1 is the transparency. The parser must go by
    // the id and still step over the data of -2 and 7 to reach the channels behind them.
    layer.mChannelIds = std::vector<int>{2, -2, 1, 0, -1, 7}; // any order, mask and spot skipped
    writer.mLayerCount = -1;                                  // merged image keeps its transparency
    writer.mRleImageData = true;
    psd::Document doc;
    ASSERT_TRUE(ParseAll(writer.Build(), doc)) << doc.mError;
    // A layer count of -1 stands for one layer; the sign is only a flag.
    ASSERT_EQ(doc.mLayers.size(), 1u);
    EXPECT_EQ(doc.mLayers[0].mPixels, Pattern(3, 3, 5));
}

// No layers is a valid result, told apart from a failure by the return value and the size, which
// is still filled in.
TEST(PsdTest, DocumentWithoutLayers)
{
    psd::Document doc;
    ASSERT_TRUE(ParseAll(test::PsdWriter(640, 480).Build(), doc)) << doc.mError;
    EXPECT_EQ(doc.mWidth, 640);
    EXPECT_EQ(doc.mHeight, 480);
    EXPECT_TRUE(doc.mLayers.empty());
}

// mDamage changes the writer's settings before Build, so the bytes are wrong only where the case
// wants them to be.
struct BadCase
{
    const char* mWhat;
    std::function<void(test::PsdWriter&)> mDamage;
    const char* mError; // a part of the expected error text
};

TEST(PsdTest, UnsupportedAndDamagedDocumentsFailCleanly)
{
    // The damage lands on the bottom layer, a 6 x 4 raw one with transparency.
    auto first = [](test::PsdWriter& w) -> test::PsdWriterLayer& { return w.mLayers[0]; };
    // The length deltas apply to the layer's last channel. A raw 6 x 4 channel is a 2-byte
    // compression field and 24 pixel bytes, so -2 - 6 * 4 brings its length to exactly 0, while -1
    // leaves it one pixel short.
    const std::vector<BadCase> cases = {
        {"large document", [](auto& w) { w.mVersion = 2; }, "PSB"},
        {"version", [](auto& w) { w.mVersion = 3; }, "version"},
        {"16 bits", [](auto& w) { w.mDepth = 16; }, "16 bits per channel"},
        {"1 bit", [](auto& w) { w.mDepth = 1; }, "1 bits per channel"},
        {"CMYK", [](auto& w) { w.mMode = 4; }, "colour mode 4"},
        {"grey", [](auto& w) { w.mMode = 1; }, "colour mode 1"},
        {"no channels", [](auto& w) { w.mChannels = 0; }, "channel count"},
        {"zero width", [](auto& w) { w.mWidth = 0; }, "document size"},
        {"too high", [](auto& w) { w.mHeight = 30001; }, "document size"},
        {"ZIP", [&](auto& w) { first(w).mCompression = 2; }, "ZIP"},
        {"ZIP predicted", [&](auto& w) { first(w).mCompression = 3; }, "ZIP"},
        {"compression", [&](auto& w) { first(w).mCompression = 9; }, "unknown compression 9"},
        {"negative width",
         [&](auto& w) {
             // The order is top, left, bottom, right: left 5 and right 4 make the width -1.
             first(w).mRawRect = {{0, 5, 2, 4}};
         },
         "negative size"},
        {"negative height",
         [&](auto& w) {
             // Top 3 and bottom 2 make the height -1.
             first(w).mRawRect = {{3, 0, 2, 4}};
         },
         "negative size"},
        {"overflowing rect",
         [&](auto& w) {
             // INT_MAX - INT_MIN is 4294967295, which does not fit a 32-bit int, so the sides must
             // be worked out in a wider type.
             first(w).mRawRect = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
         },
         "too large"},
        {"too many pixels",
         [&](auto& w) {
             // 400 million pixels: the sides fit an int easily, and it is their product that has
             // to be refused.
             first(w).mRawRect = {{0, 0, 20000, 20000}};
         },
         "too large"},
        {"rect beyond raw data",
         [&](auto& w) {
             // Asks for 10000 bytes in a channel that holds 24.
             first(w).mRawRect = {{0, 0, 100, 100}};
         },
         "too short"},
        {"rect beyond RLE rows",
         [&](auto& w)
         {
             first(w).mRle = true;
             // Even in repeat packets of 128 pixels a row 30000 wide takes 235 * 2 = 470 bytes,
             // far more than the stored rows of 6 pixels have.
             first(w).mRawRect = {{0, 0, 2, 30000}};
         },
         "do not match"},
        {"rect beyond RLE table",
         [&](auto& w)
         {
             first(w).mRle = true;
             // 1000 rows need a table of 2000 bytes, longer than the whole channel.
             first(w).mRawRect = {{0, 0, 1000, 2}};
         },
         "row table"},
        {"RLE row size",
         [&](auto& w)
         {
             first(w).mRle = true;
             // The first row loses its last byte. The sizes still fit into the data, so the fault
             // shows only when the row is decoded.
             first(w).mFirstRowSizeDelta = -1;
         },
         "does not decode"},
        {"RLE rows exceed data",
         [&](auto& w)
         {
             first(w).mRle = true;
             // One byte more than was stored, so the sizes add up to more than the channel holds.
             first(w).mFirstRowSizeDelta = 1;
         },
         "do not match"},
        {"short raw channel", [&](auto& w) { first(w).mLastChannelLengthDelta = -1; }, "too short"},
        {"empty channel", [&](auto& w) { first(w).mLastChannelLengthDelta = -2 - 6 * 4; },
         "no data"},
        {"channel past section", [&](auto& w) { first(w).mLastChannelLengthDelta = 1000; },
         "overruns the layer information"},
        {"huge channel length", [&](auto& w) { first(w).mLastChannelLengthDelta = 0xFFFFFF00; },
         "overruns the layer information"},
        {"missing blue",
         [&](auto& w) {
             // Transparency, red and green; id 2 is left out.
             first(w).mChannelIds = std::vector<int>{-1, 0, 1};
         },
         "no blue channel"},
        {"two greens",
         [&](auto& w) {
             // Id 1 appears twice, although all the needed colours are there.
             first(w).mChannelIds = std::vector<int>{0, 1, 1, 2};
         },
         "two green channels"},
        {"channel count", [&](auto& w) { first(w).mChannelCount = 57; }, "57 channels"},
        {"layer count", [](auto& w) { w.mLayerCount = 400; }, "do not fit"},
        {"layer info length", [](auto& w) { w.mLayerInfoLengthDelta = 100; },
         "overruns its section"},
    };
    for (const BadCase& c : cases)
    {
        // A new sample for each case, so that damage does not add up.
        test::PsdWriter writer = SampleWriter();
        c.mDamage(writer);
        psd::Document doc;
        EXPECT_FALSE(ParseAll(writer.Build(), doc)) << c.mWhat;
        ExpectFailed(doc);
        // Checks that the parse failed for the intended reason and not at some earlier test in the
        // parser.
        EXPECT_NE(doc.mError.find(c.mError), std::string::npos) << c.mWhat << ": " << doc.mError;
    }
}

TEST(PsdTest, EveryTruncationFailsCleanly)
{
    // The merged image is the last part of the file, so the late cuts fall into it; both of its
    // encodings are tried.
    for (bool rleImage : {false, true})
    {
        test::PsdWriter writer = SampleWriter();
        writer.mRleImageData = rleImage;
        const std::vector<uint8_t> bytes = writer.Build();
        psd::Document doc;
        // The whole document must parse first, or the failures below would prove nothing.
        ASSERT_TRUE(ParseAll(bytes, doc)) << doc.mError;
        // Stops one short of the full size, so even a single missing byte at the end has to be
        // noticed.
        for (size_t size = 0; size < bytes.size(); ++size)
        {
            psd::Document cut;
            cut.mLayers.resize(3); // a reused document is cleared
            EXPECT_FALSE(ParseBytes(bytes, size, cut)) << "cut at " << size;
            ExpectFailed(cut);
        }
    }
}

TEST(PsdTest, OpenReadsAFile)
{
    const std::string path = testing::TempDir() + "psd_open_test.psd";
    const std::vector<uint8_t> bytes = SampleWriter().Build();
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before Open reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    psd::Document fromFile;
    psd::Document fromMemory;
    ASSERT_TRUE(psd::Open(path, fromFile)) << fromFile.mError;
    // The same bytes parsed from memory serve as the expected result, so this test is only about
    // reading the file.
    ASSERT_TRUE(ParseAll(bytes, fromMemory));
    ASSERT_EQ(fromFile.mLayers.size(), fromMemory.mLayers.size());
    for (size_t i = 0; i < fromFile.mLayers.size(); ++i)
    {
        EXPECT_EQ(fromFile.mLayers[i].mName, fromMemory.mLayers[i].mName);
        EXPECT_EQ(fromFile.mLayers[i].mPixels, fromMemory.mLayers[i].mPixels);
    }
    std::remove(path.c_str());

    psd::Document missing;
    // A file that does not exist must leave the same failed state as bad bytes, error text
    // included.
    EXPECT_FALSE(psd::Open(path + ".missing", missing));
    ExpectFailed(missing);
}

} // namespace
