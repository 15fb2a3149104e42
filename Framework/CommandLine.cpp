/*
 * Turns the argument list into a CommandLine, starting from the executable's folder as data root,
 * so an empty list or an unknown first argument still gives a valid result.
 */
#include "Framework/CommandLine.h"

namespace framework
{

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments,
                             const std::wstring& exeFolder)
{
    CommandLine line;
    line.mDataRoot = exeFolder;
    if (arguments.empty())
    {
        return line;
    }
    const std::wstring& option = arguments.front();
    if (option != L"--data_path" && option != L"--pack")
    {
        return line;
    }
    // The count includes the option itself, so two means one value.
    if (arguments.size() != 2)
    {
        line.mValid = false;
        line.mError = option + L" takes exactly one value";
        return line;
    }
    if (option == L"--data_path")
    {
        line.mDataRoot = arguments[1];
    }
    else
    {
        line.mPack = true;
        line.mPackValue = arguments[1];
    }
    return line;
}

} // namespace framework
