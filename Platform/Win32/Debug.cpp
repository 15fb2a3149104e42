#include "Platform/Win32/Debug.h"

#include <SDL.h>
#include <cstdio>

namespace platform
{

namespace
{
// Never freed: the log's last line is written while the singletons are
// destroyed at exit.
std::function<void(const std::string&)>& Sink()
{
    static auto* sink = new std::function<void(const std::string&)>;
    return *sink;
}
} // namespace

void DebugOutput(const std::string& utf8)
{
    if (Sink())
    {
        Sink()(utf8);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink)
{
    Sink() = std::move(sink);
}

void ShowErrorBox(const std::string& text, const std::string& caption)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}

} // namespace platform
