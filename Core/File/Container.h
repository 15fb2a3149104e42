#pragma once

#include "Core/Base/Stream.h"

#include <string>

namespace file
{

class Container;

// The image extensions, tried in this order: "", ".dds", ".jpg", ".gif",
// ".png", ".tga".
extern const wchar_t* const kImageExtensions[];
constexpr int kImageExtensionCount = 6;

// A file found by a container: which name, with which extension, where.
class FileInfo
{
public:
    virtual ~FileInfo() = default;

    // A new stream on the file, owned by the caller; null when it cannot be
    // opened.
    base::Stream* OpenStream();

    std::wstring mName;     // the file name without folder
    std::wstring mFullPath; // the path as found, matched extension appended
    Container* mContainer = nullptr;
    bool mInPack = false; // not a loose file on disk
};

// A place files are looked up in and opened from: the data folder on disk, a
// pack archive, the user-data folder or a layout document.
class Container
{
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container() = default;

    // Looks name up, trying name + extensions[i] for each i in order when a
    // list is given. Returns a new FileInfo owned by the caller, or null;
    // matchedIndex (when given) receives the index of the extension that
    // matched.
    virtual FileInfo* Open(const std::wstring& name, const wchar_t* const* extensions, int count,
                           int* matchedIndex) = 0;
    // A new stream on a path as the container's FileInfo reports it, owned by
    // the caller; null when it cannot be opened.
    virtual base::Stream* OpenFile(const std::wstring& path) = 0;
    // The folder prefix of the container; empty for the current folder.
    virtual std::wstring GetFullPath() = 0;
};

} // namespace file
