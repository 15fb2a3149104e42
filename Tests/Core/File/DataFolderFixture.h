/*
 * Gives file tests a fixture whose relative paths resolve inside a temporary folder. SetUp
 * remembers the current folder before changing the file manager's root; TearDown restores it and
 * then destroys the singletons.
 */
#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Platform/Win32/Files.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace test
{

inline std::wstring Wide(const std::string& utf8)
{
    return base::ToWideString(utf8, base::StringEncoding::Utf8);
}

// Runs each test with a fresh temporary folder as the file manager's root.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::GetCurrentFolder(mPreviousFolder));
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(Wide(mDir.Folder())), PV_OK);
    }
    void TearDown() override
    {
        // The current folder belongs to the whole process, so a changed one would carry over into
        // the next test.
        platform::SetCurrentFolder(mPreviousFolder);
        base::SingletoneBase::DestroyAll();
    }

    file::FileManager& Files() { return *file::FileManager::Instance(); }

    TempDir mDir;
    std::string mPreviousFolder;
};

} // namespace test
