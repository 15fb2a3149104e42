/*
 * Sets up throwaway folders for game data and user data, points the engine's file singletons at
 * them and undoes the process-wide settings on destruction. Call apply again after the singletons
 * are destroyed, since the new ones don't know the folders.
 */
#include "Tests/Src/ostrel/Fakes/GameFolders.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/UserDataFileContainer.h"

#include <cstdlib>


namespace test
{

namespace
{

const char* const kUserFolder = "Dunmarrow/Zenth/";

} // namespace

DataRoot::DataRoot() : mPrevious(std::filesystem::current_path())
{
    apply();
}

void DataRoot::apply() const
{
    file::FileManager::Instance()->SetRoot(
        base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8));
}

DataRoot::~DataRoot()
{
    // Runs before mDir is destroyed, so the process has left the temporary folder by then.
    std::filesystem::current_path(mPrevious);
}

UserDataRoot::UserDataRoot()
{
    // The last argument replaces a value that is already set.
    setenv("XDG_DATA_HOME", mDir.Path().c_str(), 1);
    apply();
}

void UserDataRoot::apply() const
{
    file::UserDataFileContainer::Instance()->SetRoot(
        base::ToWideString(mDir.Folder() + kUserFolder, base::StringEncoding::Utf8));
}

UserDataRoot::~UserDataRoot()
{
    unsetenv("XDG_DATA_HOME");
}

void UserDataRoot::writeProfiles(const std::string& text) const
{
    mDir.WriteFile(std::string(kUserFolder) + "profiles.xml", text);
}

std::string UserDataRoot::readFile(const std::string& name) const
{
    // A missing file reads as empty text, so use exists to tell it from an empty one.
    return exists(name) ? mDir.ReadFile(kUserFolder + name) : std::string();
}

bool UserDataRoot::exists(const std::string& name) const
{
    return std::filesystem::exists(mDir.Path() / kUserFolder / name);
}

} // namespace test
