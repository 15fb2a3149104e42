#pragma once

#include "Core/File/Container.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file
{

class Archiver;
class ImageContainer;

// What tells one version of a file from another: where it lies, its size and
// when it was last written. All zero when unknown.
struct FileStamp
{
    uint64_t mDevice = 0;
    uint64_t mNode = 0;
    int64_t mSize = 0;
    int64_t mModified = 0;

    bool operator==(const FileStamp&) const = default;
};

// A container with listings and existence checks. The public operations first
// look for a mounted pack archive that covers the path (see FindPack) and
// forward to it; otherwise they run the container's own Do* operation.
class FileContainer : public Container
{
public:
    FileContainer();
    ~FileContainer() override;

    FileInfo* Open(const std::wstring& name, const wchar_t* const* extensions, int count,
                   int* matchedIndex) override;

    // Appends the files below folder: names relative to folder, or folder +
    // name. Subfolders are entered only when recursive is set.
    virtual void ListFiles(const std::wstring& folder, std::vector<std::wstring>& out,
                           bool recursive, bool relativeNames);
    // Appends the folders directly inside folder, without trailing separator.
    virtual void ListDirectories(const std::wstring& folder, std::vector<std::wstring>& out,
                                 bool relativeNames);
    virtual bool Exists(const std::wstring& name, const wchar_t* const* extensions, int count,
                        int* matchedIndex);
    virtual bool DirectoryExists(const std::wstring& name);

    // The container's own operations. Listings enumerate folder + sub and
    // append sub + name, or root + sub + name without relativeNames.
    virtual void DoListFiles(const std::wstring& root, const std::wstring& folder,
                             const std::wstring& sub, bool recursive,
                             std::vector<std::wstring>& out, bool relativeNames) = 0;
    virtual void DoListDirectories(const std::wstring& root, const std::wstring& folder,
                                   const std::wstring& sub, std::vector<std::wstring>& out,
                                   bool relativeNames) = 0;
    virtual bool DoExists(const std::wstring& name, const wchar_t* const* extensions, int count,
                          int* matchedIndex) = 0;
    virtual bool DoDirectoryExists(const std::wstring& name) = 0;
    // The stamp of a file of this container; the empty stamp when the
    // container cannot tell (a pack read through it is then never reread).
    virtual FileStamp DoGetFileStamp(const std::wstring& name) { return FileStamp(); }

    // The pack archive that serves path: the first mount of the file manager,
    // in key order, whose prefix starts path and whose pack file exists in
    // this container. Archives are opened on first use and kept; one whose
    // pack file was written or replaced since reads its index again. rest
    // receives the path after the prefix. Null when no mount covers the path,
    // and always for a pack archive itself.
    Archiver* FindPack(const std::wstring& path, std::wstring& rest);
    // Drops the index kept for the pack file; it is read again on next use.
    void ForgetPack(const std::wstring& packPath);

    // A layout: the folder path with its layers.xml, else path.psd, else the
    // file path itself as a PSD document. Null when none exists. Owned by
    // the caller.
    ImageContainer* OpenImageContainer(const std::wstring& path);

    bool IsPack() const { return mIsPack; }

protected:
    bool mIsPack = false;
    // Pack-file path to the archive opened for it.
    std::map<std::wstring, std::unique_ptr<Archiver>> mArchives;
};

} // namespace file
