#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <string>
#include <vector>

namespace test
{

// Records the tutorial's calls in order: each event by its name, each reload
// of the step states as "loadStepStates", each re-arming as "rearmSteps" and
// the skip confirmation's calls by name ("setVisible 1", "cancel"). It keeps
// the skip request and the visible flag; each hiding as "hideStep".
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

    void setSkipRequested(bool requested) override
    {
        mSkipRequested = requested;
        mCalls.push_back(L"setSkipRequested " + std::to_wstring(int(requested)));
    }
    void setVisible(bool visible) override
    {
        mVisible = visible;
        mCalls.push_back(L"setVisible " + std::to_wstring(int(visible)));
    }
    void cancel() override { mCalls.push_back(L"cancel"); }
    void hideStep() override { mCalls.push_back(L"hideStep"); }

    std::vector<std::wstring> mCalls;
    int mMoves = 0;
    float mUpdated = 0.0f;
    bool mSkipRequested = false;
    bool mVisible = true;
};

} // namespace test
