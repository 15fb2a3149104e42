/*
 * Checks the pack format and the archive class that serves files from it. The format tests build
 * packs as byte strings with PackWriter, parse them with ReadIndex and write the header back for
 * comparison. A pack is a signature with its length, an entry count, the entries and then the file
 * bodies; damaged input gives an index with fewer entries. The ArchiverTest cases put packs into a
 * data folder and reach them through a folder mount or through an Archiver of their own.
 */
#include "Core/File/Archiver.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Platform/Win32/Debug.h"
#include "Tests/Core/File/DataFolderFixture.h"
#include "Tests/Helpers/PackWriter.h"

#include <filesystem>
#include <memory>

namespace
{

using test::PackWriter;
using test::Wide;

// Hands back whatever entries were accepted, so a damaged pack shows as a partial or empty index.
file::PackIndex ReadIndex(const std::string& bytes)
{
    base::MemoryStream stream(bytes.data(), unsigned(bytes.size()));
    file::PackIndex index;
    file::Archiver::ReadIndex(stream, L"test.pack", index);
    return index;
}

// Keeps the iteration order of the index, so comparisons with the result check the sorting too.
std::vector<std::wstring> Names(const file::PackIndex& index)
{
    std::vector<std::wstring> names;
    for (const auto& [name, entry] : index)
    {
        names.push_back(name);
    }
    return names;
}

// Also checks that the bytes written match GetHeaderSize, so the tests that call this cover both
// functions.
std::string HeaderOf(const file::PackIndex& index)
{
    base::MemoryStream stream;
    EXPECT_EQ(file::Archiver::WriteHeader(stream, index), PV_OK);
    EXPECT_EQ(unsigned(stream.GetSize()), file::Archiver::GetHeaderSize(index));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetSize()));
}

// Takes ownership of the stream and deletes it on return. A null stream becomes a marker text, so
// a failed open shows as a mismatch.
std::string ReadStream(base::Stream* stream)
{
    std::unique_ptr<base::Stream> owned(stream);
    if (!owned)
    {
        return "<null>";
    }
    std::string bytes(size_t(owned->GetSize()), '\0');
    // Cuts the string to the count actually read, so a short read gives a shorter text and not
    // trailing zeros.
    bytes.resize(size_t(owned->Read(bytes.data(), int(bytes.size()))));
    return bytes;
}

TEST(PackFormatTest, AnEmptyPackIsFourteenBytes)
{
    // The explicit length is needed because the literal contains zero bytes. It is made up of 4
    // bytes for the signature length, 6 for the signature and 4 for the count.
    const std::string expected = std::string("\x06\0\0\0pvpack\0\0\0\0", 14);
    EXPECT_EQ(HeaderOf(file::PackIndex()), expected);
    EXPECT_EQ(PackWriter().Build(), expected);
    EXPECT_TRUE(ReadIndex(expected).empty());
}

TEST(PackFormatTest, OneFileHasAFortyOneByteHeader)
{
    PackWriter writer;
    writer.Add("a.txt", "hello");
    const std::string pack = writer.Build();
    // An entry takes 17 bytes plus two per UTF-16 unit of its name. Five units make 27, and with
    // the 14 bytes of an empty pack that gives 41.
    ASSERT_EQ(pack.size(), 41u + 5u);
    file::PackIndex index = ReadIndex(pack);
    ASSERT_EQ(Names(index), (std::vector<std::wstring>{L"a.txt"}));
    // The body offset counts from the start of the pack, so the first body begins where the header
    // ends.
    EXPECT_EQ(index.at(L"a.txt"), (file::PackEntry{5, 41, 0, 0}));
    EXPECT_EQ(file::Archiver::GetHeaderSize(index), 41u);
    EXPECT_EQ(HeaderOf(index), pack.substr(0, 41));
}

TEST(PackFormatTest, EntriesFollowUtf16CodeUnitOrder)
{
    // U+FF5E is one unit; U+1F600 starts with the high surrogate D83D, so it
    // sorts first although its code point is larger.
    PackWriter writer;
    // Added out of order, so the sorted result cannot come from the order of the calls. The dot
    // (2E) sorts before the slash (2F), which puts "a.b" ahead of "a/b".
    for (const char* name : {"b", "\xEF\xBD\x9E", "a", "\xF0\x9F\x98\x80", "B", "a/b", "a.b"})
    {
        writer.Add(name, name);
    }
    const std::string pack = writer.Build();
    file::PackIndex index = ReadIndex(pack);
    EXPECT_EQ(Names(index), (std::vector<std::wstring>{L"B", L"a", L"a.b", L"a/b", L"b",
                                                       L"\U0001F600", L"\uFF5E"}));
    EXPECT_EQ(HeaderOf(index), pack.substr(0, file::Archiver::GetHeaderSize(index)));
}

TEST(PackFormatTest, ATruncatedHeaderKeepsTheEntriesReadBeforeTheCut)
{
    // Empty bodies at offset 0 stay inside any cut, so only the header decides.
    PackWriter writer;
    writer.AddPlaced("one", 0, 0);
    writer.AddPlaced("two/\xF0\x9F\x98\x80", 0, 0);
    const std::string pack = writer.Build();
    const std::vector<size_t> ends = writer.FieldEnds();
    ASSERT_EQ(ends.back(), pack.size());
    // Runs up to and including the full size, so the uncut pack is covered as well and must give
    // both entries.
    for (size_t cut = 0; cut <= pack.size(); ++cut)
    {
        // An entry counts once its sixth field (reserved) is complete.
        size_t complete = 0;
        for (size_t entry = 0; entry < 2; ++entry)
        {
            // The first three ends belong to the signature length, the signature and the count;
            // six per entry follow. The last fields of the two entries are therefore at indices 8
            // and 14.
            complete += ends[3 + 6 * entry + 5] <= cut ? 1 : 0;
        }
        EXPECT_EQ(ReadIndex(pack.substr(0, cut)).size(), complete) << "cut at " << cut;
    }
}

TEST(PackFormatTest, DamagedHeadersAreReadSafely)
{
    const std::string sig = PackWriter::U32(6) + "pvpack";
    const std::string entryA = PackWriter::U32(1) + PackWriter::Utf16("a") + PackWriter::U32(1) +
                               PackWriter::U32(0) + std::string(1, '\0') + PackWriter::U32(0);
    // A signature fault gives no entries even though a good one follows. A count or name length
    // larger than the data ends the reading at the point where the bytes run out, and the entries
    // before it are kept.
    const struct
    {
        const char* mWhat;
        std::string mBytes;
        size_t mEntries;
    } cases[] = {
        {"signature too short", PackWriter::U32(5) + "pvpac" + PackWriter::U32(0), 0},
        {"signature too long", PackWriter::U32(7) + "pvpack!" + PackWriter::U32(1) + entryA, 0},
        {"huge signature", PackWriter::U32(0xFFFFFFFF) + "pvpack" + PackWriter::U32(1) + entryA, 0},
        {"wrong signature", PackWriter::U32(6) + "pvpacK" + PackWriter::U32(1) + entryA, 0},
        {"count beyond the entries", sig + PackWriter::U32(0xFFFFFFFF) + entryA, 1},
        {"huge name", sig + PackWriter::U32(2) + entryA + PackWriter::U32(0x7FFFFFFF) + "ab", 1},
        {"good", sig + PackWriter::U32(1) + entryA, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadIndex(c.mBytes).size(), c.mEntries) << c.mWhat;
    }
}

TEST(PackFormatTest, LeavesOutEntriesOutsideTheFileOrTheFolder)
{
    PackWriter writer;
    // A good entry beside the rejected ones shows that skipping an entry does not end the reading.
    writer.Add("keep.txt", "body");
    writer.AddPlaced("past-end", 10, 0xFFFFFFF0u);
    writer.AddPlaced("../escape", 0, 0);
    writer.AddPlaced("/absolute", 0, 0);
    writer.AddPlaced("C:/drive", 0, 0);
    // Accepted, with the backslash turned into a slash, so the index lists it as "win/path".
    writer.AddPlaced("win\\path", 0, 0);
    // Accepted and kept as written, because the path steps back up without leaving the pack's
    // root.
    writer.AddPlaced("in/../fine", 0, 0);
    writer.AddPlaced("", 0, 0);
    writer.AddPlaced("folder/", 0, 0);
    writer.AddPlaced("empty//folder", 0, 0);
    // After the backslash is converted this has an empty folder name in the middle, like the entry
    // above it.
    writer.AddPlaced("empty/\\folder", 0, 0);
    std::vector<std::string> logged;
    // The sink refers to a local vector, so it has to be removed before the test returns. The log
    // is destroyed first, which also drops the output added for this test.
    platform::SetDebugOutputSink([&](const std::string& text) { logged.push_back(text); });
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
    file::PackIndex index = ReadIndex(writer.Build());
    base::SingletoneBase::DestroyAll();
    platform::SetDebugOutputSink(nullptr);
    EXPECT_EQ(Names(index), (std::vector<std::wstring>{L"in/../fine", L"keep.txt", L"win/path"}));
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Pack test.pack: entry past-end reaches past the end of the file, "
                        "skipped\n"),
              logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Pack test.pack: entry ../escape is not a relative file path, skipped\n"),
              logged.end());
}

class ArchiverTest : public test::DataFolderTest
{
protected:
    void WritePack(const std::string& name, std::initializer_list<const char*> files)
    {
        PackWriter writer;
        for (const char* file : files)
        {
            // The body names its own file, so a read shows which entry it reached.
            writer.Add(file, std::string("body of ") + file);
        }
        mDir.WriteFile(name, writer.Build());
    }
};

TEST_F(ArchiverTest, MountedPackServesItsFolder)
{
    WritePack("data.pack", {"images/x.png", "images/ui/b.png", "sounds/s.ogg"});
    mDir.WriteFile("data/loose.txt", "loose");
    // Given without a trailing slash; the container still reports its path as "data/" below.
    Files().AddMount(L"data", L"data.pack");
    int index = -1;
    std::unique_ptr<file::FileInfo> info(
        Files().Open(L"data/images/x", file::kImageExtensions, file::kImageExtensionCount, &index));
    ASSERT_TRUE(info);
    // Tells which extension of the list completed the name, which was passed without one.
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(info->mInPack);
    // The path inside the pack, without the mounted folder in front.
    EXPECT_EQ(info->mFullPath, L"images/x.png");
    EXPECT_EQ(info->mName, L"x");
    EXPECT_EQ(info->mContainer->GetFullPath(), L"data/");
    EXPECT_EQ(ReadStream(info->OpenStream()), "body of images/x.png");

    // Backslashes are accepted in lookups, but letter case has to match, as the next check shows.
    EXPECT_TRUE(Files().Exists(L"data\\sounds\\s.ogg", nullptr, 0, nullptr));
    EXPECT_FALSE(Files().Exists(L"data/Images/x.png", nullptr, 0, nullptr));
    // The pack stands in for the whole folder, so a file lying on disk beside it is no longer
    // visible.
    EXPECT_FALSE(Files().Exists(L"data/loose.txt", nullptr, 0, nullptr));
    EXPECT_TRUE(Files().DirectoryExists(L"data/images/ui"));
    // The start of a folder name is not a folder: "images/u" only begins like "images/ui".
    EXPECT_FALSE(Files().DirectoryExists(L"data/images/u"));
    std::vector<std::wstring> files;
    Files().ListFiles(L"data/images", files, true, false);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"data/images/ui/b.png", L"data/images/x.png"}));
}

TEST_F(ArchiverTest, WithoutItsPackFileAMountFallsBackToLooseFiles)
{
    mDir.WriteFile("data/loose.txt", "loose");
    Files().AddMount(L"data/", L"missing.pack");
    EXPECT_TRUE(Files().Exists(L"data/loose.txt", nullptr, 0, nullptr));
}

TEST_F(ArchiverTest, ListsOneLevelOrTheWholeTree)
{
    // "uix" starts with "ui" and must stay out of the listings for "ui". Two files in "ui/sub"
    // must still list that folder once.
    WritePack("ui.pack", {"ui/a.png", "ui/sub/b.png", "ui/sub/c.png", "uix/d.png"});
    file::Archiver pack(&Files(), L"", L"ui.pack");
    std::vector<std::wstring> out;
    pack.ListDirectories(L"ui/", out, true);
    EXPECT_EQ(out, (std::vector<std::wstring>{L"sub"}));
    out.clear();
    pack.ListFiles(L"ui", out, false, true);
    EXPECT_EQ(out, (std::vector<std::wstring>{L"a.png"}));
    out.clear();
    // The first flag includes the subfolders; the second gives paths relative to the folder asked
    // for.
    pack.ListFiles(L"ui", out, true, true);
    EXPECT_EQ(out, (std::vector<std::wstring>{L"a.png", L"sub/b.png", L"sub/c.png"}));
    out.clear();
    pack.ListDirectories(L"", out, false);
    EXPECT_EQ(out, (std::vector<std::wstring>{L"ui", L"uix"}));
    EXPECT_TRUE(pack.DirectoryExists(L"ui/sub/"));
    EXPECT_FALSE(pack.DirectoryExists(L"ui/a.png"));
}

TEST_F(ArchiverTest, OpenFileFailsOnceThePackIsGone)
{
    WritePack("p.pack", {"a.txt"});
    file::Archiver pack(&Files(), L"", L"p.pack");
    std::unique_ptr<file::FileInfo> info(pack.Open(L"a.txt", nullptr, 0, nullptr));
    ASSERT_TRUE(info);
    EXPECT_EQ(ReadStream(info->OpenStream()), "body of a.txt");
    EXPECT_EQ(pack.OpenFile(L"b.txt"), nullptr);
    // The info object and the index remain after this, but opening a stream needs the pack on
    // disk. Callers must expect null even for an entry that was found earlier.
    std::filesystem::remove(mDir.Path() / "p.pack");
    EXPECT_EQ(info->OpenStream(), nullptr);
}

TEST_F(ArchiverTest, AMissingPackIsAnEmptyArchive)
{
    // A pack that does not exist is no error at construction; lookups simply find nothing.
    file::Archiver pack(nullptr, L"x/", L"nothing.pack");
    EXPECT_TRUE(pack.GetIndex().empty());
    EXPECT_EQ(pack.GetFullPath(), L"x/");
    EXPECT_FALSE(pack.Exists(L"a", nullptr, 0, nullptr));
}

} // namespace
