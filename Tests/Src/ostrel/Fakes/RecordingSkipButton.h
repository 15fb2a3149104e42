#pragma once

#include "Core/Layer/Layer.h"
#include "Src/ostrel/Ports/SkipButton.h"
#include "Src/ostrel/Ports/TutorialCancelConfirm.h"

#include <functional>
#include <string>
#include <vector>

namespace test
{

// A skip button hit inside a rectangle the test sets; records its hover
// calls ("hover 3,4", "animate").
class RecordingSkipButton : public SkipButton
{
public:
    bool hitTest(int x, int y) override
    {
        return x >= mLeft && x < mLeft + mSize && y >= mTop && y < mTop + mSize;
    }
    void updateHover(int x, int y) override
    {
        mCalls.push_back("hover " + std::to_string(x) + "," + std::to_string(y));
    }
    void animateHover(float) override { mCalls.push_back("animate"); }
    layer::Layer* getLayer() override { return &mLayer; }

    int mLeft = 0;
    int mTop = 0;
    int mSize = 10;
    std::vector<std::string> mCalls;
    layer::Layer mLayer;
};

// Keeps the two answers of the last question for the test to give.
class RecordingCancelConfirm : public TutorialCancelConfirm
{
public:
    void ask(std::function<void()> yes, std::function<void()> no) override
    {
        ++mAsked;
        mYes = std::move(yes);
        mNo = std::move(no);
    }

    int mAsked = 0;
    std::function<void()> mYes;
    std::function<void()> mNo;
};

} // namespace test
