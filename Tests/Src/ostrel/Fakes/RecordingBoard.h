#pragma once

#include "Src/ostrel/Ports/BoardPort.h"

#include <map>
#include <string>
#include <vector>

namespace test
{

// Counts the level title cards the board is asked to show; hands out the
// fonts a test put into mFonts and records every font asked for.
class RecordingBoard : public BoardPort
{
public:
    void showLevelTitle() override { ++mLevelTitles; }
    resource::ResourceHandle<render::Font> getFont(const std::wstring& name) override
    {
        mFontsAsked.push_back(name);
        const auto found = mFonts.find(name);
        return found != mFonts.end() ? found->second : resource::ResourceHandle<render::Font>();
    }

    int mLevelTitles = 0;
    std::map<std::wstring, resource::ResourceHandle<render::Font>> mFonts;
    std::vector<std::wstring> mFontsAsked;
};

} // namespace test
