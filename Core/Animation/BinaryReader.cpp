/*
 * Reads little-endian fields from a stream against a running count of the bytes left. The typed
 * reads all come down to ReadBytes, which alone takes data from the stream and lowers the count. A
 * failure there or in CanHold sticks, so callers can read several fields and test once.
 */
#include "Core/Animation/BinaryReader.h"

#include "Core/Base/Stream.h"

#include <bit>
#include <cmath>

namespace lightwave
{

BinaryReader::BinaryReader(base::Stream& stream) : mStream(stream)
{
    int size = stream.GetSize();
    int position = stream.Seek(0, base::Stream::kCurrent);
    mLeft = size > position ? uint64_t(size - position) : 0;
}

bool BinaryReader::ReadBytes(void* buffer, uint32_t count)
{
    if (mFailed || count > mLeft)
    {
        mFailed = true;
        return false;
    }
    if (count > 0 && mStream.Read(buffer, int(count)) != int(count))
    {
        mFailed = true;
        return false;
    }
    mLeft -= count;
    return true;
}

bool BinaryReader::ReadU32(uint32_t& value)
{
    unsigned char bytes[4] = {};
    value = 0;
    if (!ReadBytes(bytes, 4))
    {
        return false;
    }
    // Built byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
    return true;
}

bool BinaryReader::ReadI32(int32_t& value)
{
    uint32_t bits = 0;
    bool read = ReadU32(bits);
    value = std::bit_cast<int32_t>(bits);
    return read;
}

bool BinaryReader::ReadFloat(float& value)
{
    uint32_t bits = 0;
    bool read = ReadU32(bits);
    value = std::bit_cast<float>(bits);
    return read;
}

bool BinaryReader::ReadFiniteFloat(float& value)
{
    if (!ReadFloat(value))
    {
        return false;
    }
    if (!std::isfinite(value))
    {
        value = 0.0f;
        mFailed = true;
        mNonFinite = true;
        return false;
    }
    return true;
}

bool BinaryReader::ReadString(std::string& text)
{
    text.clear();
    uint32_t length = 0;
    // The length is checked before resize, so a damaged one cannot cause a huge allocation.
    if (!ReadU32(length) || !CanHold(length, 1))
    {
        return false;
    }
    text.resize(length);
    if (!ReadBytes(text.data(), length))
    {
        text.clear();
        return false;
    }
    return true;
}

bool BinaryReader::CanHold(uint32_t count, uint32_t recordSize)
{
    // The product is taken in 64 bits: 1073741824 records of 148 bytes would wrap to 0 in 32 bits
    // and pass.
    if (mFailed || uint64_t(count) * recordSize > mLeft)
    {
        mFailed = true;
        return false;
    }
    return true;
}

std::wstring WidenBytes(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (char c : bytes)
    {
        // Goes through unsigned char so that byte 0xE9 becomes 233 even where char is signed.
        text.push_back(wchar_t(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace lightwave
