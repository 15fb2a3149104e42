#include "Platform/Win32/Process.h"

#include <cstdlib>
#include <unistd.h>

namespace platform
{

namespace
{
std::vector<std::string>& StoredArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

bool IsAbsoluteFolder(const char* value)
{
    return value != nullptr && value[0] == '/';
}
} // namespace

void SetCommandLine(int argc, const char* const* argv)
{
    StoredArguments().assign(argv, argv + argc);
}

std::vector<std::string> GetCommandLineArguments()
{
    return StoredArguments();
}

void* GetModuleHandle()
{
    static int module;
    return &module;
}

unsigned GetCurrentProcessId()
{
    return unsigned(::getpid());
}

bool GetExecutablePath(std::string& path)
{
    std::string buffer(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || size_t(length) >= buffer.size())
    {
        return false;
    }
    buffer.resize(size_t(length));
    path = buffer;
    return true;
}

FolderResult GetUserAppDataFolder(std::string& folder)
{
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (IsAbsoluteFolder(xdg))
    {
        folder = xdg;
        return FolderResult::Ok;
    }
    const char* home = std::getenv("HOME");
    if (!IsAbsoluteFolder(home))
    {
        return FolderResult::Unavailable;
    }
    folder = std::string(home) + "/.local/share";
    return FolderResult::Ok;
}

FolderResult GetPersonalFolder(std::string& folder)
{
    const char* home = std::getenv("HOME");
    if (!IsAbsoluteFolder(home))
    {
        return FolderResult::Error;
    }
    folder = home;
    return FolderResult::Ok;
}

} // namespace platform
