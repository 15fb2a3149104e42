/*
 * Makes a temporary folder the file manager's root for a test and restores the previous current
 * folder afterwards.
 */
#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Platform/Win32/Files.h"

#include <gtest/gtest.h>

namespace test
{

DataRoot::DataRoot()
{
    // Read before SetRoot, which moves the current folder.
    EXPECT_TRUE(platform::GetCurrentFolder(mPreviousFolder));
    EXPECT_EQ(file::FileManager::Instance()->SetRoot(
                  base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
              PV_OK);
}

DataRoot::~DataRoot()
{
    // This runs before mDir is destroyed, so the process has already left the temporary folder.
    platform::SetCurrentFolder(mPreviousFolder);
}

} // namespace test
