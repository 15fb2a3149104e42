/*
 * Checks how the list of logo pages is read and how each logo picture is loaded. Each test writes
 * its files into the fixture's data folder and then calls the function by name or path. A text
 * becomes a flat list of names in line order, and a missing list gives an empty one. Loading gives
 * null for an absent picture as well as for a refused name, so the log is captured to tell the two
 * apart.
 */
#include "Src/ostrel/Screens/LogoPages.h"

#include "Core/Render/Image.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"

#include <gtest/gtest.h>

namespace
{

class LogoPagesTest : public test::GameDataTest
{
protected:
    std::wstring mLog; // outlives the log, which goes in TearDown
};

TEST_F(LogoPagesTest, ReadsThePageNamesOfEveryLine)
{
    // The names are the comma parts of a line's second semicolon field, and spaces are dropped
    // even inside a name, so " stu dio " reads as "studio". An empty part stays as an empty name,
    // a line without a semicolon gives one empty name, and blank lines give none.
    const struct
    {
        const char* mText;
        std::vector<std::string> mNames;
    } cases[] = {
        {"logos;studio,engine", {"studio", "engine"}},
        {"logos;studio,engine\r\nmore;third\r\n", {"studio", "engine", "third"}},
        {"logos;studio\r\n\r\n\r\nmore;third\r\n\r\n", {"studio", "third"}},
        {"\xEF\xBB\xBF  logos ; stu dio , engine ", {"studio", "engine"}},
        {"\n\nlogos;a\n\n\nlogos;b", {"a", "b"}},
        {"logos;a,,b;ignored;x", {"a", "", "b"}},
        {"logos;", {""}},
        {"logos", {""}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        mData.Write("logo/logo.ini", c.mText);
        EXPECT_EQ(readLogoNames(kLogoListPath), c.mNames) << c.mText;
    }
    EXPECT_TRUE(readLogoNames(L"logo/missing.ini").empty());
}

TEST_F(LogoPagesTest, LoadsPlainNamesFromTheLogoFolderOnly)
{
    const test::Picture picture{8, 4, std::vector<uint32_t>(32, 0xFFFFFFFFu)};
    mData.Write("logo/studio.tga", test::TgaFile(picture, true));
    // The same picture also lies in a subfolder and above the logo folder, so a null for those
    // paths means the name was refused and not that the file was absent.
    mData.Write("logo/sub/studio.tga", test::TgaFile(picture, true));
    mData.Write("studio.tga", test::TgaFile(picture, true));
    std::wstring& log = mLog;
    test::LogText::Capture(&log);

    std::unique_ptr<render::Image> image = loadLogoImage("studio.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->GetWidth(), 8.0f);
    EXPECT_EQ(loadLogoImage("missing.tga"), nullptr);
    EXPECT_EQ(loadLogoImage(""), nullptr);
    EXPECT_TRUE(log.find(L"Logo page") == std::wstring::npos) << log;

    for (const char* unsafe :
         {"../studio.tga", "sub/studio.tga", "sub\\studio.tga", "/studio.tga", "C:studio.tga"})
    {
        // Emptied for each name, so that every refusal has to write its own line.
        log.clear();
        EXPECT_EQ(loadLogoImage(unsafe), nullptr) << unsafe;
        EXPECT_NE(log.find(L"Logo page"), std::wstring::npos) << unsafe;
    }
}

} // namespace
