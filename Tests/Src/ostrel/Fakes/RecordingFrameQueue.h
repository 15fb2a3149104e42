#pragma once

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Ports/FrameQueue.h"

#include <memory>
#include <vector>

namespace test
{

// Keeps what it is given, in order, and deletes it at the end, as the map's
// draw list does once the frame is drawn.
class RecordingFrameQueue : public FrameQueue
{
public:
    void queueFrameEntry(OstrelFrameEntry* entry) override { mQueued.emplace_back(entry); }

    std::vector<std::unique_ptr<OstrelFrameEntry>> mQueued;
};

} // namespace test
