/*
 * Checks the file manager and the free file helpers on real folders: lookup with extension lists,
 * text reading, listings, folder creation, and renaming or deleting. The tests build a small tree
 * through mDir and then address it by paths relative to the root that the fixture has set. Results
 * are compared with the tree as std::filesystem sees it, or with exact lists, so the order of a
 * listing is part of what is tested.
 */
#include "Core/File/FileUtils.h"
#include "Core/File/Path.h"
#include "Tests/Core/File/DataFolderFixture.h"

#include <filesystem>
#include <memory>

namespace
{

using test::Wide;

class FileManagerTest : public test::DataFolderTest
{
protected:
    // The manager appends to the vector it is given, as the two ListDirectories calls further down
    // rely on, so each listing here starts with a new one.
    std::vector<std::wstring> ListFiles(const std::wstring& folder, bool recursive, bool relative)
    {
        std::vector<std::wstring> out;
        Files().ListFiles(folder, out, recursive, relative);
        return out;
    }
};

TEST_F(FileManagerTest, TriesTheExtensionsInListOrder)
{
    mDir.WriteFile("img.png", "png");
    mDir.WriteFile("img.jpg", "jpg");
    int index = -1;
    // The caller owns the returned info, and likewise the stream that OpenStream hands out.
    std::unique_ptr<file::FileInfo> info(
        Files().Open(L"img", file::kImageExtensions, file::kImageExtensionCount, &index));
    ASSERT_TRUE(info);
    // Both files match, but .jpg stands before .png in the list, so it wins. The full path gains
    // the extension while mName stays without it.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(info->mFullPath, L"img.jpg");
    EXPECT_EQ(info->mName, L"img");
    EXPECT_EQ(info->mContainer, &Files());
    EXPECT_FALSE(info->mInPack);
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    ASSERT_TRUE(stream);
    char bytes[3];
    EXPECT_EQ(stream->Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "jpg");
}

TEST_F(FileManagerTest, ADirectoryNeverMatchesAFileName)
{
    // Neither the folder with the bare name nor the one named like an image may count as a hit;
    // the search has to go on to img.gif at index 3.
    std::filesystem::create_directories(mDir.Path() / "img");
    std::filesystem::create_directories(mDir.Path() / "img.dds");
    mDir.WriteFile("img.gif", "gif");
    int index = -1;
    EXPECT_TRUE(Files().Exists(L"img", file::kImageExtensions, file::kImageExtensionCount, &index));
    EXPECT_EQ(index, 3);
    // With no extension list the name is tried exactly as given, and here that is a folder.
    EXPECT_FALSE(Files().Exists(L"img", nullptr, 0, nullptr));
    EXPECT_EQ(Files().Open(L"img", nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(Files().OpenFile(L"img"), nullptr);
    EXPECT_TRUE(Files().DirectoryExists(L"img"));
    EXPECT_FALSE(Files().DirectoryExists(L"img.gif"));
}

TEST_F(FileManagerTest, LookupsAreCaseSensitiveAndTakeBackslashes)
{
    mDir.WriteFile("images/x.png", "x");
    EXPECT_TRUE(Files().Exists(L"images\\x.png", nullptr, 0, nullptr));
    // Separators are converted but letter case is not, neither in the folder part nor in the file
    // name.
    EXPECT_FALSE(Files().Exists(L"Images/x.png", nullptr, 0, nullptr));
    EXPECT_FALSE(Files().Exists(L"images/X.png", nullptr, 0, nullptr));
}

TEST_F(FileManagerTest, ReadTextFileSkipsTheSignatureAndStopsAtZero)
{
    const struct
    {
        // A std::string with an explicit length can hold a zero byte: the five bytes of the
        // "ab\0cd" row must come back as "ab".
        std::string mBytes;
        std::string mText;
        bool mBom;
    } cases[] = {
        {"\xEF\xBB\xBF", "", true},
        {"\xEF\xBB\xBF"
         "abc",
         "abc", true},
        {"ab", "ab", false},
        {"abc", "abc", false},
        {std::string("ab\0cd", 5), "ab", false},
        {"", "", false},
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF", false},
    };
    for (const auto& c : cases)
    {
        mDir.WriteFile("text.txt", c.mBytes);
        // Starts as the opposite of the expected flag, so the test fails if ReadTextFile leaves it
        // unset.
        bool bom = !c.mBom;
        EXPECT_EQ(file::ReadTextFile(L"text.txt", &bom), c.mText) << c.mBytes;
        EXPECT_EQ(bom, c.mBom) << c.mBytes;
    }
    // The literal is split after \xBF because a hex escape would otherwise take a, b and c as
    // further digits.
    mDir.WriteFile("text.txt", "\xEF\xBB\xBF"
                               "abc");
    // ReadWholeFile returns the raw bytes, signature included.
    EXPECT_EQ(file::ReadWholeFile(L"text.txt"), "\xEF\xBB\xBF"
                                                "abc");
    // A missing file gives empty text and must also clear the flag.
    bool bom = true;
    EXPECT_EQ(file::ReadTextFile(L"missing.txt", &bom), "");
    EXPECT_FALSE(bom);
}

TEST_F(FileManagerTest, ListsFilesSortedPerFolder)
{
    // Written out of order so that a sorted result cannot come from the order of creation.
    for (const char* name : {"ui/z.png", "ui/b.png", "ui/sub/y.png", "ui/sub/a.png", "ui/a.png",
                             "ui/deep/er/q.png", "other.txt"})
    {
        mDir.WriteFile(name, "x");
    }
    std::filesystem::create_directories(mDir.Path() / "ui/empty");
    EXPECT_EQ(ListFiles(L"ui", false, true),
              (std::vector<std::wstring>{L"a.png", L"b.png", L"z.png"}));
    // Files and subfolders are merged by name at each level, which puts deep/ and sub/ between
    // b.png and z.png. The trailing backslash must not change the result.
    EXPECT_EQ(ListFiles(L"ui\\", true, true),
              (std::vector<std::wstring>{L"a.png", L"b.png", L"deep/er/q.png", L"sub/a.png",
                                         L"sub/y.png", L"z.png"}));
    EXPECT_EQ(ListFiles(L"ui/sub//", false, false),
              (std::vector<std::wstring>{L"ui/sub/a.png", L"ui/sub/y.png"}));
    std::vector<std::wstring> directories;
    // The first call adds names relative to ui, the second appends full ones to the same vector.
    // Only direct children appear, so deep/er is absent, while the empty folder is listed.
    Files().ListDirectories(L"ui", directories, true);
    Files().ListDirectories(L"ui/", directories, false);
    EXPECT_EQ(directories, (std::vector<std::wstring>{L"deep", L"empty", L"sub", L"ui/deep",
                                                      L"ui/empty", L"ui/sub"}));
}

TEST_F(FileManagerTest, RecursiveListingSurvivesAFolderLoop)
{
    mDir.WriteFile("data/a.txt", "x");
    // data/loop points back at its own parent, so following it would list a.txt again and again at
    // growing depth. A link is still accepted as the starting folder, as the second listing shows.
    std::filesystem::create_directory_symlink(mDir.Path() / "data", mDir.Path() / "data/loop");
    std::filesystem::create_directory_symlink(mDir.Path() / "data", mDir.Path() / "link");
    EXPECT_EQ(ListFiles(L"data", true, true), (std::vector<std::wstring>{L"a.txt"}));
    EXPECT_EQ(ListFiles(L"link", true, false), (std::vector<std::wstring>{L"link/a.txt"}));
}

TEST_F(FileManagerTest, CreatesMissingFoldersDownFromTheTop)
{
    EXPECT_EQ(file::CreateDirectoryTree(L"a/b/c"), PV_OK);
    for (const char* folder : {"a", "a/b", "a/b/c"})
    {
        EXPECT_TRUE(std::filesystem::is_directory(mDir.Path() / folder)) << folder;
    }
    // An existing tree counts as success, unlike CreateDirectory on a single existing folder,
    // which fails.
    EXPECT_EQ(file::CreateDirectoryTree(L"a/b/c"), PV_OK);
    EXPECT_EQ(file::EnsureDirectory(L"x\\y//"), PV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(mDir.Path() / "x/y"));
    EXPECT_EQ(file::EnsureDirectory(Wide(mDir.Folder() + "abs/olute")), PV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(mDir.Path() / "abs/olute"));

    mDir.WriteFile("file", "x");
    // A plain file in the place of a parent folder stops the creation.
    EXPECT_EQ(file::CreateDirectoryTree(L"file/sub/deeper"), PV_FAIL);
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "file/sub"));
}

TEST_F(FileManagerTest, DeletesRenamesAndCreates)
{
    mDir.WriteFile("old.txt", "old");
    mDir.WriteFile("new.txt", "new");
    // Renaming onto an existing file replaces it.
    EXPECT_EQ(Files().RenameFile(L"old.txt", L"new.txt"), PV_OK);
    EXPECT_EQ(mDir.ReadFile("new.txt"), "old");
    EXPECT_EQ(Files().DeleteFile(L"new.txt"), PV_OK);
    EXPECT_EQ(Files().DeleteFile(L"new.txt"), PV_FAIL);
    EXPECT_EQ(Files().CreateDirectory(L"dir"), PV_OK);
    EXPECT_EQ(Files().CreateDirectory(L"dir"), PV_FAIL);
    EXPECT_EQ(Files().DeleteFile(L"dir"), PV_FAIL);
    // A failed SetRoot keeps the root in force, which is why "dir" is still found by the next
    // call. After that call, relative paths start inside dir, so "inner" becomes dir/inner.
    EXPECT_EQ(Files().SetRoot(L"missing-folder"), PV_FAIL);
    EXPECT_EQ(Files().SetRoot(L"dir"), PV_OK);
    EXPECT_EQ(Files().CreateDirectory(L"inner"), PV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(mDir.Path() / "dir/inner"));
}

} // namespace
