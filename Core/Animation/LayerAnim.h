#pragma once

#include "Core/Animation/Anim.h"

namespace layer
{
class Layer;
}

namespace animation
{

class AnimObject;

// Poses a layer with one animated object: position, rotation, scale,
// opacity and, when the object has colour envelopes, colour and tint.
// Neither the layer nor the object is owned.
class LayerAnim : public Anim
{
public:
    LayerAnim(layer::Layer* layer, const AnimObject* object) : mLayer(layer), mObject(object) {}

    // Placement values are stored only where they differ from the layer's,
    // and only then is the layer marked as moved. Always 0.
    PvResultEnum Apply(float time) override;

    layer::Layer* GetLayer() const { return mLayer; }
    const AnimObject* GetObject() const { return mObject; }

private:
    layer::Layer* mLayer;
    const AnimObject* mObject;
};

} // namespace animation
