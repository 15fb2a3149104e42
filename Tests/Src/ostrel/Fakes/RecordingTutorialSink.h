#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <string>
#include <vector>

namespace test
{

// Records the tutorial's calls in order: each event by its name, each reload
// of the step states as "loadStepStates" and each re-arming as "rearmSteps".
class RecordingTutorialSink : public TutorialSink
{
public:
    void onEvent(const std::wstring& name) override { mCalls.push_back(name); }
    void loadStepStates() override { mCalls.push_back(L"loadStepStates"); }
    void rearmSteps() override { mCalls.push_back(L"rearmSteps"); }
    void hide() override { mCalls.push_back(L"hide"); }
    void show() override { mCalls.push_back(L"show"); }
    void onMouseUp(int, int) override { mCalls.push_back(L"onMouseUp"); }
    // Moves and updates are counted apart: they come with every frame.
    void onMouseMove(int, int) override { ++mMoves; }
    void update(float dt) override { mUpdated += dt; }

    std::vector<std::wstring> mCalls;
    int mMoves = 0;
    float mUpdated = 0.0f;
};

} // namespace test
