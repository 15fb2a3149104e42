/*
 * Writes a layered document front to back into one growing buffer, high bytes first. AddLayer and
 * the group helpers fill mLayers; Build then emits the header, a record for each layer, the
 * channel data of all layers and a merged image of zeros. Channels are encoded before their record
 * because the record states their encoded sizes. Section lengths are not known when a section
 * starts, so BeginLength reserves the space and EndLength patches it.
 */
#include "Tests/Helpers/PsdWriter.h"

#include <utility>

namespace test
{
namespace
{

// U32 splits into two U16 and each of those into two U8, which fixes the byte order in one place.
// Length sections can nest, because the caller holds each start position.
class ByteWriter
{
public:
    void U8(uint8_t value) { mBytes.push_back(value); }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value >> 8));
        U8(static_cast<uint8_t>(value));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value >> 16));
        U16(static_cast<uint16_t>(value));
    }
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        mBytes.insert(mBytes.end(), bytes, bytes + size);
    }
    // Copies four bytes and no terminator, so tag must hold at least four characters.
    void Text(const char* tag) { Bytes(tag, 4); }
    void Zeros(size_t count) { mBytes.insert(mBytes.end(), count, 0); }

    // Writes a placeholder for a 32-bit length and returns where it is.
    size_t BeginLength()
    {
        U32(0);
        return mBytes.size();
    }
    // Fills in the length of everything written since BeginLength.
    void EndLength(size_t start, int64_t delta = 0)
    {
        // start lies just past the placeholder, so the length does not count its own four bytes. A
        // delta makes the stated length differ from the content: 20 bytes with a delta of -4 are
        // declared as 16.
        const auto length =
            static_cast<uint32_t>(static_cast<int64_t>(mBytes.size() - start) + delta);
        for (int i = 0; i < 4; ++i)
        {
            mBytes[start - 4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
        }
    }

    std::vector<uint8_t> mBytes;
};

// Build encodes channels in this order and WriteRecord lists them in it, so the same position
// means the same channel in both.
std::vector<int> ChannelIds(const PsdWriterLayer& layer)
{
    if (layer.mChannelIds)
    {
        return *layer.mChannelIds;
    }
    if (layer.mAlpha)
    {
        return {-1, 0, 1, 2};
    }
    return {0, 1, 2};
}

// One channel's plane: the matching byte of every pixel, zeros for channels
// that are not colour or transparency.
std::vector<uint8_t> Plane(const PsdWriterLayer& layer, int id)
{
    const size_t count = static_cast<size_t>(layer.mWidth) * static_cast<size_t>(layer.mHeight);
    std::vector<uint8_t> plane(count, 0);
    // Too few pixels also give a zero plane, which avoids reading past the end of mPixels; surplus
    // pixels are ignored.
    if (id < -1 || id > 2 || layer.mPixels.size() < count)
    {
        return plane;
    }
    // Selects a byte of 0xAARRGGBB: id -1 shifts by 24, and ids 0, 1 and 2 shift by 16, 8 and 0.
    const int shift = id == -1 ? 24 : 16 - 8 * id;
    for (size_t i = 0; i < count; ++i)
    {
        plane[i] = static_cast<uint8_t>(layer.mPixels[i] >> shift);
    }
    return plane;
}

// The bytes of one channel as stored after the records: compression code and data.
std::vector<uint8_t> ChannelData(const PsdWriterLayer& layer, int id)
{
    const std::vector<uint8_t> plane = Plane(layer, id);
    ByteWriter out;
    // mCompression replaces just the code; the layout of the data below still follows mRle.
    out.U16(layer.mCompression.value_or(layer.mRle ? 1 : 0));
    if (!layer.mRle)
    {
        out.Bytes(plane.data(), plane.size());
        // mBytes is a member of a local object, so a plain return would copy it.
        return std::move(out.mBytes);
    }
    const auto width = static_cast<size_t>(layer.mWidth);
    // The table of row sizes precedes the row data, so packed rows wait here until every size is
    // written.
    std::vector<std::vector<uint8_t>> rows;
    for (int row = 0; row < layer.mHeight; ++row)
    {
        rows.push_back(PackBits(plane.data() + row * width, width));
        out.U16(
            static_cast<uint16_t>(rows.back().size() + (row == 0 ? layer.mFirstRowSizeDelta : 0)));
    }
    for (const std::vector<uint8_t>& row : rows)
    {
        out.Bytes(row.data(), row.size());
    }
    return std::move(out.mBytes);
}

void WriteRecord(ByteWriter& out, const PsdWriterLayer& layer,
                 const std::vector<std::vector<uint8_t>>& channels)
{
    // Bottom and right are exclusive: top 10 with height 5 gives 10 and 15. mRawRect changes just
    // these four numbers, while the channel data keeps the size from mWidth and mHeight.
    const std::array<int32_t, 4> rect = layer.mRawRect.value_or(std::array<int32_t, 4>{
        layer.mTop, layer.mLeft, layer.mTop + layer.mHeight, layer.mLeft + layer.mWidth});
    for (int32_t edge : rect)
    {
        out.U32(static_cast<uint32_t>(edge));
    }
    const std::vector<int> ids = ChannelIds(layer);
    out.U16(layer.mChannelCount.value_or(static_cast<uint16_t>(ids.size())));
    // channels must have an entry for each id, in the same order. Id -1 is stored as 0xFFFF.
    for (size_t c = 0; c < ids.size(); ++c)
    {
        const int64_t delta = c + 1 == ids.size() ? layer.mLastChannelLengthDelta : 0;
        out.U16(static_cast<uint16_t>(ids[c]));
        out.U32(static_cast<uint32_t>(static_cast<int64_t>(channels[c].size()) + delta));
    }
    out.Text("8BIM");
    out.Text("norm");
    out.U8(layer.mOpacity);
    out.U8(0); // clipping
    out.U8(0); // flags
    out.U8(0); // filler

    const size_t extra = out.BeginLength();
    out.U32(0); // layer mask
    out.U32(0); // blending ranges
    out.U8(static_cast<uint8_t>(layer.mName.size()));
    out.Bytes(layer.mName.data(), layer.mName.size());
    // The length byte counts towards the padding: a 4-letter name takes 5 bytes and gets 3 zeros,
    // a 3-letter name gets none.
    out.Zeros((4 - (1 + layer.mName.size()) % 4) % 4);
    if (layer.mUnicodeName)
    {
        out.Text("8BIM");
        out.Text("luni");
        const size_t block = out.BeginLength();
        // The count is in UTF-16 units, not bytes. Three units make 4 + 6 = 10 bytes, then 2 of
        // padding, and the block length says 12 because it is closed after the padding.
        out.U32(static_cast<uint32_t>(layer.mUnicodeName->size()));
        for (char16_t unit : *layer.mUnicodeName)
        {
            out.U16(static_cast<uint16_t>(unit));
        }
        out.Zeros((4 - (out.mBytes.size() - block) % 4) % 4); // padded to four bytes
        out.EndLength(block);
    }
    if (layer.mSectionType)
    {
        out.Text("8BIM");
        out.Text("lsct");
        const size_t block = out.BeginLength();
        out.U32(*layer.mSectionType);
        out.EndLength(block);
    }
    out.EndLength(extra);
}

void WriteImageData(ByteWriter& out, const PsdWriter& writer)
{
    const auto width = static_cast<size_t>(writer.mWidth);
    const size_t rows = static_cast<size_t>(writer.mHeight) * writer.mChannels;
    out.U16(writer.mRleImageData ? 1 : 0);
    if (!writer.mRleImageData)
    {
        out.Zeros(rows * width);
        return;
    }
    // All rows are alike, so one packed row serves for the whole size table and all the data. A
    // width of 8 packs to 0xF9, 0x00.
    const std::vector<uint8_t> blank(width, 0);
    const std::vector<uint8_t> packed = PackBits(blank.data(), blank.size());
    for (size_t row = 0; row < rows; ++row)
    {
        out.U16(static_cast<uint16_t>(packed.size()));
    }
    for (size_t row = 0; row < rows; ++row)
    {
        out.Bytes(packed.data(), packed.size());
    }
}

} // namespace

PsdWriterLayer& PsdWriter::AddLayer(const std::string& name, int left, int top, int width,
                                    int height, std::vector<uint32_t> pixels)
{
    // The returned reference points into mLayers, and adding another layer may invalidate it; set
    // further fields before the next Add call.
    PsdWriterLayer& layer = mLayers.emplace_back();
    layer.mName = name;
    layer.mLeft = left;
    layer.mTop = top;
    layer.mWidth = width;
    layer.mHeight = height;
    layer.mPixels = std::move(pixels);
    return layer;
}

PsdWriterLayer& PsdWriter::AddGroupStart(const std::string& name)
{
    // A zero-sized layer still writes its channels, each as a bare two-byte compression code.
    PsdWriterLayer& layer = AddLayer(name, 0, 0, 0, 0, {});
    layer.mSectionType = 1;
    return layer;
}

PsdWriterLayer& PsdWriter::AddGroupEnd()
{
    PsdWriterLayer& layer = AddLayer("</Layer group>", 0, 0, 0, 0, {});
    layer.mSectionType = 3;
    return layer;
}

std::vector<uint8_t> PsdWriter::Build() const
{
    ByteWriter out;
    out.Text("8BPS");
    out.U16(mVersion);
    out.Zeros(6);
    out.U16(mChannels);
    out.U32(static_cast<uint32_t>(mHeight));
    out.U32(static_cast<uint32_t>(mWidth));
    out.U16(mDepth);
    out.U16(mMode);
    out.U32(0); // colour mode data
    out.U32(0); // image resources

    const size_t layerAndMask = out.BeginLength();
    // Without layers the whole section is just a zero length.
    if (!mLayers.empty())
    {
        const size_t layerInfo = out.BeginLength();
        out.U16(static_cast<uint16_t>(mLayerCount.value_or(static_cast<int16_t>(mLayers.size()))));
        // Channel data comes after the last record, so it is held here while the records are
        // written.
        std::vector<std::vector<std::vector<uint8_t>>> data;
        for (const PsdWriterLayer& layer : mLayers)
        {
            std::vector<std::vector<uint8_t>>& channels = data.emplace_back();
            for (int id : ChannelIds(layer))
            {
                channels.push_back(ChannelData(layer, id));
            }
            WriteRecord(out, layer, channels);
        }
        for (const std::vector<std::vector<uint8_t>>& channels : data)
        {
            for (const std::vector<uint8_t>& channel : channels)
            {
                out.Bytes(channel.data(), channel.size());
            }
        }
        // Padding to an even size precedes EndLength and is therefore counted. The global mask
        // length that follows is outside the layer info but inside the enclosing section.
        out.Zeros((out.mBytes.size() - layerInfo) % 2);
        out.EndLength(layerInfo, mLayerInfoLengthDelta);
        out.U32(0); // global layer mask
    }
    out.EndLength(layerAndMask);
    WriteImageData(out, *this);
    return std::move(out.mBytes);
}

std::vector<uint8_t> PackBits(const uint8_t* row, size_t size)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < size)
    {
        size_t run = 1;
        while (i + run < size && run < 128 && row[i + run] == row[i])
        {
            ++run;
        }
        if (run >= 3)
        {
            // A repeat header is 1 - run in two's complement: five equal bytes give 0xFC and the
            // value. The cap of 128 gives 0x81, so 0x80 never appears.
            out.push_back(static_cast<uint8_t>(1 - static_cast<int>(run)));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        const size_t start = i;
        // Literals stop where three equal bytes begin, so a mere pair stays inside. A A B B B
        // becomes 0x01 A A, then 0xFE B. At least one byte is taken each time, because a run of
        // three was ruled out above.
        while (i < size && i - start < 128 &&
               !(i + 2 < size && row[i] == row[i + 1] && row[i] == row[i + 2]))
        {
            ++i;
        }
        out.push_back(static_cast<uint8_t>(i - start - 1));
        out.insert(out.end(), row + start, row + i);
    }
    return out;
}

} // namespace test
