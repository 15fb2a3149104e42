#pragma once

#include <filesystem>
#include <string>

namespace test
{

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // The folder with a trailing '/', as the engine spells folders.
    std::string Folder() const { return mPath.string() + "/"; }

    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

} // namespace test
