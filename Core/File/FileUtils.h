#pragma once

#include "Core/Base/Result.h"

#include <string>

namespace file
{

// The bytes of a file found through the file manager, up to its first zero
// byte. A UTF-8 signature is skipped and reported through hadBom. Empty for
// a missing file or one that reads short.
std::string ReadTextFile(const std::wstring& path, bool* hadBom = nullptr);
// The same without looking for a signature.
std::string ReadWholeFile(const std::wstring& path);

// Creates the folder path and every missing folder above it.
PvResultEnum CreateDirectoryTree(const std::wstring& path);
// CreateDirectoryTree of path with '\' taken as '/' and trailing separators
// dropped.
PvResultEnum EnsureDirectory(const std::wstring& path);

} // namespace file
