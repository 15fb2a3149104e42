#include "Platform/Win32/Process.h"

#include <cerrno>
#include <csignal>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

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

// Free memory at the top of the heap is kept up to this much instead of
// being returned at every free.
constexpr int kTrimThreshold = 256 << 20;
// Blocks below this size come from the heap, where a freed one is reused,
// instead of being mapped and unmapped one by one. Setting the trim threshold
// fixes glibc's self-adjusting mapping threshold at its start value (128 KiB),
// so it is set here to the highest value that adjustment would reach.
constexpr int kMmapThreshold = 32 << 20;
// What the heap takes from the system beyond a request when it grows, so
// that the first frames grow it a few times rather than at every block.
constexpr int kTopPad = 16 << 20;
} // namespace

void KeepFreedHeapMemory()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TOP_PAD, kTopPad);
}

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

bool IsProcessRunning(unsigned id)
{
    return id != 0 && (::kill(pid_t(id), 0) == 0 || errno == EPERM);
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
