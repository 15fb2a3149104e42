/*
 * Decodes a layered Photoshop document held in memory into a Document, moving front to back
 * through bounds-checked readers. Parser::Run takes the header, steps over two sections, gives the
 * layer section to a reader of its own and finally checks that the merged image is complete. Layer
 * records all come before the channel data, so records are collected first and their channel
 * pointers are filled in on a second pass, which also decodes the pixels. Those pointers refer to
 * the caller's buffer, which has to stay alive until parsing ends. The first failure stores a text
 * and travels up as false, and Parse then returns an otherwise empty Document.
 */
#include "Libs/psd/Psd.h"

#include "Libs/psd/PackBits.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utf8.h>

namespace psd
{
namespace
{

// Reads big-endian fields from a bounded span. A read past the end marks the
// reader failed and yields zero, so a caller may read a group of fields and
// check Failed() once before using any of them.
class Reader
{
public:
    Reader() = default;
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    bool Failed() const { return mFailed; }
    size_t Size() const { return mSize; }
    // Cannot wrap below zero: Take alone moves mPos, and it never moves it past mSize.
    size_t Left() const { return mSize - mPos; }
    // Unchecked, unlike the other reads: the caller must compare Left() with the number of bytes
    // it will look at.
    const uint8_t* Peek() const { return mData + mPos; }

    // Every read goes through here. It hands out all count bytes or none, and once it has refused
    // a read it refuses the later ones too, even those that would fit.
    const uint8_t* Take(size_t count)
    {
        // Comparing with Left() instead of adding count to mPos keeps a huge length from the file
        // from overflowing the sum.
        if (mFailed || count > Left())
        {
            mFailed = true;
            return nullptr;
        }
        const uint8_t* bytes = mData + mPos;
        mPos += count;
        return bytes;
    }

    void Skip(size_t count) { Take(count); }

    // A reader over the next count bytes; a failed one when they are not there.
    Reader Sub(size_t count)
    {
        const uint8_t* bytes = Take(count);
        // After a failed Take the pointer is null, so the size must be zero as well. The failure
        // is copied so that the sub-reader refuses reads even of zero bytes.
        Reader sub(bytes, mFailed ? 0 : count);
        sub.mFailed = mFailed;
        return sub;
    }

    uint8_t U8()
    {
        const uint8_t* bytes = Take(1);
        return bytes ? bytes[0] : 0;
    }

    uint16_t U16()
    {
        const uint8_t* bytes = Take(2);
        // The bytes 01 2C give 0x012C, which is 300.
        return bytes ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1]) : 0;
    }

    uint32_t U32()
    {
        const uint8_t* bytes = Take(4);
        if (!bytes)
        {
            return 0;
        }
        // Each byte is widened before the shift: it would otherwise be promoted to int, where 0x80
        // shifted by 24 no longer fits.
        return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
               static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
    }

    // The bits are reinterpreted as two's complement, so FF FF reads as -1, the id of the
    // transparency channel.
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }

    // True when the next four bytes are tag; they are consumed either way.
    bool Tag(const char* tag)
    {
        const uint8_t* bytes = Take(4);
        return bytes && std::memcmp(bytes, tag, 4) == 0;
    }

private:
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPos = 0;
    bool mFailed = false;
};

// One channel as listed in a layer record. It owns nothing: mData points into the file's bytes,
// and mLength counts the two-byte compression code in front of the samples.
struct Channel
{
    int mId = 0;
    uint32_t mLength = 0;
    const uint8_t* mData = nullptr; // set once the channel data section is reached
};

// Where each colour channel lands in a 0xAARRGGBB pixel.
struct ChannelSlot
{
    int mId;
    int mShift;
    const char* mName;
};
// The order matters: DecodePixels expects transparency at index 0. A negative id also marks a
// channel that a layer may leave out, while ids from 0 up are required.
constexpr std::array<ChannelSlot, 4> kChannelSlots = {{
    {-1, 24, "transparency"},
    {0, 16, "red"},
    {1, 8, "green"},
    {2, 0, "blue"},
}};

// These four compression codes apply to layer channels and to the merged image. Layers are decoded
// for the first two; the ZIP codes are accepted just for the merged image, which is not decoded.
constexpr uint16_t kRaw = 0;
constexpr uint16_t kRle = 1;
constexpr uint16_t kZip = 2;
constexpr uint16_t kZipPredicted = 3;
constexpr uint16_t kModeRgb = 3;

// Rectangle, channel count, blend signature and key, four flag bytes, extra
// data length: the fixed part of a layer record without its channel list.
constexpr size_t kMinLayerRecordSize = 16 + 2 + 4 + 4 + 4 + 4;

// Converts up to the first zero unit. The span must hold 2 * units bytes. Malformed input such as
// a lone surrogate makes the utf8 library throw, and the caller has to catch that.
std::string Utf16BeToUtf8(const uint8_t* bytes, size_t units)
{
    std::u16string text;
    for (size_t i = 0; i < units; ++i)
    {
        const char16_t unit = static_cast<char16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        if (unit == 0)
        {
            break;
        }
        text.push_back(unit);
    }
    std::string utf8;
    utf8::utf16to8(text.begin(), text.end(), std::back_inserter(utf8));
    return utf8;
}

// Holds the state of a single pass over one file. mFile keeps its position between the steps, so
// they must run in the order Run gives them.
class Parser
{
public:
    Parser(const uint8_t* data, size_t size) : mFile(data, size) {}

    const std::string& GetError() const { return mError; }

    bool Run(Document& out)
    {
        if (!ReadHeader(out))
        {
            return false;
        }
        // Both sections are a 32-bit length followed by that many bytes. A length that cannot be
        // read comes back as zero, so the one check after Skip covers both reads.
        for (const char* section : {"colour mode data", "image resources"})
        {
            const uint32_t length = mFile.U32();
            mFile.Skip(length);
            if (mFile.Failed())
            {
                return Truncated(section);
            }
        }
        const uint32_t length = mFile.U32();
        // Sub moves mFile past the whole section, so the image data is found at the right place
        // however much of the section the layer code reads.
        Reader layerAndMask = mFile.Sub(length);
        if (mFile.Failed())
        {
            return Truncated("layer and mask information");
        }
        // An empty section is valid and gives a document without layers.
        if (length > 0 && !ReadLayerAndMask(layerAndMask, out))
        {
            return false;
        }
        return CheckImageData(out);
    }

private:
    // Returns false so that a check can report and leave in one statement. Texts beyond 255
    // characters are cut. The format attribute counts the hidden this argument, which makes the
    // format string number 2.
    [[gnu::format(printf, 2, 3)]] bool Fail(const char* format, ...)
    {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        mError = text;
        return false;
    }

    bool Truncated(const char* what)
    {
        return Fail("the file is cut short inside the %s (%zu bytes)", what, mFile.Size());
    }

    // Reads all 26 bytes before judging any field, so a shorter file is reported as cut short even
    // when its signature is wrong too.
    bool ReadHeader(Document& out)
    {
        const bool signature = mFile.Tag("8BPS");
        const uint16_t version = mFile.U16();
        mFile.Skip(6);
        const uint16_t channels = mFile.U16();
        const uint32_t height = mFile.U32();
        const uint32_t width = mFile.U32();
        const uint16_t depth = mFile.U16();
        const uint16_t mode = mFile.U16();
        if (mFile.Failed())
        {
            return Truncated("file header");
        }
        if (!signature)
        {
            return Fail("not a Photoshop document (no '8BPS' signature)");
        }
        if (version == 2)
        {
            return Fail("large document format (PSB) is not supported");
        }
        if (version != 1)
        {
            return Fail("unknown document version %u", version);
        }
        if (channels < 1 || channels > kMaxChannels)
        {
            return Fail("bad channel count %u", channels);
        }
        // The limit is converted to unsigned to match the fields. Passing this test also means
        // that both sides fit the int casts below.
        const uint32_t maxSide = kMaxDocumentSide;
        if (width < 1 || width > maxSide || height < 1 || height > maxSide)
        {
            return Fail("bad document size %u x %u", width, height);
        }
        if (depth != 8)
        {
            return Fail("%u bits per channel is not supported (only 8)", depth);
        }
        if (mode != kModeRgb)
        {
            return Fail("colour mode %u is not supported (only RGB)", mode);
        }
        // Kept for CheckImageData, which needs it to work out how many rows the merged image has.
        mChannels = channels;
        out.mWidth = static_cast<int>(width);
        out.mHeight = static_cast<int>(height);
        return true;
    }

    bool ReadLayerAndMask(Reader& section, Document& out)
    {
        // The layer information has its own length inside the section. Zero here means no layers
        // and is not an error.
        const uint32_t length = section.U32();
        Reader layers = section.Sub(length);
        if (section.Failed())
        {
            return Fail("the layer information overruns its section");
        }
        // The rest of the section (global mask, document-wide layer data) is not needed.
        return length == 0 || ReadLayers(layers, out);
    }

    bool ReadLayers(Reader& section, Document& out)
    {
        // A negative count only says that the merged image keeps its transparency.
        const int count = std::abs(static_cast<int>(section.S16()));
        if (section.Failed())
        {
            return Fail("the layer information is too short for its layer count");
        }
        // Keeps a false count from causing large allocations: a record takes at least 34 bytes, so
        // a count of 100 needs 3400 bytes to be left. Taking abs after widening to int also makes
        // -32768 a usable count.
        if (static_cast<size_t>(count) * kMinLayerRecordSize > section.Left())
        {
            return Fail("%d layer records do not fit the layer information (%zu bytes)", count,
                        section.Left());
        }
        out.mLayers.resize(static_cast<size_t>(count));
        // Runs parallel to out.mLayers: entry i lists the channels of layer i until their data is
        // reached.
        std::vector<std::vector<Channel>> channels(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            if (!ReadRecord(section, i, out.mLayers[i], channels[i]))
            {
                return false;
            }
        }
        // Channel data follows all records, layer by layer in record order.
        for (int i = 0; i < count; ++i)
        {
            for (Channel& channel : channels[i])
            {
                // Channels that are not decoded are taken as well, because the next channel starts
                // right where this one ends.
                channel.mData = section.Take(channel.mLength);
                if (section.Failed())
                {
                    return Fail("channel data of layer %d overruns the layer information", i);
                }
            }
            if (!DecodePixels(i, channels[i], out.mLayers[i]))
            {
                return false;
            }
        }
        return true;
    }

    bool ReadRecord(Reader& section, int index, Layer& layer, std::vector<Channel>& channels)
    {
        // The file stores the rectangle as top, left, bottom, right.
        const int32_t top = section.S32();
        const int32_t left = section.S32();
        const int32_t bottom = section.S32();
        const int32_t right = section.S32();
        const uint16_t channelCount = section.U16();
        if (section.Failed())
        {
            return Fail("layer record %d is truncated", index);
        }
        if (channelCount > kMaxChannels)
        {
            return Fail("layer %d has %u channels", index, channelCount);
        }
        // Reads are not checked inside the loop. If the record ends early, at most kMaxChannels
        // zeroed entries are added before the check further down refuses the record.
        for (uint16_t c = 0; c < channelCount; ++c)
        {
            Channel channel;
            channel.mId = section.S16();
            channel.mLength = section.U32();
            channels.push_back(channel);
        }
        const bool signature = section.Tag("8BIM");
        section.Skip(4); // blend mode
        const uint8_t opacity = section.U8();
        section.Skip(3); // clipping, flags, filler
        const uint32_t extraLength = section.U32();
        // With the extra data in a reader of its own, the next record starts at the right byte
        // whatever ReadExtra leaves unread.
        Reader extra = section.Sub(extraLength);
        if (section.Failed())
        {
            return Fail("layer record %d is truncated", index);
        }
        if (!signature)
        {
            return Fail("layer record %d has no '8BIM' blend mode signature", index);
        }

        // Subtracted in 64 bits, since right = 2147483647 and left = -1 would overflow an int.
        const int64_t width = static_cast<int64_t>(right) - left;
        const int64_t height = static_cast<int64_t>(bottom) - top;
        if (width < 0 || height < 0)
        {
            return Fail("layer %d has a negative size (%lld x %lld)", index,
                        static_cast<long long>(width), static_cast<long long>(height));
        }
        // The side limits are tested first and keep the product below 2^63. The area limit is
        // inclusive: 16384 x 16384 is exactly 1 << 28 and passes.
        if (width > kMaxLayerSide || height > kMaxLayerSide || width * height > kMaxLayerPixels)
        {
            return Fail("layer %d is too large (%lld x %lld)", index, static_cast<long long>(width),
                        static_cast<long long>(height));
        }
        layer.mLeft = left;
        layer.mTop = top;
        layer.mWidth = static_cast<int>(width);
        layer.mHeight = static_cast<int>(height);
        layer.mOpacity = opacity;
        return ReadExtra(extra, index, layer);
    }

    // Mask data, blending ranges, the Pascal name, then tagged blocks.
    bool ReadExtra(Reader& extra, int index, Layer& layer)
    {
        // The inner call reads the length and the outer one skips that many bytes. A failed length
        // is zero, so the check after the name covers these lines too.
        extra.Skip(extra.U32()); // layer mask
        extra.Skip(extra.U32()); // blending ranges
        const uint8_t nameLength = extra.U8();
        const uint8_t* name = extra.Take(nameLength);
        if (extra.Failed())
        {
            return Fail("the extra data of layer record %d is truncated", index);
        }
        if (nameLength > 0)
        {
            const void* nul = std::memchr(name, 0, nameLength);
            const size_t length = nul ? static_cast<const uint8_t*>(nul) - name : nameLength;
            layer.mName.assign(reinterpret_cast<const char*>(name), length);
        }
        // The name is padded to a multiple of four bytes, length byte included.
        const size_t padding = (4 - (1 + nameLength) % 4) % 4;
        // A 5-byte name takes 6 bytes with its length byte, so 2 bytes of padding follow. Padding
        // missing at the very end of the record is tolerated.
        extra.Skip(std::min(padding, extra.Left()));

        // A block needs 12 bytes for signature, key and length, which also covers the four bytes
        // that Peek exposes. Skipping a pad byte requires 13, so that 12 still remain afterwards.
        while (extra.Left() >= 12)
        {
            // Tolerate a pad byte after a block of odd length.
            if (!IsBlockSignature(extra.Peek()) && extra.Left() >= 13 &&
                IsBlockSignature(extra.Peek() + 1))
            {
                extra.Skip(1);
            }
            if (!IsBlockSignature(extra.Peek()))
            {
                break; // unknown trailing data: the blocks that matter come first
            }
            extra.Skip(4);
            const uint8_t* key = extra.Take(4);
            const uint32_t length = extra.U32();
            // Takes the whole block, so unknown keys are stepped over and a handler may stop
            // reading early.
            Reader block = extra.Sub(length);
            if (extra.Failed())
            {
                return Fail("a tagged block of layer record %d overruns the record", index);
            }
            if (std::memcmp(key, "luni", 4) == 0)
            {
                ReadUnicodeName(block, layer);
            }
            else if (std::memcmp(key, "lsct", 4) == 0 || std::memcmp(key, "lsdk", 4) == 0)
            {
                ReadSectionDivider(block, layer);
            }
        }
        return true;
    }

    // The caller must make sure that four bytes can be read at the pointer.
    static bool IsBlockSignature(const uint8_t* bytes)
    {
        return std::memcmp(bytes, "8BIM", 4) == 0 || std::memcmp(bytes, "8B64", 4) == 0;
    }

    // A Unicode name that does not fit its block or is not valid UTF-16 leaves
    // the Pascal name in place.
    static void ReadUnicodeName(Reader& block, Layer& layer)
    {
        const uint32_t units = block.U32();
        // Dividing what is left avoids doubling units in 32 bits, where 0x80000001 * 2 would wrap
        // to 2 and pass.
        if (block.Failed() || units > block.Left() / 2)
        {
            return;
        }
        try
        {
            // The conversion finishes before the assignment, so an exception leaves mName as it
            // was.
            layer.mName = Utf16BeToUtf8(block.Take(units * 2), units);
        }
        catch (const utf8::exception&)
        {
        }
    }

    // Types other than 1, 2 and 3, and blocks too short to hold a type, leave the record's kind
    // unchanged.
    static void ReadSectionDivider(Reader& block, Layer& layer)
    {
        const uint32_t type = block.U32();
        if (block.Failed())
        {
            return;
        }
        if (type == 1 || type == 2) // open or closed folder
        {
            layer.mKind = LayerKind::GroupStart;
        }
        else if (type == 3) // bounding section divider
        {
            layer.mKind = LayerKind::GroupEnd;
        }
    }

    // Works in three stages: match channels to colour slots, check that each has enough data, then
    // allocate and decode. The size limits from ReadRecord must already hold for the layer.
    bool DecodePixels(int index, const std::vector<Channel>& channels, Layer& layer)
    {
        const size_t width = static_cast<size_t>(layer.mWidth);
        const size_t height = static_cast<size_t>(layer.mHeight);
        if (width == 0 || height == 0)
        {
            return true; // nothing to decode; group records usually look like this
        }
        // Indexed like kChannelSlots; an entry stays null when the layer lacks that channel. A
        // channel whose id is not in the table matches no slot and is ignored.
        std::array<const Channel*, kChannelSlots.size()> found = {};
        for (const Channel& channel : channels)
        {
            for (size_t s = 0; s < kChannelSlots.size(); ++s)
            {
                if (channel.mId != kChannelSlots[s].mId)
                {
                    continue;
                }
                if (found[s])
                {
                    return Fail("layer %d has two %s channels", index, kChannelSlots[s].mName);
                }
                found[s] = &channel;
            }
        }
        // Check every channel before the pixels are allocated.
        for (size_t s = 0; s < kChannelSlots.size(); ++s)
        {
            // Only transparency has a negative id, so it is the one channel that may be absent.
            if (!found[s] && kChannelSlots[s].mId >= 0)
            {
                return Fail("layer %d has no %s channel", index, kChannelSlots[s].mName);
            }
            if (found[s] && !CheckChannel(index, *found[s], width, height))
            {
                return false;
            }
        }

        // Planes are merged with OR, so alpha has to start at zero when a transparency plane
        // follows and at 255 when none does. Alpha 0x80 with red 0xFF, green 0 and blue 0 becomes
        // 0x80FF0000.
        const uint32_t opaque = found[0] ? 0u : 0xFF000000u;
        layer.mPixels.assign(width * height, opaque);
        // One buffer serves all channels in turn; a successful DecodeChannel overwrites every byte
        // of it.
        std::vector<uint8_t> plane(width * height);
        for (size_t s = 0; s < kChannelSlots.size(); ++s)
        {
            if (!found[s])
            {
                continue;
            }
            if (!DecodeChannel(index, *found[s], width, height, plane.data()))
            {
                layer.mPixels.clear();
                return false;
            }
            const int shift = kChannelSlots[s].mShift;
            for (size_t p = 0; p < plane.size(); ++p)
            {
                layer.mPixels[p] |= static_cast<uint32_t>(plane[p]) << shift;
            }
        }
        return true;
    }

    // Checks the compression and that the data can be as large as the channel
    // needs: width * height bytes raw, or a row table plus the smallest
    // possible packed rows for RLE.
    bool CheckChannel(int index, const Channel& channel, size_t width, size_t height)
    {
        // Starts again at the compression code; DecodeChannel later makes its own reader over the
        // same bytes.
        Reader data(channel.mData, channel.mLength);
        const uint16_t compression = data.U16();
        if (data.Failed())
        {
            return Fail("channel %d of layer %d has no data", channel.mId, index);
        }
        if (compression == kZip || compression == kZipPredicted)
        {
            return Fail("layer %d uses ZIP compression, which is not supported", index);
        }
        if (compression == kRaw)
        {
            // Same test as Left() < width * height, but without the product. The division relies
            // on a height above zero, which DecodePixels ensures by returning early for empty
            // layers.
            if (data.Left() / height < width)
            {
                return Fail("channel %d of layer %d is too short", channel.mId, index);
            }
            return true;
        }
        if (compression != kRle)
        {
            return Fail("layer %d uses unknown compression %u", index, compression);
        }
        // The row table holds one 16-bit packed size per row.
        if (data.Left() / 2 < height)
        {
            return Fail("the row table of channel %d of layer %d is truncated", channel.mId, index);
        }
        size_t packed = 0;
        for (size_t row = 0; row < height; ++row)
        {
            packed += data.U16();
        }
        // Comparing the average row with the smallest possible one ties the later allocation to
        // data that is really there. For width 300 the minimum is 427 / 128 * 2 = 6 bytes, so 10
        // rows packed into 59 bytes average 5 and are refused.
        if (packed > data.Left() || packed / height < MinPackedRowSize(width))
        {
            return Fail("the rows of channel %d of layer %d do not match its data", channel.mId,
                        index);
        }
        return true;
    }

    // Requires a channel that passed CheckChannel: any code other than raw is taken as RLE, and
    // the raw copy does not test its length again.
    bool DecodeChannel(int index, const Channel& channel, size_t width, size_t height,
                       uint8_t* plane)
    {
        Reader data(channel.mData, channel.mLength);
        if (data.U16() == kRaw)
        {
            std::memcpy(plane, data.Take(width * height), width * height);
            return true;
        }
        // After this, data stands at the first packed row. The table and the rows are then read in
        // step, one size and one row at a time.
        Reader rowTable = data.Sub(height * 2);
        for (size_t row = 0; row < height; ++row)
        {
            const uint16_t size = rowTable.U16();
            const uint8_t* packed = data.Take(size);
            if (data.Failed() || !UnpackBits(packed, size, plane + row * width, width))
            {
                return Fail("RLE row %zu of channel %d of layer %d does not decode to %zu bytes",
                            row, channel.mId, index, width);
            }
        }
        return true;
    }

    // The merged image is not decoded, but a file cut short inside it is
    // damaged and refused like any other.
    bool CheckImageData(const Document& out)
    {
        const uint16_t compression = mFile.U16();
        if (mFile.Failed())
        {
            return Truncated("image data");
        }
        // The merged image stores its channels one after another, so 100 lines with 3 channels
        // make 300 rows.
        const size_t rows = static_cast<size_t>(out.mHeight) * mChannels;
        size_t size = 0;
        if (compression == kRaw)
        {
            size = rows * static_cast<size_t>(out.mWidth);
        }
        else if (compression == kRle)
        {
            if (mFile.Left() / 2 < rows)
            {
                return Truncated("image data");
            }
            // The sizes of the rows of all channels come first, followed by the packed rows
            // themselves.
            for (size_t row = 0; row < rows; ++row)
            {
                size += mFile.U16();
            }
        }
        else if (compression != kZip && compression != kZipPredicted)
        {
            return Fail("the image data uses unknown compression %u", compression);
        }
        // For ZIP data size is still zero, so nothing beyond the compression code is required.
        if (size > mFile.Left())
        {
            return Truncated("image data");
        }
        return true;
    }

    Reader mFile;
    std::string mError;
    int mChannels = 0;
};

} // namespace

bool Parse(const uint8_t* data, size_t size, Document& out)
{
    out = Document{};
    Parser parser(data, size);
    if (parser.Run(out))
    {
        return true;
    }
    // Drops whatever was filled in before the failure, such as the document size or the layers
    // decoded so far.
    out = Document{};
    out.mError = parser.GetError();
    return false;
}

bool Open(const std::string& path, Document& out)
{
    out = Document{};
    // Opened at the end so that tellg gives the file size; the seek below returns to the start
    // before reading.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        out.mError = "cannot open the file";
        return false;
    }
    const std::streamoff size = file.tellg();
    // Every section length is 32 bits wide, so a larger file cannot be valid.
    if (size < 0 || size > std::numeric_limits<uint32_t>::max())
    {
        out.mError = "the file size is out of range";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    {
        out.mError = "cannot read the file";
        return false;
    }
    // The buffer ends with this function, which works because names and pixels are copied into
    // out. An empty file gets here as well and is refused for its missing header.
    return Parse(bytes.data(), bytes.size(), out);
}

} // namespace psd
