#pragma once

#include <cstdint>
#include <string>

namespace base
{
class Stream;
}

namespace lightwave
{

// Reads the exporter's files field by field as little-endian values and
// keeps count of the bytes left, so that every count and length taken from a
// file can be checked against what the file still holds before anything is
// allocated for it. Once a read falls short, it and every later read fail
// and give zero values, so a record can be read whole and checked once.
class BinaryReader
{
public:
    // Reads from the stream's current position to its end.
    explicit BinaryReader(base::Stream& stream);

    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadFloat(float& value);
    // As ReadFloat; a NaN or an infinity fails the reader too.
    bool ReadFiniteFloat(float& value);
    // An unsigned 32-bit byte length followed by that many bytes.
    bool ReadString(std::string& text);
    // Whether count records of at least recordSize bytes each can still be
    // in the stream. A false answer marks the reader failed.
    bool CanHold(uint32_t count, uint32_t recordSize);

    uint64_t GetBytesLeft() const { return mLeft; }
    bool HasFailed() const { return mFailed; }
    // Whether a value read with ReadFiniteFloat was not finite.
    bool HasNonFinite() const { return mNonFinite; }

private:
    bool ReadBytes(void* buffer, uint32_t count);

    base::Stream& mStream;
    uint64_t mLeft = 0;
    bool mFailed = false;
    bool mNonFinite = false;
};

// A narrow name from a file as wide text, each byte one character.
std::wstring WidenBytes(const std::string& bytes);

} // namespace lightwave
