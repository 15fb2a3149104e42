/*
 * Builds a pack in two passes over one index: the first measures the files and assigns their
 * offsets, the second writes the header and then the bodies in the same index order. The offsets
 * hold only if each body has exactly its indexed size, so a file that differs on the second pass
 * fails the whole pack. The result reaches its final name by a rename.
 */
#include "Framework/PackWriter.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileStream.h"
#include "Core/File/Path.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace framework
{

namespace
{

// Offsets and sizes are 32-bit in the pack format.
constexpr uint64_t kPackLimit = 0xFFFFFFFFull;

std::unique_ptr<base::FileStream> OpenForReading(const std::wstring& path)
{
    return std::unique_ptr<base::FileStream>(base::FileStream::OpenForReading(path));
}

PvResultEnum BuildIndex(const std::wstring& folder, file::PackIndex& index)
{
    // From disk itself: while the folder is mounted, the file manager's own
    // listing would come from the pack being replaced.
    std::vector<std::wstring> names;
    file::FileManager::Instance()->DoListFiles(folder, folder, std::wstring(), true, names, true);
    for (const std::wstring& name : names)
    {
        std::unique_ptr<base::FileStream> stream = OpenForReading(folder + name);
        if (stream == nullptr)
        {
            PV_LOG(L"Cannot open %s for the pack\n") % (folder + name);
            return PV_FAIL;
        }
        // A negative size has to be caught before the cast below, which would turn -1 into
        // 4294967295.
        int size = stream->GetSize();
        if (size < 0)
        {
            return PV_FAIL;
        }
        file::PackEntry entry;
        entry.mSize = uint32_t(size);
        index[name] = entry;
    }

    // Offsets wait until all names are in, because the header's size depends on the whole index.
    // With a 100-byte header and files of 10 and 20 bytes, the bodies start at 100 and 110.
    uint64_t offset = file::Archiver::GetHeaderSize(index);
    for (auto& [name, entry] : index)
    {
        // The sum is 64-bit, so it cannot wrap before the comparison, and it tests the body's end,
        // not just its start.
        if (offset + entry.mSize > kPackLimit)
        {
            PV_LOG(L"The pack of %s would pass 4 GiB\n") % folder;
            return PV_FAIL;
        }
        entry.mOffset = uint32_t(offset);
        offset += entry.mSize;
    }
    return PV_OK;
}

// Copies exactly the indexed size of the file; a file that changed size
// since it was indexed fails the pack.
PvResultEnum CopyBody(base::Stream& pack, const std::wstring& path, const file::PackEntry& entry)
{
    std::unique_ptr<base::FileStream> source = OpenForReading(path);
    if (source == nullptr || source->GetSize() != int(entry.mSize))
    {
        PV_LOG(L"%s changed while the pack was written\n") % path;
        return PV_FAIL;
    }
    // A short copy must fail, since it would shift the later bodies away from their offsets.
    return pack.CopyFrom(*source, int(entry.mSize)) == int(entry.mSize) ? PV_OK : PV_FAIL;
}

PvResultEnum WriteFile(const std::wstring& folder, const std::wstring& path,
                       const file::PackIndex& index)
{
    base::FileStream pack;
    if (pack.Open(path, file::FileHandleWin32::kWrite, file::FileHandleWin32::kCreateAlways) !=
        PV_OK)
    {
        return PV_FAIL;
    }
    if (file::Archiver::WriteHeader(pack, index) != PV_OK)
    {
        return PV_FAIL;
    }
    for (const auto& [name, entry] : index)
    {
        if (CopyBody(pack, folder + name, entry) != PV_OK)
        {
            return PV_FAIL;
        }
    }
    // Flush and Close both count towards success, so data that could not be written out never
    // replaces an earlier pack.
    if (pack.GetHandle().Flush() != PV_OK)
    {
        return PV_FAIL;
    }
    return pack.GetHandle().Close();
}

} // namespace

PvResultEnum WritePack(const std::wstring& folder, const std::wstring& packPath)
{
    const std::wstring root = file::NormalizeDirectory(folder);
    file::PackIndex index;
    if (PvResultEnum result = BuildIndex(root, index); result != PV_OK)
    {
        return result;
    }

    file::FileManager* files = file::FileManager::Instance();
    const std::wstring temporary = packPath + L".tmp";
    if (WriteFile(root, temporary, index) != PV_OK)
    {
        PV_LOG(L"Cannot write the pack %s\n") % packPath;
        files->DeleteFile(temporary);
        return PV_FAIL;
    }
    // WriteFile has closed the temporary file by now, so the rename does not meet a handle of its
    // own.
    if (files->RenameFile(temporary, packPath) != PV_OK)
    {
        PV_LOG(L"Cannot replace the pack %s\n") % packPath;
        files->DeleteFile(temporary);
        return PV_FAIL;
    }
    return PV_OK;
}

} // namespace framework
