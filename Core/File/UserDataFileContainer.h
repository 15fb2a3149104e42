#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/File/FileContainer.h"

namespace file
{

// The player's own folder: profiles and the log live here. Paths are
// relative to the root, which is set once at start-up.
class UserDataFileContainerWin32 : public FileContainer
{
public:
    // Remembers the folder (with its trailing '/') and creates it with every
    // missing parent.
    PvResultEnum SetRoot(const std::wstring& folder);

    std::wstring GetFullPath() override { return mRoot; }
    base::Stream* OpenFile(const std::wstring& name) override;

    void DoListFiles(const std::wstring& root, const std::wstring& folder, const std::wstring& sub,
                     bool recursive, std::vector<std::wstring>& out, bool relativeNames) override;
    void DoListDirectories(const std::wstring& root, const std::wstring& folder,
                           const std::wstring& sub, std::vector<std::wstring>& out,
                           bool relativeNames) override;
    bool DoExists(const std::wstring& name, const wchar_t* const* extensions, int count,
                  int* matchedIndex) override;
    bool DoDirectoryExists(const std::wstring& name) override;

protected:
    std::wstring mRoot;
};

class UserDataFileContainer : public base::Singletone<UserDataFileContainer>,
                              public UserDataFileContainerWin32
{
public:
    // Every lookup goes through the file manager, so it must outlive this.
    std::vector<base::SingletoneBase*> GetDependencies() override;
};

} // namespace file
