#pragma once

#include <string>
#include <vector>

namespace framework
{

// What the command line asks of the engine. Only the first argument can be
// an option, and only when it is exactly "--data_path" or "--pack"; each
// takes exactly one value.
struct CommandLine
{
    bool mValid = true;
    std::wstring mDataRoot;  // the folder given, else the executable's folder
    bool mPack = false;      // write the pack archives instead of running the game
    std::wstring mPackValue; // kept by the pack screen, otherwise unused
    std::wstring mError;     // why the command line was refused
};

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments,
                             const std::wstring& exeFolder);

} // namespace framework
