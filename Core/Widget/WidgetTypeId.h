#pragma once

#include <cstdint>

namespace widget
{

// Identifies a widget class and its place in the class tree: each level adds
// one byte to the id of its parent class (up to four levels), numbered in the
// order the classes first ask for their id. Deeper classes get id 0.
struct WidgetTypeId
{
    uint32_t mId = 0;
    int32_t mDepth = 0;
    uint8_t mChildCounter = 0; // wraps

    // The id of a new class derived from the class of parent.
    static WidgetTypeId Derive(WidgetTypeId& parent);
};

} // namespace widget
