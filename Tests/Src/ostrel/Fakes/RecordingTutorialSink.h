#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <string>
#include <vector>

namespace test
{

// Records the tutorial's calls in order: each event by its name, each reload
// of the step states as "loadStepStates", each re-arming as "rearmSteps" and
// each hiding as "hideStep".
class RecordingTutorialSink : public TutorialSink
{
public:
    void onEvent(const std::wstring& name) override { mCalls.push_back(name); }
    void loadStepStates() override { mCalls.push_back(L"loadStepStates"); }
    void rearmSteps() override { mCalls.push_back(L"rearmSteps"); }
    void hideStep() override { mCalls.push_back(L"hideStep"); }

    std::vector<std::wstring> mCalls;
};

} // namespace test
