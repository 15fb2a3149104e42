/*
 * Supplies do-nothing drawing and updating defaults, and a destructor compiled where
 * AnimationPlayer is complete.
 */
#include "Src/ostrel/Content/OstrelSprite.h"

#include "Src/ostrel/Content/AnimationPlayer.h"

OstrelSprite::OstrelSprite() = default;

OstrelSprite::~OstrelSprite() = default;

void OstrelSprite::draw(render::Graphics*) {}

void OstrelSprite::queueSprite(FrameQueue*) {}

void OstrelSprite::update(float) {}
