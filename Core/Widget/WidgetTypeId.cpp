/*
 * Numbers a class under its parent by bumping the parent's counter: the second child of id 3 at
 * depth 1 gets 0x0203.
 */
#include "Core/Widget/WidgetTypeId.h"

namespace widget
{

WidgetTypeId WidgetTypeId::Derive(WidgetTypeId& parent)
{
    WidgetTypeId id;
    id.mDepth = parent.mDepth + 1;
    ++parent.mChildCounter;
    const uint32_t n = parent.mChildCounter;
    if (id.mDepth == 1)
    {
        id.mId = n;
    }
    else if (id.mDepth <= 4)
    {
        id.mId = parent.mId | (n << (8 * (id.mDepth - 1)));
    }
    return id;
}

} // namespace widget
