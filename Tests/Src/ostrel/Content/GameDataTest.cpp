/*
 * Checks the helpers that read game data: a filter for path names, a reader that cuts a sheet into
 * lines, and a reader of XML attributes as wide text.
 */
#include "Src/ostrel/Content/GameData.h"

#include "Core/Base/Singletone.h"

#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace
{

TEST(GameDataTest, OnlyRelativePathsInsideTheDataRootAreSafe)
{
    const std::pair<std::wstring, bool> cases[] = {
        {L"imp", true},          {L"units/t1units", true},
        {L"sub\\file", true},    {L"..x/y..", true},
        {L"a/./b", true},        {L"", false},
        {L"/etc/passwd", false}, {L"\\share\\file", false},
        {L"C:file", false},      {L"c:\\file", false},
        {L"..", false},          {L"../x", false},
        {L"a/../b", false},      {L"a\\..\\b", false},
        {L"a/..", false},
    };
    for (const auto& [name, safe] : cases)
    {
        // Only a whole ".." component is refused, after either kind of slash, so "..x/y.." passes.
        EXPECT_EQ(isSafeDataPath(name), safe) << testing::PrintToString(name);
    }
}

TEST(GameDataTest, SheetLinesReadAlikeWithAnyLineEnds)
{
    test::DataRoot data;
    const std::vector<std::string> expected = {"a;1", "b ; 2", "c"};
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& sheet :
         {std::string("a;1\n  b ; 2 \n\n \t\nc"), bom + "a;1\r\nb ; 2\r\n\r\n \r\nc\r\n"})
    {
        data.Write("sheet.csv", sheet);
        // Both sheets must give the same lines: the byte order mark, outer blanks and blank lines
        // go, while the spaces inside "b ; 2" stay.
        EXPECT_EQ(readSheetLines(L"sheet.csv"), expected) << testing::PrintToString(sheet);
    }
    EXPECT_TRUE(readSheetLines(L"missing.csv").empty());
    base::SingletoneBase::DestroyAll();
}

TEST(GameDataTest, RowTextIsEmptyForAMissingRowOrAttribute)
{
    tinyxml2::XMLDocument document;
    // UTF-8 bytes in octal, which ends after three digits. A hex escape would swallow the "e" that
    // follows.
    document.Parse("<row psd=\"imp\" img=\"Gr\303\274\303\237e\"/>");
    const tinyxml2::XMLElement* row = document.FirstChildElement("row");
    EXPECT_EQ(readRowText(row, "psd"), L"imp");
    EXPECT_EQ(readRowText(row, "img"), L"Gr\u00FC\u00DFe");
    EXPECT_EQ(readRowText(row, "fps"), L"");
    EXPECT_EQ(readRowText(nullptr, "psd"), L"");
}

} // namespace
