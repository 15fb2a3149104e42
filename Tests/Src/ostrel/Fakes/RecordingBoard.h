#pragma once

#include "Core/Layer/Layer.h"
#include "Src/ostrel/Ports/BoardPort.h"

#include <map>

namespace test
{

// Counts the level title cards the board is asked to show; serves the fonts
// a test gives it and a root layer of its own.
class RecordingBoard : public BoardPort
{
public:
    render::Font* font(const std::wstring& name) const override
    {
        const auto found = mFonts.find(name);
        return found != mFonts.end() ? found->second : nullptr;
    }
    layer::Layer* rootLayer() override { return &mRoot; }
    void showLevelTitle() override { ++mLevelTitles; }

    int mLevelTitles = 0;
    std::map<std::wstring, render::Font*> mFonts;
    layer::Layer mRoot;
};

} // namespace test
