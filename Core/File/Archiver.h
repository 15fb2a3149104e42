#pragma once

#include "Core/Base/Result.h"
#include "Core/File/FileContainer.h"

#include <cstdint>
#include <map>
#include <string>

namespace file
{

// Where one file of a pack lies.
struct PackEntry
{
    uint32_t mSize = 0;
    uint32_t mOffset = 0; // from the start of the pack file
    uint8_t mFlag = 0;
    uint32_t mReserved = 0;

    bool operator==(const PackEntry&) const = default;
};

// Orders names as their UTF-16 forms compare, code unit by code unit: the
// order of the entries in a pack file.
struct PackNameLess
{
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

using PackIndex = std::map<std::wstring, PackEntry, PackNameLess>;

// A pack archive: one file holding a folder tree of files. All integers are
// little-endian:
//   u32 6, the bytes "pvpack", u32 entry count, then per entry
//   u32 name length in UTF-16 units, the UTF-16LE name ('/' between folders),
//   u32 size, u32 offset, u8 flag, u32 reserved;
// then the file bodies. Entries are sorted by name (PackNameLess).
//
// The header is read when the archive is made, and again when its pack file
// was written or replaced since (see FileContainer::FindPack). A damaged header keeps
// the entries read before the damage. An entry is left out when its name is
// no relative file path (empty, absolute, climbing out with "..", with an
// empty folder name or a trailing '/') or when its body reaches past the end
// of the file. Names are case-sensitive.
class Archiver : public FileContainer
{
public:
    // Reads the header of the pack at packPath, a path in parent (read
    // through parent->OpenFile; straight from disk without a parent).
    Archiver(FileContainer* parent, const std::wstring& prefix, const std::wstring& packPath);

    // A frame stream over the entry's body, on a newly opened pack file;
    // null for an unknown name or when the pack cannot be opened again.
    base::Stream* OpenFile(const std::wstring& name) override;
    // The parent's path followed by the mount prefix.
    std::wstring GetFullPath() override;

    void DoListFiles(const std::wstring& root, const std::wstring& folder, const std::wstring& sub,
                     bool recursive, std::vector<std::wstring>& out, bool relativeNames) override;
    void DoListDirectories(const std::wstring& root, const std::wstring& folder,
                           const std::wstring& sub, std::vector<std::wstring>& out,
                           bool relativeNames) override;
    bool DoExists(const std::wstring& name, const wchar_t* const* extensions, int count,
                  int* matchedIndex) override;
    // Some entry lies below name + "/". The empty name is the archive's top.
    bool DoDirectoryExists(const std::wstring& name) override;

    // The header of this archive's index, for a pack writer.
    PvResultEnum WriteHeader(base::Stream& stream) const { return WriteHeader(stream, mIndex); }
    unsigned GetHeaderSize() const { return GetHeaderSize(mIndex); }
    // The header for any index: PV_FAIL when the stream takes fewer bytes.
    static PvResultEnum WriteHeader(base::Stream& stream, const PackIndex& index);
    static unsigned GetHeaderSize(const PackIndex& index);
    // Reads a pack header from the start of stream into index; what the
    // header lacks or holds in error is logged under the name packPath.
    static void ReadIndex(base::Stream& stream, const std::wstring& packPath, PackIndex& index);

    const PackIndex& GetIndex() const { return mIndex; }
    const std::wstring& GetPackPath() const { return mPackPath; }

    // Whether the index was read from the pack file of this stamp. An empty
    // stamp (a parent that cannot tell) counts as current once read.
    bool IsCurrent(const FileStamp& stamp) const;
    // Reads the header again from the pack file as it is now.
    void ReadIndexAgain();
    // Empties the index; the next lookup through a mount reads it again.
    void Forget();

private:
    base::Stream* OpenPack();

    FileContainer* mParent;
    std::wstring mPrefix;
    std::wstring mPackPath;
    PackIndex mIndex;
    FileStamp mStamp;
    bool mRead = false;
};

} // namespace file
