#pragma once

#include "Core/Layer/Layer.h"
#include "Src/ostrel/Ports/BoardPort.h"

#include <map>
#include <string>

namespace test
{

// Counts the level title cards the board is asked to show and the side image
// draws; hands out the fonts a test registers by path, a root layer of its
// own and a pointer position the test sets.
class RecordingBoard : public BoardPort
{
public:
    void showLevelTitle() override { ++mLevelTitles; }
    render::Font* font(const std::wstring& name) override
    {
        const auto found = mFonts.find(name);
        return found != mFonts.end() ? found->second : nullptr;
    }
    layer::Layer* getRootLayer() override { return &mRoot; }
    math::Point3 getPointerPosition() override { return mPointer; }
    void drawSideImages(render::Graphics*) override { ++mSideImageDraws; }

    int mLevelTitles = 0;
    int mSideImageDraws = 0;
    std::map<std::wstring, render::Font*> mFonts;
    layer::Layer mRoot;
    math::Point3 mPointer{0.0f, 0.0f, 0.0f};
};

} // namespace test
