/*
 * Checks that WritePack turns a folder into a pack whose size, index and body bytes are as
 * expected, and that a mounted folder is read from its newest pack. Each test works inside its own
 * temporary folder, made the current directory so that the relative names resolve there. Packs are
 * read back through Archiver, or through FileManager's mounts in the last test.
 */
#include "Framework/PackWriter.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileStream.h"
#include "Core/File/FileUtils.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace
{

class PackWriterTest : public testing::Test
{
protected:
    // The old directory is remembered because the current directory belongs to the whole process,
    // not to one test.
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mDir.Path());
        std::filesystem::create_directories("data");
    }
    // The directory is left before mDir is destroyed. Destroying the singletons keeps state from
    // carrying over into the next test.
    void TearDown() override
    {
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // A missing pack gives an empty index, just as an empty pack does, so callers assert
    // WritePack's result first.
    file::PackIndex ReadBack()
    {
        std::unique_ptr<base::FileStream> stream(base::FileStream::OpenForReading(L"data.pvpack"));
        file::PackIndex index;
        if (stream != nullptr)
        {
            file::Archiver::ReadIndex(*stream, L"data.pvpack", index);
        }
        return index;
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
};

TEST_F(PackWriterTest, EmptyFolderGivesFourteenBytes)
{
    ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
    EXPECT_EQ(std::filesystem::file_size("data.pvpack"), 14u);
    EXPECT_TRUE(ReadBack().empty());
}

TEST_F(PackWriterTest, BodiesFollowTheHeaderInCodeUnitOrder)
{
    mDir.WriteFile("data/a.txt", "hello");
    ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
    // One entry named a.txt adds 27 bytes to the 14 of an empty pack, and the body "hello" adds 5.
    // Offsets count from the start of the file, so the body begins at 41.
    EXPECT_EQ(std::filesystem::file_size("data.pvpack"), 41u + 5u);
    EXPECT_EQ(ReadBack().at(L"a.txt").mOffset, 41u);

    mDir.WriteFile("data/B.txt", "12");
    mDir.WriteFile("data/sub/c", "xyz");
    ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
    file::PackIndex index = ReadBack();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.begin()->first, L"B.txt"); // upper case sorts first
    uint32_t header = file::Archiver::GetHeaderSize(index);
    EXPECT_EQ(index.at(L"B.txt").mOffset, header);
    // The bodies follow each other without gaps: 2 bytes of B.txt put a.txt at header + 2, and its
    // 5 bytes put sub/c at header + 7.
    EXPECT_EQ(index.at(L"a.txt").mOffset, header + 2);
    EXPECT_EQ(index.at(L"sub/c").mOffset, header + 7);
    std::string bytes = mDir.ReadFile("data.pvpack");
    EXPECT_EQ(bytes.substr(header), "12helloxyz");
}

TEST_F(PackWriterTest, FailedWriteKeepsTheEarlierPack)
{
    mDir.WriteFile("data/a.txt", "hello");
    ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
    std::string earlier = mDir.ReadFile("data.pvpack");

    // The temporary file cannot be made (a folder holds its name): the write
    // fails and the earlier pack stays as it was.
    mDir.WriteFile("data/b.txt", "more");
    std::filesystem::create_directories("data.pvpack.tmp");
    EXPECT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_FAIL);
    EXPECT_EQ(mDir.ReadFile("data.pvpack"), earlier);
}

// A mounted folder is packed, then changed and its pack made anew in one of
// the ways a pack gets replaced; reads through the mount see the new pack.
TEST_F(PackWriterTest, AMountedFolderRepacksFromDiskAndIsReadFromItsNewPack)
{
    struct Case
    {
        const char* what;
        // Makes data.pvpack anew from the changed folder.
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"written again", [] { ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK); }},
        {"written elsewhere and moved over it",
         []
         {
             ASSERT_EQ(framework::WritePack(L"data", L"other.pvpack"), PV_OK);
             // The rename replaces the existing pack while its folder is still mounted.
             std::filesystem::rename("other.pvpack", "data.pvpack");
         }},
        {"written while unmounted",
         []
         {
             file::FileManager* files = file::FileManager::Instance();
             files->RemoveMount(L"data");
             ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
             files->AddMount(L"data", L"data.pvpack");
         }},
    };
    for (const Case& c : cases)
    {
        // An ASSERT inside a lambda leaves only that lambda, so the loop continues. The trace
        // tells which case a failure belongs to.
        SCOPED_TRACE(c.what);
        // Clears b.txt left by the previous case, so that the first pack holds two files again.
        std::filesystem::remove_all("data");
        mDir.WriteFile("data/a.txt", "hello");
        mDir.WriteFile("data/z.txt", "last");
        file::FileManager* files = file::FileManager::Instance();
        ASSERT_EQ(framework::WritePack(L"data", L"data.pvpack"), PV_OK);
        files->AddMount(L"data", L"data.pvpack");
        // Reading once before the change makes the mount use the old pack, so anything it kept
        // from it would show up below.
        ASSERT_EQ(file::ReadTextFile(L"data/a.txt"), "hello");

        mDir.WriteFile("data/a.txt", "hello, and longer");
        // The longer a.txt and the new b.txt both move z.txt: its body sat 5 bytes after the
        // header and now sits 17 + 3 = 20 after it. An outdated index would read the wrong bytes.
        mDir.WriteFile("data/b.txt", "new");
        c.replace();
        const file::PackIndex index = ReadBack();
        EXPECT_EQ(index.size(), 3u);
        EXPECT_EQ(file::ReadTextFile(L"data/a.txt"), "hello, and longer");
        EXPECT_EQ(file::ReadTextFile(L"data/b.txt"), "new");
        EXPECT_EQ(file::ReadTextFile(L"data/z.txt"), "last");
        // Without this the next case would start with the folder still mounted.
        files->RemoveMount(L"data");
    }
}

} // namespace
