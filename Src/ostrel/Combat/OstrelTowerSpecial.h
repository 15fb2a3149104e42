#pragma once

#include "Core/Base/MathTypes.h"

#include <memory>

namespace render
{
class Graphics;
class Image;
} // namespace render

class AnimationPlayer;
class TutorialSink;

// Something lying on the map for the player to pick up.
class OstrelTowerSpecial
{
public:
    static constexpr int kFlyingIn = 0;
    static constexpr int kLying = 1;
    static constexpr int kCollected = 2;

    virtual ~OstrelTowerSpecial();
    virtual void update(float dt);
    virtual void draw(render::Graphics* graphics);
    virtual void onAfterDraw();
    virtual void setState(int state);

    float mAge = 0.0f; // seconds in the state; negative while a delay runs
    int mState = kFlyingIn;
    int mAlive = 1;
    math::Point3 mCurrent; // where it was drawn last; picking uses it
};

// A coin-like pick-up: flies in along an arc, lies with a shadow, and flies
// off to the counter once collected. All three flights run on the same
// start, end and control points, re-aimed by setState.
class OstrelGoldSpecial : public OstrelTowerSpecial
{
public:
    OstrelGoldSpecial();
    ~OstrelGoldSpecial() override;
    void update(float dt) override;
    void draw(render::Graphics* graphics) override;
    void setState(int state) override;

    // Where it is drawn at its age: the start before the flight, the end
    // after it, else the point on the quadratic curve.
    math::Point3 positionAt(float age) const;

    std::unique_ptr<AnimationPlayer> mSprite;
    render::Image* mShadow = nullptr; // not owned
    math::Point3 mStart;
    math::Point3 mEnd;
    math::Point3 mControl;
};

// A gem dropped by a killed enemy.
class OstrelCrystallSpecial : public OstrelGoldSpecial
{
public:
    // From the unit's draw position to the landing point; in the tutorial
    // the gem lies at (200, 200) at once.
    OstrelCrystallSpecial(const math::Point3& start, const math::Point3& landing, bool tutorial,
                          TutorialSink* tutorial_sink);
    void setState(int state) override;

private:
    TutorialSink* mTutorial;
};
