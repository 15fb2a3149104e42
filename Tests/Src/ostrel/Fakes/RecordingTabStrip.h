#pragma once

#include "Src/ostrel/Ports/TabStripPort.h"

#include <string>
#include <vector>

namespace test
{

// A tab strip that answers a click with the tab a test chooses, among the
// enabled ones, and records its calls ("select 2", "update").
class RecordingTabStrip : public TabStripPort
{
public:
    void select(int index) override
    {
        mCalls.push_back("select " + std::to_string(index));
        if (index >= 0 && index < int(mNames.size()))
        {
            mSelected = index;
        }
    }
    void update(float) override { ++mUpdates; }
    void onMouseMove(int x, int y) override { mPointer = {x, y}; }
    int click(int, int) override
    {
        const int hit = mNextClick;
        mNextClick = -1;
        if (hit < 0 || hit >= int(mNames.size()) || !mEnabled[hit])
        {
            return -1;
        }
        mSelected = hit;
        return hit;
    }
    int getSelected() const override { return mSelected; }

    std::vector<std::wstring> mNames;
    std::vector<bool> mEnabled;
    int mSelected = -1;
    int mNextClick = -1; // the tab the next click hits
    int mUpdates = 0;
    std::vector<int> mPointer;
    std::vector<std::string> mCalls;
};

// Keeps the strips it makes (owned by their screens) in order.
class RecordingTabStripFactory : public TabStripFactory
{
public:
    std::unique_ptr<TabStripPort> createTabStrip(const HudContext*, file::ImageContainer*,
                                                 const std::vector<std::wstring>& names,
                                                 const std::vector<bool>& enabled) override
    {
        auto strip = std::make_unique<RecordingTabStrip>();
        strip->mNames = names;
        strip->mEnabled = enabled;
        for (size_t i = 0; i < enabled.size(); ++i)
        {
            if (enabled[i])
            {
                strip->mSelected = int(i);
                break;
            }
        }
        mStrips.push_back(strip.get());
        return strip;
    }
    // The strip made last; null before any.
    RecordingTabStrip* last() const { return mStrips.empty() ? nullptr : mStrips.back(); }

    std::vector<RecordingTabStrip*> mStrips; // dangling once their screens go
};

} // namespace test
