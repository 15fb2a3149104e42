#include "Core/Base/FrameStream.h"
#include "Core/Base/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string ReadAll(base::Stream& stream, int count)
{
    std::string bytes(size_t(count), '\0');
    bytes.resize(size_t(std::max(stream.Read(bytes.data(), count), 0)));
    return bytes;
}

std::string Contents(base::MemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetSize()));
}

TEST(MemoryStreamTest, SeekClampsToTheData)
{
    const struct
    {
        int mStart;
        int mOffset;
        int mOrigin;
        int mExpected;
    } cases[] = {
        {3, -5, 0, 0}, {3, 10, 1, 10}, {3, 4, 0, 4},   {3, -2, 1, 1},
        {3, -2, 2, 8}, {3, 5, 2, 10},  {0, -20, 2, 0},
    };
    base::MemoryStream stream("0123456789", 10);
    for (const auto& c : cases)
    {
        stream.Seek(c.mStart, 0);
        EXPECT_EQ(stream.Seek(c.mOffset, c.mOrigin), c.mExpected)
            << c.mOffset << " from " << c.mOrigin;
        EXPECT_EQ(stream.GetPosition(), c.mExpected);
    }
}

TEST(MemoryStreamTest, ReadStopsAtTheEnd)
{
    base::MemoryStream stream("abcdef", 6);
    EXPECT_EQ(ReadAll(stream, 4), "abcd");
    EXPECT_FALSE(stream.IsEof());
    EXPECT_EQ(ReadAll(stream, 4), "ef");
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(ReadAll(stream, 4), "");
}

TEST(MemoryStreamTest, WriteOverwritesAndExtends)
{
    base::MemoryStream stream("abcdef", 6);
    stream.Seek(4, 0);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(Contents(stream), "abcdXYZ");
    EXPECT_EQ(stream.GetPosition(), 7);
    EXPECT_EQ(stream.Write("", 0), 0);
    EXPECT_EQ(stream.Write("x", -1), 0);
    EXPECT_EQ(stream.GetSize(), 7);
}

TEST(MemoryStreamTest, SmallWritesGrowTheBufferGeometrically)
{
    base::MemoryStream stream;
    std::string expected;
    int reallocations = 0;
    const unsigned char* data = stream.GetData();
    for (int i = 0; i < 10000; ++i)
    {
        char c = char('a' + i % 26);
        ASSERT_EQ(stream.Write(&c, 1), 1);
        expected.push_back(c);
        if (stream.GetData() != data)
        {
            ++reallocations;
            data = stream.GetData();
        }
        ASSERT_GE(stream.GetCapacity(), stream.GetSize());
    }
    EXPECT_EQ(Contents(stream), expected);
    EXPECT_LT(reallocations, 30);
}

TEST(MemoryStreamTest, ResizeKeepsTheFrontAndLowersThePosition)
{
    base::MemoryStream stream("abcdefgh", 8);
    stream.Seek(0, 2);
    stream.Resize(3, true);
    EXPECT_EQ(stream.GetSize(), 3);
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_TRUE(stream.IsEof());
    stream.Resize(100, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 3), "abc");
    EXPECT_EQ(stream.GetSize(), 100);
    stream.Resize(-4, false);
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST(FrameStreamTest, ReadsItsWindowOnly)
{
    base::MemoryStream inner("0123456789", 10);
    base::FrameStream frame(&inner, false, 2, 5);
    EXPECT_EQ(frame.GetSize(), 5);
    EXPECT_EQ(ReadAll(frame, 3), "234");
    EXPECT_EQ(ReadAll(frame, 10), "56");
    EXPECT_TRUE(frame.IsEof());
    EXPECT_EQ(frame.Seek(-1, 2), 4);
    EXPECT_EQ(ReadAll(frame, 1), "6");
    EXPECT_EQ(frame.Seek(-9, 1), 0);
    EXPECT_EQ(frame.Write("x", 1), 0);
    EXPECT_EQ(inner.GetSize(), 10);
}

TEST(FrameStreamTest, WindowsShareOneInnerStream)
{
    base::MemoryStream inner("0123456789", 10);
    base::FrameStream first(&inner, false, 0, 4);
    base::FrameStream second(&inner, false, 6, 4);
    EXPECT_EQ(ReadAll(first, 2), "01");
    EXPECT_EQ(ReadAll(second, 2), "67");
    EXPECT_EQ(ReadAll(first, 2), "23");
    EXPECT_EQ(ReadAll(second, 2), "89");
}

TEST(FrameStreamTest, ReportsWhatTheInnerStreamDelivered)
{
    base::FrameStream frame(new base::MemoryStream("0123456789", 10), true, 8, 5);
    EXPECT_EQ(ReadAll(frame, 5), "89");
    EXPECT_EQ(frame.Seek(0, 1), 2);
}

// A source whose size promises more than its reads deliver.
class ShortSource : public base::Stream
{
public:
    bool IsEof() override { return false; }
    int GetSize() override { return 1000; }
    int Read(void* buffer, int count) override
    {
        int n = std::min(count, 3 - mPosition);
        std::fill_n(static_cast<char*>(buffer), std::max(n, 0), 'x');
        mPosition += std::max(n, 0);
        return std::max(n, 0);
    }
    int Write(const void*, int) override { return 0; }
    int Seek(int offset, int origin) override
    {
        return mPosition = origin == 0 ? offset : mPosition;
    }

private:
    int mPosition = 0;
};

TEST(CopyFromTest, CopiesFromThePositionOrTheWholeSource)
{
    const struct
    {
        int mCount;
        const char* mExpected;
    } cases[] = {
        {0, ""}, {3, "456"}, {100, "456789"}, {-1, "0123456789"}, {-7, ""},
    };
    for (const auto& c : cases)
    {
        base::MemoryStream source("0123456789", 10);
        source.Seek(4, 0);
        base::MemoryStream target;
        int copied = target.CopyFrom(source, c.mCount);
        EXPECT_EQ(Contents(target), c.mExpected) << c.mCount;
        EXPECT_EQ(copied, target.GetSize());
    }
}

TEST(CopyFromTest, CopiesMoreThanOneBlock)
{
    std::string bytes(5 * 1024 * 1024 / 2 + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = char(i * 7 % 251);
    }
    base::MemoryStream source(bytes.data(), unsigned(bytes.size()));
    base::MemoryStream target;
    EXPECT_EQ(target.CopyFrom(source, -1), int(bytes.size()));
    EXPECT_EQ(Contents(target), bytes);
}

TEST(CopyFromTest, StopsWhenTheSourceEndsEarly)
{
    ShortSource source;
    base::MemoryStream target;
    EXPECT_EQ(target.CopyFrom(source, -1), 3);
    EXPECT_EQ(Contents(target), "xxx");
}

} // namespace
