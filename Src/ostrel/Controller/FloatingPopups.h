#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class Font;
class Graphics;
class Image;
} // namespace render

// A short text with an optional icon that rises from a point of the map and
// fades out.
class FloatingPopup
{
public:
    // Rises 15 units per second along the velocity.
    void update(float dt);
    // Fades over the last quarter second: the icon centred on the point, the
    // text at three quarters size to its right.
    void draw(render::Graphics* graphics) const;

    bool mAlive = true;
    render::Image* mIcon = nullptr;
    std::wstring mText;
    float mX = 0.0f;
    float mY = 0.0f;
    int mKind = 0;
    float mLifetime = 0.75f;
    float mAge = 0.0f;
    float mVelocityX = 0.0f;
    float mVelocityY = -1.0f;
};

// The map's popups ("+50" with a coin, the immunity sign), in creation
// order. They age with the game time, so they stand still while paused.
class FloatingPopups
{
public:
    static constexpr int kImmune = 2;
    static constexpr int kMoney = 4;

    // The icons of kind 2 ("ui/immune") and kind 4 ("ui/money") of
    // "ostrel/ui"; the other kinds show text only.
    FloatingPopups();
    ~FloatingPopups();
    FloatingPopups(const FloatingPopups&) = delete;
    FloatingPopups& operator=(const FloatingPopups&) = delete;

    // A new popup at the point with the kind's icon; the caller sets its text.
    FloatingPopup* add(float x, float y, int kind);
    // Ages every popup and deletes those that ended, keeping the order.
    void update(float dt);
    // Every popup in the font given (the board's "main_32_2"; null keeps the
    // context's font).
    void draw(render::Graphics* graphics, render::Font* font) const;

    const std::vector<std::unique_ptr<FloatingPopup>>& getPopups() const { return mPopups; }

    std::array<render::Image*, 5> mIcons{}; // by kind

private:
    std::vector<std::unique_ptr<FloatingPopup>> mPopups;
};
