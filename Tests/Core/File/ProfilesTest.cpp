#include "Core/File/Profiles.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/UserDataFileContainer.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// A damaged file that cannot be moved aside (here a folder holds the name it
// would take) stays as it is: no save of the run replaces it.
TEST_F(ProfilesTest, DamagedFileThatCannotBeMovedAsideIsNeverSaved)
{
    const std::string damaged = "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\"><gems>4";
    WriteProfiles(damaged);
    std::filesystem::create_directories(mRoot + "profiles.xml.bad/kept");
    Store().Load();
    EXPECT_EQ(Store().GetCurrentProfileName(), file::Profiles::kDefaultName);
    EXPECT_NE(Store().Save(), 0);
    base::SingletoneBase::DestroyAll(); // would save at exit
    EXPECT_EQ(SavedFile(), damaged);
}

// The temporary files of saves cut short are never read as the profiles;
// the next start removes those whose process has ended and leaves alone the
// ones of a process still running and every other file.
TEST_F(ProfilesTest, UnfinishedSavesOfEndedProcessesAreRemovedAtLoad)
{
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
    {
        _exit(0);
    }
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string endedSave = "profiles.xml." + std::to_string(ended) + ".3.tmp";
    const std::string runningSave = "profiles.xml." + std::to_string(getppid()) + ".1.tmp";
    const char* const others[] = {"profiles.xml.bad", "profiles.xml.12.tmp", "profiles.xml.x.1.tmp",
                                  "profiles.xml.1.2.tmp.old", "other.1.2.tmp"};
    WriteProfiles("<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\"/></Profiles>");
    const std::string newer = "<Profiles currentProfile=\"Bo\"><Profile name=\"Bo\"/></Profiles>";
    mDir.WriteFile("Dunmarrow/Zenth/" + endedSave, newer);
    mDir.WriteFile("Dunmarrow/Zenth/" + runningSave, newer);
    for (const char* other : others)
    {
        mDir.WriteFile(std::string("Dunmarrow/Zenth/") + other, newer);
    }

    Store().Load();
    EXPECT_EQ(Store().GetProfileNames(), Names{L"Ann"});
    EXPECT_FALSE(UserFileExists(endedSave));
    EXPECT_TRUE(UserFileExists(runningSave));
    for (const char* other : others)
    {
        EXPECT_TRUE(UserFileExists(other)) << other;
    }
}

// Two processes of the program saving at the same time (a second start
// before the single-instance check, a crash reporter): every save succeeds,
// every read between them finds a whole file, and no temporary file stays.
TEST_F(ProfilesTest, TwoProcessesSavingAtOnceNeverTearTheFile)
{
    constexpr int kSaves = 400;
    Store().Load();
    for (int i = 0; i < 20; ++i)
    {
        Store().SetCurrentProfile(L"Player " + std::to_wstring(i));
    }
    ASSERT_EQ(Store().Save(), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
        {
            failed += Store().Save() != 0 ? 1 : 0;
        }
        _exit(failed == 0 ? 0 : 1);
    }
    int failed = 0;
    int torn = 0;
    for (int i = 0; i < kSaves; ++i)
    {
        failed += Store().Save() != 0 ? 1 : 0;
        tinyxml2::XMLDocument read;
        const std::string bytes = SavedFile();
        if (read.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS ||
            read.FirstChildElement("Profiles") == nullptr)
        {
            ++torn;
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed saves";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0);
    for (const auto& entry : std::filesystem::directory_iterator(mRoot))
    {
        EXPECT_EQ(entry.path().filename(), "profiles.xml");
    }
}

// Files the store accepts though they hold more than the profiles: what Save
// writes back is accepted again with the same profiles, and nothing is set
// aside as damaged.
TEST_F(ProfilesTest, EveryAcceptedShapeSurvivesSaveAndLoad)
{
    const char* const shapes[] = {
        "<Profiles/>;</l>",
        "<Profiles currentProfile=\"A\"><Profile name=\"A\"/></Profiles>;</Profile>",
        "<Profiles currentProfile=\"A\"><Profile name=\"A\"/></Profiles>\n<Other/>",
        "<Other/><Profiles currentProfile=\"B\"><Profile name=\"B\"/></Profiles>",
        "<Profiles currentProfile=\"A\"><Profile name=\"A\"/></Profiles><Profiles/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profiles><Profile name=\"A\"/></Profiles>",
        "<!-- kept by hand --><Profiles><Profile name=\"A\"/></Profiles><!-- end -->",
        "<!DOCTYPE Profiles><Profiles><Profile name=\"A\"/></Profiles>",
        "\xEF\xBB\xBF<Profiles><Profile name=\"A\"/></Profiles>",
        "<Profiles><Profile name=\"a&amp;b &lt;c&gt;\"/>loose &amp; text</Profiles>",
        "<Profiles><Profile name=\"A\"><![CDATA[x]]></Profile></Profiles>",
    };
    for (const char* shape : shapes)
    {
        SCOPED_TRACE(shape);
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        WriteProfiles(shape);
        Store().Load();
        ASSERT_FALSE(UserFileExists("profiles.xml.bad"));
        const Names names = Store().GetProfileNames();
        const std::wstring current = Store().GetCurrentProfileName();
        ASSERT_EQ(Store().Save(), 0);
        const std::string saved = SavedFile();
        Store().Load();
        EXPECT_FALSE(UserFileExists("profiles.xml.bad")) << saved;
        EXPECT_EQ(Store().GetProfileNames(), names) << saved;
        EXPECT_EQ(Store().GetCurrentProfileName(), current) << saved;
        // Saving again changes nothing.
        ASSERT_EQ(Store().Save(), 0);
        EXPECT_EQ(SavedFile(), saved);
    }
}

} // namespace
