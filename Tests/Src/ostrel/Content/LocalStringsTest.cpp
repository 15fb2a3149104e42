/*
 * Exercises the key-to-text table read from a semicolon-separated file: how lines are parsed, and
 * when an unknown key is written back. The tests put bytes into a data root, let the LocalStrings
 * singleton pick them up, and compare the answers of get and the file's content afterwards. The
 * singleton keeps its table until DestroyAll, so the file is written first and the singleton
 * destroyed before another file is tried.
 */
#include "Src/ostrel/Content/LocalStrings.h"

#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

const char* const kStrings = "ostrel/strings.csv";

class LocalStringsTest : public testing::Test
{
protected:
    // Runs while mData still exists, since members go after TearDown, and leaves the next test
    // without a table from this one.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    LocalStrings* Load(const std::string& bytes)
    {
        mData.Write(kStrings, bytes);
        return LocalStrings::Instance();
    }

    test::DataRoot mData;
};

struct LookupCase
{
    std::wstring mKey;
    std::wstring mText;
};

TEST_F(LocalStringsTest, ReadsTheFileAsOneTable)
{
    // The key a stands first and last, so the later line has to win; c has a third column that is
    // dropped. In e the file holds a backslash and an n, which read as a line break, while the
    // other backslashes stay. The octal bytes in h are UTF-8 for the two non-ASCII letters.
    const std::string lines = "a;Hello\n"
                              "  b ; two words  \n"
                              "c;x;y\n"
                              "d\n"
                              "   \n"
                              "e;one\\ntwo\n"
                              "f;\\\n"
                              "g;back\\slash\\\n"
                              "K;upper\n"
                              "k;lower\n"
                              "h;Gr\303\274\303\237e\n"
                              "a;World\n";
    const LookupCase cases[] = {
        {L"a", L"World"},
        {L"b", L"two words"},
        {L"c", L"x"},
        {L"d", L""},
        {L"e", L"one\ntwo"},
        {L"f", L"\\"},
        {L"g", L"back\\slash\\"},
        {L"K", L"upper"},
        {L"k", L"lower"},
        {L"h", L"Gr\u00FC\u00DFe"},
    };
    // The same lines with CR LF ends read the same, a key without ';'
    // included.
    std::string crlf;
    for (char c : lines)
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // The second variant begins with the UTF-8 byte order mark.
    for (const std::string& file : {lines, "\xEF\xBB\xBF" + lines, crlf})
    {
        LocalStrings* strings = Load(file);
        for (const LookupCase& lookup : cases)
        {
            EXPECT_EQ(strings->get(lookup.mKey), lookup.mText)
                << testing::PrintToString(lookup.mKey);
        }
        // Every key was there: nothing was appended.
        EXPECT_EQ(mData.Read(kStrings), file);
        base::SingletoneBase::DestroyAll();
    }
}

TEST_F(LocalStringsTest, AppendsAMissingKeyOnceOnALineOfItsOwn)
{
    struct AppendCase
    {
        const char* mName;
        std::string mBefore;
        std::string mAfter;
    };
    const AppendCase cases[] = {
        {"ends with LF", "a;1\n", "a;1\nnew_key;???\r\n"},
        {"ends with CR LF", "a;1\r\n", "a;1\r\nnew_key;???\r\n"},
        {"last line without LF", "a;1", "a;1\nnew_key;???\r\n"},
        {"empty", "", "new_key;???\r\n"},
    };
    for (const AppendCase& append : cases)
    {
        LocalStrings* strings = Load(append.mBefore);
        EXPECT_EQ(strings->get(L"new_key"), L"???") << append.mName;
        EXPECT_EQ(strings->get(L"new_key"), L"???") << append.mName;
        EXPECT_EQ(mData.Read(kStrings), append.mAfter) << append.mName;
        base::SingletoneBase::DestroyAll();

        // The next run reads both the old text and the new key.
        strings = LocalStrings::Instance();
        EXPECT_EQ(strings->get(L"new_key"), L"???") << append.mName;
        // In the empty case a is itself unknown, and asking for it would append a second key.
        if (!append.mBefore.empty())
        {
            EXPECT_EQ(strings->get(L"a"), L"1") << append.mName;
        }
        EXPECT_EQ(mData.Read(kStrings), append.mAfter) << append.mName;
        base::SingletoneBase::DestroyAll();
    }
}

TEST_F(LocalStringsTest, KeysThatWouldNotReadBackAreNotAppended)
{
    LocalStrings* strings = Load("a;1\n");
    // Written out, x;y would read back as key x, a line break would split the key, and outer
    // blanks would be trimmed off. The next run would miss the key again.
    for (const wchar_t* key : {L"x;y", L"x\ny", L"x\r", L" x", L"x\t"})
    {
        EXPECT_EQ(strings->get(key), L"???") << testing::PrintToString(key);
        EXPECT_EQ(strings->get(key), L"???") << testing::PrintToString(key);
    }
    EXPECT_EQ(mData.Read(kStrings), "a;1\n");
}

TEST_F(LocalStringsTest, WithoutTheFileEveryKeyIsUnknownAndNothingIsWritten)
{
    LocalStrings* strings = LocalStrings::Instance();
    EXPECT_EQ(strings->get(L"game_caption"), L"???");
    EXPECT_FALSE(std::filesystem::exists(mData.Dir().Path() / kStrings));
}

TEST_F(LocalStringsTest, LoadAddsToTheTableAndLaterLinesWin)
{
    LocalStrings* strings = Load("a;first\nb;kept\n");
    mData.Write("ostrel/more.csv", "a;second\n");
    strings->load(L"ostrel/more.csv");
    EXPECT_EQ(strings->get(L"a"), L"second");
    EXPECT_EQ(strings->get(L"b"), L"kept");
}

} // namespace
