#pragma once

class OstrelFrameEntry;

// The map's draw list of the frame being drawn: queued entries are drawn in
// the map's own order and deleted after the world is drawn.
class FrameQueue
{
public:
    virtual ~FrameQueue() = default;
    // Takes ownership of the entry.
    virtual void queueFrameEntry(OstrelFrameEntry* entry) = 0;
};
