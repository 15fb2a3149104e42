/*
 * Appends values to one buffer and records its size after each field; signed and float values go
 * through U32 by bit pattern.
 */
#include "Tests/Helpers/FieldWriter.h"

#include <bit>

namespace test
{

void FieldWriter::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        mBytes.push_back(char((value >> shift) & 0xFF));
    }
    mEnds.push_back(mBytes.size());
}

void FieldWriter::I32(int32_t value)
{
    U32(std::bit_cast<uint32_t>(value));
}

void FieldWriter::F32(float value)
{
    U32(std::bit_cast<uint32_t>(value));
}

void FieldWriter::String(const std::string& text)
{
    String(text, uint32_t(text.size()));
}

void FieldWriter::String(const std::string& text, uint32_t length)
{
    U32(length);
    // Empty text records no second end, which would merely repeat the offset U32 has just stored.
    if (!text.empty())
    {
        mBytes += text;
        mEnds.push_back(mBytes.size());
    }
}

} // namespace test
