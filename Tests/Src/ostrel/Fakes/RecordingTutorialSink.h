#pragma once

#include "Src/ostrel/Ports/TutorialSink.h"

#include <string>
#include <vector>

namespace test
{

// Records the tutorial's calls in order: each event by its name, each reload
// of the step states as "loadStepStates".
class RecordingTutorialSink : public TutorialSink
{
public:
    void onEvent(const std::wstring& name) override { mCalls.push_back(name); }
    void loadStepStates() override { mCalls.push_back(L"loadStepStates"); }

    std::vector<std::wstring> mCalls;
};

} // namespace test
