/*
 * Exercises the file handle and the stream built on top of it against real files in the temporary
 * folder. Each test prepares its files through mDir, opens them by relative path through the
 * handle, and compares return codes, positions and sizes. Where contents matter, they are read
 * back through mDir, so the bytes on disk decide and not what the handle reports.
 */
#include "Core/File/FileStream.h"
#include "Tests/Core/File/DataFolderFixture.h"

#include <filesystem>

namespace
{

using file::FileHandleWin32;

class FileHandleTest : public test::DataFolderTest
{
};

TEST_F(FileHandleTest, CreationModesOnMissingAndExistingFiles)
{
    // The rows with the plain numbers 3 and -1 must fail without touching the disk: the existing
    // file keeps "old" and the missing one is not created.
    const struct
    {
        int mCreation;
        bool mExists;
        PvResultEnum mResult;
        const char* mAfter; // contents afterwards; null when there is no file
    } cases[] = {
        {FileHandleWin32::kCreateAlways, false, PV_OK, ""},
        {FileHandleWin32::kCreateAlways, true, PV_OK, ""},
        {FileHandleWin32::kCreateNew, false, PV_OK, ""},
        {FileHandleWin32::kCreateNew, true, PV_FAIL, "old"},
        {FileHandleWin32::kOpenExisting, false, PV_FAIL, nullptr},
        {FileHandleWin32::kOpenExisting, true, PV_OK, "old"},
        {3, true, PV_FAIL, "old"},
        {-1, false, PV_FAIL, nullptr},
    };
    for (const auto& c : cases)
    {
        // Clears what the previous row left, so that mExists alone decides whether Open finds a
        // file. Removing a missing file is no error here.
        std::filesystem::remove(mDir.Path() / "f.txt");
        if (c.mExists)
        {
            mDir.WriteFile("f.txt", "old");
        }
        {
            // The inner block ends the handle's life before the file is examined below.
            FileHandleWin32 handle;
            EXPECT_EQ(handle.Open(L"f.txt", FileHandleWin32::kWrite, c.mCreation), c.mResult)
                << c.mCreation << " " << c.mExists;
            EXPECT_EQ(handle.IsOpen(), c.mResult == PV_OK);
        }
        bool exists = std::filesystem::exists(mDir.Path() / "f.txt");
        EXPECT_EQ(exists, c.mAfter != nullptr) << c.mCreation << " " << c.mExists;
        if (exists && c.mAfter != nullptr)
        {
            EXPECT_EQ(mDir.ReadFile("f.txt"), c.mAfter) << c.mCreation << " " << c.mExists;
        }
    }
}

TEST_F(FileHandleTest, AccessDecidesWhatMoves)
{
    mDir.WriteFile("f.txt", "0123456789");
    // Open accepts the access value 7 as well; it is the later Read and Write that must fail for
    // it.
    const struct
    {
        int mAccess;
        bool mCanRead;
        bool mCanWrite;
    } cases[] = {
        {FileHandleWin32::kRead, true, false},
        {FileHandleWin32::kWrite, false, true},
        {FileHandleWin32::kReadWrite, true, true},
        {7, false, false},
    };
    for (const auto& c : cases)
    {
        FileHandleWin32 handle;
        ASSERT_EQ(handle.Open(L"f.txt", c.mAccess, FileHandleWin32::kOpenExisting), PV_OK);
        // Stays 10 in every round, because the two-byte writes of earlier rounds land inside the
        // ten existing bytes.
        EXPECT_EQ(handle.GetFileSize(), 10);
        char buffer[4];
        // Starts at -1 so that a refused Read has to store 0 itself to pass.
        int done = -1;
        EXPECT_EQ(handle.Read(buffer, 4, &done) == PV_OK, c.mCanRead) << c.mAccess;
        EXPECT_EQ(done, c.mCanRead ? 4 : 0);
        EXPECT_EQ(handle.Write("ab", 2, &done) == PV_OK, c.mCanWrite) << c.mAccess;
    }
}

TEST_F(FileHandleTest, SeekKeepsThePositionWhenItFails)
{
    mDir.WriteFile("f.txt", "0123456789");
    FileHandleWin32 handle;
    ASSERT_EQ(handle.Open(L"f.txt", FileHandleWin32::kRead, FileHandleWin32::kOpenExisting), PV_OK);
    // The second argument picks the origin: 0 is the start, 1 the current position, 2 the end.
    // From 4, a step of -10 would land before the start, so 4 stays; then 4 + 2 = 6 and 10 - 3 =
    // 7. The unknown origin 9 leaves 7 in place.
    EXPECT_EQ(handle.Seek(4, 0), 4);
    EXPECT_EQ(handle.Seek(-10, 1), 4);
    EXPECT_EQ(handle.Seek(2, 1), 6);
    EXPECT_EQ(handle.Seek(-3, 2), 7);
    EXPECT_EQ(handle.Seek(0, 9), 7);
    EXPECT_EQ(handle.Close(), PV_OK);
    EXPECT_EQ(handle.Close(), PV_FAIL);
    EXPECT_TRUE(handle.GetPath().empty());
    EXPECT_EQ(handle.GetFileSize(), 0);
}

TEST_F(FileHandleTest, AFolderIsNoFile)
{
    std::filesystem::create_directories(mDir.Path() / "dir");
    FileHandleWin32 handle;
    EXPECT_EQ(handle.Open(L"dir", FileHandleWin32::kRead, FileHandleWin32::kOpenExisting), PV_FAIL);
    // Even the mode that replaces existing files must not succeed on a folder.
    EXPECT_EQ(handle.Open(L"dir", FileHandleWin32::kWrite, FileHandleWin32::kCreateAlways),
              PV_FAIL);
}

TEST_F(FileHandleTest, FileStreamWritesAndReadsBack)
{
    {
        base::FileStream stream;
        // A stream that was not opened yet reports size 0 and reads 0 bytes.
        EXPECT_EQ(stream.GetSize(), 0);
        char byte;
        EXPECT_EQ(stream.Read(&byte, 1), 0);
        ASSERT_EQ(
            stream.Open(L"s.bin", FileHandleWin32::kReadWrite, FileHandleWin32::kCreateAlways),
            PV_OK);
        EXPECT_EQ(stream.Write("hello world", 11), 11);
        EXPECT_EQ(stream.WriteValue(uint32_t(0x01020304)), PV_OK);
        EXPECT_EQ(stream.GetHandle().Flush(), PV_OK);
        EXPECT_EQ(stream.GetSize(), 15);
        // The position is now 15 of 15 bytes, yet IsEof stays false: standing at the end is not
        // enough.
        EXPECT_FALSE(stream.IsEof());
        EXPECT_EQ(stream.Seek(6, 0), 6);
        char word[5];
        EXPECT_EQ(stream.Read(word, 5), 5);
        EXPECT_EQ(std::string(word, 5), "world");
        uint32_t value = 0;
        EXPECT_EQ(stream.ReadValue(value), PV_OK);
        EXPECT_EQ(value, 0x01020304u);
        // The word took bytes 6 to 10 and the value bytes 11 to 14, so nothing is left for another
        // value.
        EXPECT_EQ(stream.ReadValue(value), PV_FAIL);
    }
    // The lowest byte of the value comes first on disk. The check runs after the block has
    // destroyed the stream.
    EXPECT_EQ(mDir.ReadFile("s.bin"), std::string("hello world\x04\x03\x02\x01", 15));
}

} // namespace
