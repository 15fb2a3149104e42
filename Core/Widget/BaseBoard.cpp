/*
 * Wires a new board to itself as widget listener and hit-layer listener.
 */
#include "Core/Widget/BaseBoard.h"

#include "Core/Layer/RectHitLayer.h"

namespace widget
{

BaseBoard::BaseBoard() : WidgetHitTestListener(this)
{
    SetListener(this, true);
    mHitLayer->mListener = static_cast<WidgetHitTestListener*>(this);
}

} // namespace widget
