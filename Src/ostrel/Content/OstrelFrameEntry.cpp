/*
 * Gives derived entries empty handlers to override and releases an owned picture on destruction.
 */
#include "Src/ostrel/Content/OstrelFrameEntry.h"

#include "Core/Render/Image.h"

void OstrelFrameEntry::draw(render::Graphics*, float) {}

void OstrelFrameEntry::onMouseMove(int, int) {}

void OstrelFrameEntry::update(float) {}

OstrelFrameEntry::~OstrelFrameEntry()
{
    if (mOwnsImage)
    {
        delete mImage;
    }
}
