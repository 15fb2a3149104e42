/*
 * Redirects per-user data into a temporary folder, through both the environment variable and the
 * user-data container, and gives tests file access below it.
 */
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/UserDataFileContainer.h"

#include <cstdlib>
#include <filesystem>


namespace test
{

namespace
{

// Relative and ending in a slash, because it is joined to the folder and to file names as plain
// text.
const char* const kUserFolder = "Dunmarrow/Zenth/";

} // namespace

UserDataRoot::UserDataRoot()
{
    setenv("XDG_DATA_HOME", mDir.Path().c_str(), 1);
    Apply();
}

void UserDataRoot::Apply() const
{
    file::UserDataFileContainer::Instance()->SetRoot(
        base::ToWideString(mDir.Folder() + kUserFolder, base::StringEncoding::Utf8));
}

UserDataRoot::~UserDataRoot()
{
    unsetenv("XDG_DATA_HOME");
}

void UserDataRoot::WriteProfiles(const std::string& text) const
{
    mDir.WriteFile(std::string(kUserFolder) + "profiles.xml", text);
}

std::string UserDataRoot::ReadFile(const std::string& name) const
{
    // A missing file and an empty one both read as an empty string; Exists() tells them apart.
    return Exists(name) ? mDir.ReadFile(kUserFolder + name) : std::string();
}

bool UserDataRoot::Exists(const std::string& name) const
{
    return std::filesystem::exists(UserFolder() / name);
}

std::filesystem::path UserDataRoot::UserFolder() const
{
    return mDir.Path() / kUserFolder;
}

} // namespace test
