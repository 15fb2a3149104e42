/*
 * Collects entries and lays them out as a header followed by bodies. Add and AddPlaced store
 * entries in call order, and Sorted makes the ordered copy that FieldEnds and Build both walk.
 * Build takes the header size from FieldEnds to place the first body, so the widths listed there
 * and the fields written in Build must change together.
 */
#include "Tests/Helpers/PackWriter.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace test
{

namespace
{
std::u16string ToUnits(const std::string& utf8)
{
    std::u16string units;
    utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(units));
    return units;
}

std::string LittleEndian(const std::u16string& units)
{
    std::string bytes;
    for (char16_t unit : units)
    {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}
} // namespace

void PackWriter::Add(const std::string& name, const std::string& body)
{
    Entry entry;
    entry.mName = ToUnits(name);
    entry.mBody = body;
    mEntries.push_back(entry);
}

void PackWriter::AddPlaced(const std::string& name, uint32_t size, uint32_t offset)
{
    Entry entry;
    entry.mName = ToUnits(name);
    entry.mPlaced = true;
    entry.mSize = size;
    entry.mOffset = offset;
    mEntries.push_back(entry);
}

std::vector<PackWriter::Entry> PackWriter::Sorted() const
{
    std::vector<Entry> entries = mEntries;
    // Stability keeps entries with the same name in the order they were added.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.mName < b.mName; });
    return entries;
}

std::string PackWriter::U32(uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(char((value >> shift) & 0xFF));
    }
    return bytes;
}

std::string PackWriter::Utf16(const std::string& utf8)
{
    return LittleEndian(ToUnits(utf8));
}

std::vector<size_t> PackWriter::FieldEnds() const
{
    // These are the ends of the length word, the 6-byte tag and the count. An entry then adds 17
    // bytes plus two per name unit, so a 3-unit name takes 23.
    std::vector<size_t> ends = {4, 10, 14};
    for (const Entry& entry : Sorted())
    {
        for (size_t width :
             {size_t(4), 2 * entry.mName.size(), size_t(4), size_t(4), size_t(1), size_t(4)})
        {
            ends.push_back(ends.back() + width);
        }
    }
    return ends;
}

std::string PackWriter::Build() const
{
    std::vector<Entry> entries = Sorted();
    // Offsets count from the start of the file: with a single 3-unit name the first body begins at
    // 14 + 23 = 37.
    uint32_t offset = uint32_t(FieldEnds().back());
    std::string header = U32(6) + "pvpack" + U32(uint32_t(entries.size()));
    std::string bodies;
    for (const Entry& entry : entries)
    {
        header += U32(uint32_t(entry.mName.size())) + LittleEndian(entry.mName);
        // A placed entry writes its claimed numbers and leaves the running offset alone, so the
        // real bodies stay contiguous around it.
        if (entry.mPlaced)
        {
            header += U32(entry.mSize) + U32(entry.mOffset);
        }
        else
        {
            header += U32(uint32_t(entry.mBody.size())) + U32(offset);
            offset += uint32_t(entry.mBody.size());
            bodies += entry.mBody;
        }
        header += std::string(1, '\0') + U32(0);
    }
    return header + bodies;
}

} // namespace test
