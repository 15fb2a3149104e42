/*
 * Checks the path helpers on literal strings, without touching the disk. Two tests run tables of
 * input and expected output, one for splitting and normalising paths and one for deciding whether
 * a data path stays within its folder; a third covers detection of the UTF-8 signature.
 */
#include "Core/File/Path.h"

#include <gtest/gtest.h>

namespace
{

TEST(PathTest, SplitsPaths)
{
    using Function = std::wstring (*)(const std::wstring&);
    // Both slash kinds separate, and just the last dot of the final name starts an extension, so
    // "b.c.d" gives "b.c" and the dot in "dir.x/file" is ignored. GetDirectory keeps its closing
    // separator. Input made only of slashes becomes empty, not a root path.
    const struct
    {
        Function mFunction;
        // Printed on failure, since a function pointer would not tell which helper a row belongs
        // to.
        const wchar_t* mName;
        const wchar_t* mPath;
        const wchar_t* mExpected;
    } cases[] = {
        {file::GetFileName, L"GetFileName", L"a/b\\c.txt", L"c.txt"},
        {file::GetFileName, L"GetFileName", L"plain", L"plain"},
        {file::GetFileName, L"GetFileName", L"dir/", L""},
        {file::GetNameWithoutExtension, L"GetNameWithoutExtension", L"a/b.c.d", L"b.c"},
        {file::GetNameWithoutExtension, L"GetNameWithoutExtension", L"x.y/name", L"name"},
        {file::GetExtension, L"GetExtension", L"dir.x/file", L""},
        {file::GetExtension, L"GetExtension", L"a\\b.png", L".png"},
        {file::GetExtension, L"GetExtension", L"noext", L""},
        {file::GetDirectory, L"GetDirectory", L"a/b\\c", L"a/b\\"},
        {file::GetDirectory, L"GetDirectory", L"c", L""},
        {file::GetDirectoryWithoutDrive, L"GetDirectoryWithoutDrive", L"C:\\data\\x.png",
         L"\\data\\"},
        {file::GetDirectoryWithoutDrive, L"GetDirectoryWithoutDrive", L"C:data/x.png", L""},
        {file::GetDirectoryWithoutDrive, L"GetDirectoryWithoutDrive", L"C:x", L""},
        {file::GetDirectoryWithoutDrive, L"GetDirectoryWithoutDrive", L"ui/x.png", L"ui/"},
        {file::RemoveTrailingSeparators, L"RemoveTrailingSeparators", L"a/b/\\/", L"a/b"},
        {file::RemoveTrailingSeparators, L"RemoveTrailingSeparators", L"//", L""},
        {file::ToForwardSlashes, L"ToForwardSlashes", L"a\\b\\c/", L"a/b/c/"},
        {file::NormalizeDirectory, L"NormalizeDirectory", L"a\\b//", L"a/b/"},
        {file::NormalizeDirectory, L"NormalizeDirectory", L"///", L""},
        {file::NormalizeDirectory, L"NormalizeDirectory", L"", L""},
        {file::NormalizeDirectory, L"NormalizeDirectory", L"ui", L"ui/"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mFunction(c.mPath), c.mExpected) << c.mName << " " << c.mPath;
    }
}

TEST(PathTest, RecognisesTheUtf8Signature)
{
    EXPECT_TRUE(file::HasUtf8Bom(std::string("\xEF\xBB\xBFx")));
    EXPECT_TRUE(file::HasUtf8Bom(std::string("\xEF\xBB\xBF")));
    // Two of the three signature bytes are not enough, while a signature with no text after it is.
    EXPECT_FALSE(file::HasUtf8Bom(std::string("\xEF\xBB")));
    EXPECT_FALSE(file::HasUtf8Bom(std::string("abc")));
}

TEST(PathTest, DataPathsStayInsideTheirFolder)
{
    // What counts is whether the path climbs above its start at some point: "a/../../x" goes to
    // depth 1, 0, then -1 and is refused, while "a/../b" is accepted and keeps its dots. Rooted
    // paths and drive letters are refused too. Dots inside a longer name, as in "a..b", are
    // ordinary characters.
    const struct
    {
        const wchar_t* mPath;
        bool mAccepted;
        const wchar_t* mResult;
    } cases[] = {
        {L"images\\ui\\button.png", true, L"images/ui/button.png"},
        {L"a/../b", true, L"a/../b"},
        {L"./a/./b/..", true, L"./a/./b/.."},
        {L"", true, L""},
        {L"..", false, nullptr},
        {L"../x", false, nullptr},
        {L"a/../../x", false, nullptr},
        {L"a\\..\\..\\x", false, nullptr},
        {L"/etc/passwd", false, nullptr},
        {L"\\share\\x", false, nullptr},
        {L"C:/x", false, nullptr},
        {L"c:x", false, nullptr},
        {L"a..b/..c", true, L"a..b/..c"},
    };
    for (const auto& c : cases)
    {
        // A copy, because CheckDataPath converts the separators in the string it is given.
        std::wstring path = c.mPath;
        EXPECT_EQ(file::CheckDataPath(path), c.mAccepted) << c.mPath;
        // Refused rows have a null mResult, so what happens to the string then is left unchecked.
        if (c.mAccepted)
        {
            EXPECT_EQ(path, c.mResult);
        }
    }
}

} // namespace
