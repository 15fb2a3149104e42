#pragma once

#include "Tests/Helpers/TempDir.h"

#include <filesystem>
#include <string>

namespace test
{

// A fresh data root made the current folder, as the game runs on it; the
// previous folder comes back when it goes away.
class DataRoot
{
public:
    DataRoot();
    ~DataRoot();
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    // Makes it the current folder again.
    void apply() const;
    void write(const std::string& relative, const std::string& text) const
    {
        mDir.WriteFile(relative, text);
    }

private:
    TempDir mDir;
    std::filesystem::path mPrevious;
};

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
    void apply() const;
    void writeProfiles(const std::string& text) const;
    // The saved profiles.xml, empty when there is none.
    std::string readProfiles() const { return readFile("profiles.xml"); }
    std::string readFile(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    TempDir mDir;
};

} // namespace test
