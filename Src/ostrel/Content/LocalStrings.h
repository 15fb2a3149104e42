#pragma once

#include "Core/Base/Singletone.h"

#include <map>
#include <string>

// The texts the game shows, by key, read once from "ostrel/strings.csv"
// (one "key;text" per line). A key the table lacks reads as "???" and is
// appended to the loose file, so that a run collects the keys that still
// need a text.
class LocalStrings : public base::Singletone<LocalStrings>
{
public:
    // Loads "ostrel/strings.csv".
    LocalStrings();

    // Adds the lines of the file at path; a later line with the same key
    // replaces the earlier text. A missing file adds nothing.
    void load(const std::wstring& path);

    // The text of the key, with each backslash-n turned into a line break.
    std::wstring get(const std::wstring& key);

private:
    // Writes "key;???" and CR LF at the end of the loose strings file, when
    // it exists and the key can be written as a line of its own.
    void appendMissingKey(const std::wstring& key);

    std::map<std::wstring, std::wstring> mStrings;
};
