/*
 * Runs ParseCommandLine over a table of argument lists and compares validity, data root and pack
 * flag. The folder passed in stays the root unless a data path is given.
 */
#include "Framework/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

// For an invalid case root and pack are not compared; the parser must supply an error text
// instead.
struct CommandLineCase
{
    std::vector<std::wstring> arguments;
    bool valid;
    std::wstring root;
    bool pack;
};

TEST(CommandLine, Rules)
{
    const std::wstring exe = L"/opt/zenth/";
    const CommandLineCase cases[] = {
        {{}, true, exe, false},
        {{L"--data_path", L"/data"}, true, L"/data", false},
        {{L"--data_path"}, false, exe, false},
        {{L"--data_path", L"a", L"b"}, false, exe, false},
        {{L"--pack", L"x"}, true, exe, true},
        {{L"--pack"}, false, exe, false},
        {{L"--pack", L"x", L"y"}, false, exe, false},
        {{L"--data_path=/data"}, true, exe, false},         // merely begins with the option
        {{L"-v", L"--data_path", L"/d"}, true, exe, false}, // options only come first
    };
    for (const CommandLineCase& c : cases)
    {
        framework::CommandLine line = framework::ParseCommandLine(c.arguments, exe);
        // Calling front on an empty list is undefined, so the case without arguments gets a name
        // of its own.
        SCOPED_TRACE(c.arguments.empty() ? L"(none)" : c.arguments.front());
        EXPECT_EQ(line.mValid, c.valid);
        if (c.valid)
        {
            EXPECT_EQ(line.mDataRoot, c.root);
            EXPECT_EQ(line.mPack, c.pack);
        }
        else
        {
            EXPECT_FALSE(line.mError.empty());
        }
    }
}

} // namespace
