#pragma once

#include "Tests/Helpers/TempDir.h"

#include <string>

namespace test
{

// A fresh temporary folder made the data root (and so the current folder)
// for the lifetime of the object; the previous current folder comes back
// when it goes. Tests write their data into it, never into a shipped or
// generated data root, because the game writes back into its data.
class DataRoot
{
public:
    DataRoot();
    ~DataRoot();
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    void Write(const std::string& relative, const std::string& bytes) const
    {
        mDir.WriteFile(relative, bytes);
    }
    std::string Read(const std::string& relative) const { return mDir.ReadFile(relative); }
    const TempDir& Dir() const { return mDir; }

private:
    TempDir mDir;
    std::string mPreviousFolder;
};

} // namespace test
