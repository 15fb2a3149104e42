#pragma once

// The text files of the data set as they stand under Data/ in the source
// tree (read only; nothing here writes to them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testdata
{

// The whole file at rel below Data/; empty, with a test failure, when it
// cannot be read.
inline std::string ReadShippedFile(const std::string& rel)
{
    const char* source = std::getenv("ZENTH_SOURCE_DIR");
    if (source == nullptr)
    {
        ADD_FAILURE() << "run through ctest, which sets ZENTH_SOURCE_DIR";
        return std::string();
    }
    const std::string path = std::string(source) + "/Data/" + rel;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        ADD_FAILURE() << "cannot read " << path;
        return std::string();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testdata
