#pragma once

#include "Core/Base/MathTypes.h"

#include <array>
#include <memory>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
class Layer;
class ParticlesLayer;
class TextLayer;
} // namespace layer

struct ScreenContext;

// One level's plate on the level select: its picture by state, its number,
// up to three stars on a stars plate, the "new" badge of a first visit and
// the "active_lvl" effect on the level to play next. A layer tree that the
// screen draws itself; it pulses while hovered.
class HUDLevelPlate
{
public:
    static constexpr int kColumns = 7;
    static constexpr float kPitch = 130.0f;
    static constexpr float kLeft = 77.0f;
    static constexpr float kTop = 188.0f;

    // The plate of level (from 0) of the episode in the mode. Badged when it
    // is open and its number lies above the visited count given.
    HUDLevelPlate(const ScreenContext& context, file::ImageContainer* layout, int episode,
                  int level, int mode, int visited);
    ~HUDLevelPlate();
    HUDLevelPlate(const HUDLevelPlate&) = delete;
    HUDLevelPlate& operator=(const HUDLevelPlate&) = delete;

    // Strictly inside the plate picture's rectangle.
    bool contains(int x, int y) const;
    // The hover pulse and the effect.
    void animate(float dt);

    bool mOpen = false;
    int mEpisode = 0;
    int mLevel = 0;
    bool mCompleted = false;
    int mStars = 0;
    bool mHovered = false;
    float mScale = 1.0f;
    math::Rect<float> mRect; // the plate picture on the screen

    std::unique_ptr<layer::Layer> mRoot; // at the plate's centre
    std::unique_ptr<layer::ImageLayer> mPlate;
    std::unique_ptr<layer::TextLayer> mNumber;
    std::unique_ptr<layer::ImageLayer> mBadgeImage;
    std::unique_ptr<layer::TextLayer> mBadgeText;
    std::unique_ptr<layer::ImageLayer> mStarsPlate;
    std::array<std::unique_ptr<layer::ImageLayer>, 3> mStarLayers;
    std::unique_ptr<layer::ParticlesLayer> mEffect; // the level to play next
};
