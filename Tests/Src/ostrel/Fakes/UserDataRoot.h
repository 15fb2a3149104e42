#pragma once

#include "Tests/Helpers/TempDir.h"

#include <filesystem>
#include <string>

namespace test
{

// A fresh per-user folder: XDG_DATA_HOME points at it and the user-data
// container holds its "Dunmarrow/Zenth/" folder, where profiles.xml lives.
class UserDataRoot
{
public:
    UserDataRoot();
    ~UserDataRoot();
    UserDataRoot(const UserDataRoot&) = delete;
    UserDataRoot& operator=(const UserDataRoot&) = delete;

    // Hands the folder to the user-data container again, as after the
    // singletons were destroyed.
    void Apply() const;
    void WriteProfiles(const std::string& text) const;
    // The saved profiles.xml, empty when there is none.
    std::string ReadProfiles() const { return ReadFile("profiles.xml"); }
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The folder profiles.xml lives in.
    std::filesystem::path UserFolder() const;

private:
    TempDir mDir;
};

} // namespace test
