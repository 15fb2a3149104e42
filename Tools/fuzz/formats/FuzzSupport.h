#pragma once

// Shared by the file-format fuzz targets: a failed check ends the run with
// its reason, and a private folder holds the files a target reads through
// the file manager.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz
{

inline void Check(bool condition, const char* target, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// A folder of this process, made on first use and left for the system to
// clear: the fuzzer may end the process at any moment.
inline const std::string& PrivateFolder()
{
    static const std::string folder = []
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                              "/zenth-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern + "/";
    }();
    return folder;
}

inline void WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), std::streamsize(size));
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

} // namespace fuzz
