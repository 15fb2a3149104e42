#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test
{

// Builds little-endian binary files field by field and remembers where each
// field ends, so that tests can cut a file at every field boundary.
class FieldWriter
{
public:
    void U32(uint32_t value);
    void I32(int32_t value);
    void F32(float value);
    // A u32 byte length, then the bytes; length, when given, is written in
    // place of the true one.
    void String(const std::string& text);
    void String(const std::string& text, uint32_t length);

    const std::string& Bytes() const { return mBytes; }
    // The offsets at which the fields end, in file order.
    const std::vector<size_t>& FieldEnds() const { return mEnds; }

private:
    std::string mBytes;
    std::vector<size_t> mEnds;
};

} // namespace test
