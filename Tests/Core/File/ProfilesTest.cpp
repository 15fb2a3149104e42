#include "Core/File/Profiles.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/UserDataFileContainer.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>

namespace
{

using Names = std::vector<std::wstring>;

class ProfilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = mDir.Folder() + "Dunmarrow/Zenth/";
        file::UserDataFileContainer::Instance()->SetRoot(
            base::ToWideString(mRoot, base::StringEncoding::Utf8));
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    file::Profiles& Store() { return *file::Profiles::Instance(); }
    std::string SavedFile() const { return mDir.ReadFile("Dunmarrow/Zenth/profiles.xml"); }
    void WriteProfiles(const std::string& text) const
    {
        mDir.WriteFile("Dunmarrow/Zenth/profiles.xml", text);
    }
    bool UserFileExists(const std::string& name) const
    {
        return std::filesystem::exists(mRoot + name);
    }

    test::TempDir mDir;
    std::string mRoot;
};

TEST_F(ProfilesTest, FirstRunHasOneDefaultProfileWrittenByFirstSave)
{
    Store().Load();
    EXPECT_EQ(Store().GetProfileNames(), Names{file::Profiles::kDefaultName});
    EXPECT_EQ(Store().GetCurrentProfileName(), file::Profiles::kDefaultName);
    EXPECT_FALSE(UserFileExists("profiles.xml"));

    ASSERT_EQ(Store().Save(), 0);
    EXPECT_EQ(SavedFile(), "<Profiles currentProfile=\"Player01234567890123456789\">\n"
                           "    <Profile name=\"Player01234567890123456789\"/>\n"
                           "</Profiles>\n");
    EXPECT_FALSE(UserFileExists("profiles.xml.tmp"));
}

TEST_F(ProfilesTest, SwitchRenameDeleteKeepDocumentOrder)
{
    Store().Load();
    Store().SetCurrentProfile(L"Anna");
    Store().SetCurrentProfile(L"anna"); // another profile: names differ in case
    Store().SetCurrentProfile(L"Anna"); // exists: only switches
    EXPECT_EQ(Store().GetProfileNames(), (Names{file::Profiles::kDefaultName, L"Anna", L"anna"}));
    EXPECT_EQ(Store().GetCurrentProfileName(), L"Anna");

    EXPECT_FALSE(Store().RenameCurrentProfile(L"anna")); // taken by another profile
    EXPECT_TRUE(Store().RenameCurrentProfile(L"Bea"));
    Store().Save();
    EXPECT_NE(SavedFile().find("currentProfile=\"Bea\""), std::string::npos);

    Store().DeleteProfile(L"Bea"); // the current one: the first left becomes current
    EXPECT_EQ(Store().GetCurrentProfileName(), file::Profiles::kDefaultName);
    Store().DeleteProfile(file::Profiles::kDefaultName);
    Store().DeleteProfile(L"anna"); // the only one: a new default profile
    EXPECT_EQ(Store().GetProfileNames(), Names{file::Profiles::kDefaultName});
    EXPECT_EQ(Store().GetCurrentProfileName(), file::Profiles::kDefaultName);
}

TEST_F(ProfilesTest, GameNodesSurviveSaveAndLoad)
{
    WriteProfiles("<Profiles currentProfile=\"Cy\"><Profile name=\"Ann\"/>"
                  "<Profile name=\"Cy\"><gems>12</gems></Profile></Profiles>");
    Store().Load();
    EXPECT_EQ(Store().GetCurrentProfileName(), L"Cy");
    ASSERT_NE(Store().GetCurrentProfile()->FirstChildElement("gems"), nullptr);
    Store().Save();
    Store().Load();
    EXPECT_EQ(Store().GetProfileNames(), (Names{L"Ann", L"Cy"}));
    EXPECT_NE(Store().GetCurrentProfile()->FirstChildElement("gems"), nullptr);
}

TEST_F(ProfilesTest, DamagedOrRootlessFileIsKeptAsideAndNeverOverwritten)
{
    const std::string damaged = "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\">";
    const std::string rootless = "<Other/>";
    WriteProfiles(damaged);
    Store().Load();
    EXPECT_EQ(Store().GetProfileNames(), Names{file::Profiles::kDefaultName});
    EXPECT_EQ(mDir.ReadFile("Dunmarrow/Zenth/profiles.xml.bad"), damaged);
    Store().Save();

    WriteProfiles(rootless);
    Store().Load();
    EXPECT_EQ(Store().GetCurrentProfileName(), file::Profiles::kDefaultName);
    // The earlier damaged copy stays; the new one takes the next name.
    EXPECT_EQ(mDir.ReadFile("Dunmarrow/Zenth/profiles.xml.bad"), damaged);
    EXPECT_EQ(mDir.ReadFile("Dunmarrow/Zenth/profiles.xml.bad2"), rootless);

    base::SingletoneBase::DestroyAll(); // saves at exit
    EXPECT_NE(SavedFile().find("<Profiles"), std::string::npos);
}

} // namespace
