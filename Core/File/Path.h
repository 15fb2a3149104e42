#pragma once

#include <string>

namespace file
{

// Path helpers. Both '/' and '\' count as separators.

// The part after the last separator; the whole path when there is none.
std::wstring GetFileName(const std::wstring& path);
// The file name without the part from its last '.'.
std::wstring GetNameWithoutExtension(const std::wstring& path);
// From the last '.' of the file name, dot included; empty when it has none.
std::wstring GetExtension(const std::wstring& path);
// Up to and including the last separator; empty when there is none.
std::wstring GetDirectory(const std::wstring& path);
// GetDirectory without a leading drive "X:". Empty when there is no
// separator, or when the drive is not followed by a separator.
std::wstring GetDirectoryWithoutDrive(const std::wstring& path);
// Drops all trailing separators; a path of separators only becomes empty.
std::wstring RemoveTrailingSeparators(const std::wstring& path);
// Every '\' becomes '/'.
std::wstring ToForwardSlashes(const std::wstring& path);
// Forward slashes, trailing separators replaced by exactly one '/'. An empty
// path stays empty, and so does a path of separators only.
std::wstring NormalizeDirectory(const std::wstring& path);
// The first three bytes are the UTF-8 signature EF BB BF.
bool HasUtf8Bom(const void* data, int size);
inline bool HasUtf8Bom(const std::string& bytes)
{
    return HasUtf8Bom(bytes.data(), int(bytes.size() < 3 ? bytes.size() : 3));
}

// Prepares a path that comes from a data file: '\' becomes '/'. False when
// the path is absolute (a leading separator or a drive) or when a ".."
// component climbs above the folder the path is relative to; such a path
// must not be used.
bool CheckDataPath(std::wstring& path);

} // namespace file
