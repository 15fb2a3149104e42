#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test
{

// Builds the bytes of a pack archive: u32 6, "pvpack", u32 count, per entry
// u32 UTF-16 length, UTF-16LE name, u32 size, u32 offset, u8 flag, u32
// reserved, then the bodies in entry order. Entries are sorted by their
// UTF-16 code units.
class PackWriter
{
public:
    // A file with its body; name is UTF-8.
    void Add(const std::string& name, const std::string& body);
    // An entry that claims size bytes at offset and brings no body.
    void AddPlaced(const std::string& name, uint32_t size, uint32_t offset);

    std::string Build() const;
    // Where each field of the header ends, in file order.
    std::vector<size_t> FieldEnds() const;

    static std::string U32(uint32_t value);
    static std::string Utf16(const std::string& utf8);

private:
    struct Entry
    {
        std::u16string mName;
        std::string mBody;
        bool mPlaced = false;
        uint32_t mSize = 0;
        uint32_t mOffset = 0;
    };
    std::vector<Entry> Sorted() const;

    std::vector<Entry> mEntries;
};

} // namespace test
