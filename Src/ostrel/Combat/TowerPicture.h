#pragma once

#include "Core/Base/MathTypes.h"

#include <string>

class ObjectProto;
class OstrelFrameEntry;
class SpriteDescription;

// How the towers' pictures are read: their size, their anchor frames and
// the frames of their animations, each lookup safe on pictures that lack
// what it asks for.

// The size of the picture: its first root frame's; (0, 0) without one.
math::Point3 getDescriptionExtent(const SpriteDescription* description);
// The first frame of the named animation; null when it has none.
OstrelFrameEntry* firstFrame(const SpriteDescription* description, const char* animation);
// The frames of the named animation; 0 without.
int frameCount(const SpriteDescription* description, const char* animation);
// Frame index of the named animation, clamped to the frames present; null
// when it has none.
OstrelFrameEntry* clampedFrame(const SpriteDescription* description, const char* animation,
                               int index);
// Where a rotating tower's shot leaves its barrel for the sprite column: the
// "s_point" frame of the column against the "base_point" frame. A tower that
// does not rotate, or whose picture lacks either frame, shoots from where it
// stands (logged once per prototype).
math::Point3 muzzlePoint(const ObjectProto& proto, float x, float y, int spriteHeading);
// The prototype's "fps"; a value that is not positive reads as 10 (logged
// once per prototype).
float towerFps(const ObjectProto& proto);
