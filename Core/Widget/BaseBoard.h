#pragma once

#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{

// A frame that is its own listener: the base of full screens. Its hit-test
// part sits on the frame's hit layer, so the screen takes every event inside
// its hit rectangle that no widget above took.
class BaseBoard : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    BaseBoard();

    // Builds the screen when it becomes the application's screen.
    virtual PvResultEnum Init() { return PV_OK; }
};

} // namespace widget
